// jury_runner: runs one submission on a package's tests as one judging
// system runs it, for jury/check:
//   jury_runner <system> <tests> <scratch> <limit> <margin> <memory MiB> <judge> <program>
// <system> is kattis, kattis-scoring, cms or polygon, with ":<input file>:<output file>"
// after it where the system's task names the files a program reads and
// writes instead of its standard streams (CMS's Batch type does not
// redirect them then: the program gets the input as that file in its
// working directory and nothing on standard input, and its answer is what
// it leaves in the output file). <tests> lists the tests in the order the
// system runs them, one a line: group, name, input, answer, separated by
// tabs. Every run, the program's and the judge's, goes through the sandbox
// (sandbox.h): in a fresh folder of its own under <scratch> that holds only
// its files, under a CPU time limit, a wall-clock cap, a memory limit and
// an output limit, its whole process tree ended when it ends and counted.
// A run that ends normally within the limit is judged by <judge> as that
// system calls it, in its own folder with copies of the files by these names:
//   kattis   judge input answer feedback < output; 42 accepted, 43 rejected
//            (kattis-scoring too)
//   cms      judge input answer output; the score, 0.0 to 1.0, on standard output
//   polygon  judge input output answer; 0 accepted, 1 wrong, 2 malformed (testlib)
//
// Kattis judging stops at the first test that is not accepted, except that a
// run over the limit but within <margin> seconds goes on to the next test: a
// slow program is judged by whether some test takes it past the margin, and
// its runs are capped a second past the margin. The scoring systems (CMS,
// Polygon and the Kattis scoring package) judge every group, and skip only the rest of a group after a test it fails,
// which leaves the group's least outcome as it is; their runs are capped a
// second past the limit.
//
// Prints a line per test judged, its fields separated by tabs: the group,
// the test, the verdict (AC, WA, PE, TLE, RTE, or JE for a judge error: the
// judge failing or answering outside its protocol), the score (1 accepted,
// 0 not, or the CMS checker's fraction), the CPU time in seconds, 1 when
// the run was stopped at a cap, and the judge's message. Exit status 0 when
// it judged, 2 when it could not.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sandbox.h"  // by this folder: jury/check compiles it with no include path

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

// No output of this task is more than a few dozen bytes; the judges' usual
// output limit ends a program that writes on and on.
constexpr uint64_t kOutputLimit = 8u << 20;

// The judge of an output, a jury program, runs within these; past them its
// run is a judge error.
constexpr sandbox::Limits kJudgeLimits{30.0, 60.0, uint64_t{1024} << 20, kOutputLimit};

// The names of a judge's files in its own folder, as it is called with them.
constexpr const char* kJudgeInput = "input";
constexpr const char* kJudgeAnswer = "answer";
constexpr const char* kJudgeOutput = "output";
constexpr const char* kFeedbackDir = "feedback";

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

struct Run {
  bool exited;  // else ended by a signal
  int code;     // the exit status or the signal
  bool capped;  // stopped at the CPU or the wall-clock cap
  double cpu;   // user and system time of the whole tree, in seconds
  sandbox::Stop stopped;
};

// Runs argv[0] as a judge runs it, in its own folder `dir`, with standard
// input a private copy of `input` (nullptr: none) and standard output and
// error into `output` and `errors`, outside that folder.
Run RunProgram(const char* const argv[], const char* input, const char* output, const char* errors, const char* dir,
               const sandbox::Limits& limits) {
  const sandbox::Job job{argv, dir, input, output, errors, limits, true};
  sandbox::Outcome outcome{};
  sandbox::Reason reason{};
  if (!sandbox::Run(job, outcome, reason)) Fail("cannot run a program", reason);
  const sandbox::End& end = outcome.end;
  const bool capped = outcome.stopped == sandbox::Stop::kCpu || outcome.stopped == sandbox::Stop::kWall;
  return Run{end.exited, end.code, capped, end.cpu, outcome.stopped};
}

// ---- Judging -----------------------------------------------------------------

