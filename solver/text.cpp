#include "solver/text.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "task/files.h"
#include "task/task.h"

namespace solver {

// ---- Byte-level work -----------------------------------------------------

namespace {

bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1 for any other byte.
int HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The next byte of `in` without consuming it: 1 with the byte, 0 at the end
// of the file, -1 when the source fails (errno set).
int PeekByte(InputStream& in, uint8_t* byte) {
  if (in.next == in.filled) {
    if (in.ended) return 0;
    const ssize_t got = in.fill(in.source, in.buffer, in.capacity);
    if (got < 0) return -1;
    if (got == 0) {
      in.ended = true;
      return 0;
    }
    in.next = 0;
    in.filled = static_cast<size_t>(got);
  }
  *byte = in.buffer[in.next];
  return 1;
}

constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kSpace = 32;

}  // namespace

// Two copies are built, for processors with AVX2 and for all others, and the
// one that fits is chosen as the program starts.
__attribute__((target_clones("avx2", "default"))) size_t CountBlanks(const uint8_t* bytes, size_t length) {
  // Whole blocks first: the largest byte of a block and whether it holds a
  // 26, found with no early exit, which the compiler turns into vector max
  // and min instructions; a long run of blanks then costs little more than
  // its copy into the buffer. The byte that stops the run is found one by one.
  constexpr size_t kBlock = 128;
  size_t i = 0;
  while (length - i >= kBlock) {
    uint8_t highest = 0;      // the largest byte of the block
    uint8_t nearest = 0xFF;   // 0 when the block holds a 26
    for (size_t j = 0; j < kBlock; ++j) {
      const uint8_t c = bytes[i + j];
      highest = c > highest ? c : highest;
      const uint8_t apart = static_cast<uint8_t>(c ^ kCtrlZ);
      nearest = apart < nearest ? apart : nearest;
    }
    if (highest > kSpace || nearest == 0) break;
    i += kBlock;
  }
  while (i < length && bytes[i] <= kSpace && bytes[i] != kCtrlZ) ++i;
  return i;
}

bool ParseNumber(const uint8_t* token, size_t length, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < length && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  uint32_t magnitude = 0;
  if (i < length && token[i] == '$') {
    ++i;
    if (i == length) return false;
    for (; i < length; ++i) {
      const int digit = HexDigitValue(token[i]);
      if (digit < 0) return false;
      if ((magnitude >> 28) != 0) return false;  // a 1 bit would leave the 32 bits
      magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
    }
    // The bit pattern is taken as signed with no range test; "-" negates it
    // modulo 2^32.
    if (negative) magnitude = 0u - magnitude;
    *value = static_cast<int32_t>(magnitude);
    return true;
  }
  if (i == length) return false;
  for (; i < length; ++i) {
    if (!IsDecimalDigit(token[i])) return false;
    if (magnitude >= 268435456u) return false;  // 2^28: the next digit could leave 32 bits
    magnitude = magnitude * 10u + static_cast<uint32_t>(token[i] - '0');
  }
  if (negative) {
    if (magnitude > 2147483648u) return false;
    *value = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  } else {
    if (magnitude > 2147483647u) return false;
    *value = static_cast<int32_t>(magnitude);
  }
  return true;
}

int32_t ScanNumber(InputStream& in, int16_t* code) {
  uint8_t byte = 0;
  int got = 0;
  for (;;) {
    in.next += CountBlanks(in.buffer + in.next, in.filled - in.next);
    got = PeekByte(in, &byte);
    if (got != 1 || byte == kCtrlZ || byte > kSpace) break;
  }
  if (got == 0 || (got == 1 && byte == kCtrlZ)) return 0;

  uint8_t token[kTokenLimit];
  size_t length = 0;
  while (got == 1 && byte > kSpace && length < kTokenLimit) {
    token[length++] = byte;
    ++in.next;
    if (length < kTokenLimit) got = PeekByte(in, &byte);
  }
  if (got < 0) {
    *code = task::DosErrorCode(errno, task::Request::kRead);
    return 0;
  }
  int32_t value = 0;
  if (!ParseNumber(token, length, &value)) {
    *code = kErrorBadNumber;
    return 0;
  }
  return value;
}

size_t FormatNumber(int64_t value, char (&text)[20]) {
  const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t length = 0;
  if (value < 0) text[length++] = '-';
  // A sign and at most 19 digits: no int64_t magnitude exceeds 2^63.
  return length + task::PutDecimal(magnitude, text + length);
}

// ---- The layer over the process's files ----------------------------------

namespace {

// The task file is read through a buffer larger than the classic 128 bytes,
// so that a huge file costs few system calls; the bytes still arrive in file
// order, so nothing outside can tell.
constexpr size_t kInputBufferSize = size_t{128} * 1024;
// Answer bytes wait in a 128-byte buffer and reach the file when it fills or
// at the close: every answer is shorter, so it is one write at the close.
constexpr size_t kOutputBufferSize = 128;

uint8_t input_buffer[kInputBufferSize];
uint8_t output_buffer[kOutputBufferSize];

// Handles and the count of waiting answer bytes are read by the break
// handler, hence sig_atomic_t.
volatile sig_atomic_t input_handle = -1;
volatile sig_atomic_t output_handle = -1;
volatile sig_atomic_t output_waiting = 0;
int message_handle = 1;  // the process's own standard output

int16_t pending_io_error = 0;

ssize_t FillFromHandle(void* /*source*/, uint8_t* bytes, size_t room) {
  ssize_t got = 0;
  do {
    got = read(input_handle, bytes, room);
  } while (got < 0 && errno == EINTR);
  return got;
}

InputStream input{FillFromHandle, nullptr, input_buffer, kInputBufferSize};

void Store(int16_t code) { pending_io_error = code; }

// Writes the waiting answer bytes; a refusal stores its code, and a disk that
// takes fewer bytes than asked stores 101. The bytes are dropped either way.
void FlushOutput() {
  const size_t waiting = static_cast<size_t>(output_waiting);
  size_t done = 0;
  while (done < waiting) {
    const ssize_t put = write(output_handle, output_buffer + done, waiting - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != ENOSPC && errno != EDQUOT && errno != EFBIG) {
      Store(task::DosErrorCode(errno, task::Request::kWrite));
      break;
    }
    if (put <= 0) {
      Store(kErrorDiskFull);
      break;
    }
    done += static_cast<size_t>(put);
  }
  output_waiting = 0;
}

void CloseInputHandle() {
  if (input_handle < 0) return;
  if (close(input_handle) != 0 && errno != EINTR) Store(task::DosErrorCode(errno, task::Request::kClose));
  input_handle = -1;
  input.next = input.filled = 0;
  input.ended = false;
}

void CloseOutputHandle() {
  if (output_handle < 0) return;
  FlushOutput();
  if (close(output_handle) != 0 && errno != EINTR) {
    Store(errno == ENOSPC || errno == EDQUOT ? kErrorDiskFull
                                             : task::DosErrorCode(errno, task::Request::kClose));
  }
  output_handle = -1;
}

void OnBreak(int /*signal*/) {
  // Only async-signal-safe calls: the waiting answer bytes are written out,
  // both files closed, and the process ends with no message.
  if (input_handle >= 0) close(input_handle);
  if (output_handle >= 0) {
    const ssize_t ignored = write(output_handle, output_buffer, static_cast<size_t>(output_waiting));
    (void)ignored;
    close(output_handle);
  }
  _exit(kStatusBreak);
}

char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0xFu]; }

