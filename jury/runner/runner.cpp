// jury_runner: runs one submission on a package's tests as one judging
// system runs it, for jury/check:
//   jury_runner <system> <tests> <scratch> <limit> <margin> <memory MiB> <judge> <program>
// <system> is kattis, cms or polygon, with ":<input file>:<output file>"
// after it where the system's task names the files a program reads and
// writes instead of its standard streams (CMS's Batch type does not
// redirect them then: the program gets the input as that file in its
// working directory and nothing on standard input, and its answer is what
// it leaves in the output file). <tests> lists the tests in the order the
// system runs them, one a line: group, name, input, answer, separated by
// tabs. Every run is in <scratch>, its working directory, under a CPU time
// limit, a wall-clock cap, a memory limit and an output limit, and a run
// that ends normally within the limit is judged by <judge> as that system
// calls it:
//   kattis   judge input answer feedback_dir < output; 42 accepted, 43 rejected
//   cms      judge input answer output; the score, 0.0 to 1.0, on standard output
//   polygon  judge input output answer; 0 accepted, 1 wrong, 2 malformed (testlib)
//
// Kattis judging stops at the first test that is not accepted, except that a
// run over the limit but within <margin> seconds goes on to the next test: a
// slow program is judged by whether some test takes it past the margin, and
// its runs are capped a second past the margin. The scoring systems judge
// every group, and skip only the rest of a group after a test it fails,
// which leaves the group's least outcome as it is; their runs are capped a
// second past the limit.
//
// Prints a line per test judged, its fields separated by tabs: the group,
// the test, the verdict (AC, WA, PE, TLE, RTE, or JE for a judge error: the
// judge failing or answering outside its protocol), the score (1 accepted,
// 0 not, or the CMS checker's fraction), the CPU time in seconds, 1 when
// the run was stopped at a cap, and the judge's message. Exit status 0 when
// it judged, 2 when it could not.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kJudged = 0;
constexpr int kCannotJudge = 2;

// A Kattis output validator's verdicts.
constexpr int kValidatorAccepts = 42;
constexpr int kValidatorRejects = 43;

// A testlib checker's verdicts (its FAIL, 3, and any other status are judge
// errors).
constexpr int kTestlibAccepts = 0;
constexpr int kTestlibWrong = 1;
constexpr int kTestlibMalformed = 2;

// The status a child ends with when it cannot start its program; the errno
// of the step that failed goes up a pipe that exec closes.
constexpr int kChildCannotStart = 127;

// No output of this task is more than a few dozen bytes; the judges' usual
// output limit ends a program that writes on and on.
constexpr rlim_t kOutputLimit = 8u << 20;

// The judge of an output gets this long before their run is a
// judge error.
constexpr double kJudgeWallSeconds = 30.0;

[[noreturn]] void Fail(const char* what, const char* detail) {
  // The exit status reports the failure; a message that cannot be written
  // has nowhere else to go.
  (void)std::fprintf(stderr, "jury_runner: %s%s%s\n", what, detail[0] != '\0' ? ": " : "", detail);
  std::exit(kCannotJudge);
}

enum class Verdict { kAccepted, kWrongAnswer, kMalformed, kTimeLimit, kRunTimeError, kJudgeError };

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kAccepted:
      return "AC";
    case Verdict::kWrongAnswer:
      return "WA";
    case Verdict::kMalformed:
      return "PE";
    case Verdict::kTimeLimit:
      return "TLE";
    case Verdict::kRunTimeError:
      return "RTE";
    case Verdict::kJudgeError:
      break;
  }
  return "JE";
}

// ---- Running a program -------------------------------------------------------

struct Caps {
  rlim_t cpu_seconds;  // 0: none
  double wall_seconds;
  rlim_t memory_bytes;  // 0: none
};

struct Run {
  bool exited;  // else ended by a signal
  int code;     // the exit status or the signal
  bool capped;  // stopped at the CPU or the wall-clock cap
  double cpu;   // user and system time, in seconds
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The pipe on which a child reports a failed start.
int start_report = -1;

[[noreturn]] void ChildFailed() {
  const int error = errno;
  const ssize_t ignored = write(start_report, &error, sizeof error);
  (void)ignored;
  _exit(kChildCannotStart);
}

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  if (setrlimit(resource, &limit) != 0) ChildFailed();
}