enum class System { kKattis, kKattisScoring, kCms, kPolygon };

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
// Each run has a folder of its own in the scratch directory, made afresh;
// its standard streams go to files beside it, out of its reach.
Path program_dir;
Path judge_dir;
Path output_path;  // what the judge reads as the program's answer
Path stdout_path;  // the program's standard output
Path errors_path;
Path judge_output_path;
Path judge_errors_path;
Path judge_message_path;
// With the task's files: the name of the input the program opens; else empty.
Path task_input_name;
const char* scratch = "";
sandbox::Limits program_limits{};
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

// Removes everything under the folder `dir` (a descriptor), making each
// folder of it the caller's to read and write first: a program may have
// left one it cannot be entered.
bool EmptyAt(int dir) {
  DIR* stream = fdopendir(dir);
  if (stream == nullptr) {
    close(dir);
    return false;
  }
  bool ok = true;
  // cppcheck-suppress readdirCalled ; one thread reads the stream
  while (const dirent* entry = readdir(stream)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (unlinkat(dirfd(stream), name, 0) == 0) continue;
    if (errno != EISDIR && errno != EPERM) {
      ok = false;
      continue;
    }
    fchmodat(dirfd(stream), name, 0700, 0);
    const int child = openat(dirfd(stream), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0 || !EmptyAt(child) || unlinkat(dirfd(stream), name, AT_REMOVEDIR) != 0) ok = false;
  }
  closedir(stream);
  return ok;
}

// Makes `dir` an empty folder, as a run's own folder starts.
void MakeFreshDir(const char* dir) {
  if (mkdir(dir, 0755) != 0 && errno != EEXIST) Fail("cannot make the directory", dir);
  chmod(dir, 0755);
  const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || !EmptyAt(fd)) Fail("cannot empty the directory", dir);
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

// Runs a judge of the output in its own folder, which holds copies of the
// test's input and answer and of the program's output, with `input` on its
// standard input; the judge's message is the first line of `message_path`.
Run RunJudge(const Test& test, const char* const argv[], const char* input, const char* message_path,
             Judgement& j) {
  MakeFreshDir(judge_dir);
  Path path;
  JoinPath(path, judge_dir, kJudgeInput);
  CopyFile(test.input, path);
  JoinPath(path, judge_dir, kJudgeAnswer);
  CopyFile(test.answer, path);
  JoinPath(path, judge_dir, kJudgeOutput);
  CopyFile(output_path, path);
  if (judging_system == System::kKattis || judging_system == System::kKattisScoring) {
    JoinPath(path, judge_dir, kFeedbackDir);
    if (mkdir(path, 0755) != 0) Fail("cannot make the directory", path);
  }
  const Run run = RunProgram(argv, input, judge_output_path, judge_errors_path, judge_dir, kJudgeLimits);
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
  const char* const argv[] = {judge_path, kJudgeInput, kJudgeAnswer, kFeedbackDir, nullptr};
  VerdictByStatus(RunJudge(test, argv, output_path, judge_message_path, j), kKattisVerdicts, "output validator", j);
}

void JudgeCms(const Test& test, Judgement& j) {
  const char* const argv[] = {judge_path, kJudgeInput, kJudgeAnswer, kJudgeOutput, nullptr};
  const Run run = RunJudge(test, argv, nullptr, judge_errors_path, j);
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
  const char* const argv[] = {judge_path, kJudgeInput, kJudgeOutput, kJudgeAnswer, nullptr};
  VerdictByStatus(RunJudge(test, argv, nullptr, judge_errors_path, j), kTestlibVerdicts, "checker", j);
}

