// check_runner: judges one submission on a package's tests as a judge does,
// for jury/check:
//   check_runner <tests> <scratch> <limit> <margin> <memory MiB> <validator> <cms checker|-> <program>
// <tests> lists the tests in the order a judge runs them, one a line:
// name, input, answer, and the CMS task's input and answer ("-" for none),
// separated by tabs. Each run of <program> reads the input on standard input
// and writes standard output into <scratch>, which is also its working
// directory, under a CPU time limit, a wall-clock cap, a memory limit and an
// output limit. A run that ends normally within the limit is judged by the
// Kattis output validator <validator> (run input answer feedback_dir <
// output: 42 accepted, 43 rejected) and, when one is named, by the CMS
// checker (checker input answer output: the score 1.0 or 0.0 on standard
// output), which must agree.
//
// The judging stops at the first test that is not accepted, except that a
// run over the limit but within <margin> seconds goes on to the next test:
// a slow program is judged by whether some test takes it past the margin.
// Every run is capped a second past the margin, so such a run costs no more.
//
// Prints one line, its fields separated by tabs: the verdict (AC, WA, TLE,
// RTE, or JE for a judge error, the validator failing or the two judges
// disagreeing), the worst CPU time in seconds, 1 when that run was stopped
// at a cap, the test that decided (for AC the slowest one), and the judge's
// message on that test. Exit status 0 when it judged, 2 when it could not.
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

// The status a child ends with when it cannot start its program; the errno
// of the step that failed goes up a pipe that exec closes.
constexpr int kChildCannotStart = 127;

// No output of this task is more than a few dozen bytes; the judges' usual
// output limit ends a program that writes on and on.
constexpr rlim_t kOutputLimit = 8u << 20;

// The validator and the CMS checker get this long before their run is a
// judge error.
constexpr double kJudgeWallSeconds = 30.0;

[[noreturn]] void Fail(const char* what, const char* detail) {
  // The exit status reports the failure; a message that cannot be written
  // has nowhere else to go.
  (void)std::fprintf(stderr, "check_runner: %s%s%s\n", what, detail[0] != '\0' ? ": " : "", detail);
  std::exit(kCannotJudge);
}

enum class Verdict { kAccepted, kWrongAnswer, kTimeLimit, kRunTimeError, kJudgeError };

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kAccepted:
      return "AC";
    case Verdict::kWrongAnswer:
      return "WA";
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

constexpr size_t kMessageRoom = 160;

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
  const char* name;
  const char* input;
  const char* answer;
  const char* cms_input;  // nullptr: no CMS task
  const char* cms_answer;
};

struct Judgement {
  Verdict verdict;
  double cpu;
  bool capped;
  char message[kMessageRoom];
};

char program_path[4096];
char validator_path[4096];
char cms_checker_path[4096];
char output_path[4096];
char errors_path[4096];
char feedback_dir[4096];
char judge_output_path[4096];
char judge_errors_path[4096];
char judge_message_path[4096];
const char* scratch = "";
Caps program_caps{};
double time_limit = 0;

void JoinPath(char (&path)[4096], const char* dir, const char* name) {
  const int length = std::snprintf(path, sizeof path, "%s/%s", dir, name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) Fail("path too long", name);
}

// The CMS checker's score of the output: 1 accepted, 0 rejected, -1 neither.
int CmsScore(const Test& test, char (&message)[kMessageRoom]) {
  char* argv[] = {cms_checker_path, const_cast<char*>(test.cms_input), const_cast<char*>(test.cms_answer),
                  output_path, nullptr};
  const Run run = RunProgram(argv, "/dev/null", judge_output_path, judge_errors_path, scratch,
                             Caps{0, kJudgeWallSeconds, 0});
  FirstLine(judge_errors_path, message);
  char score[kMessageRoom];
  FirstLine(judge_output_path, score);
  if (!run.exited || run.code != 0) return -1;
  char* end = nullptr;
  const double value = std::strtod(score, &end);
  if (end == score || *end != '\0') return -1;
  if (value == 1.0) return 1;
  return value == 0.0 ? 0 : -1;
}

Judgement JudgeOne(const Test& test) {
  Judgement j{Verdict::kAccepted, 0, false, {}};
  char* argv[] = {program_path, nullptr};
  const Run run = RunProgram(argv, test.input, output_path, errors_path, scratch, program_caps);
  j.cpu = run.cpu;
  j.capped = run.capped;
  if (run.capped || run.cpu > time_limit) {
    j.verdict = Verdict::kTimeLimit;
    (void)std::snprintf(j.message, sizeof j.message, "%s", run.capped ? "stopped at the cap" : "over the limit");
    return j;
  }
  if (!run.exited || run.code != 0) {
    j.verdict = Verdict::kRunTimeError;
    (void)std::snprintf(j.message, sizeof j.message, "%s %d", run.exited ? "exit status" : "signal", run.code);
    return j;
  }

  char* validator_argv[] = {validator_path, const_cast<char*>(test.input), const_cast<char*>(test.answer),
                            feedback_dir, nullptr};
  unlink(judge_message_path);
  const Run validation = RunProgram(validator_argv, output_path, judge_output_path, judge_errors_path, scratch,
                                    Caps{0, kJudgeWallSeconds, 0});
  FirstLine(judge_message_path, j.message);
  if (validation.exited && validation.code == kValidatorAccepts) {
    j.verdict = Verdict::kAccepted;
  } else if (validation.exited && validation.code == kValidatorRejects) {
    j.verdict = Verdict::kWrongAnswer;
  } else {
    j.verdict = Verdict::kJudgeError;
    (void)std::snprintf(j.message, sizeof j.message, "the output validator ended with %s %d",
                        validation.exited ? "exit status" : "signal", validation.code);
    return j;
  }
  if (test.cms_input == nullptr) return j;

  char cms_message[kMessageRoom];
  const int score = CmsScore(test, cms_message);
  if (score < 0) {
    j.verdict = Verdict::kJudgeError;
    (void)std::snprintf(j.message, sizeof j.message, "the CMS checker failed: %.100s", cms_message);
  } else if ((score == 1) != (j.verdict == Verdict::kAccepted)) {
    const char* const kattis = j.verdict == Verdict::kAccepted ? "accepts" : "rejects";
    j.verdict = Verdict::kJudgeError;
    (void)std::snprintf(j.message, sizeof j.message, "the CMS checker scores %d where the Kattis validator %s",
                        score, kattis);
  }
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

double ParseSeconds(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value > 0)) Fail("not a number of seconds", text);
  return value;
}

