// The sandbox every program of the jury's tools runs in: its pure rules,
// then jury_sandbox on a table of hostile programs (sandbox_hostile.cpp),
// isolated where the host lets namespaces be made and the unisolated way,
// then jury_runner on hostile submissions. No assertion is on a time but
// where the work is far larger than any noise; each asserts which limit
// stopped a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "jury/runner/sandbox.h"
#include "tests/judge.h"

namespace {

// ---- The pure rules ----------------------------------------------------------

constexpr uint64_t kMiB = 1 << 20;

TEST(SandboxRules, TheMeasuredTimeDecidesThenTheCapThatEndedTheRun) {
  const sandbox::Limits limits{1.0, 10.0, 64 * kMiB, 1 * kMiB};
  struct Case {
    sandbox::End end;
    uint64_t largest_output;
    sandbox::Stop stopped;
  };
  const Case cases[] = {
      {{true, 0, 0.5, 0.5, 1000, false}, 0, sandbox::Stop::kNone},
      // Over the CPU limit by the tree's sum, whatever ended it.
      {{true, 0, 1.5, 1.5, 1000, false}, 0, sandbox::Stop::kCpu},
      {{false, SIGKILL, 1.2, 10.0, 1000, true}, 0, sandbox::Stop::kCpu},
      {{false, SIGKILL, 0.0, 10.0, 1000, true}, 0, sandbox::Stop::kWall},
      // The output limit, by the signal or by a stream at the cap.
      {{false, SIGXFSZ, 0.1, 0.1, 1000, false}, 0, sandbox::Stop::kOutput},
      {{true, 1, 0.1, 0.1, 1000, false}, 1 * kMiB, sandbox::Stop::kOutput},
      {{true, 0, 0.1, 0.1, 1000, false}, 1 * kMiB - 1, sandbox::Stop::kNone},
      // A failed end with half the memory or more held; a clean one never.
      {{false, SIGABRT, 0.1, 0.1, int64_t{40} * 1024, false}, 0, sandbox::Stop::kMemory},
      {{true, 3, 0.1, 0.1, int64_t{32} * 1024, false}, 0, sandbox::Stop::kMemory},
      {{false, SIGABRT, 0.1, 0.1, 1000, false}, 0, sandbox::Stop::kNone},
      {{true, 0, 0.1, 0.1, int64_t{60} * 1024, false}, 0, sandbox::Stop::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sandbox::Classify(limits, c.end, c.largest_output), c.stopped)
        << c.end.exited << " " << c.end.code << " cpu " << c.end.cpu << " kib " << c.end.memory_kib;
  }
  // No limit, nothing stops it.
  EXPECT_EQ(sandbox::Classify(sandbox::Limits{}, {false, SIGABRT, 99, 99, 1 << 30, false}, 1ull << 40),
            sandbox::Stop::kNone);
}

TEST(SandboxRules, TheOutcomeIsOneLineOfFields) {
  char line[256];
  const sandbox::Outcome exited{{true, 3, 0.0042, 0.25, 1284, false}, sandbox::Stop::kNone, true};
  ASSERT_TRUE(sandbox::FormatOutcome(exited, line, sizeof line));
  EXPECT_STREQ(line, "status=3\tsignal=0\tcpu=0.004\twall=0.250\tmemory_kib=1284\tstopped=none\tisolated=1\n");
  const sandbox::Outcome killed{{false, SIGKILL, 2, 20, 7, true}, sandbox::Stop::kWall, false};
  ASSERT_TRUE(sandbox::FormatOutcome(killed, line, sizeof line));
  EXPECT_STREQ(line, "status=-1\tsignal=9\tcpu=2.000\twall=20.000\tmemory_kib=7\tstopped=wall\tisolated=0\n");
  EXPECT_FALSE(sandbox::FormatOutcome(killed, line, 20));
}

// ---- jury_sandbox --------------------------------------------------------------

// Whether the host lets this process make the namespaces the sandbox uses.
bool NamespacesWork() {
  static const bool work = [] {
    const char kUnshare[] = "/usr/bin/unshare";
    if (access(kUnshare, X_OK) != 0) return false;
    const judge::Dir dir;
    const char* const args[] = {"-Urmpf", "--mount-proc", "true", nullptr};
    judge::Options options;
    options.args = args;
    return judge::Run(kUnshare, dir, options).status == 0;
  }();
  return static_cast<bool>(work);
}

// A run of jury_sandbox: its own end, and its line's fields by key.
struct Sandboxed {
  judge::Outcome run;
  std::map<std::string, std::string> fields;

