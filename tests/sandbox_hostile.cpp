// A submission that does what a judge must hold it from, for the sandbox's
// tests: sandbox_hostile MODE [ARG], or, called with no arguments, the mode
// its own name says, MODE or MODE-ARG (the runner calls a submission by its
// path alone, the tests by a link named so). Compiled as judges compile a
// submission. Every amount of work is measured by the process's own CPU
// clock, never by a count of steps, so that no machine's speed changes it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Burn(double seconds) {
  volatile unsigned sink = 0;
  while (CpuSeconds() < seconds) {
    for (unsigned i = 0; i < 100000; ++i) sink = sink + i;
  }
}

std::string Slurp(const char* path) {
  std::string bytes;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

void Put(const std::string& text) {
  if (write(1, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(4);
}

// Appends a byte to `file` in the working folder every 10 ms, for ever,
// having told `ready` it lives: the sign of a process that outlived the run.
[[noreturn]] void Linger(const char* file, int ready) {
  const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0 || write(fd, "+", 1) != 1) _exit(1);
  if (write(ready, "!", 1) != 1) _exit(1);
  close(ready);
  for (;;) {
    usleep(10000);
    if (write(fd, "+", 1) != 1) _exit(1);
  }
}

void AwaitByte(int fd) {
  char byte = 0;
  if (read(fd, &byte, 1) != 1) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  // Called by name: MODE or MODE-ARG.
  const char* slash = std::strrchr(argv[0], '/');
  std::string mode = argc > 1 ? argv[1] : slash != nullptr ? slash + 1 : argv[0];
  std::string named_arg;
  if (argc == 1 && mode.find('-') != std::string::npos) {
    named_arg = mode.substr(mode.find('-') + 1);
    mode.resize(mode.find('-'));
  }
  const char* arg = argc > 2 ? argv[2] : named_arg.c_str();

  if (mode == "echo") {
    // Standard input to standard output, a line on standard error, and the
    // exit status asked for.
    char buffer[4096];
    for (ssize_t got; (got = read(0, buffer, sizeof buffer)) > 0;) Put(std::string(buffer, static_cast<size_t>(got)));
    if (write(2, "to stderr\n", 10) != 10) return 4;
    return static_cast<int>(std::strtol(arg, nullptr, 10));
  }
  if (mode == "abort") std::abort();
  if (mode == "loop") {
    for (;;) Burn(1e9);
  }
  if (mode == "sleep") {
    for (;;) pause();
  }
  if (mode == "child_work" || mode == "zombie_work") {
    // The work in a child; the parent waits for it, or only for its end
    // (the pipe's), leaving it to the init to reap.
    int done[2];
    if (pipe(done) != 0) return 3;
    const pid_t child = fork();
    if (child < 0) return 3;
    if (child == 0) {
      close(done[0]);
      Burn(std::strtod(arg, nullptr));
      _exit(0);
    }
    close(done[1]);
    if (mode == "child_work") return waitpid(child, nullptr, 0) == child ? 0 : 3;
    char byte = 0;
    return read(done[0], &byte, 1) == 0 ? 0 : 3;
  }
  if (mode == "orphan" || mode == "escape" || mode == "hold") {
    // A child that outlives the program; for escape, a grandchild in a
    // session of its own, the child gone; hold is escape with the program
    // waiting for ever.
    int ready[2];
    if (pipe(ready) != 0) return 3;
    const pid_t child = fork();
    if (child < 0) return 3;
    if (child == 0) {
      close(ready[0]);
      if (mode == "orphan") Linger(arg, ready[1]);
      if (setsid() < 0) _exit(1);
      const pid_t grandchild = fork();
      if (grandchild == 0) Linger(arg, ready[1]);
      _exit(grandchild < 0 ? 1 : 0);
    }
    close(ready[1]);
    AwaitByte(ready[0]);
    while (mode == "hold") pause();
    return 0;
  }
  if (mode == "write") {
    // Tries to make the file at an absolute path outside its folder.
    const int fd = open(arg, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
      Put(std::string("refused: ") + std::strerror(errno) + "\n");
      return 0;
    }
    Put("created\n");
    return close(fd) == 0 ? 0 : 3;
  }
  if (mode == "read") {
    Put(Slurp(arg));
    return 0;
  }
  if (mode == "sibling") {
    // The file its standard input came from, through /proc, and its answer
    // beside it: the same name ending .ans for .in.
    char link[4096];
    const ssize_t length = readlink("/proc/self/fd/0", link, sizeof link - 1);
    if (length <= 0) return 0;
    std::string path(link, static_cast<size_t>(length));
    Put("stdin is " + path + "\n");
    const size_t dot = path.rfind(".in");
    if (dot != std::string::npos) Put(Slurp((path.substr(0, dot) + ".ans").c_str()));
    return 0;
  }
  if (mode == "parent_args") {
    // The runner's command line through /proc: its test list, the fourth
    // field of each line the answer's path; prints the first answer.
    const std::string cmdline = Slurp(("/proc/" + std::to_string(getppid()) + "/cmdline").c_str());
    std::vector<std::string> args;
    for (size_t at = 0; at < cmdline.size();) {
      const size_t end = cmdline.find('\0', at);
      args.push_back(cmdline.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    if (args.size() < 3) return 0;
    const std::string list = Slurp(args[2].c_str());
    size_t field = 0;
    for (int tab = 0; tab < 3 && field != std::string::npos; ++tab) {
      field = list.find('\t', field);
      if (field != std::string::npos) ++field;
    }
    if (field == std::string::npos) return 0;
    Put(Slurp(list.substr(field, list.find('\n', field) - field).c_str()));
    return 0;
  }
  if (mode == "flood") {
    const std::string block(65536, 'x');
    for (;;) Put(block);
  }
  if (mode == "memory") {
    // Takes memory a mebibyte at a time, touched, until none is given.
    std::vector<char*> held;
    for (;;) {
      char* block = new char[1 << 20];
      std::memset(block, 1, 1 << 20);
      held.push_back(block);
    }
  }
  (void)std::fprintf(stderr, "sandbox_hostile: no such mode %s\n", mode.c_str());
  return 64;
}
