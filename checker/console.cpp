#include "checker/console.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "task/files.h"

namespace checker {

// ---- Byte-level work -----------------------------------------------------

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kSeparators[] = {kLineFeed, kCarriageReturn, kCtrlZ, kSpace};  // and kTab

// The value of a digit character from "0" to "F", or -1 for any other byte.
int32_t DigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= ':' && c <= '@') return 255;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte at the reader's position without consuming it; false at the end.
bool PeekChar(Reader& in, uint8_t* byte) {
  if (in.next == in.filled) {
    if (in.ended) return false;
    const ssize_t got = in.fill(in.source, in.buffer, in.capacity);
    if (got <= 0) {
      in.ended = true;
      return false;
    }
    in.next = 0;
    in.filled = static_cast<size_t>(got);
  }
  *byte = in.buffer[in.next];
  return true;
}

size_t Append(char (&line)[kReportLimit], size_t length, const char* text) {
  for (; *text != '\0' && length < kReportLimit; ++text) line[length++] = *text;
  return length;
}

}  // namespace

bool IsSeparator(uint8_t byte) {
  return byte == kTab || byte == kLineFeed || byte == kCarriageReturn || byte == kCtrlZ || byte == kSpace;
}

// Two copies are built, for processors with AVX2 and for all others, and the
// one that fits is chosen as the program starts.
__attribute__((target_clones("avx2", "default"))) size_t CountSeparators(const uint8_t* bytes, size_t length) {
  // Whole blocks first, each tested with no early exit, which the compiler
  // turns into vector instructions: per byte the least of its distances
  // (XOR) to the five separators, 0 for a separator; over the block the
  // largest of them. A long run of separators then costs little more than
  // its copy into the buffer. The token character that stops the run is
  // found one by one.
  constexpr size_t kBlock = 128;
  size_t i = 0;
  while (length - i >= kBlock) {
    uint8_t farthest = 0;
    for (size_t j = 0; j < kBlock; ++j) {
      const uint8_t c = bytes[i + j];
      uint8_t apart = static_cast<uint8_t>(c ^ kTab);
      for (const uint8_t separator : kSeparators) {
        const uint8_t other = static_cast<uint8_t>(c ^ separator);
        apart = other < apart ? other : apart;
      }
      farthest = apart > farthest ? apart : farthest;
    }
    if (farthest != 0) break;
    i += kBlock;
  }
  while (i < length && IsSeparator(bytes[i])) ++i;
  return i;
}

bool ReadChar(Reader& in, uint8_t* byte) {
  if (!PeekChar(in, byte)) return false;
  ++in.next;
  return true;
}

Token ReadToken(Reader& in) {
  Token token{};
  uint8_t c = 0;
  bool got = PeekChar(in, &c);
  while (got && IsSeparator(c)) {
    in.next += CountSeparators(in.buffer + in.next, in.filled - in.next);
    got = PeekChar(in, &c);
  }
  if (got) ++in.next;  // the token's first character
  while (got && !IsSeparator(c)) {
    token.chars[token.length++] = c;
    if (token.length == kTokenLimit) break;
    got = ReadChar(in, &c);
  }
  return token;
}

uint32_t ParseNum(const Token& token) {
  size_t i = 0;
  if (token.length > 0 && (token.chars[0] == '+' || token.chars[0] == '-')) i = 1;
  uint32_t value = 0;
  for (; i < token.length; ++i) {
    const int32_t digit = DigitValue(token.chars[i]);
    if (digit < 0) break;  // a NUL included
    value = value * 10u + static_cast<uint32_t>(digit);
  }
  return value;
}

uint32_t ReadNum32(Reader& in) { return ParseNum(ReadToken(in)); }

uint16_t ReadNum16(Reader& in) { return static_cast<uint16_t>(ReadNum32(in) & 0xFFFFu); }

size_t TextLength(const char* array, size_t length) {
  size_t count = 0;
  while (count < length && array[count] != '\0') ++count;
  return count;
}

size_t FormatReport(const char* text, const char* name, uint8_t code, char (&line)[kReportLimit]) {
  char digits[4] = {};
  task::PutDecimal(code, digits);
  size_t length = Append(line, 0, text);
  length = Append(line, length, name);
  length = Append(line, length, ". Dos Error Code ");
  return Append(line, length, digits);
}