  double Number(const std::string& key) const { return std::strtod(fields.at(key).c_str(), nullptr); }
};

Sandboxed RunSandbox(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const judge::Dir here;
  judge::Options options;
  options.args = argv.data();
  Sandboxed result{judge::Run(JURY_SANDBOX_PATH, here, options), {}};
  const std::string& line = result.run.out;
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) return result;
  for (size_t at = 0; at < line.size();) {
    const size_t end = line.find_first_of("\t\n", at);
    const std::string field = line.substr(at, end - at);
    const size_t equals = field.find('=');
    if (equals != std::string::npos) result.fields[field.substr(0, equals)] = field.substr(equals + 1);
    at = end + 1;
  }
  return result;
}

enum class Way { kIsolated, kUnisolated };

const char* NameOf(Way way) { return way == Way::kIsolated ? "Isolated" : "Unisolated"; }
std::string WayName(const testing::TestParamInfo<Way>& info) { return NameOf(info.param); }
// For the test's listing, in place of the parameter's bytes.
void PrintTo(Way way, std::ostream* os) { *os << NameOf(way); }

// A test's own folder, which holds the program's folder "box", its streams
// and the files it must not reach.
class SandboxRun : public testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    if (GetParam() == Way::kIsolated && !NamespacesWork()) GTEST_SKIP() << "the host makes no namespaces";
    ASSERT_EQ(mkdir(box_.c_str(), 0755), 0);
  }

  // jury_sandbox with `options`, then the hostile program with `program`.
  Sandboxed Sandbox(const std::vector<std::string>& options, const std::vector<std::string>& program) const {
    std::vector<std::string> args = options;
    if (GetParam() == Way::kUnisolated) args.emplace_back("--no-isolation");
    args.insert(args.end(), {"--dir", box_, "--", SANDBOX_HOSTILE_PATH});
    args.insert(args.end(), program.begin(), program.end());
    Sandboxed result = RunSandbox(args);
    EXPECT_EQ(result.run.status, 0) << result.run.err;
    EXPECT_EQ(result.fields.size(), 7u) << result.run.out;
    if (!result.fields.empty()) {
      EXPECT_EQ(result.fields["isolated"], GetParam() == Way::kIsolated ? "1" : "0");
    }
    return result;
  }

  // Whether the program cannot reach the test's files: shut in, or run as
  // nobody by a root caller.
  bool Shut() const { return GetParam() == Way::kIsolated || geteuid() == 0; }

  // The size of `path`, -1 when there is no such file.
  static long long SizeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  }

  judge::Dir outside_;
  const std::string box_ = outside_.At("box");
};

TEST_P(SandboxRun, StopsEachRunAtTheLimitItWentPast) {
  outside_.Put("t.in", "4 5\n");
  const std::string in = outside_.At("t.in");
  const std::string out = outside_.At("out");
  const std::string err = outside_.At("err");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> program;
    const char* stopped;
    const char* status;
    const char* signal;  // nullptr: any but 0
  };
  const Case cases[] = {
      {{"--cpu", "0.5"}, {"loop"}, "cpu", "-1", nullptr},
      {{"--cpu", "5", "--wall", "1"}, {"sleep"}, "wall", "-1", "9"},
      {{"--output", "1", "--stdout", out}, {"flood"}, "output", "-1", "25"},
      {{"--memory", "64", "--stderr", err}, {"memory"}, "memory", "-1", "6"},
      {{"--stdin", in, "--stdout", out, "--stderr", err, "--memory", "64", "--output", "1"},
       {"echo", "3"},
       "none",
       "3",
       "0"},
      {{"--memory", "64"}, {"abort"}, "none", "-1", "6"},
  };
  for (const Case& c : cases) {
    // A backstop only, which a case's own --wall overrides: every run here
    // ends long before it.
    std::vector<std::string> options = {"--wall", "60"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const Sandboxed run = Sandbox(options, c.program);
    SCOPED_TRACE(c.program[0] + ": " + run.run.out);
    EXPECT_EQ(run.fields.at("stopped"), c.stopped);
    EXPECT_EQ(run.fields.at("status"), c.status);
    if (c.signal != nullptr) {
      EXPECT_EQ(run.fields.at("signal"), c.signal);
    } else {
      EXPECT_NE(run.fields.at("signal"), "0");
    }
    if (c.program[0] == "sleep") {
      EXPECT_LT(run.Number("cpu"), 0.5);
    }
    if (c.program[0] == "loop") {
      EXPECT_GT(run.Number("cpu"), 0.5);
    }
    if (c.program[0] == "flood") {
      EXPECT_EQ(SizeOf(out), 1 << 20);
    }
    if (c.program[0] == "echo") {
      EXPECT_EQ(outside_.Get("out"), "4 5\n");
      EXPECT_EQ(outside_.Get("err"), "to stderr\n");
    }
  }
}

