// The sandbox of every program the jury's tools run (sandbox.h). Three
// processes: the caller's, which opens the files and hands over the user
// mapping; the init, which sets up the namespaces' root (when isolated),
// forks the program, times it, ends and reaps the whole tree and reports on
// a pipe; and the program. The init and the program are forks of the
// caller's process, so a step's name travels up the pipe as a pointer.
#include "sandbox.h"  // by this folder: the tools compile it with no include path

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sandbox {

namespace {

// The user and group a program runs as when the caller is root: nobody's,
// which owns nothing a program could reach but its own folder.
constexpr uid_t kUnprivilegedId = 65534;

// Where the fresh root is mounted before it becomes the root; any folder of
// the host will do, since the mount is seen in the new namespace only.
constexpr const char* kRootMountPoint = "/tmp";
constexpr const char* kOldRoot = "/old_root";
constexpr const char* kWorkDir = "/work";
constexpr const char* kProgramFile = "/program";

// The system's folders a dynamically linked program or a script needs, bound
// read-only into the fresh root where the host has them.
constexpr const char* kSystemFolders[] = {"usr", "bin", "sbin", "lib", "lib64", "lib32", "libx32"};
constexpr const char* kDevices[] = {"null", "zero", "urandom"};

// A program's whole environment: nothing of the caller's (a path in it could
// name the problem's folder).
constexpr const char* kEnvironment[] = {"PATH=/usr/local/bin:/usr/bin:/bin", nullptr};

// The status a process of the sandbox ends with after it reported its failure.
constexpr int kCannotGoOn = 127;

// The signals that end a run early, and then the caller.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

enum class Kind : int32_t { kSetupFailed, kStartFailed, kEnded };

// What the init or the program reports on the pipe; one write each, well
// under PIPE_BUF, so records never mix.
struct Record {
  Kind kind;
  int32_t error;     // errno of the step that failed
  const char* step;  // a string literal of the same program image
  End end;
};

// ---- In the init and the program: one way out, up the pipe ----------------

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

int report_fd = -1;

void Send(const Record& record) {
  // A caller that is gone reads nothing: nothing to do about a failed write.
  const ssize_t ignored = write(report_fd, &record, sizeof record);
  (void)ignored;
}

[[noreturn]] void FailStep(Kind kind, const char* step) {
  Record record{};
  record.kind = kind;
  record.error = errno;
  record.step = step;
  Send(record);
  _exit(kCannotGoOn);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What the caller's process worked out for the processes it forks.
struct Plan {
  const char* const* argv;
  const char* program;  // the real path of the program's file
  const char* dir;      // the real path of the folder
  int fds[3];           // standard input, output, error
  Limits limits;
  bool isolated;
  bool as_root;  // the caller is root: the program runs as nobody
  pid_t caller;
};

// ---- The program --------------------------------------------------------------

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  if (setrlimit(resource, &limit) != 0) FailStep(Kind::kStartFailed, "set a limit");
}

// While CAP_SETPCAP is still held, before the switch of user clears it.
void DropBoundingSet() {
  for (int cap = 0; cap < 64; ++cap) {
    if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) {
      if (errno == EINVAL) break;  // past the last capability
      FailStep(Kind::kStartFailed, "drop the bounding set");
    }
  }
  if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0) {
    FailStep(Kind::kStartFailed, "clear the ambient capabilities");
  }
}

void DropCapabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[2] = {};
  if (syscall(SYS_capset, &header, none) != 0) FailStep(Kind::kStartFailed, "drop the capabilities");
}

// Moves `fd` above the standard descriptors, closed on exec.
int Lift(int fd) {
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  if (high < 0) FailStep(Kind::kStartFailed, "move a descriptor");
  return high;
}

