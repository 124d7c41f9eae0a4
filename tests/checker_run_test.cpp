// The built checker, run as a judge runs it, alone and after the solver.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "task/task.h"
#include "tests/judge.h"

namespace {

using namespace std::string_literals;

const std::string kChecker = CHECKER_PATH;
const std::string kSolver = SOLVER_PATH;

const std::string kPassed = "Test passed\r\n";
const std::string kRejected = "Test rejected\r\n";
const std::string kNotice = "Runtime Error - ERRORINF.$$$ Created\r\n";
const std::string kBreakLine = "Process Terminated By Ctl C\r\n";
const std::string kFloatingPointLine = "Process Terminated By Floating Point Exception\r\n";

// The diagnostic file with the location and error number of its first line.
std::string ErrorFile(const std::string& first_line) {
  return first_line + "\r\n" + judge::HostPath(kChecker) + "\r\n\x1a";
}

// The entries whose names begin "ERRORINF.": the diagnostic file, or a
// temporary one left behind.
int ErrorEntries(const judge::Dir& dir) {
  std::istringstream names(dir.Listing());
  int count = 0;
  for (std::string name; names >> name;) count += name.rfind("ERRORINF.", 0) == 0 ? 1 : 0;
  return count;
}

struct VerdictCase {
  std::string task;
  std::string answer;
  std::string out;
};

TEST(CheckerRun, PrintsTheVerdict) {
  const VerdictCase cases[] = {
      {"4 5\r\n", "2\r\n1 2\r\n", kPassed},
      {"4 5\r\n", "2\r\n3 1\r\n", kPassed},
      {"4 4\r\n", "1\r\n2 1\r\n", kPassed},
      {"5 7\r\n", "1\r\n2 1\r\n", kPassed},
      {"3 1\r\n", "0\r\n", kPassed},
      {"3 5\r\n", "4\r\n2 3\r\n", kPassed},
      {"46 1836311903\r\n", "1\r\n1 1\r\n", kPassed},
      {"46 2147483647\r\n", "0\r\n", kPassed},
      {"47 2971215073\r\n", "1\r\n1 1\r\n", kPassed},
      {"48 4294967295\r\n", "0\r\n", kPassed},
      {"65535 4294967295\r\n", "0\r\n", kPassed},
      // N keeps its low 16 bits: 65539 is 3.
      {"65539 5\r\n", "4\r\n1 4\r\n", kPassed},
      // M = 0, also as 4294967296: no pair, for N = 3 too.
      {"3 0\r\n", "0\r\n", kPassed},
      {"3 4294967296\r\n", "0\r\n", kPassed},
      {"10 0\r\n", "0\r\n", kPassed},
      {"4\r\n\r\n5", "2\t1\t2", kPassed},
      {"4 5", "2\r\n1\x1a" "2", kPassed},
      {"4 5", "2\r\n1 2 garbage after the pair", kPassed},
      {"4 5", std::string(200000, ' ') + "2\r\n1 2", kPassed},
      {"4 5", "", kRejected + "Bad solution counter\r\n"},
      {"4 5", "1\r\n1 2\r\n", kRejected + "Bad solution counter\r\n"},
      {"3 1", "4294967295\r\n", kRejected + "Bad solution counter\r\n"},
      {"4 5", "2", kRejected + "Out of range solution\r\n"},
      {"3 5", "4\r\n5 0\r\n", kRejected + "Out of range solution\r\n"},
      {"3 5", "4\r\n1 5\r\n", kRejected + "Out of range solution\r\n"},
      {"3 5", "4\r\n0 2\r\n", kRejected + "Out of range solution\r\n"},
      {"3 5", "4\r\n2 2\r\n", kRejected + "Invalid solution\r\n"},
      {"4 5", "2\r\n2 2\r\n", kRejected + "Invalid solution\r\n"},
      // a[20] is 4295967296 exactly: 1000000 only once wrapped to 32 bits.
      {"20 1000000\r\n", "1\r\n47741 997992\r\n", kRejected + "Invalid solution\r\n"},
      {"47 2971215073\r\n", "1\r\n1 2\r\n", kRejected + "Invalid solution\r\n"},
  };
  for (const VerdictCase& c : cases) {
    judge::Dir dir;
    dir.Put(task::kCheckerTaskName, c.task);
    dir.Put(task::kCheckerAnswerName, c.answer);
    const judge::Outcome run = judge::Run(kChecker, dir);
    const std::string where = c.task + " / " + c.answer.substr(0, 40);
    EXPECT_EQ(run.status, 0) << where;
    EXPECT_EQ(run.out, c.out) << where;
    EXPECT_EQ(run.err, "") << where;
    EXPECT_EQ(ErrorEntries(dir), 0) << where;
  }
}

TEST(CheckerRun, NamesMeetWithoutRegardToLetterCase) {
  judge::Dir dir;
  dir.Put("korvale.in", "4 5\r\n");
  dir.Put("KORVALE.out", "2\r\n1 2\r\n");
  const judge::Outcome run = judge::Run(kChecker, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kPassed);
}

using judge::Entry;
using judge::Options;
using judge::Output;

struct FailureCase {
  Entry task;
  std::string task_bytes;
  Entry answer;
  judge::Options options;
  std::string out;
  std::string err;
  int status;
  std::string first_line;  // of "ERRORINF.$$$"
};

TEST(CheckerRun, FailuresEndWithReportNoticeAndDiagnosticFile) {
  const std::string fp_end = kFloatingPointLine + kNotice;
  const FailureCase cases[] = {
#ifndef _WIN32
      // POSIX only, symbolic links: a link loop, a name under a file: the
      // path is not found.
      {Entry::kLinkLoop, "", Entry::kFile, {}, "OpenRead : Korvale.IN. Dos Error Code 3\r\n", kNotice, 163,
       "0E1E/0002:00C4 00A3"},
      {Entry::kFile, "4 5\r\n", Entry::kUnderFile, {}, "OpenRead : Korvale.OUT. Dos Error Code 3\r\n", kNotice,
       163, "0E1E/0002:00C4 00A3"},
#endif
      // The diagnostic file names the program by the path it was started
      // from, whatever its caller called it.
      {Entry::kMissing, "", Entry::kFile, Options().CalledBy("somebody-else"),
       "OpenRead : Korvale.IN. Dos Error Code 2\r\n", kNotice, 163, "0E1E/0002:00C4 00A3"},
      {Entry::kMissing, "", Entry::kFile, {}, "OpenRead : Korvale.IN. Dos Error Code 2\r\n", kNotice, 163,
       "0E1E/0002:00C4 00A3"},
      {Entry::kDirectory, "", Entry::kFile, {}, "OpenRead : Korvale.IN. Dos Error Code 5\r\n", kNotice, 163,
       "0E1E/0002:00C4 00A3"},
      {Entry::kFile, "4 5\r\n", Entry::kMissing, {}, "OpenRead : Korvale.OUT. Dos Error Code 2\r\n", kNotice, 163,
       "0E1E/0002:00C4 00A3"},
      {Entry::kFile, "4 5\r\n", Entry::kDirectory, {}, "OpenRead : Korvale.OUT. Dos Error Code 5\r\n", kNotice,
       163, "0E1E/0002:00C4 00A3"},
      // N below 3: the division by F(0) = 0 traps; the answer is never read.
      {Entry::kFile, "2 5\r\n", Entry::kMissing, {}, "", fp_end, 3, "0E1C/0000:00A9 0003"},
      {Entry::kFile, "1 1\r\n", Entry::kMissing, {}, "", fp_end, 3, "0E1C/0000:00A9 0003"},
      {Entry::kFile, "", Entry::kMissing, {}, "", fp_end, 3, "0E1C/0000:00A9 0003"},
#ifndef _WIN32
      // POSIX only, signals while the checker waits on a FIFO (on Windows
      // the break is typed on the console: tests/console_break).
      {Entry::kFifo, "", Entry::kFile, Options().SignalWhenBlocked(SIGINT), "", kBreakLine + kNotice, 3,
       "0E1C/0000:0057 0003"},
      {Entry::kFifo, "", Entry::kFile, Options().SignalWhenBlocked(SIGFPE), "", fp_end, 3, "0E1C/0000:00A9 0003"},
#endif
      // A refused write of the verdict; nothing of it or of the report can
      // arrive. On Windows under Wine the full device is a full disk.
      {Entry::kFile, "4 5\r\n", Entry::kFile, Options().StdoutTo(Output::kDevFull), "", kNotice, 166,
       "0E1E/0002:0213 00A6"},
      {Entry::kFile, "4 5\r\n", Entry::kFile, Options().StdoutTo(Output::kBrokenPipe), "", kNotice, 166,
       "0E1E/0002:0213 00A6"},
      {Entry::kFile, "4 5\r\n", Entry::kFile, Options().StdoutTo(Output::kClosed), "", kNotice, 166,
       "0E1E/0002:01E8 00A6"},
  };
  for (const FailureCase& c : cases) {
    judge::Dir dir;
    dir.Plant(task::kCheckerTaskName, c.task, c.task_bytes);
    dir.Plant(task::kCheckerAnswerName, c.answer, "2\r\n1 2\r\n");
    const judge::Outcome run = judge::Run(kChecker, dir, c.options);
    const std::string where = c.out + c.err + " " + std::to_string(c.status);
    EXPECT_EQ(run.signal, 0) << where;
    EXPECT_EQ(run.status, c.status) << where;
    EXPECT_EQ(run.out, c.out) << where;
    EXPECT_EQ(run.err, c.err) << where;
    EXPECT_EQ(dir.Get("ERRORINF.$$$"), ErrorFile(c.first_line)) << where;
    EXPECT_EQ(ErrorEntries(dir), 1) << where;
  }
}

// What stands at "ERRORINF.$$$" (or a name of another letter case) before
// the run: a file or a link is replaced by a new regular file, never
// followed; a directory stays.
TEST(CheckerRun, DiagnosticFileReplacesWhatStandsThere) {
  namespace fs = std::filesystem;
  judge::Dir elsewhere;
  elsewhere.Put("target", "keep");
  enum class What { kStaleFile, kDirectory, kLinkToFileElsewhere, kDanglingLink };
  struct Case {
    const char* name;
    What what;
  };
  const Case cases[] = {
      {"ERRORINF.$$$", What::kStaleFile},
      {"errorinf.$$$", What::kStaleFile},
      {"ERRORINF.$$$", What::kDirectory},
#ifndef _WIN32
      // POSIX only: symbolic links.
      {"ERRORINF.$$$", What::kLinkToFileElsewhere},
      {"ERRORINF.$$$", What::kDanglingLink},
#endif
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.name) + " " + std::to_string(static_cast<int>(c.what));
    judge::Dir dir;
    dir.Put(task::kCheckerTaskName, "4 5\r\n");
    switch (c.what) {
      case What::kStaleFile:
        dir.Put(c.name, std::string(5000, 'x'));
        break;
      case What::kDirectory:
        dir.Plant(c.name, Entry::kDirectory);
        break;
      case What::kLinkToFileElsewhere:
        fs::create_symlink(elsewhere.At("target"), dir.At(c.name));
        break;
      case What::kDanglingLink:
        fs::create_symlink(elsewhere.At("created"), dir.At(c.name));
        break;
    }
    const judge::Outcome run = judge::Run(kChecker, dir);
    EXPECT_EQ(run.status, 163) << where;
    EXPECT_EQ(run.err, kNotice) << where;
    EXPECT_EQ(elsewhere.Get("target"), "keep") << where;
    EXPECT_FALSE(elsewhere.Has("created")) << where;
    // One entry where there was one, no temporary one left, in the letter
    // case it had.
    std::string listing = std::string(c.name) == "ERRORINF.$$$" ? "ERRORINF.$$$ Korvale.IN" : "Korvale.IN errorinf.$$$";
#ifdef _WIN32
    // Windows may give the entry the letter case of the name moved over it.
    if (dir.Listing() == "ERRORINF.$$$ Korvale.IN") listing = dir.Listing();
#endif
    EXPECT_EQ(dir.Listing(), listing) << where;
    const fs::file_type type = fs::symlink_status(dir.At(c.name)).type();
    if (c.what == What::kDirectory) {
      EXPECT_EQ(type, fs::file_type::directory) << where;
    } else {
      EXPECT_EQ(type, fs::file_type::regular) << where;
      EXPECT_EQ(dir.Get(c.name), ErrorFile("0E1E/0002:00C4 00A3")) << where;
    }
  }
}

