#include "tests/judge.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace judge {

namespace {

void RemoveTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR* d = opendir(path.c_str())) {
      // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and each thread reads a stream of its own
      while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = path;
        child.append("/").append(name);
        RemoveTree(child);
      }
      closedir(d);
    }
    chmod(path.c_str(), 0700);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// Whether process `pid` runs `program` and sleeps in a system call.
bool BlocksIn(pid_t pid, const std::string& program) {
  char exe[4096];
  const std::string proc = "/proc/" + std::to_string(pid);
  const ssize_t n = readlink((proc + "/exe").c_str(), exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = '\0';
  char real[4096];
#ifdef JUDGE_EMULATOR
  // The process is the emulator's; its command line names the program.
  static_cast<void>(program);
  if (realpath(JUDGE_EMULATOR, real) == nullptr || std::string(exe) != real) return false;
#else
  if (realpath(program.c_str(), real) == nullptr || std::string(exe) != real) return false;
#endif
  std::ifstream stat(proc + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// The child's status when the host lets no tracer hold it.
constexpr int kNoTracer = 125;

// Whether a run with `options` is held by a tracer.
bool Traced(const Options& options) {
  return options.signal_after_write != 0 || options.signal_at_read_end != 0 || options.steal_after_poll >= 0;
}

// Reads from `fd` all that is there without waiting, and drops it.
void Drain(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  char bytes[4096];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
  fcntl(fd, F_SETFL, flags);
}

// How long a program may take to end once its signal is sent, before the
// judge gives up on it and kills it: a program that never ends fails its
// test instead of hanging it.
constexpr auto kEndAfterSignal = std::chrono::seconds(20);

// Runs a child that asked to be traced to its end, letting its signals
// through: sends options.signal_when_blocked once it blocks, and
// options.signal_after_write and options.signal_at_read_end at the system
// calls they name, before it runs on; drains options.steal_after_poll when
// its first ppoll returns. Leaves its wait status and processor time;
// false when the host lets no tracer hold it.
bool TraceToEnd(pid_t pid, const std::string& program, const Options& options, int& status, rusage& usage) {
  if (wait4(pid, &status, 0, &usage) != pid) return true;
  if (!WIFSTOPPED(status)) return !(WIFEXITED(status) && WEXITSTATUS(status) == kNoTracer);
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool blocked_sent = options.signal_when_blocked == 0;
  bool write_sent = false;
  bool read_end_sent = false;
  bool stolen = options.steal_after_poll < 0;
  std::chrono::steady_clock::time_point give_up{};
  uint64_t call = 0;
  uint64_t handle = 0;
  int pass_on = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, pass_on);
    pass_on = 0;
    for (;;) {
      const bool waits_for_end = blocked_sent && options.signal_when_blocked == 0;
      const pid_t got = wait4(pid, &status, waits_for_end ? 0 : WNOHANG, &usage);
      if (got == pid) break;
      if (got < 0 && errno != EINTR) return true;
      if (!blocked_sent && BlocksIn(pid, program)) {
        kill(pid, options.signal_when_blocked);
        blocked_sent = true;
        give_up = std::chrono::steady_clock::now() + kEndAfterSignal;
      } else if (blocked_sent && std::chrono::steady_clock::now() > give_up) {
        kill(pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!WIFSTOPPED(status)) return true;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_on = WSTOPSIG(status);  // a signal on its way to the program
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) < 0) {
      // A kernel that cannot say which call stopped it: no use holding it.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      call = info.entry.nr;
      handle = info.entry.args[0];
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && !write_sent && options.signal_after_write != 0 &&
               call == SYS_write && handle == static_cast<uint64_t>(options.after_write_to) && info.exit.rval > 0) {
      kill(pid, options.signal_after_write);
      write_sent = true;
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && !read_end_sent && options.signal_at_read_end != 0 &&
               call == SYS_read && handle == static_cast<uint64_t>(options.read_end_of) && info.exit.rval == 0) {
      kill(pid, options.signal_at_read_end);
      read_end_sent = true;
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && !stolen && call == SYS_ppoll && info.exit.rval > 0) {
      Drain(options.steal_after_poll);
      stolen = true;
    }
  }
}

}  // namespace