[[noreturn]] void StartProgram(const Plan& plan) {
  // A session and process group of its own: the unisolated way ends it
  // by its group, and a terminal's keys do not reach it past the sandbox.
  if (setsid() < 0) FailStep(Kind::kStartFailed, "make a session");
  // Every descriptor kept lifted first, so that no dup2 lands on another.
  report_fd = Lift(report_fd);
  const int streams[3] = {Lift(plan.fds[0]), Lift(plan.fds[1]), Lift(plan.fds[2])};
  for (int fd = 0; fd < 3; ++fd) {
    if (dup2(streams[fd], fd) < 0) FailStep(Kind::kStartFailed, "set the standard streams");
  }
  // Nothing else of the caller's open, but the report, which exec closes.
  if (close_range(3, static_cast<unsigned>(report_fd) - 1, 0) != 0 ||
      close_range(static_cast<unsigned>(report_fd) + 1, ~0U, 0) != 0) {
    FailStep(Kind::kStartFailed, "close the caller's descriptors");
  }
  const Limits& limits = plan.limits;
  SetLimit(RLIMIT_CORE, 0, 0);
  if (limits.cpu_seconds > 0) {
    // A second past the limit: the measured time of the whole tree
    // decides, this only ends a single process that loops.
    const auto cap = static_cast<rlim_t>(std::ceil(limits.cpu_seconds)) + 1;
    SetLimit(RLIMIT_CPU, cap, cap + 1);
  }
  if (limits.memory_bytes > 0) {
    SetLimit(RLIMIT_AS, limits.memory_bytes, limits.memory_bytes);
    SetLimit(RLIMIT_STACK, limits.memory_bytes, limits.memory_bytes);
  }
  if (limits.output_bytes > 0) SetLimit(RLIMIT_FSIZE, limits.output_bytes, limits.output_bytes);
  if (plan.isolated) DropBoundingSet();
  if (plan.as_root) {
    // Root's program would own the host's files, or in the namespace those
    // of root, which is mapped there for the init.
    if (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
        setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0) {
      FailStep(Kind::kStartFailed, "switch to the unprivileged user");
    }
  }
  if (plan.isolated) DropCapabilities();
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) FailStep(Kind::kStartFailed, "set no_new_privs");
  // A caller's ignored signals would stay ignored across exec.
  for (int signal = 1; signal < NSIG; ++signal) SetDisposition(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  const char* path = plan.isolated ? kProgramFile : plan.program;
  // Its own name, not the caller's path of it: that path may tell where the
  // problem lives.
  const char* name = std::strrchr(plan.argv[0], '/');
  name = name == nullptr ? plan.argv[0] : name + 1;
  char* argv[256];
  size_t count = 0;
  argv[count++] = const_cast<char*>(plan.isolated ? name : plan.argv[0]);
  for (const char* const* arg = plan.argv + 1; *arg != nullptr; ++arg) {
    if (count + 1 >= sizeof argv / sizeof argv[0]) _exit(kCannotGoOn);
    argv[count++] = const_cast<char*>(*arg);
  }
  argv[count] = nullptr;
  execve(path, argv, const_cast<char* const*>(kEnvironment));
  _exit(kCannotGoOn);
}

// ---- The init -----------------------------------------------------------------

// The mount flags a bind of `source` must keep: in a user namespace the
// ones its mount has are locked, and a remount without them fails.
unsigned long LockedFlags(const char* source) {
  struct statvfs fs {};
  if (statvfs(source, &fs) != 0) FailStep(Kind::kSetupFailed, "read a mount's flags");
  unsigned long flags = 0;
  const unsigned long pairs[][2] = {{ST_RDONLY, MS_RDONLY},     {ST_NOSUID, MS_NOSUID},
                                    {ST_NODEV, MS_NODEV},       {ST_NOEXEC, MS_NOEXEC},
                                    {ST_NOATIME, MS_NOATIME},   {ST_NODIRATIME, MS_NODIRATIME},
                                    {ST_RELATIME, MS_RELATIME}};
  for (const auto& pair : pairs) {
    if ((fs.f_flag & pair[0]) != 0) flags |= pair[1];
  }
  return flags;
}

void JoinOld(char (&path)[PATH_MAX + 16], const char* host_path) {
  if (std::snprintf(path, sizeof path, "%s%s", kOldRoot, host_path) >= static_cast<int>(sizeof path)) {
    errno = ENAMETOOLONG;
    FailStep(Kind::kSetupFailed, "name a host path");
  }
}

