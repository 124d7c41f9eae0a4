#include "jury/adapters/core.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace jury {

namespace {

constexpr char kPassedLines[] = "Test passed\r\n";
constexpr char kRejectedLine[] = "Test rejected\r\n";
constexpr char kTaskName[] = "Korvale.IN";
constexpr char kAnswerName[] = "Korvale.OUT";

// The status the child ends with when it cannot get ready to run the
// checker, or when the checker's entry returns.
constexpr int kChildSetUpFailed = 125;

// A message under construction: text is appended up to the room it has, and
// a message that does not fit ends in "...".
struct Message {
  char* text;
  size_t length;
};

void Append(Message& m, const char* text, size_t count) {
  constexpr size_t kLast = kMessageRoom - 1;
  size_t i = 0;
  for (; i < count && m.length < kLast; ++i) m.text[m.length++] = text[i];
  if (i < count) std::memcpy(m.text + kLast - 3, "...", 3);
  m.text[m.length] = '\0';
}

void Append(Message& m, const char* text) { Append(m, text, std::strlen(text)); }

void AppendNumber(Message& m, uint32_t value) {
  char digits[12];
  size_t count = 0;
  do {
    digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0);
  Append(m, digits + sizeof digits - count, count);
}

// Appends what a stream held as one line: each run of line ends becomes
// " / ", any other byte outside printable ASCII becomes "?".
void AppendBytes(Message& m, const char* bytes, size_t count) {
  bool pending_break = false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c == '\r' || c == '\n') {
      pending_break = true;
      continue;
    }
    if (pending_break) Append(m, " / ");
    pending_break = false;
    const char shown = (c >= 32 && c <= 126) ? static_cast<char>(c) : '?';
    Append(m, &shown, 1);
  }
}

// A judge error for a step of the adapter's own that failed with `error`.
Verdict Failed(const char* step, int error) {
  Verdict v{Outcome::kJudgeError, {}};
  Message m{v.message, 0};
  Append(m, "jury adapter: ");
  Append(m, step);
  Append(m, ": ");
  Append(m, std::strerror(error));
  return v;
}

// Writes all `count` bytes; false with errno set when the file refuses.
bool WriteAll(int fd, const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = write(fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

constexpr size_t kCopyBufferSize = size_t{64} * 1024;
char copy_buffer[kCopyBufferSize];

enum class CopyEnd { kDone, kReadFailed, kWriteFailed };

CopyEnd Copy(int from, int to) {
  for (;;) {
    const ssize_t got = read(from, copy_buffer, sizeof copy_buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return CopyEnd::kReadFailed;
    if (got == 0) return CopyEnd::kDone;
    if (!WriteAll(to, copy_buffer, static_cast<size_t>(got))) return CopyEnd::kWriteFailed;
  }
}

// The private directory and the paths of the entries in it.
constexpr size_t kPathRoom = 4096;
char private_dir[kPathRoom];

bool JoinPath(const char* dir, const char* name, char (&path)[kPathRoom]) {
  const size_t dir_length = std::strlen(dir);
  const size_t name_length = std::strlen(name);
  if (dir_length + 1 + name_length >= kPathRoom) return false;
  std::memcpy(path, dir, dir_length);
  path[dir_length] = '/';
  std::memcpy(path + dir_length + 1, name, name_length + 1);
  return true;
}

// A fresh directory only this process can enter: under $TMPDIR, else /tmp,
// else the current directory (a sandbox may offer no other place to write).
bool MakePrivateDir() {
  const char* tmpdir = std::getenv("TMPDIR");
  const char* bases[] = {tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp", "/tmp", "."};
  for (const char* base : bases) {
    if (!JoinPath(base, "korvale.XXXXXX", private_dir)) continue;
    if (mkdtemp(private_dir) != nullptr) return true;
  }
  return false;
}

// Removes the private directory and whatever the checker left in it (the
// diagnostic file of an abnormal end): the checker makes no directories.
void RemovePrivateDir() {
  if (DIR* dir = opendir(private_dir)) {
    // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and the stream is this call's own
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      char path[kPathRoom];
      if (JoinPath(private_dir, entry->d_name, path)) unlink(path);
    }
    closedir(dir);
  }
  rmdir(private_dir);
}

// Creates `name` in the private directory and fills it from `from`; on a
// failure, false with the judge error in *failure.
bool Place(const char* name, int from, const char* read_step, const char* write_step, Verdict* failure) {
  char path[kPathRoom];
  if (!JoinPath(private_dir, name, path)) {
    *failure = Failed(write_step, ENAMETOOLONG);
    return false;
  }
  const int to = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) {
    *failure = Failed(write_step, errno);
    return false;
  }
  const CopyEnd end = Copy(from, to);
  const int copy_errno = errno;
  const bool closed = close(to) == 0;
  if (end == CopyEnd::kReadFailed) *failure = Failed(read_step, copy_errno);
  if (end == CopyEnd::kWriteFailed) *failure = Failed(write_step, copy_errno);
  if (end == CopyEnd::kDone && !closed) *failure = Failed(write_step, errno);
  return end == CopyEnd::kDone && closed;
}

// Reads the checker's two streams to their ends, keeping the first bytes.
void Collect(int out, int err, CheckerRun& run) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  char* rooms[2] = {run.out, run.err};
  size_t* lengths[2] = {&run.out_length, &run.err_length};
  int open_streams = 2;
  while (open_streams > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char bytes[kCaptureRoom];
      const ssize_t got = read(fds[i].fd, bytes, sizeof bytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        --open_streams;
        continue;
      }
      const size_t keep = kCaptureRoom - *lengths[i];
      const size_t count = static_cast<size_t>(got) < keep ? static_cast<size_t>(got) : keep;
      std::memcpy(rooms[i] + *lengths[i], bytes, count);
      *lengths[i] += count;
    }
  }
}

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The child's side: into the private directory, standard input empty,
// standard output and error to the pipes, then the checker.
[[noreturn]] void RunChild(const int (&out)[2], const int (&err)[2], int output_fd, CheckerEntry checker,
                           const char* program_path) {
  if (chdir(private_dir) != 0) _exit(kChildSetUpFailed);
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing < 0 || dup2(nothing, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(kChildSetUpFailed);
  const int spare[] = {nothing, out[0], out[1], err[0], err[1], output_fd};
  for (const int fd : spare) {
    if (fd > 2) close(fd);
  }
  SetDisposition(SIGPIPE, SIG_DFL);
  SetDisposition(SIGXFSZ, SIG_DFL);
  checker(program_path);
  _exit(kChildSetUpFailed);
}

Verdict RunChecker(int output_fd, CheckerEntry checker, const char* program_path) {
  int out[2];
  int err[2];
  if (pipe(out) != 0) return Failed("cannot make a pipe", errno);
  if (pipe(err) != 0) {
    const int error = errno;
    close(out[0]);
    close(out[1]);
    return Failed("cannot make a pipe", error);
  }
  const pid_t child = fork();
  if (child == 0) RunChild(out, err, output_fd, checker, program_path);
  const int fork_errno = errno;
  close(out[1]);
  close(err[1]);
  CheckerRun run{};
  if (child > 0) Collect(out[0], err[0], run);
  close(out[0]);
  close(err[0]);
  if (child < 0) return Failed("cannot start the checker", fork_errno);
  while (waitpid(child, &run.wait_status, 0) < 0) {
    if (errno != EINTR) return Failed("cannot wait for the checker", errno);
  }
  return Interpret(run);
}

}  // namespace

