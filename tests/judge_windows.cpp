// The Windows form of the judge: the program runs by CreateProcess in a
// fresh temporary directory, its standard output and standard error read
// through pipes to the end, byte for byte.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/judge.h"

namespace judge {

namespace {

void RemoveTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name != "." && name != "..") RemoveTree(path + "\\" + name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(path.c_str());
}

// Reads `from` to its end into `into`, on a thread of its own.
std::thread Drain(HANDLE from, std::string* into) {
  return std::thread([from, into] {
    char bytes[4096];
    DWORD got = 0;
    while (ReadFile(from, bytes, sizeof bytes, &got, nullptr) && got > 0) into->append(bytes, got);
    CloseHandle(from);
  });
}

// An argument as the C run time of the program splits it back out of the
// command line.
void Quote(const std::string& argument, std::string* line) {
  line->push_back('"');
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line->append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line->push_back(c);
  }
  line->append(2 * backslashes, '\\');
  line->push_back('"');
}

HANDLE Inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

}  // namespace

Dir::Dir() {
  char base[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof base, base);
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary directory");
  static LONG counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = std::string(base) + "judge." + std::to_string(GetCurrentProcessId()) + "." +
                             std::to_string(InterlockedIncrement(&counter));
    if (CreateDirectoryA(name.c_str(), nullptr)) {
      path_ = name;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

Dir::~Dir() { RemoveTree(path_); }

bool Dir::Has(const std::string& name) const { return GetFileAttributesA(At(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

void Dir::Plant(const std::string& name, Entry entry, const std::string& bytes) const {
  switch (entry) {
    case Entry::kMissing:
      return;
    case Entry::kFile:
      Put(name, bytes);
      return;
    case Entry::kDirectory:
      if (!CreateDirectoryA(At(name).c_str(), nullptr)) throw std::runtime_error("cannot make " + name);
      return;
    case Entry::kFifo:
    case Entry::kLinkLoop:
    case Entry::kUnderFile:
    case Entry::kFullDevice:
      break;
  }
  throw std::runtime_error("Windows has no FIFO or symbolic link to put at " + name);
}

std::vector<std::string> Dir::Names() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((path_ + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  return names;
}

namespace {

// The handles a run gives the program, and the judge's ends of its pipes.
struct Streams {
  HANDLE in = nullptr;         // nullptr: standard input not open
  HANDLE out = nullptr;        // nullptr: standard output not open
  HANDLE out_read = nullptr;   // nullptr: nothing to read (no pipe, or its reader gone)
  HANDLE out_write = nullptr;
  HANDLE err_read = nullptr;
  HANDLE err_write = nullptr;
};

// Opens what `options` ask for as the program's standard handles. Made
// inheritable one by one, later, so that no other handle of the judge
// leaks into the program.
Streams OpenStreams(const Options& options) {
  Streams streams;
  if (!CreatePipe(&streams.out_read, &streams.out_write, nullptr, 0) ||
      !CreatePipe(&streams.err_read, &streams.err_write, nullptr, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  if (!options.stdin_closed) {
    streams.in = CreateFileA(options.stdin_path != nullptr ? options.stdin_path : "NUL", GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (streams.in == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open standard input");
  }
  switch (options.stdout_to) {
    case Output::kCapture:
      streams.out = streams.out_write;
      break;
    case Output::kBrokenPipe:
      streams.out = streams.out_write;
      CloseHandle(streams.out_read);
      streams.out_read = nullptr;
      break;
    case Output::kDevFull:
      // Under Wine the host's /dev/full, whose refusals Wine reports as a
      // full disk; Windows itself has no such device.
      streams.out = CreateFileA("Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
      if (streams.out == INVALID_HANDLE_VALUE) throw std::runtime_error("no device that is always full");
      break;
    case Output::kClosed:
      streams.out = nullptr;
      break;
    case Output::kFile:
      streams.out = CreateFileA(options.stdout_path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (streams.out == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create the standard output file");
      break;
  }
  return streams;
}

// The command line of `command`: each argument as the C run time of the
// program splits it back out.
std::vector<char> CommandLine(const Command& command) {
  std::string line;
  for (char* const* arg = command.argv.data(); *arg != nullptr; ++arg) {
    if (!line.empty()) line.push_back(' ');
    Quote(*arg, &line);
  }
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  return text;
}

// The environment block: "NAME=value" strings, each ended by a NUL, and one
// more NUL.
std::string EnvironmentBlock(const Options& options) {
  std::string environment;
  for (const char* const* entry = options.env; entry != nullptr && *entry != nullptr; ++entry) {
    environment.append(*entry).push_back('\0');
  }
  environment.append(2, '\0');
  return environment;
}

// Starts the program in `dir` on `streams`, whose handles meant for it are
// closed here either way. One start at a time: a program inherits every
// handle that is inheritable while it starts, so the ends meant for a
// program that another thread starts meanwhile would stay open in this one,
// and its judge would wait for their end as long as this program lives.
// (Wine is known to leave a program hung at its start when several start at
// once from one process.)
PROCESS_INFORMATION Start(const std::string& program, const Dir& dir, const Options& options, Streams& streams) {
  const Command command = CommandFor(program, options.argv0, options.args);
  std::vector<char> line = CommandLine(command);
  std::string environment = EnvironmentBlock(options);
  PROCESS_INFORMATION process{};
  BOOL started = FALSE;
  DWORD start_error = 0;
  {
    static std::mutex starting;
    const std::lock_guard<std::mutex> hold(starting);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams.in != nullptr ? Inheritable(streams.in) : nullptr;
    startup.hStdOutput = streams.out != nullptr ? Inheritable(streams.out) : nullptr;
    startup.hStdError = Inheritable(streams.err_write);
    started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                             dir.path().c_str(), &startup, &process);
    start_error = started ? 0 : GetLastError();
    if (streams.in != nullptr) CloseHandle(streams.in);
    if (streams.out != nullptr) CloseHandle(streams.out);
    if (streams.out != streams.out_write) CloseHandle(streams.out_write);
    CloseHandle(streams.err_write);
  }
  if (!started) {
    if (streams.out_read != nullptr) CloseHandle(streams.out_read);
    CloseHandle(streams.err_read);
    throw std::runtime_error("CreateProcess failed for " + program + ": error " + std::to_string(start_error));
  }
  return process;
}

}  // namespace

Outcome Run(const std::string& program, const Dir& dir, const Options& options) {
  if (options.open_file_limit != 0 || options.file_size_limit >= 0) {
    throw std::runtime_error("Windows sets no limit on open files or file sizes");
  }
  // The keyboard break is typed on a console (tests/console_break); no
  // tracer holds the program.
  if (options.signal_when_blocked != 0 || options.signal_after_write != 0 || options.signal_at_read_end != 0 ||
      options.steal_after_poll >= 0) {
    throw std::runtime_error("Windows sends no signals");
  }
  Streams streams = OpenStreams(options);
  const PROCESS_INFORMATION process = Start(program, dir, options, streams);
  CloseHandle(process.hThread);

  Outcome outcome;
  std::thread out_drain;
  if (streams.out_read != nullptr) out_drain = Drain(streams.out_read, &outcome.out);
  std::thread err_drain = Drain(streams.err_read, &outcome.err);
  WaitForSingleObject(process.hProcess, INFINITE);
  if (out_drain.joinable()) out_drain.join();
  err_drain.join();
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  outcome.status = static_cast<int>(code);
  return outcome;
}

std::string HostPath(const std::string& path) {
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) throw std::runtime_error("no full path for " + path);
  return full;
}

}  // namespace judge
