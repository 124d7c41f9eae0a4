// The built solver, run as a judge runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/judge.h"

namespace {

const std::string kSolver = SOLVER_PATH;

struct AnswerCase {
  const char* task;
  const char* answer;
};

TEST(SolverRun, WritesTheAnswerFile) {
  const AnswerCase cases[] = {
      {"4 5\r\n", "2\r\n1 2\r\n"},
      {"3 5\r\n", "4\r\n1 4\r\n"},
      {"5 7\r\n", "1\r\n2 1\r\n"},
      {"3 1\r\n", "0\r\n"},
      {"46 1836311903\r\n", "1\r\n1 1\r\n"},
      {"46 2147483647\r\n", "0\r\n"},
      {"30 1664080\r\n", "1\r\n2 2\r\n"},
      {"4\r\n\r\n5\r\n", "2\r\n1 2\r\n"},
      {"46", "0\r\n"},
      {"2147483647 2147483647", "0\r\n"},
      {"4 -5", "0\r\n"},
      {"4 5 garbage after M", "2\r\n1 2\r\n"},
  };
  for (const AnswerCase& c : cases) {
    judge::Dir dir;
    dir.Put("korvale.in", c.task);
    const judge::Outcome run = judge::Run(kSolver, dir);
    EXPECT_EQ(run.status, 0) << c.task;
    EXPECT_EQ(run.out, "") << c.task;
    EXPECT_EQ(run.err, "") << c.task;
    EXPECT_EQ(dir.Get("korvale.out"), c.answer) << c.task;
    EXPECT_EQ(dir.Listing(), "korvale.in korvale.out") << c.task;
  }
}

struct FailureCase {
  const char* task;  // nullptr: no task file
  const char* message;
  int status;
};

TEST(SolverRun, FailuresEndWithTheirRuntimeError) {
  const FailureCase cases[] = {
      {nullptr, "Runtime error 002 at 0000:0043.\r\n", 2},
      {"x 5\r\n", "Runtime error 106 at 0000:006A.\r\n", 106},
      {"12a 5\r\n", "Runtime error 106 at 0000:006A.\r\n", 106},
      {"4 2147483648\r\n", "Runtime error 106 at 0000:006A.\r\n", 106},
      {"2 5\r\n", "Runtime error 200 at 0001:019C.\r\n", 200},
      {"", "Runtime error 200 at 0001:019C.\r\n", 200},
      {"-7 0\r\n", "Runtime error 200 at 0001:019C.\r\n", 200},
  };
  for (const FailureCase& c : cases) {
    judge::Dir dir;
    if (c.task != nullptr) dir.Put("korvale.in", c.task);
    const judge::Outcome run = judge::Run(kSolver, dir);
    EXPECT_EQ(run.status, c.status) << (c.task ? c.task : "(none)");
    EXPECT_EQ(run.out, c.message) << (c.task ? c.task : "(none)");
    EXPECT_TRUE(dir.Has("korvale.out"));
    EXPECT_EQ(dir.Get("korvale.out"), "") << "the message never goes into the answer file";
  }
}

#ifndef _WIN32
// POSIX only: the answer file is a link to /dev/full. Windows meets a full
// disk in the checker's standard output (CheckerRun).
TEST(SolverRun, FullDiskShowsAtTheCloseOfTheAnswerFile) {
  judge::Dir dir;
  dir.Put("korvale.in", "4 5\r\n");
  ASSERT_EQ(symlink("/dev/full", dir.At("korvale.out").c_str()), 0);
  const judge::Outcome run = judge::Run(kSolver, dir);
  EXPECT_EQ(run.status, 101);
  EXPECT_EQ(run.out, "Runtime error 101 at 0000:0129.\r\n");
}
#endif

TEST(SolverRun, DirectoriesInPlaceOfTheFilesAreRefusedAccess) {
  {
    judge::Dir dir;
    dir.PutDirectory("korvale.in");
    const judge::Outcome run = judge::Run(kSolver, dir);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "Runtime error 005 at 0000:0043.\r\n");
  }
  {
    // The answer file cannot be created: the task file (a FIFO with no
    // writer, which would block an open) is never opened.
    judge::Dir dir;
    dir.PutDirectory("korvale.out");
#ifdef _WIN32
    dir.Put("korvale.in", "4 5\r\n");  // Windows has no FIFO in a directory
#else
    ASSERT_EQ(mkfifo(dir.At("korvale.in").c_str(), 0600), 0);
#endif
    const judge::Outcome run = judge::Run(kSolver, dir);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "Runtime error 005 at 0000:0025.\r\n");
  }
}

