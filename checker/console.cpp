#include "checker/console.h"

#include <csignal>

#include "base/byte_source.h"
#include "base/digits.h"
#include "checker/tokens.h"
#include "host/host.h"

namespace checker {

namespace {

// Each failure point's fixed place in "ERRORINF.$$$". The run-time handlers
// sit in the image's first code segment, the file layer in its third.
constexpr uint16_t kImageSegment = 0x0E1C;
constexpr Location kAtBreak{0x0000, 0x0057};
constexpr Location kAtFloatingPoint{0x0000, 0x00A9};
constexpr Location kAtOpenRead{0x0002, 0x00C4};
constexpr Location kAtClose{0x0002, 0x0131};
constexpr Location kAtWrBin{0x0002, 0x0213};
constexpr Location kAtWrBinUnopened{0x0002, 0x01E8};

constexpr char kErrorFileName[] = "ERRORINF.$$$";
constexpr char kNotice[] = "Runtime Error - ERRORINF.$$$ Created\r\n";
constexpr char kBreakLine[] = "Process Terminated By Ctl C\r\n";
constexpr char kFloatingPointLine[] = "Process Terminated By Floating Point Exception\r\n";
constexpr uint8_t kCrLf[] = {13, 10};

// Names handed to OpenRead are cut to this many characters.
constexpr size_t kNameLimit = 64;

// The files are read through one buffer: the checker reads one file at a time.
// A huge file then costs few system calls, and the bytes still arrive in file
// order. Aligned to a page, so that the host copies into whole pages, and a
// run of separators that fills whole buffers is scanned from their start, a
// cache line's.
constexpr size_t kReadBufferSize = size_t{128} * 1024;
alignas(4096) uint8_t read_buffer[kReadBufferSize];
Handle read_handle = host::kNoHandle;

// Standard output is written in pieces of at most this many bytes, one write
// request each; every verdict line is one piece.
constexpr size_t kChannelSize = 512;

// The DOS code of the layer's last refused request, 0 if none was refused.
uint8_t last_error = 0;
bool output_unopened = false;

// Read by the end hooks, hence sig_atomic_t.
volatile sig_atomic_t ending = 0;
const char* program_path = "";

int64_t FillFromHandle(void* source, uint8_t* bytes, size_t room, uint8_t* code) {
  host::Refusal refusal;
  const int64_t got = host::Read(*static_cast<const Handle*>(source), bytes, room, &refusal);
  if (got < 0) last_error = *code = refusal.code;
  return got;
}

// The reader of the file open at read_handle, set field by field, as C++11
// builds no aggregate with member defaults.
base::ByteSource HandleReader() {
  base::ByteSource in{};
  in.fill = FillFromHandle;
  in.source = &read_handle;
  in.buffer = read_buffer;
  in.capacity = kReadBufferSize;
  return in;
}

base::ByteSource reader = HandleReader();

int64_t RefuseUnopened(void* /*source*/, uint8_t* /*bytes*/, size_t /*room*/, uint8_t* code) {
  last_error = *code = host::kDosInvalidHandle;
  return -1;
}

// The reader of a handle that OpenRead did not give, made afresh at each
// use (Reader).
base::ByteSource UnopenedReader() {
  base::ByteSource in{};
  in.fill = RefuseUnopened;
  return in;
}

base::ByteSource unopened = UnopenedReader();

// A write whose result is ignored: a failure report, a notice, the parts of
// an end that have nowhere left to report a refusal to.
void WriteUnchecked(Handle handle, const void* bytes, size_t length) {
  host::Refusal ignored;
  (void)host::Write(handle, static_cast<const uint8_t*>(bytes), length, &ignored);
}

size_t CStringLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Writes the diagnostic file, replacing whatever stands at its entry (one
// spelled in another letter case counts). A break meanwhile waits until the
// file is whole.
void WriteErrorFile(uint8_t e, Location where) {
  char head[] = "0000/0000:0000 0000\r\n";
  base::PutHexWord(static_cast<uint16_t>(kImageSegment + where.segment), head);
  base::PutHexWord(where.segment, head + 5);
  base::PutHexWord(where.offset, head + 10);
  base::PutHexWord(e, head + 15);
  const char tail[] = "\r\n\x1a";
  const host::Piece pieces[] = {
      {head, sizeof head - 1}, {program_path, CStringLength(program_path)}, {tail, sizeof tail - 1}};
  host::HoldEnds();
  char room[host::kEntryNameSize];
  host::ReplaceFile(host::FindEntry(kErrorFileName, room), pieces, 3);
  host::ReleaseEnds();
}

// Ends the program after a failure: the diagnostic file, the notice, then the
// normal end with status `e`. A failure while the program already ends ends
// it at once with its own status.
[[noreturn]] void ErrorStop(uint8_t e, Location where) {
  if (ending != 0) host::Exit(e);
  ending = 1;
  WriteErrorFile(e, where);
  WriteUnchecked(kStandardError, kNotice, sizeof kNotice - 1);
  EndRun(e);
}

// The report goes to standard output directly, its results ignored: a broken
// output has nowhere left to report to.
[[noreturn]] void ReportFailure(uint8_t op, const char* text, const char* name, uint8_t code,
                                Location where) {
  char line[kReportLimit];
  WriteUnchecked(kStandardOutput, line, FormatReport(text, name, code, line));
  WriteUnchecked(kStandardOutput, kCrLf, sizeof kCrLf);
  ErrorStop(static_cast<uint8_t>(kStatusRefusedBase + op), where);
}

[[noreturn]] void EndInterrupted(const char* line, size_t length, Location where) {
  if (ending != 0) host::Exit(kStatusInterrupted);
  WriteUnchecked(kStandardError, line, length);
  ErrorStop(kStatusInterrupted, where);
}

[[noreturn]] void EndOnBreak() { EndInterrupted(kBreakLine, sizeof kBreakLine - 1, kAtBreak); }

// A trap leaves the unit's exception flags set; nothing here touches the
// unit, and nothing returns to the trapping instruction.
[[noreturn]] void EndOnTrap() {
  EndInterrupted(kFloatingPointLine, sizeof kFloatingPointLine - 1, kAtFloatingPoint);
}

}  // namespace

Handle OpenRead(const char* name, size_t length) {
  char text[kNameLimit + 1];
  const size_t count = TextLength(name, length < kNameLimit ? length : kNameLimit);
  for (size_t i = 0; i < count; ++i) text[i] = name[i];
  text[count] = '\0';

  host::Refusal refusal{host::kDosNoHandle, false};  // the one read buffer is taken
  const Handle opened = read_handle < 0 ? host::OpenExisting(text, &refusal) : host::kNoHandle;
  if (opened == host::kNoHandle) {
    last_error = refusal.code;
    ReportFailure(kOpOpenRead, "OpenRead : ", text, refusal.code, kAtOpenRead);
  }
  read_handle = opened;
  reader = HandleReader();
  return opened;
}

void Close(Handle handle) {
  if (handle == read_handle) read_handle = host::kNoHandle;
  host::Refusal refusal;
  if (!host::Close(handle, &refusal)) {
    last_error = refusal.code;
    ReportFailure(kOpClose, "Close : ", "", last_error, kAtClose);
  }
}

base::ByteSource& Reader(Handle handle) {
  if (handle == read_handle) return reader;
  // Made afresh at each call, so that every read of the handle is refused
  // anew, as a read of a handle not open is.
  unopened = UnopenedReader();
  return unopened;
}

void WriteText(Handle handle, const char* array, size_t length) {
  WrBin(handle, reinterpret_cast<const uint8_t*>(array), TextLength(array, length));
}

void WriteCrLf(Handle handle) { WrBin(handle, kCrLf, sizeof kCrLf); }

void WrBin(Handle handle, const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  if (handle == kStandardOutput && output_unopened) {
    last_error = host::kDosInvalidHandle;
    ReportFailure(kOpWrBin, "WrBin : ", "", last_error, kAtWrBinUnopened);
  }
  for (size_t done = 0; done < count;) {
    const size_t piece = count - done < kChannelSize ? count - done : kChannelSize;
    host::Refusal refusal;
    const int64_t put = host::Write(handle, bytes + done, piece, &refusal);
    if (put < 0) last_error = refusal.code;
    // A write cut short is no refusal and shows the last code refused.
    if (put != static_cast<int64_t>(piece)) ReportFailure(kOpWrBin, "WrBin : ", "", last_error, kAtWrBin);
    done += piece;
  }
}

// Every write call hands its bytes to the system before it returns, so
// nothing waits to be written out here; the handlers installed at start end
// with the process.
void EndRun(uint8_t status) {
  ending = 1;
  host::Exit(status);
}

void InstallRunTime(const char* path) {
  // First, so that no handle opened below takes the place of a closed one.
  output_unopened = (host::GuardStandardHandles() & (1u << kStandardOutput)) != 0;
  program_path = path != nullptr ? path : "";
  host::InstallEnds(EndOnBreak, EndOnTrap);
}

}  // namespace checker
