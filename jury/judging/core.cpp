#include "jury/judging/core.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "checker/verdict.h"
#include "jury/host/host.h"
#include "jury/judging/gate.h"
#include "jury/data/test_input.h"

namespace jury {

namespace {

constexpr char kTestInput[] = "the test input";
constexpr char kJuryAnswer[] = "the jury's answer";
constexpr char kOutput[] = "the contestant output";

// A read as large as `cat` makes, so that a huge output takes as few reads.
constexpr size_t kPieceRoom = size_t{128} * 1024;

// Reads the stream into `bytes` until its end or until the `room` bytes are
// full, in *length; false as ReadPiece fails.
bool ReadUpTo(const Stream& stream, uint8_t* bytes, size_t room, size_t* length) {
  *length = 0;
  while (*length < room) {
    const ssize_t got = ReadPiece(stream, bytes + *length, room - *length);
    if (got < 0) return false;
    if (got == 0) break;
    *length += static_cast<size_t>(got);
  }
  return true;
}

// Static, not on the stack: the adapter judges under a judge's smallest stack
// limits. One gate reads at a time.
alignas(4096) uint8_t piece[kPieceRoom];

// Reads the stream through `gate` until the gate decides, in constant memory
// and with nothing of it kept; false as ReadPiece fails.
bool PassGate(const Stream& stream, Gate& gate) {
  while (gate.state == GateState::kReading) {
    const ssize_t got = ReadPiece(stream, piece, sizeof piece);
    if (got < 0) return false;
    if (got == 0) {
      GateEnd(gate);
    } else {
      GateFeed(gate, piece, static_cast<size_t>(got));
    }
  }
  return true;
}

// The judge error of a read of `file` that failed: a stop, or the error.
Judgement ReadFailed(const char* file) {
  const int error = errno;
  const int stop = StopSignal();
  return stop != 0 ? Stopped(stop) : Failed("cannot read", file, error);
}

// Reads the test input, at most the room of a valid one; false with the
// judge error in *failure.
bool ReadTestInput(const char* path, TestInputCheck* check, Judgement* failure) {
  Stream input{};
  if (!OpenStream(path, &input)) {
    *failure = Failed("cannot open", kTestInput, errno);
    return false;
  }
  uint8_t bytes[kTestInputRoom];
  size_t length = 0;
  const bool read = ReadUpTo(input, bytes, sizeof bytes, &length);
  if (!read) *failure = ReadFailed(kTestInput);
  close(input.fd);
  if (read) *check = CheckTestInput(bytes, length, LineEnd::kLineFeedOrCrLf);
  return read;
}

// Reads the jury's answer through a gate of its own; false with the judge
// error in *failure.
bool ReadJuryAnswer(const char* path, Gate& gate, Judgement* failure) {
  Stream answer{};
  if (!OpenStream(path, &answer)) {
    *failure = Failed("cannot open", kJuryAnswer, errno);
    return false;
  }
  const bool read = PassGate(answer, gate);
  if (!read) *failure = ReadFailed(kJuryAnswer);
  close(answer.fd);
  return read;
}

// The contestant output: the open file `fd`, or where the open of the file
// failed, fd -1 and the error; `path` nullptr for an output the system
// handed over open, whose failures are the system's.
struct Output {
  int fd;
  int open_error;
  const char* path;
};

// The stack the rest of the judgement and the adapter's end may take below
// JudgeSteps' frame, with room to spare: the adapters were seen to judge in
// 12 KiB of stack in all, the host's random offset of the stack included.
constexpr size_t kStackNeed = size_t{8} * 1024;

Judgement JudgeSteps(const char* input_path, const char* answer_path, const Output& output) {
  Judgement failure{};
  uint64_t limit = 0;
  if (!StackRoomFor(&failure, kStackNeed, &limit)) {
    Message m{failure.message, 0};
    failure.outcome = Outcome::kJudgeError;
    Append(m, "jury adapter: the stack limit of ");
    AppendNumber(m, limit);
    Append(m, " bytes leaves too little room to judge");
    return failure;
  }
  TestInputCheck input{};
  if (!ReadTestInput(input_path, &input, &failure)) return failure;
  if (!input.valid) return BadTestInput(input.reason);
  const uint32_t expected = checker::GuardedExpectedCount(input.n, input.m);

  // The jury's answer must be one the checker passes, before any output is
  // judged by it.
  Gate jury_gate;
  if (!ReadJuryAnswer(answer_path, jury_gate, &failure)) return failure;
  if (jury_gate.state == GateState::kMalformed) return MalformedJuryAnswer(jury_gate);
  const checker::Verdict jury_verdict = checker::Decide(input.n, input.m, expected, jury_gate.answer);
  if (jury_verdict != checker::Verdict::kPassed) return WrongJuryAnswer(jury_verdict, jury_gate.answer, expected);

  // The jury's files are judged first, so that a contestant output that
  // is not there does not hide their faults.
  if (output.fd < 0) return UnreadableOutput(output.path, output.open_error, true);
  Gate gate;
  if (!PassGate(StreamOf(output.fd), gate)) {
    const int error = errno;
    if (output.path == nullptr || StopSignal() != 0) return ReadFailed(kOutput);
    return UnreadableOutput(output.path, error, false);
  }
  if (gate.state == GateState::kMalformed) return MalformedJudgement(gate);
  return CheckerJudgement(checker::Decide(input.n, input.m, expected, gate.answer));
}

Judgement Judged(const char* input_path, const char* answer_path, const Output& output) {
  const Judgement judgement = JudgeSteps(input_path, answer_path, output);
  // A stop that came with the judgement's last steps ends it all the same.
  const int stop = StopSignal();
  return stop != 0 ? Stopped(stop) : judgement;
}

}  // namespace

bool WriteAll(int fd, const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = StoppableWrite(fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

Judgement Judge(const char* input_path, const char* answer_path, int output_fd) {
  return Judged(input_path, answer_path, Output{output_fd, 0, nullptr});
}

Judgement JudgeFile(const char* input_path, const char* answer_path, const char* output_path) {
  Stream output{};
  const bool opened = OpenStream(output_path, &output);
  const Judgement judgement =
      Judged(input_path, answer_path, Output{opened ? output.fd : -1, opened ? 0 : errno, output_path});
  if (opened) close(output.fd);
  return judgement;
}

bool WriteLine(int fd, const char* text) { return WriteAll(fd, text, std::strlen(text)) && WriteAll(fd, "\n", 1); }

}  // namespace jury