Dir::Dir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/judge.XXXXXX";
  std::vector<char> room(pattern.begin(), pattern.end());
  room.push_back('\0');
  if (mkdtemp(room.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = room.data();
}

Dir::~Dir() { RemoveTree(path_); }

void Dir::Plant(const std::string& name, Entry entry, const std::string& bytes) const {
  int made = 0;
  switch (entry) {
    case Entry::kMissing:
      break;
    case Entry::kFile:
      Put(name, bytes);
      break;
    case Entry::kFifo:
      made = mkfifo(At(name).c_str(), 0600);
      break;
    case Entry::kDirectory:
      made = mkdir(At(name).c_str(), 0700);
      break;
    case Entry::kLinkLoop:
      made = symlink(name.c_str(), At(name).c_str());
      break;
    case Entry::kUnderFile:
      Put("plain", "");
      made = symlink("plain/x", At(name).c_str());
      break;
    case Entry::kFullDevice:
      made = symlink("/dev/full", At(name).c_str());
      break;
  }
  if (made != 0) throw std::runtime_error("cannot make " + name);
}

bool Dir::Has(const std::string& name) const {
  struct stat st;
  return lstat(At(name).c_str(), &st) == 0;
}

std::vector<std::string> Dir::Names() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and each thread reads a stream of its own
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

namespace {

// The pipes a run's standard output and standard error are read from.
struct Pipes {
  int out[2];
  int err[2];
};

// The child's side of a run: its directory, its standard handles and limits
// as `options` say, then the program. Only calls that are safe after a fork.
[[noreturn]] void StartChild(const Command& command, char* const* envp, const Dir& dir, const Options& options,
                             const Pipes& pipes) {
  if (chdir(dir.path().c_str()) != 0) _exit(127);
  const int in = open(options.stdin_path != nullptr ? options.stdin_path : "/dev/null", O_RDONLY);
  if (in < 0) _exit(127);
  dup2(in, 0);
  switch (options.stdout_to) {
    case Output::kCapture:
    case Output::kBrokenPipe:
      dup2(pipes.out[1], 1);
      break;
    case Output::kDevFull:
      dup2(open("/dev/full", O_WRONLY), 1);
      break;
    case Output::kClosed:
      close(1);
      break;
    case Output::kFile: {
      const int file = open(options.stdout_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) _exit(127);
      dup2(file, 1);
      break;
    }
  }
  dup2(pipes.err[1], 2);
  if (options.stdin_closed) close(0);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  // The judge's own settings are not the program's business: SIGPIPE and
  // SIGINT as a fresh process has them.
  (void)signal(SIGPIPE, SIG_DFL);
  (void)signal(SIGINT, SIG_DFL);
  if (options.open_file_limit > 0) {
    const rlim_t limit = static_cast<rlim_t>(options.open_file_limit);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_NOFILE, &r);
  }
  if (options.fixed_addresses) personality(ADDR_NO_RANDOMIZE);
  for (int i = 0; i < options.limit_count; ++i) {
    const rlim_t limit = static_cast<rlim_t>(options.limits[i].bytes);
    const rlimit r{limit, limit};
    setrlimit(static_cast<__rlimit_resource_t>(options.limits[i].resource), &r);
  }
  if (options.file_size_limit >= 0) {
    const rlim_t limit = static_cast<rlim_t>(options.file_size_limit);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
  }
  if (Traced(options) && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTracer);
  execve(command.file, command.argv.data(), envp);
  _exit(127);
}

// Reads standard output (unless its reader is gone) and standard error to
// their ends, into the outcome.
void ReadToEnd(const Pipes& pipes, const Options& options, Outcome& outcome) {
  const bool broken = options.stdout_to == Output::kBrokenPipe;
  pollfd fds[2] = {{broken ? -1 : pipes.out[0], POLLIN, 0}, {pipes.err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open_pipes = broken ? 1 : 2;
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char bytes[4096];
      const ssize_t n = read(fds[i].fd, bytes, sizeof bytes);
      if (n > 0) {
        sinks[i]->append(bytes, static_cast<size_t>(n));
      } else {
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  if (!broken) close(pipes.out[0]);
  close(pipes.err[0]);
}

}  // namespace

Outcome Run(const std::string& program, const Dir& dir, const Options& options) {
  Pipes pipes{};
  if (pipe(pipes.out) != 0 || pipe(pipes.err) != 0) throw std::runtime_error("pipe failed");
  if (options.stdout_to == Output::kBrokenPipe) close(pipes.out[0]);

  // Made before the fork: the child only calls what is safe after one.
  Command command = CommandFor(program, options.argv0, options.args);
  char* const no_environment[] = {nullptr};
  char* const* envp = options.env != nullptr ? const_cast<char* const*>(options.env) : no_environment;

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) StartChild(command, envp, dir, options, pipes);
  close(pipes.out[1]);
  close(pipes.err[1]);

  Outcome outcome;
  int status = 0;
  const bool traced = Traced(options);
  rusage usage{};
  if (traced) {
    outcome.traced = TraceToEnd(pid, program, options, status, usage);
  } else if (options.signal_when_blocked != 0) {
    for (int i = 0; i < 1000 && !BlocksIn(pid, program); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, options.signal_when_blocked);
  }
  ReadToEnd(pipes, options, outcome);

  while (!traced && wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  outcome.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

std::string HostPath(const std::string& path) { return path; }

}  // namespace judge
