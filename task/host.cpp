// The host layer's POSIX form (Linux): handles are file descriptors, the
// keyboard break is SIGINT and the traps SIGFPE, the error numbers are errno
// values translated by host_posix::DosErrorCode.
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
#include <iterator>

#include "task/host.h"
#include "task/posix.h"
#include "task/task.h"

namespace host {

namespace {

// Set once a hook runs: the hook's own signals are held for it already.
volatile sig_atomic_t in_hook = 0;

// ---- Names ------------------------------------------------------------------

constexpr size_t kWatchLimit = 4;

const char* watched[kWatchLimit] = {};
size_t watched_count = 0;

// What a scan found for one name.
struct Match {
  bool exact = false;    // an entry spelled exactly so
  bool variant = false;  // one that differs only in letter case, in `name`
  char name[kEntryNameSize] = {};
};

// The run's one scan of the current directory, for every watched name; set
// once it is whole. A hook that finds it unset scans for itself.
Match scanned[kWatchLimit];
volatile sig_atomic_t scan_done = 0;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

// Reads the directory once and fills matches[i] for names[i]. Made of
// system calls on a buffer of its own, so that a hook may scan too.
void Scan(const char* const* names, size_t count, Match* matches) {
  for (size_t i = 0; i < count; ++i) matches[i] = Match{};
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  alignas(dirent64) char buffer[4096];
  for (;;) {
    const ssize_t got = getdents64(dir, buffer, sizeof buffer);
    if (got <= 0) break;
    for (size_t at = 0; at < static_cast<size_t>(got);) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      for (size_t i = 0; i < count; ++i) {
        Match& match = matches[i];
        if (!SameIgnoringAsciiCase(entry->d_name, names[i])) continue;
        if (std::strcmp(entry->d_name, names[i]) == 0) match.exact = true;
        if (match.variant && std::strcmp(entry->d_name, match.name) >= 0) continue;
        const size_t length = std::strlen(entry->d_name);
        if (length >= kEntryNameSize) continue;
        std::memcpy(match.name, entry->d_name, length + 1);
        match.variant = true;
      }
    }
  }
  close(dir);
}

// The entry `name` denotes when no entry is known to be spelled so; see
// FindEntry. A watched name costs no scan after the run's first.
const char* Variant(const char* name, char (&room)[kEntryNameSize]) {
  size_t index = 0;
  while (index < watched_count && std::strcmp(watched[index], name) != 0) ++index;
  // A hook may have cut a scan of the run short: it scans on its own.
  if (index < watched_count && scan_done == 0 && in_hook == 0) {
    Scan(watched, watched_count, scanned);
    scan_done = 1;
  }
  Match own;
  const Match* match = &own;
  if (index < watched_count && scan_done != 0) {
    match = &scanned[index];
  } else {
    Scan(&name, 1, &own);
  }
  if (match->exact || !match->variant) return name;
  std::memcpy(room, match->name, sizeof room);
  return room;
}

// ---- Files ------------------------------------------------------------------

Handle Refused(Refusal* refusal, int host_errno, host_posix::Request request) {
  refusal->code = host_posix::DosErrorCode(host_errno, request);
  refusal->no_room = host_posix::IsNoRoom(host_errno);
  return kNoHandle;
}

// A read or write, made again while a signal cuts it short before it moves
// a byte; the count moved, or -1 with the refusal.
template <typename Move>
int64_t Repeated(Move move, Refusal* refusal, host_posix::Request request) {
  ssize_t moved = 0;
  do {
    moved = move();
  } while (moved < 0 && errno == EINTR);
  if (moved < 0) Refused(refusal, errno, request);
  return moved;
}

// ---- Breaks -----------------------------------------------------------------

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

void WatchNames(const char* const* names, size_t count) {
  watched_count = count < kWatchLimit ? count : kWatchLimit;
  for (size_t i = 0; i < watched_count; ++i) watched[i] = names[i];
  scan_done = 0;
}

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
  if (fd < 0) return Refused(refusal, errno, host_posix::Request::kOpen);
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
  if (fd < 0) return Refused(refusal, errno, host_posix::Request::kOpen);
  return fd;
}

int64_t Read(Handle handle, uint8_t* bytes, size_t room, Refusal* refusal) {
  return Repeated([&] { return read(handle, bytes, room); }, refusal, host_posix::Request::kRead);
}

int64_t Write(Handle handle, const uint8_t* bytes, size_t count, Refusal* refusal) {
  return Repeated([&] { return write(handle, bytes, count); }, refusal, host_posix::Request::kWrite);
}

bool Close(Handle handle, Refusal* refusal) {
  // After EINTR the descriptor is closed all the same (Linux).
  if (close(handle) == 0 || errno == EINTR) return true;
  Refused(refusal, errno, host_posix::Request::kClose);
  return false;
}

bool ReplaceFile(const char* entry, const Piece* pieces, size_t count) {
  // The fresh name: the entry's own (cut short if need be), the process
  // number and an attempt number.
  char temporary[kEntryNameSize];
  size_t stem = 0;
  for (; stem < 200 && entry[stem] != '\0'; ++stem) temporary[stem] = entry[stem];
  temporary[stem++] = '.';
  stem += task::PutDecimal(static_cast<uint64_t>(getpid()), temporary + stem);
  temporary[stem++] = '.';
  int fd = -1;
  for (unsigned attempt = 0; attempt < 10 && fd < 0; ++attempt) {
    temporary[stem] = static_cast<char>('0' + attempt);
    temporary[stem + 1] = '\0';
    fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool whole = true;
  for (size_t i = 0; i < count; ++i) {
    Refusal ignored;
    const auto* bytes = static_cast<const uint8_t*>(pieces[i].bytes);
    for (size_t done = 0; whole && done < pieces[i].length;) {
      const int64_t put = Write(fd, bytes + done, pieces[i].length - done, &ignored);
      whole = put > 0;
      done += whole ? static_cast<size_t>(put) : 0;
    }
  }
  whole = close(fd) == 0 && whole;
  if (!whole || rename(temporary, entry) != 0) {
    unlink(temporary);
    return false;
  }
  return true;
}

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
  host_posix::SetSignal(SIGINT, OnBreakSignal, kEndSignals, std::size(kEndSignals));
  host_posix::SetSignal(SIGFPE, OnTrapSignal, kEndSignals, std::size(kEndSignals));
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

void HoldBreaks() {
  if (in_hook != 0) return;
  if (hold_depth == 0) {
    sigset_t ends;
    sigemptyset(&ends);
    for (const int signal : kEndSignals) sigaddset(&ends, signal);
    sigprocmask(SIG_BLOCK, &ends, &before_hold);
  }
  hold_depth = hold_depth + 1;
}

void ReleaseBreaks() {
  if (in_hook != 0 || hold_depth == 0) return;
  hold_depth = hold_depth - 1;
  if (hold_depth == 0) sigprocmask(SIG_SETMASK, &before_hold, nullptr);
}

void Exit(uint8_t status) { _exit(status); }

}  // namespace host