// ---- The layer over the process's files ----------------------------------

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
// order.
constexpr size_t kReadBufferSize = size_t{128} * 1024;
uint8_t read_buffer[kReadBufferSize];
Handle read_handle = -1;

// Standard output is written in pieces of at most this many bytes, one write
// request each; every verdict line is one piece.
constexpr size_t kChannelSize = 512;

// The DOS code of the layer's last refused request, 0 if none was refused.
uint8_t last_error = 0;
bool output_unopened = false;

// Read by the signal handlers, hence sig_atomic_t and plain arrays.
volatile sig_atomic_t ending = 0;
const char* program_path = "";
char error_file_name[task::kEntryNameSize] = "ERRORINF.$$$";

ssize_t FillFromHandle(void* source, uint8_t* bytes, size_t room) {
  const ssize_t got = read(*static_cast<const Handle*>(source), bytes, room);
  if (got < 0) last_error = task::DosErrorCode(errno, task::Request::kRead);
  return got;
}

Reader reader{FillFromHandle, &read_handle, read_buffer, kReadBufferSize};

void Ignore(ssize_t /*result*/) {}

size_t CStringLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

void WriteStandardError(const char* line, size_t length) { Ignore(write(kStandardError, line, length)); }

void PutHexWord(uint16_t word, char* at) {
  for (unsigned i = 0; i < 4; ++i) at[i] = "0123456789ABCDEF"[(static_cast<unsigned>(word) >> (12 - 4 * i)) & 0xFu];
}

// A name in the current directory that no entry has: "ERRORINF." followed by
// the process number, a dot and `attempt`.
void TemporaryName(unsigned attempt, char (&name)[32]) {
  size_t length = 0;
  for (const char* c = "ERRORINF."; *c != '\0'; ++c) name[length++] = *c;
  length += task::PutDecimal(static_cast<uint64_t>(getpid()), name + length);
  name[length++] = '.';
  name[length++] = static_cast<char>('0' + attempt);
  name[length] = '\0';
}

