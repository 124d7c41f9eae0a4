// The built solver, run as a judge runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/judge.h"

namespace {

const std::string kSolver = SOLVER_PATH;

using judge::Entry;
using judge::Options;
using judge::Output;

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
  const char* what;
  Entry task;
  const char* task_bytes;
  Entry answer;
  judge::Options options;
  const char* message;  // on the solver's own standard output
  int status;
  const char* answer_after;  // the answer file's bytes afterwards (nullptr: not read)
  const char* listing;       // nullptr: not looked at
};

TEST(SolverRun, FailuresEndWithTheirRuntimeError) {
  const FailureCase cases[] = {
      {"no task file", Entry::kMissing, "", Entry::kMissing, {}, "Runtime error 002 at 0000:0043.\r\n", 2, "",
       "korvale.out"},
      {"malformed N", Entry::kFile, "x 5\r\n", Entry::kMissing, {}, "Runtime error 106 at 0000:006A.\r\n", 106, "",
       nullptr},
      {"N with a letter", Entry::kFile, "12a 5\r\n", Entry::kMissing, {}, "Runtime error 106 at 0000:006A.\r\n",
       106, "", nullptr},
      {"M out of range", Entry::kFile, "4 2147483648\r\n", Entry::kMissing, {},
       "Runtime error 106 at 0000:006A.\r\n", 106, "", nullptr},
      {"N below 3", Entry::kFile, "2 5\r\n", Entry::kMissing, {}, "Runtime error 200 at 0001:019C.\r\n", 200, "",
       nullptr},
      {"empty task file", Entry::kFile, "", Entry::kMissing, {}, "Runtime error 200 at 0001:019C.\r\n", 200, "",
       nullptr},
      {"negative N", Entry::kFile, "-7 0\r\n", Entry::kMissing, {}, "Runtime error 200 at 0001:019C.\r\n", 200, "",
       nullptr},
#ifndef _WIN32
      // POSIX only, the answer file on /dev/full or under a file-size limit
      // (Windows meets a full disk on the checker's standard output).
      // The whole answer is written at the close of the answer file.
      {"full disk", Entry::kFile, "4 5\r\n", Entry::kFullDevice, {}, "Runtime error 101 at 0000:0129.\r\n", 101,
       nullptr, nullptr},
      // The file-size limit takes the first 5 bytes; the rest is refused
      // for want of room, as on a full disk.
      {"file-size limit", Entry::kFile, "4 5\r\n", Entry::kMissing, Options().FileSizeLimit(5),
       "Runtime error 101 at 0000:0129.\r\n", 101, "2\r\n1 ", nullptr},
      {"file-size limit 0", Entry::kFile, "4 5\r\n", Entry::kMissing, Options().FileSizeLimit(0),
       "Runtime error 101 at 0000:0129.\r\n", 101, "", nullptr},
#endif
      {"task file a directory", Entry::kDirectory, "", Entry::kMissing, {}, "Runtime error 005 at 0000:0043.\r\n",
       5, "", nullptr},
      // The answer file cannot be created: the task file (a FIFO with no
      // writer, which would block an open) is never opened.
#ifdef _WIN32
      {"answer file a directory", Entry::kFile, "4 5\r\n", Entry::kDirectory, {},
       "Runtime error 005 at 0000:0025.\r\n", 5, nullptr, nullptr},
#else
      {"answer file a directory", Entry::kFifo, "", Entry::kDirectory, {}, "Runtime error 005 at 0000:0025.\r\n",
       5, nullptr, nullptr},
      // POSIX only: symbolic links, a limit on open files, signals while
      // the solver waits on a FIFO (on Windows the break is typed on the
      // console: tests/console_break).
      {"task file a link loop", Entry::kLinkLoop, "", Entry::kMissing, {}, "Runtime error 003 at 0000:0043.\r\n", 3,
       "", nullptr},
      {"task file under a file", Entry::kUnderFile, "", Entry::kMissing, {},
       "Runtime error 003 at 0000:0043.\r\n", 3, "", "korvale.in korvale.out plain"},
      // The answer file takes the last handle; none is left for the task file.
      {"one free handle", Entry::kFile, "4 5\r\n", Entry::kMissing, Options().OpenFileLimit(4),
       "Runtime error 004 at 0000:0043.\r\n", 4, "", "korvale.in korvale.out"},
      {"keyboard break", Entry::kFifo, "", Entry::kMissing, Options().SignalWhenBlocked(SIGINT), "", 255, "", nullptr},
      {"divide-error trap", Entry::kFifo, "", Entry::kMissing, Options().SignalWhenBlocked(SIGFPE),
       "Runtime error 200 at 0002:0000.\r\n", 200, "", nullptr},
#endif
      // Standard output broken, closed or full: the message is lost, the
      // status stays, and the answer file never takes its place.
      {"broken standard output", Entry::kMissing, "", Entry::kMissing, Options().StdoutTo(Output::kBrokenPipe), "", 2,
       "", nullptr},
      {"closed standard output", Entry::kMissing, "", Entry::kMissing, Options().StdoutTo(Output::kClosed), "", 2, "",
       nullptr},
      {"full standard output", Entry::kMissing, "", Entry::kMissing, Options().StdoutTo(Output::kDevFull), "", 2, "",
       nullptr},
      {"closed standard output, malformed N", Entry::kFile, "x\r\n", Entry::kMissing,
       Options().StdoutTo(Output::kClosed), "", 106, "", nullptr},
  };
  for (const FailureCase& c : cases) {
    judge::Dir dir;
    dir.Plant("korvale.in", c.task, c.task_bytes);
    dir.Plant("korvale.out", c.answer);
    const judge::Outcome run = judge::Run(kSolver, dir, c.options);
    EXPECT_EQ(run.signal, 0) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.out, c.message) << c.what;
    EXPECT_EQ(run.err, "") << c.what;
    if (c.answer_after != nullptr) {
      EXPECT_EQ(dir.Get("korvale.out"), c.answer_after) << c.what;
    }
    if (c.listing != nullptr) {
      EXPECT_EQ(dir.Listing(), c.listing) << c.what;
    }
  }
}