// In the child: the files and limits of the run, then the program. Any
// failure goes up the pipe as its errno.
[[noreturn]] void StartChild(char* const argv[], const char* input, const char* output, const char* errors,
                             const char* dir, const Caps& caps) {
  if (chdir(dir) != 0) ChildFailed();
  const int in = open(input, O_RDONLY);
  if (in < 0 || dup2(in, 0) < 0) ChildFailed();
  const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || dup2(out, 1) < 0) ChildFailed();
  const int err = open(errors, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err < 0 || dup2(err, 2) < 0) ChildFailed();
  SetLimit(RLIMIT_CORE, 0, 0);
  SetLimit(RLIMIT_FSIZE, kOutputLimit, kOutputLimit);
  if (caps.cpu_seconds != 0) SetLimit(RLIMIT_CPU, caps.cpu_seconds, caps.cpu_seconds + 1);
  if (caps.memory_bytes != 0) SetLimit(RLIMIT_AS, caps.memory_bytes, caps.memory_bytes);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(argv[0], argv);
  ChildFailed();
}

// Runs argv[0] with standard input from `input`, standard output and error
// into `output` and `errors`, in `dir`, within `caps`.
Run RunProgram(char* const argv[], const char* input, const char* output, const char* errors, const char* dir,
               const Caps& caps) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) Fail("cannot make a pipe", std::strerror(errno));
  const double deadline = Now() + caps.wall_seconds;
  const pid_t pid = fork();
  if (pid < 0) Fail("cannot fork", std::strerror(errno));
  if (pid == 0) {
    start_report = report[1];
    StartChild(argv, input, output, errors, dir, caps);
  }
  close(report[1]);

  Run run{};
  sigset_t child_ended;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) Fail("cannot wait for a run", std::strerror(errno));
    const double left = deadline - Now();
    if (left <= 0) {
      kill(pid, SIGKILL);
      run.capped = true;
      while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) Fail("cannot wait for a run", std::strerror(errno));
      }
      break;
    }
    double whole = 0;
    const double part = std::modf(left, &whole);
    const timespec wait{static_cast<time_t>(whole), static_cast<long>(part * 1e9)};
    sigtimedwait(&child_ended, nullptr, &wait);
  }

  int error = 0;
  const ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) Fail("cannot start the program", std::strerror(error));

  run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  // The CPU limit ends a run with SIGXCPU, and the hard limit a second
  // later with SIGKILL.
  if (!run.exited && (run.code == SIGXCPU || (run.code == SIGKILL && caps.cpu_seconds != 0 &&
                                              run.cpu >= static_cast<double>(caps.cpu_seconds)))) {
    run.capped = true;
  }
  return run;
}

// ---- Judging -----------------------------------------------------------------

enum class System { kKattis, kCms, kPolygon };

constexpr size_t kMessageRoom = 160;
constexpr size_t kPathRoom = 4096;
using Path = char[kPathRoom];

// The first line of `path`, at most what `line` holds, tabs made spaces; an
// empty line when there is no such file.
void FirstLine(const char* path, char (&line)[kMessageRoom]) {
  line[0] = '\0';
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return;
  const ssize_t got = read(fd, line, sizeof line - 1);
  close(fd);
  const size_t length = got > 0 ? static_cast<size_t>(got) : 0;
  line[length] = '\0';
  for (size_t i = 0; i < length; ++i) {
    if (line[i] == '\n' || line[i] == '\r') {
      line[i] = '\0';
      break;
    }
    if (line[i] == '\t') line[i] = ' ';
  }
}

struct Test {
  const char* group;
  const char* name;
  const char* input;
  const char* answer;
};

struct Judgement {
  Verdict verdict;
  double score;
  double cpu;
  bool capped;
  char message[kMessageRoom];
};

