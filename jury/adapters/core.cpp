#include "jury/adapters/core.h"

#include <signal.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "checker/verdict.h"
#include "host/posix.h"
#include "jury/adapters/gate.h"
#include "jury/adapters/stop.h"
#include "jury/adapters/stream.h"
#include "jury/validator/test_input.h"

namespace jury {

namespace {

constexpr char kTestInput[] = "the test input";
constexpr char kJuryAnswer[] = "the jury's answer";
constexpr char kOutput[] = "the contestant output";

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

// The stack the rest of the judgement and the entry's end may take below
// JudgeSteps' frame, with room to spare: the entries were seen to judge in
// 12 KiB of stack in all, the host's random offset of the stack included.
constexpr uintptr_t kStackNeed = uintptr_t{8} * 1024;

// False when the stack limit leaves less than kStackNeed below `here`, a
// local of the caller: the stack's top is the page above the program's name
// that the host placed there, the highest string of the stack.
bool StackRoomFor(const void* here, rlim_t* limit) {
  rlimit stack{};
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY || name == nullptr) return true;
  *limit = stack.rlim_cur;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t top = (reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1 + page - 1) / page * page;
  const uintptr_t used = top - reinterpret_cast<uintptr_t>(here);
  return used < stack.rlim_cur && stack.rlim_cur - used >= kStackNeed;
}

Judgement JudgeSteps(const char* input_path, const char* answer_path, int output_fd) {
  Judgement failure{};
  rlim_t limit = 0;
  if (!StackRoomFor(&failure, &limit)) {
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

  Gate gate;
  if (!PassGate(StreamOf(output_fd), gate)) return ReadFailed(kOutput);
  if (gate.state == GateState::kMalformed) return MalformedJudgement(gate);
  return CheckerJudgement(checker::Decide(input.n, input.m, expected, gate.answer));
}

// Writes all `count` bytes; false with errno set when the file refuses.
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

}  // namespace

void SetUpEntry(int judge_error_status) {
  // First: a stop signal from here on ends a judgement, and never with the
  // core file of its default action.
  WatchStops(judge_error_status);
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  umask(0);
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

Judgement Judge(const char* input_path, const char* answer_path, int output_fd) {
  const Judgement judgement = JudgeSteps(input_path, answer_path, output_fd);
  // A stop that came with the judgement's last steps ends it all the same.
  const int stop = StopSignal();
  return stop != 0 ? Stopped(stop) : judgement;
}

Judgement JudgeFile(const char* input_path, const char* answer_path, const char* output_path) {
  Stream output{};
  if (!OpenStream(output_path, &output)) return Failed("cannot open", kOutput, errno);
  const Judgement judgement = Judge(input_path, answer_path, output.fd);
  close(output.fd);
  return judgement;
}

bool WriteLine(int fd, const char* text) { return WriteAll(fd, text, std::strlen(text)) && WriteAll(fd, "\n", 1); }

}  // namespace jury