#ifndef _WIN32
// POSIX only: Windows sets no limit on a process's open files, and no
// tracer holds a program there.
TEST(SolverRun, NoFreeHandleAtAllIsCode4) {
  if (!PROGRAMS_STATIC) GTEST_SKIP() << "a program that loads shared libraries cannot start with no free handle";
  // Standard input, output and error hold all three: the answer file cannot
  // be created, and the task file is never opened.
  judge::Dir dir;
  dir.Put("korvale.in", "4 5\r\n");
  const judge::Outcome run = judge::Run(kSolver, dir, Options().OpenFileLimit(3));
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "Runtime error 004 at 0000:0025.\r\n");
  EXPECT_EQ(dir.Listing(), "korvale.in");
}

// A signal that comes the moment a write has returned, the solver held by a
// tracer till then: right after the answer's write, a break or a divide
// trap, held back till the answer is done with, still writes it once; a
// break right after a run-time error's message waits for the end it cuts
// into, which keeps the error's status.
TEST(SolverRun, AnEndSignalRightAfterAWriteTakesNothingBackNorWritesTwice) {
  const struct {
    const char* what;
    const char* task;  // nullptr: no task file
    int signal;
    int after_write_to;
    int status;
    const char* out;
  } cases[] = {
      // The answer file is the first handle after the standard ones.
      {"a break after the answer", "4 5\r\n", SIGINT, 3, 255, ""},
      {"a divide trap after the answer", "4 5\r\n", SIGFPE, 3, 200, "Runtime error 200 at 0002:0000.\r\n"},
      {"a break after a run-time error's message", nullptr, SIGINT, 1, 2, "Runtime error 002 at 0000:0043.\r\n"},
  };
  for (const auto& c : cases) {
    judge::Dir dir;
    if (c.task != nullptr) dir.Put("korvale.in", c.task);
    const judge::Outcome run = judge::Run(kSolver, dir, Options().SignalAfterWrite(c.signal, c.after_write_to));
    if (!run.traced) GTEST_SKIP() << "no tracer can hold the program here";
    EXPECT_EQ(run.signal, 0) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(dir.Get("korvale.out"), c.task != nullptr ? "2\r\n1 2\r\n" : "") << c.what;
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

  // Names that only begin as the task file's and the answer file's do are
  // other files: the task file is missing, and the answer file is made new.
  judge::Dir longer;
  longer.Put("korvale.in.bak", "4 5\r\n");
  longer.Put("korvale.out.txt", "keep");
  EXPECT_EQ(judge::Run(kSolver, longer).status, 2);
  EXPECT_EQ(longer.Get("korvale.out.txt"), "keep");
  EXPECT_EQ(longer.Listing(), "korvale.in.bak korvale.out korvale.out.txt");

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

  // A directory too large for one read of its listing: the variants are
  // found wherever they fall in it, made before the other files or after.
  for (const bool variants_first : {true, false}) {
    judge::Dir large;
    const auto variants = [&large] {
      large.Put("Korvale.IN", "4 5\r\n");
      large.Put("Korvale.OUT", "stale");
    };
    if (variants_first) variants();
    for (int i = 0; i < 300; ++i) large.Put("another file of the judge's, number " + std::to_string(i), "");
    if (!variants_first) variants();
    EXPECT_EQ(judge::Run(kSolver, large).status, 0) << variants_first;
    EXPECT_EQ(large.Get("Korvale.OUT"), "2\r\n1 2\r\n") << variants_first;
    EXPECT_FALSE(large.Has("korvale.out")) << variants_first;
  }
#endif
}

// Runs solver_stdio in an empty directory with `task` on standard input
// (nullptr: standard input closed).
judge::Outcome RunStdio(const judge::Dir& dir, const char* task) {
  judge::Dir input;
  input.Put("task", task != nullptr ? task : "");
  const std::string task_path = input.At("task");
  judge::Options options;
  options.stdin_path = task_path.c_str();
  options.stdin_closed = task == nullptr;
  return judge::Run(SOLVER_STDIO_PATH, dir, options);
}

// The answer's lines end with LF alone there, as judges that pipe it out
// read it.
TEST(SolverStdioRun, TaskOnStandardInputAnswerOnStandardOutput) {
  const AnswerCase cases[] = {{"4 5\r\n", "2\n1 2\n"}, {"46 1836311903\r\n", "1\n1 1\n"}, {"3 1", "0\n"}};
  for (const AnswerCase& c : cases) {
    judge::Dir dir;
    const judge::Outcome run = RunStdio(dir, c.task);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.answer);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Listing(), "") << "no file is made";
  }
}

TEST(SolverStdioRun, FailuresEndWithTheirRuntimeErrorOnStandardError) {
  struct Case {
    const char* task;  // nullptr: standard input closed
    const char* message;
    int status;
  };
  const Case cases[] = {
      {"2 5\r\n", "Runtime error 200 at 0001:019C.\r\n", 200},
      // A closed standard input refuses the read as an invalid handle.
      {nullptr, "Runtime error 006 at 0000:006A.\r\n", 6},
  };
  for (const Case& c : cases) {
    judge::Dir dir;
    const judge::Outcome run = RunStdio(dir, c.task);
    const char* what = c.task != nullptr ? c.task : "(closed)";
    EXPECT_EQ(run.status, c.status) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err, c.message) << what;
  }
}

}  // namespace