// Binds the host's `host_path` at `target` of the new root, with `flags`
// (MS_RDONLY, MS_NOSUID, ...) on the bind.
void Bind(const char* host_path, const char* target, unsigned long flags) {
  char source[PATH_MAX + 16];
  JoinOld(source, host_path);
  if (mount(source, target, nullptr, MS_BIND | MS_REC, nullptr) != 0) FailStep(Kind::kSetupFailed, "bind a path");
  const unsigned long keep = LockedFlags(source);
  if (mount(nullptr, target, nullptr, MS_REMOUNT | MS_BIND | flags | keep, nullptr) != 0) {
    FailStep(Kind::kSetupFailed, "remount a bind");
  }
}

void MakeMountFile(const char* path, mode_t mode) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) FailStep(Kind::kSetupFailed, "make a mount point");
  close(fd);
}

// The fresh root: a tmpfs that holds the binds, made the root, the host's
// root unmounted from under it.
void MakeRoot(const Plan& plan) {
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    FailStep(Kind::kSetupFailed, "make the mounts private");
  }
  if (mount("tmpfs", kRootMountPoint, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755,size=1m") != 0) {
    FailStep(Kind::kSetupFailed, "mount the fresh root");
  }
  if (chdir(kRootMountPoint) != 0 || mkdir(kOldRoot + 1, 0700) != 0) FailStep(Kind::kSetupFailed, "make the old root");
  if (syscall(SYS_pivot_root, ".", kOldRoot + 1) != 0) FailStep(Kind::kSetupFailed, "pivot the root");
  if (chdir("/") != 0) FailStep(Kind::kSetupFailed, "enter the fresh root");

  for (const char* folder : kSystemFolders) {
    char source[PATH_MAX + 16];
    char host[64];
    (void)std::snprintf(host, sizeof host, "/%s", folder);
    JoinOld(source, host);
    struct stat st {};
    if (lstat(source, &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char link[PATH_MAX];
      const ssize_t length = readlink(source, link, sizeof link - 1);
      if (length < 0) FailStep(Kind::kSetupFailed, "read a system folder's link");
      link[length] = '\0';
      if (symlink(link, folder) != 0) FailStep(Kind::kSetupFailed, "link a system folder");
    } else if (S_ISDIR(st.st_mode)) {
      if (mkdir(folder, 0755) != 0) FailStep(Kind::kSetupFailed, "make a system folder");
      Bind(host, folder, MS_RDONLY | MS_NOSUID | MS_NODEV);
    }
  }
  if (mkdir("dev", 0755) != 0) FailStep(Kind::kSetupFailed, "make /dev");
  for (const char* device : kDevices) {
    char target[32];
    char source[PATH_MAX + 16];
    (void)std::snprintf(target, sizeof target, "/dev/%s", device);
    JoinOld(source, target);
    MakeMountFile(target, 0666);
    // As the host's node is mounted: a remount with nodev would disable it.
    if (mount(source, target, nullptr, MS_BIND, nullptr) != 0) FailStep(Kind::kSetupFailed, "bind a device");
  }
  if (mkdir(kWorkDir, 0755) != 0) FailStep(Kind::kSetupFailed, "make the working folder");
  Bind(plan.dir, kWorkDir, MS_NOSUID | MS_NODEV);
  MakeMountFile(kProgramFile, 0755);
  Bind(plan.program, kProgramFile, MS_RDONLY | MS_NOSUID | MS_NODEV);

  if (umount2(kOldRoot, MNT_DETACH) != 0 || rmdir(kOldRoot) != 0) FailStep(Kind::kSetupFailed, "unmount the old root");
  if (mount(nullptr, "/", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    FailStep(Kind::kSetupFailed, "make the fresh root read-only");
  }
  if (chdir(kWorkDir) != 0) FailStep(Kind::kSetupFailed, "enter the working folder");
}

// Every child of this process, the unisolated subreaper, by /proc.
void KillChildren() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return;
  const pid_t self = getpid();
  // cppcheck-suppress readdirCalled ; one thread reads the stream
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    char path[64];
    (void)std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char stat[512];
    const ssize_t got = read(fd, stat, sizeof stat - 1);
    close(fd);
    if (got <= 0) continue;
    stat[got] = '\0';
    // The name in parentheses may hold anything, spaces and parentheses too.
    // After it: a space, the state, a space, the parent's pid.
    const char* after = std::strrchr(stat, ')');
    if (after == nullptr || std::strlen(after) < 5) continue;
    char* parent_end = nullptr;
    const long parent = std::strtol(after + 4, &parent_end, 10);
    if (parent_end != after + 4 && parent == self) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  closedir(proc);
}

// Ends every process of the run: in the namespace, all but the init at
// once; unisolated, the program's group and every child of the subreaper,
// whose own children come to it as they die and go the next time.
void KillAll(const Plan& plan, pid_t group) {
  if (plan.isolated) {
    kill(-1, SIGKILL);
    return;
  }
  kill(-group, SIGKILL);
  KillChildren();
}

// A stop signal counts when it comes from the caller's side: in the
// namespace, from outside it (no pid to see); unisolated, from the caller.
bool FromCaller(const Plan& plan, const siginfo_t& info) {
  return info.si_pid == 0 || info.si_code == SI_KERNEL || (!plan.isolated && info.si_pid == plan.caller);
}

[[noreturn]] void RunInit(const Plan& plan) {
  sigset_t waited;
  sigemptyset(&waited);
  sigaddset(&waited, SIGCHLD);
  for (const int signal : kStopSignals) sigaddset(&waited, signal);
  sigprocmask(SIG_BLOCK, &waited, nullptr);
  // The caller's handlers came with the fork; these signals are only
  // waited for now, SIGPIPE must not end the report's write.
  for (const int signal : kStopSignals) SetDisposition(signal, SIG_DFL);
  SetDisposition(SIGPIPE, SIG_IGN);
  if (plan.isolated) {
    MakeRoot(plan);
  } else if (chdir(plan.dir) != 0) {
    FailStep(Kind::kStartFailed, "enter the folder");
  } else if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
    FailStep(Kind::kSetupFailed, "become the subreaper");
  }
  // The program must not trace the init, which runs as its user.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);

  const double start = Now();
  const pid_t program = fork();
  if (program < 0) FailStep(Kind::kStartFailed, "fork the program");
  if (program == 0) StartProgram(plan);

  Record record{};
  record.kind = Kind::kEnded;
  End& end = record.end;
  bool program_ended = false;
  bool stopping = false;
  const double deadline = plan.limits.wall_seconds > 0 ? start + plan.limits.wall_seconds : 0;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t done = wait4(-1, &status, stopping ? __WALL : WNOHANG | __WALL, &usage);
    if (done > 0) {
      end.cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
      if (usage.ru_maxrss > end.memory_kib) end.memory_kib = usage.ru_maxrss;
      if (done == program) {
        program_ended = true;
        end.wall = Now() - start;
        end.exited = WIFEXITED(status);
        end.code = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
        stopping = true;
      }
      if (stopping) KillAll(plan, program);
      continue;
    }
    if (done < 0 && errno == ECHILD) break;
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) FailStep(Kind::kStartFailed, "wait for the program");
    // Nothing ended yet: wait for a child's end, a stop or the deadline.
    timespec wait{1, 0};
    if (deadline > 0) {
      const double left = deadline - Now();
      if (left <= 0) {
        end.wall_killed = !program_ended;
        stopping = true;
        KillAll(plan, program);
        continue;
      }
      double whole = 0;
      const double part = std::modf(left, &whole);
      if (whole < 1) wait = timespec{static_cast<time_t>(whole), static_cast<long>(part * 1e9)};
    }
    siginfo_t info{};
    const int got = sigtimedwait(&waited, &info, &wait);
    if (got > 0 && got != SIGCHLD && FromCaller(plan, info)) {
      stopping = true;
      KillAll(plan, program);
    }
  }
  if (!program_ended) end.wall = Now() - start;
  Send(record);
  _exit(0);
}

