// The host layer's POSIX form (Linux): handles are file descriptors, the
// keyboard break is SIGINT and the traps SIGFPE, the error numbers are errno
// values translated by host_posix::DosErrorCode (host/posix_errors.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "host/posix_signal.h"
#include "host/posix_errors.h"
#include "host/replace.h"

namespace host {

namespace {

// Set once a hook runs: the hook's own signals are held for it already.
volatile sig_atomic_t in_hook = 0;

// ---- Names ------------------------------------------------------------------

// What a scan found for one name.
struct Match {
  bool exact = false;    // an entry spelled exactly so
  bool variant = false;  // one that differs only in letter case, in `name`
  char name[kEntryNameSize] = {};
};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

// Adds to `match` what the `length` bytes of directory records at `records`
// hold for `name`.
void MatchIn(const char* records, size_t length, const char* name, Match& match) {
  for (size_t at = 0; at < length;) {
    const auto* entry = reinterpret_cast<const dirent64*>(records + at);
    at += entry->d_reclen;
    if (!SameIgnoringAsciiCase(entry->d_name, name)) continue;
    if (std::strcmp(entry->d_name, name) == 0) match.exact = true;
    if (match.variant && std::strcmp(entry->d_name, match.name) >= 0) continue;
    const size_t name_length = std::strlen(entry->d_name);
    if (name_length >= kEntryNameSize) continue;
    std::memcpy(match.name, entry->d_name, name_length + 1);
    match.variant = true;
  }
}

constexpr size_t kListingSize = 4096;

// The run's first scan of the current directory, kept when one read took
// it whole (a judge's directory holds a few files): every later lookup of
// the run reads it, with no system call. Set once it is whole.
alignas(dirent64) char listing[kListingSize];
size_t listing_length = 0;
volatile sig_atomic_t listing_kept = 0;

// The entries of the current directory that `name` denotes. Made of system
// calls on a buffer of the scan's own, so that a hook, which may have cut
// the run's own scan short, scans too (and keeps nothing).
Match Scan(const char* name) {
  Match match;
  if (listing_kept != 0) {
    MatchIn(listing, listing_length, name, match);
    return match;
  }
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return match;
  alignas(dirent64) char own[kListingSize];
  char* const buffer = in_hook != 0 ? own : listing;
  size_t reads = 0;  // the reads that gave records
  ssize_t got = 0;
  for (;;) {
    got = getdents64(dir, buffer, kListingSize);
    if (got <= 0) break;
    ++reads;
    listing_length = static_cast<size_t>(got);
    MatchIn(buffer, listing_length, name, match);
  }
  close(dir);
  // Kept when one read gave every record: the next one ended the
  // directory, and the buffer holds them still.
  if (buffer == listing && reads == 1 && got == 0) listing_kept = 1;
  return match;
}

// The entry `name` denotes when no entry is known to be spelled so; see
// FindEntry.
const char* Variant(const char* name, char (&room)[kEntryNameSize]) {
  const Match match = Scan(name);
  if (match.exact || !match.variant) return name;
  std::memcpy(room, match.name, sizeof room);
  return room;
}

// ---- Files ------------------------------------------------------------------

Handle Refused(Refusal* refusal, int host_errno, Request request) {
  refusal->code = host_posix::DosErrorCode(host_errno, request);
  refusal->no_room = host_posix::IsNoRoom(host_errno);
  return kNoHandle;
}

// A read or write, made again while a signal cuts it short before it moves
// a byte; the count moved, or -1 with the refusal.
template <typename Move>
int64_t Repeated(Move move, Refusal* refusal, Request request) {
  ssize_t moved = 0;
  do {
    moved = move();
  } while (moved < 0 && errno == EINTR);
  if (moved < 0) Refused(refusal, errno, request);
  return moved;
}

// ---- Ends -------------------------------------------------------------------

EndHook break_hook = nullptr;
EndHook trap_hook = nullptr;
constexpr int kEndSignals[] = {SIGINT, SIGFPE};

volatile sig_atomic_t hold_depth = 0;
sigset_t before_hold;

void OnBreakSignal(int /*signal*/) {
  in_hook = 1;
  break_hook();
}

void OnTrapSignal(int /*signal*/) {
  in_hook = 1;
  trap_hook();
}

}  // namespace

const char* FindEntry(const char* name, char (&room)[kEntryNameSize]) {
  struct stat st;
  // An entry spelled exactly so wins, whatever it is (a dangling link too).
  if (lstat(name, &st) == 0 || errno != ENOENT) return name;
  return Variant(name, room);
}

// Both opens try the exact spelling first, which costs no scan; only when it
// is missing is an entry of another letter case looked for.
Handle OpenExisting(const char* name, Refusal* refusal) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    char room[kEntryNameSize];
    const char* entry = Variant(name, room);
    fd = entry != name ? open(entry, O_RDONLY | O_CLOEXEC) : -1;
    if (entry == name) errno = ENOENT;
  }
  if (fd < 0) return Refused(refusal, errno, Request::kOpen);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *refusal = Refusal{kDosAccessDenied, false};
    return kNoHandle;
  }
  return fd;
}