System judging_system = System::kKattis;
Path program_path;
Path judge_path;
Path output_path;  // what the judge reads as the program's answer
Path stdout_path;  // the program's standard output
Path errors_path;
Path feedback_dir;
Path judge_output_path;
Path judge_errors_path;
Path judge_message_path;
Path task_input_path;  // with the task's files: the input the program opens; else empty
const char* scratch = "";
Caps program_caps{};
double time_limit = 0;

void JoinPath(Path& path, const char* dir, const char* name) {
  const int length = std::snprintf(path, sizeof path, "%s/%s", dir, name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) Fail("path too long", name);
}

void CopyPath(Path& path, const char* text) {
  const size_t length = std::strlen(text);
  if (length >= sizeof path) Fail("path too long", text);
  std::memcpy(path, text, length + 1);
}

// Copies the file `from` to `to`, as a judge places a test's input among a
// run's files.
void CopyFile(const char* from, const char* to) {
  const int in = open(from, O_RDONLY);
  if (in < 0) Fail("cannot open a test input", from);
  const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) Fail("cannot make the task's input file", to);
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read a test input", from);
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) Fail("cannot write the task's input file", to);
      done += put;
    }
  }
  close(in);
  if (close(out) != 0) Fail("cannot write the task's input file", to);
}

// A judge that ended outside its protocol: the verdict is a judge error.
void JudgeFailed(Judgement& j, const char* judge, const Run& run) {
  j.verdict = Verdict::kJudgeError;
  (void)std::snprintf(j.message, sizeof j.message, "the %s ended with %s %d", judge,
                      run.exited ? "exit status" : "signal", run.code);
}

void SetMessage(Judgement& j, Verdict verdict, const char* text) {
  j.verdict = verdict;
  (void)std::snprintf(j.message, sizeof j.message, "%s", text);
}

// Runs a judge of the output with `input` on its standard input; the
// judge's message is the first line of `message_path`.
Run RunJudge(char* const argv[], const char* input, const char* message_path, Judgement& j) {
  const Run run = RunProgram(argv, input, judge_output_path, judge_errors_path, scratch, Caps{0, kJudgeWallSeconds, 0});
  FirstLine(message_path, j.message);
  return run;
}

// An exit status of a judge and the verdict it gives.
struct StatusVerdict {
  int status;
  Verdict verdict;
};

constexpr StatusVerdict kKattisVerdicts[] = {{kValidatorAccepts, Verdict::kAccepted},
                                              {kValidatorRejects, Verdict::kWrongAnswer}};
constexpr StatusVerdict kTestlibVerdicts[] = {{kTestlibAccepts, Verdict::kAccepted},
                                               {kTestlibWrong, Verdict::kWrongAnswer},
                                               {kTestlibMalformed, Verdict::kMalformed}};

// The verdict of a judge's `run` by its exit status; any other end is a
// judge error, the judge's own message kept after it.
template <size_t kCount>
void VerdictByStatus(const Run& run, const StatusVerdict (&verdicts)[kCount], const char* judge, Judgement& j) {
  for (const StatusVerdict& v : verdicts) {
    if (run.exited && run.code == v.status) {
      j.verdict = v.verdict;
      return;
    }
  }
  char reason[kMessageRoom];
  std::memcpy(reason, j.message, sizeof reason);
  JudgeFailed(j, judge, run);
  const size_t used = std::strlen(j.message);
  if (reason[0] != '\0') (void)std::snprintf(j.message + used, sizeof j.message - used, ": %s", reason);
}

void JudgeKattis(const Test& test, Judgement& j) {
  char* argv[] = {judge_path, const_cast<char*>(test.input), const_cast<char*>(test.answer), feedback_dir, nullptr};
  unlink(judge_message_path);
  VerdictByStatus(RunJudge(argv, output_path, judge_message_path, j), kKattisVerdicts, "output validator", j);
}