// ---- The caller's process ---------------------------------------------------

volatile sig_atomic_t stop_signal = 0;
volatile pid_t init_pid = 0;

void OnStop(int signal) {
  stop_signal = signal;
  if (init_pid > 0) kill(init_pid, SIGTERM);
}

bool Refuse(Reason& reason, const char* what, const char* detail, int error) {
  if (detail == nullptr) detail = "/dev/null";
  (void)std::snprintf(reason, sizeof reason, "%s%s%s%s%s", what, detail[0] != '\0' ? " " : "", detail,
                      error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
  return false;
}

// The program's file: `name` itself when it holds a slash, else the first
// executable file of that name along PATH.
bool FindProgram(const char* name, char (&path)[PATH_MAX]) {
  if (std::strchr(name, '/') != nullptr) return realpath(name, path) != nullptr;
  const char* search = std::getenv("PATH");
  if (search == nullptr) search = "/usr/bin:/bin";
  for (const char* at = search;;) {
    const char* colon = std::strchr(at, ':');
    const size_t length = colon == nullptr ? std::strlen(at) : static_cast<size_t>(colon - at);
    char candidate[PATH_MAX];
    if (length > 0 && std::snprintf(candidate, sizeof candidate, "%.*s/%s", static_cast<int>(length), at, name) <
                          static_cast<int>(sizeof candidate)) {
      if (access(candidate, X_OK) == 0 && realpath(candidate, path) != nullptr) return true;
    }
    if (colon == nullptr) break;
    at = colon + 1;
  }
  errno = ENOENT;
  return false;
}

// A sealed copy of `path` in memory: the program reads the bytes, and
// neither the file's name nor its folder.
int PrivateCopy(const char* path) {
  const int in = open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  const int copy = memfd_create("stdin", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  int error = copy < 0 ? errno : 0;
  char buffer[65536];
  while (error == 0) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t put = write(copy, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) done += put;
    }
  }
  close(in);
  if (error == 0 && (fcntl(copy, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) != 0 ||
                     lseek(copy, 0, SEEK_SET) != 0)) {
    error = errno;
  }
  if (error != 0) {
    if (copy >= 0) close(copy);
    errno = error;
    return -1;
  }
  return copy;
}

