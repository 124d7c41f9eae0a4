#include "task/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace task {

uint8_t DosErrorCode(int host_errno, Request request) {
  switch (host_errno) {
    case ENOENT:
      return kDosFileNotFound;
    // A directory on the path that is missing, not a directory, or a path
    // too long or looping to be followed: the path is not found.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosNoHandle;
    // Refused by permissions, a directory where a file should be, a
    // read-only file system: access is denied.
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOMEM:
      return kDosNoMemory;
    case EINVAL:
      return kDosInvalidAccess;
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
      return kDosSharingViolation;
    // A device that fails, a pipe with no reader, a file over the host's
    // size limit: the device fault of the request.
    case EIO:
    case EPIPE:
    case EFBIG:
    case ENOSPC:
    case EDQUOT:
    case ENXIO:
      if (request == Request::kRead) return kDosReadFault;
      if (request == Request::kWrite) return kDosWriteFault;
      return kDosGeneralFailure;
    default:
      return kDosGeneralFailure;
  }
}

namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

const char* FindEntry(const char* name, char (&room)[kEntryNameSize]) {
  struct stat st;
  // An entry spelled exactly so wins, whatever it is (a dangling link too).
  if (lstat(name, &st) == 0 || errno != ENOENT) return name;

  DIR* dir = opendir(".");
  if (dir == nullptr) return name;
  bool found = false;
  errno = 0;
  // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and the stream is this call's own
  for (const dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
    if (!SameIgnoringAsciiCase(entry->d_name, name)) continue;
    if (found && std::strcmp(entry->d_name, room) >= 0) continue;
    const size_t length = std::strlen(entry->d_name);
    if (length >= kEntryNameSize) continue;
    std::memcpy(room, entry->d_name, length + 1);
    found = true;
  }
  closedir(dir);
  return found ? room : name;
}

int OpenExisting(const char* name, uint8_t* dos_code) {
  char room[kEntryNameSize];
  const int fd = open(FindEntry(name, room), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *dos_code = DosErrorCode(errno, Request::kOpen);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *dos_code = kDosAccessDenied;
    return -1;
  }
  return fd;
}

int CreateOrTruncate(const char* name, uint8_t* dos_code) {
  char room[kEntryNameSize];
  const int fd = open(FindEntry(name, room), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *dos_code = DosErrorCode(errno, Request::kOpen);
    return -1;
  }
  return fd;
}

unsigned ReserveStandardHandles() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed |= 1u << fd;
    // Opened for reading only, the stand-in refuses every write as an
    // invalid handle; it lands on the lowest free handle, which is fd.
    int stand_in = open("/dev/null", O_RDONLY);
    if (stand_in < 0) stand_in = open(".", O_RDONLY | O_DIRECTORY);
    if (stand_in >= 0 && stand_in != fd) {
      dup2(stand_in, fd);
      close(stand_in);
    }
  }
  return closed;
}

}  // namespace task