Handle CreateOrTruncate(const char* name, Refusal* refusal) {
  int fd = open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    char room[kEntryNameSize];
    fd = open(Variant(name, room), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  if (fd < 0) return Refused(refusal, errno, Request::kOpen);
  return fd;
}

int64_t Read(Handle handle, uint8_t* bytes, size_t room, Refusal* refusal) {
  return Repeated([&] { return read(handle, bytes, room); }, refusal, Request::kRead);
}

int64_t Write(Handle handle, const uint8_t* bytes, size_t count, Refusal* refusal) {
  return Repeated([&] { return write(handle, bytes, count); }, refusal, Request::kWrite);
}

bool Close(Handle handle, Refusal* refusal) {
  // After EINTR the descriptor is closed all the same (Linux).
  if (close(handle) == 0 || errno == EINTR) return true;
  Refused(refusal, errno, Request::kClose);
  return false;
}

namespace form {

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

Handle CreateNew(const char* name, bool* taken) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  *taken = fd < 0 && errno == EEXIST;
  return fd;  // a refused open's -1 is kNoHandle
}

// rename replaces a link itself, never what it points to.
bool MoveOver(const char* from, const char* to) { return rename(from, to) == 0; }

void Remove(const char* name) { unlink(name); }

}  // namespace form

unsigned GuardStandardHandles() {
  // One request asks after all three: a handle that is not open comes back
  // as invalid.
  pollfd standard[3] = {{kStandardInput, 0, 0}, {kStandardOutput, 0, 0}, {kStandardError, 0, 0}};
  if (poll(standard, 3, 0) <= 0) return 0;
  unsigned closed = 0;
  for (const pollfd& handle : standard) {
    if ((handle.revents & POLLNVAL) == 0) continue;
    closed |= 1u << handle.fd;
    // A path-only descriptor refuses every read and write with EBADF; it
    // lands on the lowest free handle, which is this one.
    int stand_in = open("/dev/null", O_PATH | O_CLOEXEC);
    if (stand_in < 0) stand_in = open(".", O_PATH | O_CLOEXEC);
    if (stand_in >= 0 && stand_in != handle.fd) {
      dup2(stand_in, handle.fd);
      close(stand_in);
    }
  }
  return closed;
}

const char* ProgramPath(const char* argv0) {
  // The auxiliary vector gives the string's address as an integer.
  const auto* executed = reinterpret_cast<const char*>(getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
  return executed != nullptr ? executed : argv0;
}

void InstallEnds(EndHook on_break, EndHook on_trap) {
  break_hook = on_break;
  trap_hook = on_trap;
  host_posix::SetSignal(SIGINT, OnBreakSignal, kEndSignals, sizeof kEndSignals / sizeof kEndSignals[0]);
  host_posix::SetSignal(SIGFPE, OnTrapSignal, kEndSignals, sizeof kEndSignals / sizeof kEndSignals[0]);
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

void HoldEnds() {
  if (in_hook != 0) return;
  if (hold_depth == 0) {
    sigset_t ends;
    sigemptyset(&ends);
    for (const int signal : kEndSignals) sigaddset(&ends, signal);
    sigprocmask(SIG_BLOCK, &ends, &before_hold);
  }
  hold_depth = hold_depth + 1;
}

void ReleaseEnds() {
  if (in_hook != 0 || hold_depth == 0) return;
  hold_depth = hold_depth - 1;
  if (hold_depth == 0) sigprocmask(SIG_SETMASK, &before_hold, nullptr);
}

void Exit(uint8_t status) { _exit(status); }

}  // namespace host