int OpenOutput(const char* path) {
  if (path == nullptr) return open("/dev/null", O_WRONLY | O_CLOEXEC);
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
}

// Gives the folder and all in it to nobody, root's program user.
bool GiveTree(const char* path) {
  if (lchown(path, kUnprivilegedId, kUnprivilegedId) != 0) return false;
  struct stat st {};
  if (lstat(path, &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return true;
  DIR* dir = opendir(path);
  if (dir == nullptr) return false;
  bool ok = true;
  // cppcheck-suppress readdirCalled ; one thread reads the stream
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    char child[PATH_MAX];
    if (std::snprintf(child, sizeof child, "%s/%s", path, entry->d_name) >= static_cast<int>(sizeof child)) {
      ok = false;
      break;
    }
    if (!GiveTree(child)) {
      ok = false;
      break;
    }
  }
  closedir(dir);
  return ok;
}

void WriteFile(const char* path, const char* text, int& error) {
  if (error != 0) return;
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  const size_t length = std::strlen(text);
  if (fd < 0 || write(fd, text, length) != static_cast<ssize_t>(length)) error = errno;
  if (fd >= 0) close(fd);
}

// Maps the namespace's users and groups. As root: root, for the init to
// reach the caller's files and make the fresh root's, and nobody, the
// program's user. Else the caller's own, the one an unprivileged process
// may map.
int MapUser(pid_t pid, bool as_root) {
  char path[64];
  char map[64];
  int error = 0;
  if (as_root) {
    (void)std::snprintf(map, sizeof map, "0 0 1\n%u %u 1\n", static_cast<unsigned>(kUnprivilegedId),
                        static_cast<unsigned>(kUnprivilegedId));
  } else {
    (void)std::snprintf(path, sizeof path, "/proc/%d/setgroups", static_cast<int>(pid));
    WriteFile(path, "deny", error);
  }
  constexpr const char* kMaps[] = {"uid", "gid"};
  for (const char* which : kMaps) {
    if (!as_root) {
      const unsigned id = which[0] == 'u' ? static_cast<unsigned>(geteuid()) : static_cast<unsigned>(getegid());
      (void)std::snprintf(map, sizeof map, "%u %u 1\n", id, id);
    }
    (void)std::snprintf(path, sizeof path, "/proc/%d/%s_map", static_cast<int>(pid), which);
    WriteFile(path, map, error);
  }
  return error;
}

enum class Attempt { kRan, kNoIsolation, kFailed };

// One run, isolated or not; kNoIsolation when the namespaces could not be
// made, which leaves the files as they were.
Attempt RunOnce(Plan& plan, Outcome& outcome, Reason& reason) {
  int report[2];
  int go[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Refuse(reason, "cannot make a pipe", "", errno);
    return Attempt::kFailed;
  }
  if (pipe2(go, O_CLOEXEC) != 0) {
    Refuse(reason, "cannot make a pipe", "", errno);
    close(report[0]);
    close(report[1]);
    return Attempt::kFailed;
  }
  sigset_t stops;
  sigset_t before;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  // A stop before init_pid is known waits till it is.
  sigprocmask(SIG_BLOCK, &stops, &before);
  pid_t pid = 0;
  if (plan.isolated) {
    const long flags = CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS | SIGCHLD;
    pid = static_cast<pid_t>(syscall(SYS_clone, flags, nullptr, nullptr, nullptr, nullptr));
  } else {
    pid = fork();
  }
  if (pid == 0) {
    close(report[0]);
    close(go[1]);
    report_fd = report[1];
    // Ends with the caller, and with it the run.
    prctl(PR_SET_PDEATHSIG, SIGTERM, 0, 0, 0);
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(kCannotGoOn);
    close(go[0]);
    RunInit(plan);
  }
  const int clone_error = errno;
  close(report[1]);
  close(go[0]);
  if (pid < 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(report[0]);
    close(go[1]);
    if (plan.isolated) return Attempt::kNoIsolation;
    Refuse(reason, "cannot fork", "", clone_error);
    return Attempt::kFailed;
  }
  init_pid = pid;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  const int map_error = plan.isolated ? MapUser(pid, plan.as_root) : 0;
  if (map_error == 0) {
    const char byte = 1;
    if (write(go[1], &byte, 1) != 1) Refuse(reason, "cannot start the sandbox", "", errno);
  }
  close(go[1]);

  Record record{};
  bool have = false;
  for (;;) {
    Record got{};
    const ssize_t n = read(report[0], &got, sizeof got);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof got)) break;
    // The first failure is the one to tell.
    if (!have || record.kind == Kind::kEnded) record = got;
    have = true;
  }
  close(report[0]);
  int status = 0;
  while (waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
  }
  init_pid = 0;
  if (map_error != 0 || (have && record.kind == Kind::kSetupFailed && plan.isolated)) return Attempt::kNoIsolation;
  if (!have) {
    Refuse(reason, "the sandbox ended without a report", "", 0);
    return Attempt::kFailed;
  }
  if (record.kind != Kind::kEnded) {
    Refuse(reason, "cannot run the program:", record.step, record.error);
    return Attempt::kFailed;
  }
  outcome.end = record.end;
  outcome.isolated = plan.isolated;
  return Attempt::kRan;
}

