#include "tests/judge.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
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
  if (realpath(program.c_str(), real) == nullptr || std::string(exe) != real) return false;
  std::ifstream stat(proc + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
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

bool Dir::Has(const std::string& name) const {
  struct stat st;
  return lstat(At(name).c_str(), &st) == 0;
}

std::string Dir::Listing() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and each thread reads a stream of its own
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

Outcome Run(const std::string& program, const Dir& dir, const Options& options) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  if (options.stdout_to == Output::kBrokenPipe) close(out[0]);

  // Made before the fork: the child only calls what is safe after one.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const char* const* arg = options.args; arg != nullptr && *arg != nullptr; ++arg) {
    argv.push_back(const_cast<char*>(*arg));
  }
  argv.push_back(nullptr);
  char* const no_environment[] = {nullptr};
  char* const* envp = options.env != nullptr ? const_cast<char* const*>(options.env) : no_environment;

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    const int in = open(options.stdin_path != nullptr ? options.stdin_path : "/dev/null", O_RDONLY);
    if (in < 0) _exit(127);
    dup2(in, 0);
    switch (options.stdout_to) {
      case Output::kCapture:
      case Output::kBrokenPipe:
        dup2(out[1], 1);
        break;
      case Output::kDevFull:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
      case Output::kClosed:
        close(1);
        break;
    }
    dup2(err[1], 2);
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
    execve(program.c_str(), argv.data(), envp);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);

  if (options.signal_when_blocked != 0) {
    for (int i = 0; i < 1000 && !BlocksIn(pid, program); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, options.signal_when_blocked);
  }

  Outcome outcome;
  pollfd fds[2] = {{options.stdout_to == Output::kBrokenPipe ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open_pipes = options.stdout_to == Output::kBrokenPipe ? 1 : 2;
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
  if (options.stdout_to != Output::kBrokenPipe) close(out[0]);
  close(err[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

void Dir::PutDirectory(const std::string& name) const {
  if (mkdir(At(name).c_str(), 0700) != 0) throw std::runtime_error("cannot make the directory " + name);
}

std::string HostPath(const std::string& path) { return path; }

}  // namespace judge