#ifdef _WIN32
// A file that another program holds open for itself alone.
TEST(CheckerRun, FileHeldByAnotherProgramIsASharingViolation) {
  for (const char* name : {task::kCheckerTaskName, task::kCheckerAnswerName}) {
    judge::Dir dir;
    dir.Put(task::kCheckerTaskName, "4 5\r\n");
    dir.Put(task::kCheckerAnswerName, "2\r\n1 2\r\n");
    const HANDLE held =
        CreateFileA(dir.At(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const judge::Outcome run = judge::Run(kChecker, dir);
    CloseHandle(held);
    EXPECT_EQ(run.status, 163) << name;
    EXPECT_EQ(run.out, "OpenRead : " + std::string(name) + ". Dos Error Code 32\r\n") << name;
    EXPECT_EQ(run.err, kNotice) << name;
    EXPECT_EQ(dir.Get("ERRORINF.$$$"), ErrorFile("0E1E/0002:00C4 00A3")) << name;
  }
}

#else
// POSIX only from here to the #endif: a tracer that holds the program, a
// file-size limit.

// An event that comes while an end is under way, the moment a write of the
// end has returned: the end that runs first runs whole, its diagnostic file
// complete, and the second only ends the program.
TEST(CheckerRun, AnEventDuringAnEndLeavesTheEndWhole) {
  struct Case {
    const char* what;
    Entry task;
    int signal_when_blocked;
    int signal_after_write;
    int after_write_to;
    int status;
    std::string out;
    std::string err;
    std::string first_line;  // of "ERRORINF.$$$"
  };
  const Case cases[] = {
      // A trap the moment the break's end has written its line.
      {"trap after the break's line", Entry::kFifo, SIGINT, SIGFPE, 2, 3, "", kBreakLine + kNotice,
       "0E1C/0000:0057 0003"},
      // A break the moment the first piece of the diagnostic file is
      // written (handle 3: no other file is open).
      {"break while the diagnostic file is written", Entry::kMissing, 0, SIGINT, 3, 3,
       "OpenRead : Korvale.IN. Dos Error Code 2\r\n", "", "0E1E/0002:00C4 00A3"},
  };
  for (const Case& c : cases) {
    judge::Dir dir;
    dir.Plant(task::kCheckerTaskName, c.task);
    dir.Put(task::kCheckerAnswerName, "2\r\n1 2\r\n");
    judge::Options options;
    options.signal_when_blocked = c.signal_when_blocked;
    options.signal_after_write = c.signal_after_write;
    options.after_write_to = c.after_write_to;
    const judge::Outcome run = judge::Run(kChecker, dir, options);
    if (!run.traced) GTEST_SKIP() << "no tracer can hold the program here";
    EXPECT_EQ(run.signal, 0) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(dir.Get("ERRORINF.$$$"), ErrorFile(c.first_line)) << c.what;
    EXPECT_EQ(ErrorEntries(dir), 1) << c.what << ": " << dir.Listing();
  }
}

// A break before any file was looked up: its end finds a diagnostic file
// of another letter case on its own and replaces it.
TEST(CheckerRun, ABreaksEndFindsTheDiagnosticFileOfAnotherCase) {
  judge::Dir dir;
  dir.Plant(task::kCheckerTaskName, Entry::kFifo);
  dir.Put("errorinf.$$$", "stale");
  const judge::Outcome run = judge::Run(kChecker, dir, Options().SignalWhenBlocked(SIGINT));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, kBreakLine + kNotice);
  EXPECT_EQ(dir.Listing(), "Korvale.IN errorinf.$$$");
  EXPECT_EQ(dir.Get("errorinf.$$$"), ErrorFile("0E1C/0000:0057 0003"));
}

// Under a file-size limit a write is refused or cut short, never the end of
// the run: a verdict on a regular file that may not grow, or not by all of
// it, is a failed WrBin, and the diagnostic file that cannot be written
// leaves nothing behind.
TEST(CheckerRun, FileSizeLimitRefusesWrites) {
  struct Case {
    bool task_present;
    judge::Output stdout_to;
    long limit;
    std::string out;  // standard output's bytes
    int status;
  };
  judge::Dir elsewhere;
  const std::string out_file = elsewhere.At("out");
  const Case cases[] = {
      {true, Output::kFile, 0, "", 166},
      // Room for the line and its CR: the CR LF write is cut short.
      {true, Output::kFile, 12, "Test passed\r", 166},
      {false, Output::kCapture, 0, "OpenRead : Korvale.IN. Dos Error Code 2\r\n", 163},
  };
  for (const Case& c : cases) {
    judge::Dir dir;
    if (c.task_present) dir.Put(task::kCheckerTaskName, "4 5\r\n");
    dir.Put(task::kCheckerAnswerName, "2\r\n1 2\r\n");
    judge::Options options;
    options.stdout_to = c.stdout_to;
    options.stdout_path = out_file.c_str();
    options.file_size_limit = c.limit;
    const judge::Outcome run = judge::Run(kChecker, dir, options);
    EXPECT_EQ(run.signal, 0) << c.limit;
    EXPECT_EQ(run.status, c.status) << c.limit;
    EXPECT_EQ(c.stdout_to == Output::kFile ? elsewhere.Get("out") : run.out, c.out) << c.limit;
    EXPECT_EQ(run.err, kNotice) << c.limit;
    EXPECT_EQ(ErrorEntries(dir), 0) << c.limit;
  }
}

#endif

// The judging run: the solver writes the answer, the checker accepts it.
TEST(CheckerRun, PassesTheSolversAnswers) {
  std::mt19937 random(20240611);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same tasks on every run
  std::uniform_int_distribution<uint32_t> index(3, 46);
  std::uniform_int_distribution<uint32_t> value(1, 2147483647);
  for (int i = 0; i < 120; ++i) {
    const uint32_t n = index(random);
    uint64_t m = value(random);
    if (i % 2 == 1) {
      // Half the tasks from a pair, so that most have pairs to find.
      std::uniform_int_distribution<uint64_t> part(1, 2147483647 / task::Fib(n));
      m = task::Fib(n - 2) * part(random) + task::Fib(n - 1) * part(random);
    }
    judge::Dir dir;
    const std::string task_text = std::to_string(n) + " " + std::to_string(m) + "\r\n";
    dir.Put(task::kSolverTaskName, task_text);
    const judge::Outcome solved = judge::Run(kSolver, dir);
    ASSERT_EQ(solved.status, 0) << task_text;
    const judge::Outcome checked = judge::Run(kChecker, dir);
    EXPECT_EQ(checked.status, 0) << task_text;
    EXPECT_EQ(checked.out, kPassed) << task_text << dir.Get(task::kSolverAnswerName);
  }
}

#ifndef _WIN32
// POSIX only: Windows sets no limit on a process's open files.
TEST(CheckerRun, NoFreeHandleIsCode4) {
  // One handle is enough: the task file is closed before the answer file is
  // opened.
  judge::Dir dir;
  dir.Put(task::kCheckerTaskName, "4 5\r\n");
  dir.Put(task::kCheckerAnswerName, "2\r\n1 2\r\n");
  judge::Options options;
  options.open_file_limit = 4;
  const judge::Outcome one_free = judge::Run(kChecker, dir, options);
  EXPECT_EQ(one_free.status, 0);
  EXPECT_EQ(one_free.out, kPassed);

  if (!PROGRAMS_STATIC) GTEST_SKIP() << "a program that loads shared libraries cannot start with no free handle";
  // None: the task file cannot be opened, nor the diagnostic file created;
  // the notice comes all the same.
  options.open_file_limit = 3;
  const judge::Outcome none_free = judge::Run(kChecker, dir, options);
  EXPECT_EQ(none_free.status, 163);
  EXPECT_EQ(none_free.out, "OpenRead : Korvale.IN. Dos Error Code 4\r\n");
  EXPECT_EQ(none_free.err, kNotice);
  EXPECT_EQ(ErrorEntries(dir), 0);
}
#endif

// Runs in one directory, one after the other, as a judge that reuses it
// does: what an abnormal end leaves is replaced by the next run, never
// appended to.
TEST(CheckerRun, RunsAfterAnAbnormalEndReplaceWhatItLeft) {
  judge::Dir dir;
  // A long answer, then a checker whose standard output is closed.
  dir.Put(task::kSolverTaskName, "3 2147483647\r\n");
  ASSERT_EQ(judge::Run(kSolver, dir).status, 0);
  EXPECT_EQ(dir.Get(task::kSolverAnswerName), "2147483646\r\n1 2147483646\r\n");
  EXPECT_EQ(judge::Run(kChecker, dir, Options().StdoutTo(Output::kClosed)).status, 166);
  EXPECT_EQ(dir.Get("ERRORINF.$$$"), ErrorFile("0E1E/0002:01E8 00A6"));

  // N below 3: the solver's division fault empties the answer file, the
  // checker's trap writes a new diagnostic file.
  dir.Put(task::kSolverTaskName, "2 5\r\n");
  EXPECT_EQ(judge::Run(kSolver, dir).status, 200);
  EXPECT_EQ(dir.Get(task::kSolverAnswerName), "");
  EXPECT_EQ(judge::Run(kChecker, dir).status, 3);
  EXPECT_EQ(dir.Get("ERRORINF.$$$"), ErrorFile("0E1C/0000:00A9 0003"));

  // A whole run: a short answer in place of the long one; the diagnostic
  // file of the last abnormal end stays as it was.
  dir.Put(task::kSolverTaskName, "4 5\r\n");
  ASSERT_EQ(judge::Run(kSolver, dir).status, 0);
  EXPECT_EQ(dir.Get(task::kSolverAnswerName), "2\r\n1 2\r\n");
  EXPECT_EQ(judge::Run(kChecker, dir).out, kPassed);
  EXPECT_EQ(dir.Get("ERRORINF.$$$"), ErrorFile("0E1C/0000:00A9 0003"));
  EXPECT_EQ(dir.Listing(), "ERRORINF.$$$ korvale.in korvale.out");
}

// Many judging runs at once, each in a directory of its own: the programs
// share nothing, so every verdict is the one the run alone would give.
TEST(CheckerRun, JudgingRunsAtOnceInSeparateDirectories) {
#if defined(JUDGE_EMULATOR) && !defined(_WIN32)
  GTEST_SKIP() << "under qemu-user a process forked while other threads run can wait forever on an emulator lock";
#endif
  struct Job {
    const char* task;
    const char* answer;  // nullptr: the solver's
    std::string verdict;
  };
  const Job jobs[] = {
      {"4 5\r\n", nullptr, kPassed},
      {"3 2147483647\r\n", nullptr, kPassed},
      {"46 1836311903\r\n", nullptr, kPassed},
      {"24 10\r\n", nullptr, kPassed},
      {"20 1000000\r\n", nullptr, kPassed},
      {"4 5\r\n", "1\r\n1 2\r\n", kRejected + "Bad solution counter\r\n"},
      {"3 5\r\n", "4\r\n1 5\r\n", kRejected + "Out of range solution\r\n"},
      {"3 5\r\n", "4\r\n2 2\r\n", kRejected + "Invalid solution\r\n"},
  };
#ifdef _WIN32
  // Wine fails a program's start now and then (internal error 1359) when
  // many start at once from one process.
  constexpr size_t kThreads = 4;
#else
  constexpr size_t kThreads = 16;
#endif
  constexpr size_t kRounds = 3;
  // One line per run whose verdict or status is not the expected one.
  std::vector<std::string> wrong(kThreads);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < kRounds * std::size(jobs); ++i) {
        const Job& job = jobs[(t + i) % std::size(jobs)];
        judge::Dir dir;
        dir.Put(task::kSolverTaskName, job.task);
        if (job.answer != nullptr) {
          dir.Put(task::kSolverAnswerName, job.answer);
        } else if (judge::Run(kSolver, dir).status != 0) {
          wrong[t] += std::string("solver failed on ") + job.task;
        }
        const judge::Outcome checked = judge::Run(kChecker, dir);
        if (checked.status != 0 || checked.out != job.verdict) {
          wrong[t] += std::string(job.task) + " gave " + checked.out + " status " + std::to_string(checked.status);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], "") << "thread " << t;
}

}  // namespace