// The end sequence both ends share: close both streams, ignoring failures;
// after a run-time error, the message; then the exit status.
[[noreturn]] void EndSequence(uint8_t status, bool with_message, Location where) {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGINT);
  sigprocmask(SIG_BLOCK, &block, nullptr);
  CloseInputHandle();
  CloseOutputHandle();
  if (with_message) {
    char line[] = "Runtime error 000 at 0000:0000.\r\n";
    line[14] = static_cast<char>('0' + status / 100);
    line[15] = static_cast<char>('0' + status / 10 % 10);
    line[16] = static_cast<char>('0' + status % 10);
    for (unsigned i = 0; i < 4; ++i) {
      line[21 + i] = HexDigit(static_cast<unsigned>(where.segment) >> (12 - 4 * i));
      line[26 + i] = HexDigit(static_cast<unsigned>(where.offset) >> (12 - 4 * i));
    }
    // The message is the last thing the program does; a refused write has
    // nowhere left to be reported.
    const ssize_t ignored = write(message_handle, line, sizeof line - 1);
    (void)ignored;
  }
  _exit(status);
}

}  // namespace

namespace {

// A stream takes the handle of a successful open; a refused open stores its
// code and leaves the stream closed.
void Bind(volatile sig_atomic_t& handle, int fd, uint8_t code) {
  if (fd < 0) {
    Store(code);
  } else {
    handle = fd;
  }
}

}  // namespace

void CreateOutput(const char* name) {
  CloseOutputHandle();
  uint8_t code = 0;
  const int fd = task::CreateOrTruncate(name, &code);
  Bind(output_handle, fd, code);
}

void OpenInput(const char* name) {
  CloseInputHandle();
  uint8_t code = 0;
  const int fd = task::OpenExisting(name, &code);
  Bind(input_handle, fd, code);
}

void BindStandardStreams() {
  input_handle = 0;
  output_handle = 1;
  message_handle = 2;
}

int32_t ReadNumber() {
  if (pending_io_error != 0 || input_handle < 0) return 0;
  return ScanNumber(input, &pending_io_error);
}

void WriteChar(uint8_t byte) {
  if (pending_io_error != 0) return;
  output_buffer[output_waiting] = byte;
  output_waiting = output_waiting + 1;
  if (static_cast<size_t>(output_waiting) == kOutputBufferSize) FlushOutput();
}

void WriteNumber(int64_t value) {
  char text[20];
  const size_t length = FormatNumber(value, text);
  for (size_t i = 0; i < length; ++i) WriteChar(static_cast<uint8_t>(text[i]));
}

void WriteLineEnd() {
  WriteChar('\r');
  WriteChar('\n');
}

void CloseFile(Stream stream) {
  if (stream == Stream::kInput) {
    CloseInputHandle();
  } else {
    CloseOutputHandle();
  }
}

void CheckIo(Location where) {
  if (pending_io_error != 0) AbortWithError(pending_io_error, where);
}

void EndProgram(uint8_t status) { EndSequence(status, false, Location{0, 0}); }

void AbortWithError(int16_t code, Location where) {
  EndSequence(static_cast<uint8_t>(code & 0xFF), true, where);
}

void InstallRunTime() {
  task::ReserveStandardHandles();
  struct sigaction on_break = {};
  on_break.sa_handler = OnBreak;
  sigemptyset(&on_break.sa_mask);
  sigaction(SIGINT, &on_break, nullptr);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace solver