Judgement JudgeOne(const Test& test) {
  Judgement j{Verdict::kAccepted, 0, 0, false, {}};
  const char* const argv[] = {program_path, nullptr};
  const char* input = test.input;
  // A fresh folder for each run, holding only its input where the program
  // opens the task's files itself: nothing of the test before stands for
  // this one's answer.
  MakeFreshDir(program_dir);
  if (task_input_name[0] != '\0') {
    Path path;
    JoinPath(path, program_dir, task_input_name);
    CopyFile(test.input, path);
    input = nullptr;
  }
  const Run run = RunProgram(argv, input, stdout_path, errors_path, program_dir, program_limits);
  j.cpu = run.cpu;
  j.capped = run.capped;
  if (run.capped || run.cpu > time_limit) {
    SetMessage(j, Verdict::kTimeLimit, run.capped ? "stopped at the cap" : "over the limit");
    return j;
  }
  if (!run.exited || run.code != 0 || run.stopped != sandbox::Stop::kNone) {
    j.verdict = Verdict::kRunTimeError;
    if (run.stopped != sandbox::Stop::kNone) {
      (void)std::snprintf(j.message, sizeof j.message, "stopped at the %s limit", sandbox::StopName(run.stopped));
    } else {
      (void)std::snprintf(j.message, sizeof j.message, "%s %d", run.exited ? "exit status" : "signal", run.code);
    }
    return j;
  }
  // The program's tree is gone: what it left stays as it is seen. A link
  // is no output file, whatever it leads to.
  struct stat st {};
  if (lstat(output_path, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetMessage(j, Verdict::kWrongAnswer, "the program left no output file");
    return j;
  }
  switch (judging_system) {
    case System::kKattis:
    case System::kKattisScoring:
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
// task_input_name, and output_path to the output file in the program's
// folder.
void ParseSystem(char* text) {
  char* files = std::strchr(text, ':');
  if (files != nullptr) *files++ = '\0';
  if (std::strcmp(text, "kattis") == 0) {
    judging_system = System::kKattis;
  } else if (std::strcmp(text, "kattis-scoring") == 0) {
    judging_system = System::kKattisScoring;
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
  CopyPath(task_input_name, files);
  JoinPath(output_path, program_dir, output_name);
  JoinPath(stdout_path, scratch, "standard_output");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    Fail("usage: jury_runner <system> <tests> <scratch> <limit> <margin> <memory MiB> <judge> <program>", "");
  }
  const char* const tests_path = argv[2];
  scratch = argv[3];
  JoinPath(program_dir, scratch, "program");
  JoinPath(judge_dir, scratch, "judge");
  ParseSystem(argv[1]);
  time_limit = ParsePositive(argv[4], "not a number of seconds");
  const double margin = ParsePositive(argv[5], "not a number of seconds");
  const double memory_mib = ParsePositive(argv[6], "not a number of MiB");
  CopyPath(judge_path, argv[7]);
  CopyPath(program_path, argv[8]);
  const bool pass_fail = judging_system == System::kKattis;

  // Stopped by CPU time when the whole tree took more than the margin
  // (Kattis pass-fail) or the limit, whole seconds; a single process the sandbox ends
  // a whole second past that, so that a run stopped at the cap is past it
  // beyond doubt. The wall-clock cap only ends a program that waits; it
  // leaves room for a machine so loaded that a run gets a tenth of a
  // processor, which must still reach the CPU cap.
  const double cpu_stop = std::ceil(pass_fail ? margin : time_limit);
  program_limits = sandbox::Limits{cpu_stop, 10.0 * (cpu_stop + 1), static_cast<uint64_t>(memory_mib * 1048576.0),
                                   kOutputLimit};

  JoinPath(errors_path, scratch, "errors");
  JoinPath(judge_output_path, scratch, "judge_output");
  JoinPath(judge_errors_path, scratch, "judge_errors");
  Path feedback;
  JoinPath(feedback, judge_dir, kFeedbackDir);
  JoinPath(judge_message_path, feedback, "judgemessage.txt");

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
    if (!pass_fail && std::strcmp(test.group, failed_group) == 0) continue;
    const Judgement j = JudgeOne(test);
    if (std::printf("%s\t%s\t%s\t%.6g\t%.3f\t%d\t%s\n", test.group, test.name, VerdictName(j.verdict), j.score, j.cpu,
                    j.capped ? 1 : 0, j.message) < 0) {
      Fail("cannot write the judgement", std::strerror(errno));
    }
    if (j.verdict == Verdict::kAccepted) continue;
    if (!pass_fail) {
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