#ifndef _WIN32
// POSIX only: Windows sets no limit on a process's open files.
TEST(SolverRun, NoFreeHandleIsCode4) {
  struct Case {
    int open_file_limit;
    const char* message;
    const char* listing;
  };
  const Case cases[] = {
      // The answer file takes the last handle; none is left for the task file.
      {4, "Runtime error 004 at 0000:0043.\r\n", "korvale.in korvale.out"},
      // Standard input, output and error hold all three: the answer file
      // cannot be created, and the task file is never opened.
      {3, "Runtime error 004 at 0000:0025.\r\n", "korvale.in"},
  };
  for (const Case& c : cases) {
    if (c.open_file_limit == 3 && !PROGRAMS_STATIC) {
      GTEST_SKIP() << "a program that loads shared libraries cannot start with no free handle";
    }
    judge::Dir dir;
    dir.Put("korvale.in", "4 5\r\n");
    judge::Options options;
    options.open_file_limit = c.open_file_limit;
    const judge::Outcome run = judge::Run(kSolver, dir, options);
    EXPECT_EQ(run.status, 4) << "limit " << c.open_file_limit;
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(dir.Listing(), c.listing);
    EXPECT_EQ(dir.Get("korvale.out"), "");
  }
}
#endif

#ifdef _WIN32
// A task file that another program holds open for itself alone.
TEST(SolverRun, TaskFileHeldByAnotherProgramIsASharingViolation) {
  judge::Dir dir;
  dir.Put("korvale.in", "4 5\r\n");
  const HANDLE held =
      CreateFileA(dir.At("korvale.in").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const judge::Outcome run = judge::Run(kSolver, dir);
  CloseHandle(held);
  EXPECT_EQ(run.status, 32);
  EXPECT_EQ(run.out, "Runtime error 032 at 0000:0043.\r\n");
  EXPECT_EQ(dir.Get("korvale.out"), "");
}
#endif

TEST(SolverRun, NamesMeetWithoutRegardToLetterCase) {
  judge::Dir dir;
  dir.Put("Korvale.IN", "4 5\r\n");
  dir.Put("Korvale.OUT", "stale answer from an earlier run, longer than the new one\r\n");
  const judge::Outcome run = judge::Run(kSolver, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Get("Korvale.OUT"), "2\r\n1 2\r\n");
  EXPECT_EQ(dir.Listing(), "Korvale.IN Korvale.OUT");

#ifndef _WIN32
  // POSIX only: a Windows file system holds no two names that differ only in
  // letter case.
  // Several case variants and no exact one: the smallest in byte order.
  judge::Dir several;
  several.Put("KORVALE.IN", "3 5\r\n");
  several.Put("korvale.IN", "4 5\r\n");
  EXPECT_EQ(judge::Run(kSolver, several).status, 0);
  EXPECT_EQ(several.Get("korvale.out"), "4\r\n1 4\r\n");

  // The exact spelling wins over a variant.
  judge::Dir exact;
  exact.Put("KORVALE.IN", "3 5\r\n");
  exact.Put("korvale.in", "4 5\r\n");
  EXPECT_EQ(judge::Run(kSolver, exact).status, 0);
  EXPECT_EQ(exact.Get("korvale.out"), "2\r\n1 2\r\n");
#endif
}

#ifndef _WIN32
// POSIX only: SIGINT while the solver waits on a FIFO. On Windows the break
// is typed on the console (tests/console_break).
TEST(SolverRun, KeyboardBreakEndsWithStatus255AndNoMessage) {
  judge::Dir dir;
  ASSERT_EQ(mkfifo(dir.At("korvale.in").c_str(), 0600), 0);
  judge::Options options;
  options.signal_when_blocked = SIGINT;
  const judge::Outcome run = judge::Run(kSolver, dir, options);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Get("korvale.out"), "");
}
#endif

TEST(SolverRun, BrokenOrClosedStandardOutputNeverKillsIt) {
  for (const judge::Output to : {judge::Output::kBrokenPipe, judge::Output::kClosed, judge::Output::kDevFull}) {
    judge::Dir dir;
    judge::Options options;
    options.stdout_to = to;
    const judge::Outcome run = judge::Run(kSolver, dir, options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(dir.Get("korvale.out"), "");
  }
  // With standard output closed, the answer file does not take its place.
  judge::Dir dir;
  dir.Put("korvale.in", "x\r\n");
  judge::Options options;
  options.stdout_to = judge::Output::kClosed;
  EXPECT_EQ(judge::Run(kSolver, dir, options).status, 106);
  EXPECT_EQ(dir.Get("korvale.out"), "");
}

// Runs solver_stdio in an empty directory with `task` on standard input.
judge::Outcome RunStdio(const judge::Dir& dir, const char* task) {
  judge::Dir input;
  input.Put("task", task);
  const std::string task_path = input.At("task");
  judge::Options options;
  options.stdin_path = task_path.c_str();
  return judge::Run(SOLVER_STDIO_PATH, dir, options);
}

TEST(SolverStdioRun, TaskOnStandardInputAnswerOnStandardOutput) {
  const AnswerCase cases[] = {{"4 5\r\n", "2\r\n1 2\r\n"}, {"46 1836311903\r\n", "1\r\n1 1\r\n"}, {"3 1", "0\r\n"}};
  for (const AnswerCase& c : cases) {
    judge::Dir dir;
    const judge::Outcome run = RunStdio(dir, c.task);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.answer);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Listing(), "") << "no file is made";
  }
  judge::Dir dir;
  const judge::Outcome run = RunStdio(dir, "2 5\r\n");
  EXPECT_EQ(run.status, 200);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Runtime error 200 at 0001:019C.\r\n");
}

}  // namespace