void CopyPath(char (&path)[4096], const char* text) {
  const size_t length = std::strlen(text);
  if (length >= sizeof path) Fail("path too long", text);
  std::memcpy(path, text, length + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    Fail("usage: check_runner <tests> <scratch> <limit> <margin> <memory MiB> <validator> <cms checker|-> <program>",
         "");
  }
  const char* const tests_path = argv[1];
  scratch = argv[2];
  time_limit = ParseSeconds(argv[3]);
  const double margin = ParseSeconds(argv[4]);
  const double memory_mib = ParseSeconds(argv[5]);
  CopyPath(validator_path, argv[6]);
  const bool with_cms = std::strcmp(argv[7], "-") != 0;
  if (with_cms) CopyPath(cms_checker_path, argv[7]);
  CopyPath(program_path, argv[8]);

  // A whole second past the margin, so that a run stopped at the cap is past
  // the margin beyond doubt; the wall-clock cap leaves room for a loaded
  // machine.
  const rlim_t cpu_cap = static_cast<rlim_t>(std::ceil(margin)) + 1;
  program_caps = Caps{cpu_cap, 4.0 * static_cast<double>(cpu_cap), static_cast<rlim_t>(memory_mib * 1048576.0)};

  // The waits rely on SIGCHLD held back and seen, whatever the caller left:
  // ignored, it would reap the runs before they are waited for.
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &default_action, nullptr);
  sigset_t child_ended;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_ended, nullptr);

  JoinPath(output_path, scratch, "output");
  JoinPath(errors_path, scratch, "errors");
  JoinPath(feedback_dir, scratch, "feedback");
  JoinPath(judge_output_path, scratch, "judge_output");
  JoinPath(judge_errors_path, scratch, "judge_errors");
  JoinPath(judge_message_path, feedback_dir, "judgemessage.txt");
  if (mkdir(feedback_dir, 0755) != 0 && errno != EEXIST) Fail("cannot make the directory", feedback_dir);

  FILE* const tests = std::fopen(tests_path, "r");
  if (tests == nullptr) Fail("cannot open the test list", tests_path);

  Verdict verdict = Verdict::kAccepted;
  double worst = -1;
  bool worst_capped = false;
  char deciding[256] = "";
  char message[kMessageRoom] = "";
  char line[16384];
  while (std::fgets(line, sizeof line, tests) != nullptr) {
    char* fields[5];
    if (Split(line, fields, 5) != 5) Fail("a line of the test list has not five fields", line);
    const Test test{fields[0], fields[1], fields[2], with_cms ? fields[3] : nullptr, with_cms ? fields[4] : nullptr};
    const Judgement j = JudgeOne(test);
    const bool slowest = j.cpu > worst;
    if (slowest) {
      worst = j.cpu;
      worst_capped = j.capped;
    }
    // The verdict is the first test's that is not accepted; a slow program's
    // deciding test is its slowest.
    const bool first_failure = verdict == Verdict::kAccepted && j.verdict != Verdict::kAccepted;
    if (first_failure) verdict = j.verdict;
    const bool decides = verdict == Verdict::kAccepted || verdict == Verdict::kTimeLimit ? slowest : first_failure;
    if (decides) {
      (void)std::snprintf(deciding, sizeof deciding, "%.200s", test.name);
      (void)std::snprintf(message, sizeof message, "%s", j.message);
    }
    if (j.verdict == Verdict::kAccepted) continue;
    if (j.verdict == Verdict::kTimeLimit && !j.capped && j.cpu <= margin) continue;
    break;
  }
  if (std::ferror(tests) != 0) Fail("cannot read the test list", tests_path);
  // Read to the end without an error: a failed close loses nothing.
  (void)std::fclose(tests);
  if (worst < 0) Fail("the test list is empty", tests_path);

  if (std::printf("%s\t%.3f\t%d\t%s\t%s\n", VerdictName(verdict), worst, worst_capped ? 1 : 0, deciding, message) < 0 ||
      std::fflush(stdout) != 0) {
    Fail("cannot write the judgement", std::strerror(errno));
  }
  return kJudged;
}