// Writes the diagnostic file under a fresh name and renames it over the
// entry, so that whatever stood there (a symbolic link too) is replaced, never
// followed. A break meanwhile waits until the file is whole. Only
// async-signal-safe calls: this runs from the signal handlers too.
void WriteErrorFile(uint8_t e, Location where) {
  sigset_t breaks;
  sigset_t before;
  sigemptyset(&breaks);
  sigaddset(&breaks, SIGINT);
  sigaddset(&breaks, SIGFPE);
  sigprocmask(SIG_BLOCK, &breaks, &before);

  char temporary[32];
  int fd = -1;
  for (unsigned attempt = 0; attempt < 10 && fd < 0; ++attempt) {
    TemporaryName(attempt, temporary);
    fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd >= 0) {
    char head[] = "0000/0000:0000 0000\r\n";
    PutHexWord(static_cast<uint16_t>(kImageSegment + where.segment), head);
    PutHexWord(where.segment, head + 5);
    PutHexWord(where.offset, head + 10);
    PutHexWord(e, head + 15);
    const char tail[] = "\r\n\x1a";
    Ignore(write(fd, head, sizeof head - 1));
    Ignore(write(fd, program_path, CStringLength(program_path)));
    Ignore(write(fd, tail, sizeof tail - 1));
    close(fd);
    if (rename(temporary, error_file_name) != 0) unlink(temporary);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Ends the program after a failure: the diagnostic file, the notice, then the
// normal end with status `e`. A failure while the program already ends ends
// it at once with its own status.
[[noreturn]] void ErrorStop(uint8_t e, Location where) {
  if (ending != 0) _exit(e);
  ending = 1;
  WriteErrorFile(e, where);
  WriteStandardError(kNotice, sizeof kNotice - 1);
  EndRun(e);
}

// The report goes to standard output directly, its results ignored: a broken
// output has nowhere left to report to.
[[noreturn]] void ReportFailure(uint8_t op, const char* text, const char* name, uint8_t code,
                                Location where) {
  char line[kReportLimit];
  Ignore(write(kStandardOutput, line, FormatReport(text, name, code, line)));
  Ignore(write(kStandardOutput, kCrLf, sizeof kCrLf));
  ErrorStop(static_cast<uint8_t>(kStatusRefusedBase + op), where);
}

[[noreturn]] void EndInterrupted(const char* line, size_t length, Location where) {
  if (ending != 0) _exit(kStatusInterrupted);
  WriteStandardError(line, length);
  ErrorStop(kStatusInterrupted, where);
}

void OnBreak(int /*signal*/) { EndInterrupted(kBreakLine, sizeof kBreakLine - 1, kAtBreak); }

// A trap leaves the unit's exception flags set; nothing here touches the
// unit, and nothing returns to the trapping instruction.
void OnFloatingPoint(int /*signal*/) {
  EndInterrupted(kFloatingPointLine, sizeof kFloatingPointLine - 1, kAtFloatingPoint);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

Handle OpenRead(const char* name, size_t length) {
  char text[kNameLimit + 1];
  const size_t count = TextLength(name, length < kNameLimit ? length : kNameLimit);
  for (size_t i = 0; i < count; ++i) text[i] = name[i];
  text[count] = '\0';

  uint8_t code = task::kDosNoHandle;  // the one read buffer is taken
  const int fd = read_handle < 0 ? task::OpenExisting(text, &code) : -1;
  if (fd < 0) {
    last_error = code;
    ReportFailure(kOpOpenRead, "OpenRead : ", text, code, kAtOpenRead);
  }
  read_handle = fd;
  reader.next = reader.filled = 0;
  reader.ended = false;
  return fd;
}

void Close(Handle handle) {
  if (handle == read_handle) read_handle = -1;
  if (close(handle) != 0) {
    last_error = task::DosErrorCode(errno, task::Request::kClose);
    ReportFailure(kOpClose, "Close : ", "", last_error, kAtClose);
  }
}

// A handle that OpenRead did not give reads as a refused read: the end of
// the file.
uint32_t ReadNum32(Handle handle) {
  if (handle != read_handle) {
    last_error = task::kDosInvalidHandle;
    return 0;
  }
  return ReadNum32(reader);
}

uint16_t ReadNum16(Handle handle) { return static_cast<uint16_t>(ReadNum32(handle) & 0xFFFFu); }

void WriteText(Handle handle, const char* array, size_t length) {
  WrBin(handle, reinterpret_cast<const uint8_t*>(array), TextLength(array, length));
}

void WriteCrLf(Handle handle) { WrBin(handle, kCrLf, sizeof kCrLf); }

void WrBin(Handle handle, const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  if (handle == kStandardOutput && output_unopened) {
    last_error = task::kDosInvalidHandle;
    ReportFailure(kOpWrBin, "WrBin : ", "", last_error, kAtWrBinUnopened);
  }
  for (size_t done = 0; done < count;) {
    const size_t piece = count - done < kChannelSize ? count - done : kChannelSize;
    const ssize_t put = write(handle, bytes + done, piece);
    if (put < 0) last_error = task::DosErrorCode(errno, task::Request::kWrite);
    // A write cut short is no refusal and shows the last code refused.
    if (put != static_cast<ssize_t>(piece)) ReportFailure(kOpWrBin, "WrBin : ", "", last_error, kAtWrBin);
    done += piece;
  }
}

// Every write call hands its bytes to the system before it returns, so
// nothing waits to be written out here; the handlers installed at start end
// with the process.
void EndRun(uint8_t status) {
  ending = 1;
  _exit(status);
}

void FloatingPointEnd() { EndInterrupted(kFloatingPointLine, sizeof kFloatingPointLine - 1, kAtFloatingPoint); }

void InstallRunTime(const char* path) {
  // First, so that no handle opened below takes the place of a closed one.
  output_unopened = (task::ReserveStandardHandles() & (1u << kStandardOutput)) != 0;
  program_path = path != nullptr ? path : "";

  // A handler cannot search the directory, so the diagnostic file's entry
  // (an entry spelled in another letter case counts) is found now.
  char room[task::kEntryNameSize];
  const char* entry = task::FindEntry(kErrorFileName, room);
  size_t length = 0;
  for (; entry[length] != '\0' && length + 1 < sizeof error_file_name; ++length) {
    error_file_name[length] = entry[length];
  }
  error_file_name[length] = '\0';

  Install(SIGINT, OnBreak);
  Install(SIGFPE, OnFloatingPoint);
  Install(SIGPIPE, SIG_IGN);
}

}  // namespace checker