// The size of the file behind `fd`, cut back to `cap` (0: none) should a
// write have gone past it; 0 for what is not a regular file.
uint64_t CapOutput(int fd, uint64_t cap) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const auto size = static_cast<uint64_t>(st.st_size);
  if (cap > 0 && size > cap && ftruncate(fd, static_cast<off_t>(cap)) == 0) return cap;
  return size;
}

}  // namespace

Stop Classify(const Limits& limits, const End& end, uint64_t largest_output) {
  const bool signal = !end.exited;
  if (limits.cpu_seconds > 0 && end.cpu > limits.cpu_seconds) return Stop::kCpu;
  if (end.wall_killed) return Stop::kWall;
  if (limits.output_bytes > 0 && ((signal && end.code == SIGXFSZ) || largest_output >= limits.output_bytes)) {
    return Stop::kOutput;
  }
  if (limits.memory_bytes > 0 && (signal || end.code != 0) &&
      static_cast<uint64_t>(end.memory_kib) * 1024 >= limits.memory_bytes / 2) {
    return Stop::kMemory;
  }
  return Stop::kNone;
}

const char* StopName(Stop stop) {
  switch (stop) {
    case Stop::kCpu:
      return "cpu";
    case Stop::kWall:
      return "wall";
    case Stop::kMemory:
      return "memory";
    case Stop::kOutput:
      return "output";
    case Stop::kNone:
      break;
  }
  return "none";
}