Verdict Interpret(const CheckerRun& run) {
  const int status = run.wait_status;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    const size_t passed_length = sizeof kPassedLines - 1;
    const size_t rejected_length = sizeof kRejectedLine - 1;
    if (run.out_length == passed_length && std::memcmp(run.out, kPassedLines, passed_length) == 0) {
      return Verdict{Outcome::kPassed, "Test passed"};
    }
    // The reason: one line of its own, ended by CR LF, after which nothing.
    if (run.out_length >= rejected_length && std::memcmp(run.out, kRejectedLine, rejected_length) == 0) {
      const char* reason = run.out + rejected_length;
      const size_t rest = run.out_length - rejected_length;
      size_t length = 0;
      while (length < rest && reason[length] != '\r' && reason[length] != '\n') ++length;
      if (length > 0 && rest == length + 2 && reason[length] == '\r' && reason[length + 1] == '\n') {
        Verdict v{Outcome::kRejected, {}};
        Message m{v.message, 0};
        AppendBytes(m, reason, length);
        return v;
      }
    }
  }

  Verdict v{Outcome::kJudgeError, {}};
  Message m{v.message, 0};
  if (WIFSIGNALED(status)) {
    Append(m, "checker killed by signal ");
    AppendNumber(m, static_cast<uint32_t>(WTERMSIG(status)));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    Append(m, "checker ended with exit status ");
    AppendNumber(m, static_cast<uint32_t>(WEXITSTATUS(status)));
  } else {
    Append(m, "checker printed no verdict");
  }
  if (run.out_length > 0) {
    Append(m, "; output: ");
    AppendBytes(m, run.out, run.out_length);
  }
  if (run.err_length > 0) {
    Append(m, "; error output: ");
    AppendBytes(m, run.err, run.err_length);
  }
  return v;
}

Verdict Judge(const char* input_path, int output_fd, CheckerEntry checker, const char* program_path) {
  // A file over the host's size limit is refused like any other write, and
  // so is a write to a pipe with no reader, instead of ending the process.
  SetDisposition(SIGXFSZ, SIG_IGN);
  SetDisposition(SIGPIPE, SIG_IGN);

  if (!MakePrivateDir()) return Failed("cannot make a private directory", errno);
  Verdict v{Outcome::kJudgeError, {}};
  const int input = open(input_path, O_RDONLY | O_CLOEXEC);
  bool placed = false;
  if (input < 0) {
    v = Failed("cannot open the test input", errno);
  } else {
    placed = Place(kTaskName, input, "cannot read the test input", "cannot write Korvale.IN", &v);
    close(input);
  }
  placed = placed && Place(kAnswerName, output_fd, "cannot read the contestant output",
                           "cannot write Korvale.OUT", &v);
  if (placed) v = RunChecker(output_fd, checker, program_path);
  RemovePrivateDir();
  return v;
}

Verdict JudgeFile(const char* input_path, const char* output_path, CheckerEntry checker, const char* program_path) {
  const int output = open(output_path, O_RDONLY | O_CLOEXEC);
  if (output < 0) return Failed("cannot open the contestant output", errno);
  const Verdict v = Judge(input_path, output, checker, program_path);
  close(output);
  return v;
}

void WriteLine(int fd, const char* text) {
  if (WriteAll(fd, text, std::strlen(text))) WriteAll(fd, "\n", 1);
}

}  // namespace jury