void JudgeCms(const Test& test, Judgement& j) {
  char* argv[] = {judge_path, const_cast<char*>(test.input), const_cast<char*>(test.answer), output_path, nullptr};
  const Run run = RunJudge(argv, "/dev/null", judge_errors_path, j);
  if (!run.exited || run.code != 0) {
    JudgeFailed(j, "checker", run);
    return;
  }
  char score[kMessageRoom];
  FirstLine(judge_output_path, score);
  char* end = nullptr;
  const double value = std::strtod(score, &end);
  if (end == score || *end != '\0' || !(value >= 0.0 && value <= 1.0)) {
    j.verdict = Verdict::kJudgeError;
    (void)std::snprintf(j.message, sizeof j.message, "the checker's score is \"%.100s\"", score);
    return;
  }
  j.score = value;
  j.verdict = value == 1.0 ? Verdict::kAccepted : Verdict::kWrongAnswer;
}

void JudgePolygon(const Test& test, Judgement& j) {
  char* argv[] = {judge_path, const_cast<char*>(test.input), output_path, const_cast<char*>(test.answer), nullptr};
  VerdictByStatus(RunJudge(argv, "/dev/null", judge_errors_path, j), kTestlibVerdicts, "checker", j);
}

Judgement JudgeOne(const Test& test) {
  Judgement j{Verdict::kAccepted, 0, 0, false, {}};
  char* argv[] = {program_path, nullptr};
  const char* input = test.input;
  if (task_input_path[0] != '\0') {
    // The program opens the task's files itself; a stale answer of the
    // test before must not stand for this one's.
    CopyFile(test.input, task_input_path);
    if (unlink(output_path) != 0 && errno != ENOENT) Fail("cannot remove the output file", output_path);
    input = "/dev/null";
  }
  const Run run = RunProgram(argv, input, stdout_path, errors_path, scratch, program_caps);
  j.cpu = run.cpu;
  j.capped = run.capped;
  if (run.capped || run.cpu > time_limit) {
    SetMessage(j, Verdict::kTimeLimit, run.capped ? "stopped at the cap" : "over the limit");
    return j;
  }
  if (!run.exited || run.code != 0) {
    j.verdict = Verdict::kRunTimeError;
    (void)std::snprintf(j.message, sizeof j.message, "%s %d", run.exited ? "exit status" : "signal", run.code);
    return j;
  }
  if (access(output_path, F_OK) != 0) {
    SetMessage(j, Verdict::kWrongAnswer, "the program left no output file");
    return j;
  }
  switch (judging_system) {
    case System::kKattis:
      JudgeKattis(test, j);
      break;
    case System::kCms:
      JudgeCms(test, j);
      break;
    case System::kPolygon:
      JudgePolygon(test, j);
      break;
  }
  if (judging_system != System::kCms) j.score = j.verdict == Verdict::kAccepted ? 1.0 : 0.0;
  return j;
}

// Splits `line` at its tabs into `fields`; returns how many there are.
size_t Split(char* line, char* fields[], size_t room) {
  size_t count = 0;
  char* at = line;
  while (count < room) {
    fields[count++] = at;
    char* tab = std::strchr(at, '\t');
    if (tab == nullptr) break;
    *tab = '\0';
    at = tab + 1;
  }
  at[std::strcspn(at, "\n")] = '\0';
  return count;
}

// A positive decimal argument, `what` naming its unit where it is not one.
double ParsePositive(const char* text, const char* what) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value > 0)) Fail(what, text);
  return value;
}

// A file name of the task's, which a program opens in its working directory.
bool PlainName(const char* name) { return name[0] != '\0' && std::strchr(name, '/') == nullptr; }