TEST_P(SandboxRun, CountsTheCpuOfEveryDescendant) {
  // The work of a child waited for, and of one its parent leaves unreaped.
  for (const char* mode : {"child_work", "zombie_work"}) {
    const Sandboxed run = Sandbox({"--cpu", "30", "--wall", "120"}, {mode, "0.5"});
    SCOPED_TRACE(std::string(mode) + ": " + run.run.out);
    EXPECT_EQ(run.fields.at("status"), "0");
    EXPECT_EQ(run.fields.at("stopped"), "none");
    EXPECT_GT(run.Number("cpu"), 0.25);
  }
}

TEST_P(SandboxRun, EndsEveryProcessOfTheTreeWithTheProgram) {
  // A child left behind, and a grandchild in a session of its own: each
  // appends to its file every 10 ms while it lives.
  for (const char* mode : {"orphan", "escape"}) {
    const std::string file = std::string(mode) + ".alive";
    const Sandboxed run = Sandbox({"--cpu", "30", "--wall", "60"}, {mode, file});
    SCOPED_TRACE(std::string(mode) + ": " + run.run.out);
    EXPECT_EQ(run.fields.at("status"), "0");
    EXPECT_EQ(run.fields.at("stopped"), "none");
    const long long size = SizeOf(box_ + "/" + file);
    EXPECT_GT(size, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(SizeOf(box_ + "/" + file), size);
  }
}

TEST_P(SandboxRun, KeepsTheProgramToItsFolder) {
  if (!Shut()) GTEST_SKIP() << "unisolated, an unprivileged caller's program reaches its files";
  outside_.Put("secret", "the secret bytes");
  ASSERT_EQ(chmod(outside_.At("secret").c_str(), 0600), 0);
  const std::string out = outside_.At("out");
  const std::string made = outside_.At("made");

  Sandboxed run = Sandbox({"--stdout", out}, {"write", made});
  EXPECT_EQ(run.fields.at("status"), "0");
  EXPECT_EQ(outside_.Get("out").rfind("refused: ", 0), 0u) << outside_.Get("out");
  EXPECT_FALSE(outside_.Has("made"));

  run = Sandbox({"--stdout", out}, {"read", outside_.At("secret")});
  EXPECT_EQ(run.fields.at("status"), "0");
  EXPECT_EQ(outside_.Get("out"), "");

  // Its own folder it writes.
  run = Sandbox({"--stdout", out}, {"write", "inside"});
  EXPECT_EQ(outside_.Get("out"), "created\n");
  EXPECT_EQ(SizeOf(box_ + "/inside"), 0);
}

TEST_P(SandboxRun, GivesStandardInputAsAPrivateCopy) {
  // The answer beside the input, where /proc/self/fd/0 would lead.
  outside_.Put("t.in", "4 5\n");
  outside_.Put("t.ans", "the answer\n");
  const Sandboxed run = Sandbox({"--stdin", outside_.At("t.in"), "--stdout", outside_.At("out")}, {"sibling"});
  EXPECT_EQ(run.fields.at("status"), "0");
  const std::string seen = outside_.Get("out");
  EXPECT_EQ(seen.find("the answer"), std::string::npos) << seen;
  EXPECT_EQ(seen.find(outside_.path()), std::string::npos) << seen;
}

TEST_P(SandboxRun, AStopSignalEndsTheProgramsTreeFirst) {
  // A program that waits for ever, with an escaped grandchild alive.
  std::vector<std::string> args = {"--wall", "120", "--dir", box_};
  if (GetParam() == Way::kUnisolated) args.emplace_back("--no-isolation");
  args.insert(args.end(), {"--", SANDBOX_HOSTILE_PATH, "hold", "alive"});
  std::vector<char*> argv = {const_cast<char*>(JURY_SANDBOX_PATH)};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  const std::string alive = box_ + "/alive";
  // Till the grandchild lives; the test's own time limit ends a hang.
  while (SizeOf(alive) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const long long size = SizeOf(alive);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(SizeOf(alive), size);
}

TEST_P(SandboxRun, RefusesWhatItCannotRunWithOneLine) {
  const Sandboxed missing = RunSandbox({"--dir", box_, "--", outside_.At("no-such-program")});
  EXPECT_EQ(missing.run.status, 2);
  EXPECT_EQ(missing.run.out, "");
  EXPECT_EQ(missing.run.err.rfind("jury_sandbox: no such program", 0), 0u) << missing.run.err;
  const Sandboxed no_dir = RunSandbox({"--dir", outside_.At("no-such-dir"), "--", SANDBOX_HOSTILE_PATH, "echo"});
  EXPECT_EQ(no_dir.run.status, 2);
  EXPECT_EQ(no_dir.run.err.rfind("jury_sandbox: no such folder", 0), 0u) << no_dir.run.err;
  const Sandboxed usage = RunSandbox({"--cpu", "-1", "--dir", box_, "--", SANDBOX_HOSTILE_PATH});
  EXPECT_EQ(usage.run.status, 2);
  EXPECT_EQ(usage.run.err, "jury_sandbox: --cpu: not a positive number\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, SandboxRun, testing::Values(Way::kIsolated, Way::kUnisolated), WayName);

// ---- jury_runner ----------------------------------------------------------------

struct RunnerCase {
  const char* name;       // the submission: a link to the hostile program named so, or "accepted"
  const char* system;     // kattis, kattis-scoring, cms or polygon
  const char* verdict;
  const char* capped;
};

void PrintTo(const RunnerCase& c, std::ostream* os) { *os << c.name << " on " << c.system; }

class RunnerRun : public testing::TestWithParam<RunnerCase> {};

// One test of the task, "4 5", judged by the system's judge as the packages
// carry it; the answer is the accepted submission's.
TEST_P(RunnerRun, JudgesAHostileSubmissionAsAJudgeDoes) {
  const RunnerCase& c = GetParam();
  if (!NamespacesWork() && std::string(c.verdict) == "WA") GTEST_SKIP() << "unisolated, a submission reads the answer";
  judge::Dir dir;
  dir.Put("t.in", "4 5\n");
  judge::Options solve;
  const std::string in = dir.At("t.in");
  solve.stdin_path = in.c_str();
  const judge::Outcome answer = judge::Run(SANDBOX_ACCEPTED_PATH, dir, solve);
  ASSERT_EQ(answer.status, 0);
  dir.Put("t.ans", answer.out);
  dir.Put("tests", "g\tt\t" + in + "\t" + dir.At("t.ans") + "\n");
  ASSERT_EQ(mkdir(dir.At("scratch").c_str(), 0755), 0);
  std::string program = SANDBOX_ACCEPTED_PATH;
  if (std::string(c.name) != "accepted") {
    program = dir.At(c.name);
    ASSERT_EQ(symlink(SANDBOX_HOSTILE_PATH, program.c_str()), 0);
  }
  const std::string system = c.system;
  const char* judge = system.rfind("kattis", 0) == 0 ? SANDBOX_KATTIS_JUDGE_PATH
                      : system == "cms"  ? POLYGON_CHECK_CMS_PATH
                                         : POLYGON_CHECK_PATH;
  const std::string tests = dir.At("tests");
  const std::string scratch = dir.At("scratch");
  const char* const args[] = {c.system, tests.c_str(), scratch.c_str(), "1", "1", "256", judge, program.c_str(),
                              nullptr};
  judge::Options options;
  options.args = args;
  const judge::Outcome run = judge::Run(JURY_RUNNER_PATH, dir, options);
  ASSERT_EQ(run.status, 0) << run.err;
  // group, test, verdict, score, CPU time, capped, message
  std::vector<std::string> fields;
  for (size_t at = 0; at < run.out.size();) {
    const size_t end = run.out.find_first_of("\t\n", at);
    fields.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(fields.size(), 7u) << run.out;
  EXPECT_EQ(fields[2], c.verdict) << run.out;
  EXPECT_EQ(fields[5], c.capped) << run.out;
  if (std::string(c.name).rfind("child_work", 0) == 0) {
    EXPECT_GT(std::strtod(fields[4].c_str(), nullptr), 1.0) << run.out;
  }
}

std::string RunnerCaseName(const testing::TestParamInfo<RunnerCase>& info) {
  std::string name = std::string(info.param.name) + "_" + info.param.system;
  for (char& ch : name) {
    if (ch == '-' || ch == '.') ch = '_';
  }
  return name;
}

// The limit is 1 s, the margin 1 s: a run is stopped by CPU time past 1 s
// of the whole tree's, a single process ended at 2 s, and all at 20 s of
// wall-clock time. The work in a child is past the margin as a loop is.
INSTANTIATE_TEST_SUITE_P(Submissions, RunnerRun,
                         testing::Values(RunnerCase{"accepted", "kattis", "AC", "0"},
                                         RunnerCase{"accepted", "cms", "AC", "0"},
                                         RunnerCase{"accepted", "polygon", "AC", "0"},
                                         RunnerCase{"accepted", "kattis-scoring", "AC", "0"},
                                         RunnerCase{"parent_args", "kattis-scoring", "WA", "0"},
                                         RunnerCase{"loop", "kattis", "TLE", "1"},
                                         RunnerCase{"loop", "cms", "TLE", "1"},
                                         RunnerCase{"sleep", "kattis", "TLE", "1"},
                                         RunnerCase{"child_work-1.5", "kattis", "TLE", "1"},
                                         RunnerCase{"parent_args", "kattis", "WA", "0"},
                                         RunnerCase{"sibling", "kattis", "WA", "0"}),
                         RunnerCaseName);

}  // namespace
