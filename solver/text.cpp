#include "solver/text.h"

#include <csignal>
#include <cstddef>

#include "base/byte_source.h"
#include "base/digits.h"
#include "host/host.h"

namespace solver {

namespace {

// The task file is read through a buffer larger than the classic 128 bytes,
// so that a huge file costs few system calls; the bytes still arrive in file
// order, so nothing outside can tell. The buffer is aligned to a page, so
// that the host copies into whole pages, and a run of separators that fills
// whole buffers is scanned from their start, a cache line's.
constexpr size_t kInputBufferSize = size_t{128} * 1024;
// Answer bytes wait in a 128-byte buffer and reach the file when it fills or
// at the close: every answer is shorter, so it is one write at the close.
constexpr size_t kOutputBufferSize = 128;

// The run-time's divide-error hook, which has a place of its own.
constexpr Location kAtDivideTrap{0x0002, 0x0000};

alignas(4096) uint8_t input_buffer[kInputBufferSize];
uint8_t output_buffer[kOutputBufferSize];

// Handles and the count of waiting answer bytes are read by the end hooks,
// hence sig_atomic_t.
volatile sig_atomic_t input_handle = host::kNoHandle;
volatile sig_atomic_t output_handle = host::kNoHandle;
volatile sig_atomic_t output_waiting = 0;
host::Handle message_handle = host::kStandardOutput;
// Whether an answer line ends with CR before its LF.
bool line_end_has_cr = true;

int16_t pending_io_error = 0;

int64_t FillFromHandle(void* /*source*/, uint8_t* bytes, size_t room, uint8_t* code) {
  host::Refusal refusal;
  const int64_t got = host::Read(input_handle, bytes, room, &refusal);
  if (got < 0) *code = refusal.code;
  return got;
}

base::ByteSource input{FillFromHandle, nullptr, input_buffer, kInputBufferSize};

void Store(int16_t code) { pending_io_error = code; }

// Writes the waiting answer bytes; a refusal stores its code, and a disk that
// takes fewer bytes than asked, or none for want of room, stores 101. The
// bytes are dropped either way. The breaks are held meanwhile: the break's
// end writes what is waiting, and bytes written but not yet dropped would
// reach the file twice.
void FlushOutput() {
  host::HoldEnds();
  const size_t waiting = static_cast<size_t>(output_waiting);
  for (size_t done = 0; done < waiting;) {
    host::Refusal refusal;
    const int64_t put = host::Write(output_handle, output_buffer + done, waiting - done, &refusal);
    if (put < 0 && !refusal.no_room) {
      Store(refusal.code);
      break;
    }
    if (put <= 0) {
      Store(kErrorDiskFull);
      break;
    }
    done += static_cast<size_t>(put);
  }
  output_waiting = 0;
  host::ReleaseEnds();
}

void CloseInputHandle() {
  if (input_handle < 0) return;
  host::Refusal refusal;
  if (!host::Close(input_handle, &refusal)) Store(refusal.code);
  input_handle = host::kNoHandle;
  input = base::ByteSource{FillFromHandle, nullptr, input_buffer, kInputBufferSize};
}

void CloseOutputHandle() {
  if (output_handle < 0) return;
  FlushOutput();
  host::Refusal refusal;
  if (!host::Close(output_handle, &refusal)) Store(refusal.no_room ? kErrorDiskFull : int16_t{refusal.code});
  output_handle = host::kNoHandle;
}

// The end sequence every end shares: close both streams, ignoring failures;
// after a run-time error, the message; then the exit status. Nothing else
// ends the program meanwhile.
[[noreturn]] void EndSequence(uint8_t status, bool with_message, Location where) {
  host::HoldEnds();
  CloseInputHandle();
  CloseOutputHandle();
  if (with_message) {
    char line[] = "Runtime error 000 at 0000:0000.\r\n";
    line[14] = static_cast<char>('0' + status / 100);
    line[15] = static_cast<char>('0' + status / 10 % 10);
    line[16] = static_cast<char>('0' + status % 10);
    base::PutHexWord(where.segment, line + 21);
    base::PutHexWord(where.offset, line + 26);
    // The message is the last thing the program does; a refused write has
    // nowhere left to be reported.
    host::Refusal ignored;
    (void)host::Write(message_handle, reinterpret_cast<const uint8_t*>(line), sizeof line - 1, &ignored);
  }
  host::Exit(status);
}

[[noreturn]] void EndOnBreak() { EndSequence(kStatusBreak, false, Location{0, 0}); }

[[noreturn]] void EndOnDivideTrap() { EndSequence(static_cast<uint8_t>(kErrorDivision), true, kAtDivideTrap); }

// A stream takes the handle of a successful open; a refused open stores its
// code and leaves the stream closed.
void Bind(volatile sig_atomic_t& handle, host::Handle opened, const host::Refusal& refusal) {
  if (opened == host::kNoHandle) {
    Store(refusal.code);
  } else {
    handle = opened;
  }
}

}  // namespace

void CreateOutput(const char* name) {
  CloseOutputHandle();
  host::Refusal refusal;
  const host::Handle opened = host::CreateOrTruncate(name, &refusal);
  Bind(output_handle, opened, refusal);
}

void OpenInput(const char* name) {
  CloseInputHandle();
  host::Refusal refusal;
  const host::Handle opened = host::OpenExisting(name, &refusal);
  Bind(input_handle, opened, refusal);
}

void BindStandardStreams() {
  input_handle = host::kStandardInput;
  output_handle = host::kStandardOutput;
  message_handle = host::kStandardError;
  line_end_has_cr = false;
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
  if (line_end_has_cr) WriteChar('\r');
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
  host::GuardStandardHandles();
  host::InstallEnds(EndOnBreak, EndOnDivideTrap);
}

}  // namespace solver