bool FormatOutcome(const Outcome& outcome, char* line, size_t room) {
  const End& end = outcome.end;
  const int length = std::snprintf(line, room,
                                   "status=%d\tsignal=%d\tcpu=%.3f\twall=%.3f\tmemory_kib=%" PRId64
                                   "\tstopped=%s\tisolated=%d\n",
                                   end.exited ? end.code : -1, end.exited ? 0 : end.code, end.cpu, end.wall,
                                   end.memory_kib, StopName(outcome.stopped), outcome.isolated ? 1 : 0);
  return length >= 0 && static_cast<size_t>(length) < room;
}

bool Run(const Job& job, Outcome& outcome, Reason& reason) {
  outcome = Outcome{};
  char program[PATH_MAX];
  char dir[PATH_MAX];
  if (job.argv == nullptr || job.argv[0] == nullptr) return Refuse(reason, "no program to run", "", 0);
  if (!FindProgram(job.argv[0], program)) return Refuse(reason, "no such program", job.argv[0], errno);
  struct stat st {};
  if (stat(program, &st) != 0 || !S_ISREG(st.st_mode) || access(program, X_OK) != 0) {
    return Refuse(reason, "not an executable file:", job.argv[0], errno == 0 ? EACCES : errno);
  }
  if (realpath(job.dir, dir) == nullptr) return Refuse(reason, "no such folder", job.dir, errno);
  if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) return Refuse(reason, "not a folder:", job.dir, ENOTDIR);

  Plan plan{job.argv, program, dir, {-1, -1, -1}, job.limits, job.isolate, geteuid() == 0, getpid()};
  plan.fds[0] = job.input != nullptr ? PrivateCopy(job.input) : open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (plan.fds[0] < 0) return Refuse(reason, "cannot read the standard input", job.input, errno);
  plan.fds[1] = OpenOutput(job.output);
  const int output_error = errno;
  plan.fds[2] = OpenOutput(job.errors);
  const int errors_error = errno;
  bool ran = false;
  if (plan.fds[1] < 0) {
    Refuse(reason, "cannot make the standard output", job.output, output_error);
  } else if (plan.fds[2] < 0) {
    Refuse(reason, "cannot make the standard error", job.errors, errors_error);
  } else if (plan.as_root && !GiveTree(dir)) {
    Refuse(reason, "cannot give the folder to the program's user:", job.dir, errno);
  } else {
    struct sigaction stop_action {};
    struct sigaction before[sizeof kStopSignals / sizeof kStopSignals[0]];
    stop_action.sa_handler = OnStop;
    sigemptyset(&stop_action.sa_mask);
    stop_signal = 0;
    for (size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
      sigaction(kStopSignals[i], &stop_action, &before[i]);
    }
    Attempt attempt = RunOnce(plan, outcome, reason);
    if (attempt == Attempt::kNoIsolation && stop_signal == 0) {
      plan.isolated = false;
      attempt = RunOnce(plan, outcome, reason);
    }
    for (size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
      sigaction(kStopSignals[i], &before[i], nullptr);
    }
    if (attempt == Attempt::kNoIsolation) Refuse(reason, "stopped before the program ran", "", 0);
    ran = attempt == Attempt::kRan;
    if (ran) {
      const uint64_t out = CapOutput(plan.fds[1], job.limits.output_bytes);
      const uint64_t err = CapOutput(plan.fds[2], job.limits.output_bytes);
      outcome.stopped = Classify(job.limits, outcome.end, out > err ? out : err);
    }
    // The program's tree is gone; the caller's own handling of the stop now.
    if (stop_signal != 0) (void)raise(stop_signal);
  }
  for (const int fd : plan.fds) {
    if (fd >= 0) close(fd);
  }
  return ran;
}

}  // namespace sandbox