// Reads <system>[:<input file>:<output file>]; with the files, sets
// task_input_path and output_path to them in the scratch directory.
void ParseSystem(char* text) {
  char* files = std::strchr(text, ':');
  if (files != nullptr) *files++ = '\0';
  if (std::strcmp(text, "kattis") == 0) {
    judging_system = System::kKattis;
  } else if (std::strcmp(text, "cms") == 0) {
    judging_system = System::kCms;
  } else if (std::strcmp(text, "polygon") == 0) {
    judging_system = System::kPolygon;
  } else {
    Fail("no such judging system", text);
  }
  if (files == nullptr) {
    JoinPath(output_path, scratch, "output");
    CopyPath(stdout_path, output_path);
    return;
  }
  char* output_name = std::strchr(files, ':');
  if (output_name == nullptr) Fail("the task's files are not <input file>:<output file>", files);
  *output_name++ = '\0';
  if (!PlainName(files) || !PlainName(output_name)) Fail("the task's files are not plain names", files);
  JoinPath(task_input_path, scratch, files);
  JoinPath(output_path, scratch, output_name);
  JoinPath(stdout_path, scratch, "standard_output");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    Fail("usage: jury_runner <system> <tests> <scratch> <limit> <margin> <memory MiB> <judge> <program>", "");
  }
  const char* const tests_path = argv[2];
  scratch = argv[3];
  ParseSystem(argv[1]);
  time_limit = ParsePositive(argv[4], "not a number of seconds");
  const double margin = ParsePositive(argv[5], "not a number of seconds");
  const double memory_mib = ParsePositive(argv[6], "not a number of MiB");
  CopyPath(judge_path, argv[7]);
  CopyPath(program_path, argv[8]);
  const bool kattis = judging_system == System::kKattis;

  // A whole second past the margin (Kattis) or the limit, so that a run
  // stopped at the cap is past it beyond doubt. The wall-clock cap only
  // ends a program that waits; it leaves room for a machine so loaded that
  // a run gets a tenth of a processor, which must still reach the CPU cap.
  const rlim_t cpu_cap = static_cast<rlim_t>(std::ceil(kattis ? margin : time_limit)) + 1;
  program_caps = Caps{cpu_cap, 10.0 * static_cast<double>(cpu_cap), static_cast<rlim_t>(memory_mib * 1048576.0)};

  // The waits rely on SIGCHLD held back and seen, whatever the caller left:
  // ignored, it would reap the runs before they are waited for.
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &default_action, nullptr);
  sigset_t child_ended;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_ended, nullptr);

  JoinPath(errors_path, scratch, "errors");
  JoinPath(feedback_dir, scratch, "feedback");
  JoinPath(judge_output_path, scratch, "judge_output");
  JoinPath(judge_errors_path, scratch, "judge_errors");
  JoinPath(judge_message_path, feedback_dir, "judgemessage.txt");
  if (mkdir(feedback_dir, 0755) != 0 && errno != EEXIST) Fail("cannot make the directory", feedback_dir);

  FILE* const tests = std::fopen(tests_path, "r");
  if (tests == nullptr) Fail("cannot open the test list", tests_path);

  char failed_group[256] = "";
  bool any = false;
  char line[16384];
  while (std::fgets(line, sizeof line, tests) != nullptr) {
    char* fields[4];
    if (Split(line, fields, 4) != 4) Fail("a line of the test list has not four fields", line);
    const Test test{fields[0], fields[1], fields[2], fields[3]};
    any = true;
    // The group's least outcome is already 0.
    if (!kattis && std::strcmp(test.group, failed_group) == 0) continue;
    const Judgement j = JudgeOne(test);
    if (std::printf("%s\t%s\t%s\t%.6g\t%.3f\t%d\t%s\n", test.group, test.name, VerdictName(j.verdict), j.score, j.cpu,
                    j.capped ? 1 : 0, j.message) < 0) {
      Fail("cannot write the judgement", std::strerror(errno));
    }
    if (j.verdict == Verdict::kAccepted) continue;
    if (!kattis) {
      if (j.score == 0.0) {
        const size_t length = std::strlen(test.group);
        if (length >= sizeof failed_group) Fail("a group's name is too long", test.group);
        std::memcpy(failed_group, test.group, length + 1);
      }
      continue;
    }
    if (j.verdict == Verdict::kTimeLimit && !j.capped && j.cpu <= margin) continue;
    break;
  }
  if (std::ferror(tests) != 0) Fail("cannot read the test list", tests_path);
  // Read to the end without an error: a failed close loses nothing.
  (void)std::fclose(tests);
  if (!any) Fail("the test list is empty", tests_path);
  if (std::fflush(stdout) != 0) Fail("cannot write the judgement", std::strerror(errno));
  return kJudged;
}
