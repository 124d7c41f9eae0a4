// The Windows form of the host layer, over the Win32 calls. The layer's
// handles number a small table of Win32 HANDLEs, as DOS numbered a
// program's files: 0, 1 and 2 are the standard handles, the files the
// programs open take the lowest free numbers after them.
//
// A keyboard break arrives through the console control handler, on a thread
// of its own: it waits for any hand-over of the program's thread to end,
// stops that thread, and runs the end hook from there. A trap arrives
// through a vectored exception handler, on the thread that trapped.
#include <windows.h>
// The layer's own ReplaceFile, not the Win32 macro of that name.
#undef ReplaceFile

#include <atomic>
#include <csignal>

#include "host/host.h"
#include "host/replace.h"
#include "host/win32_errors.h"

namespace host {

namespace {

// As many handles as DOS gave a program; past them an open is refused with
// code 4.
constexpr Handle kHandleCount = 20;
HANDLE handles[kHandleCount];
// Standard handles that were not open at start: every read and write on
// them is refused with code 6 (invalid handle) until they are closed.
bool stand_in[3];
bool standard_handles_taken = false;

void TakeStandardHandles() {
  if (standard_handles_taken) return;
  standard_handles_taken = true;
  const DWORD which[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (Handle h = 0; h < 3; ++h) {
    const HANDLE got = GetStdHandle(which[h]);
    // A handle value the process was given but that names nothing is not
    // open either.
    SetLastError(NO_ERROR);
    const bool closed = got == nullptr || got == INVALID_HANDLE_VALUE ||
                        (GetFileType(got) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR);
    handles[h] = closed ? nullptr : got;
    stand_in[h] = closed;
  }
}

void Refuse(Refusal* refusal, uint8_t code) {
  refusal->code = code;
  refusal->no_room = false;
}

void RefuseLastError(Refusal* refusal, Request request) {
  const DWORD error = GetLastError();
  refusal->code = host_win32::DosErrorCode(error, request);
  refusal->no_room = host_win32::IsNoRoom(error);
}

// The open Win32 handle behind `handle`, or nullptr with code 6 (a stand-in
// counts as open but refuses with code 6 too).
HANDLE Lookup(Handle handle, Refusal* refusal) {
  TakeStandardHandles();
  if (handle < 0 || handle >= kHandleCount || handles[handle] == nullptr) {
    Refuse(refusal, kDosInvalidHandle);
    return nullptr;
  }
  return handles[handle];
}

Handle FreeHandle() {
  TakeStandardHandles();
  for (Handle h = 0; h < kHandleCount; ++h) {
    if (handles[h] == nullptr && !(h < 3 && stand_in[h])) return h;
  }
  return kNoHandle;
}

// Readers and writers of other programs may share a file the programs open,
// as DOS's compatibility mode let them; a program that holds it alone
// refuses us with a sharing violation.
constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Opens `name` with CreateFileA as `share` and `disposition` say and gives
// it the lowest free handle.
Handle Open(const char* name, DWORD access, DWORD share, DWORD disposition, Refusal* refusal) {
  const Handle handle = FreeHandle();
  if (handle == kNoHandle) {
    Refuse(refusal, kDosNoHandle);
    return kNoHandle;
  }
  const HANDLE file = CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A directory opened without backup semantics is refused with code 5,
    // as DOS refuses to open one.
    RefuseLastError(refusal, Request::kOpen);
    return kNoHandle;
  }
  handles[handle] = file;
  return handle;
}

// ---- Ends ------------------------------------------------------------------

EndHook break_hook = nullptr;
EndHook trap_hook = nullptr;
HANDLE program_thread = nullptr;

// The hold on both events: a lock, taken again by the thread that holds it.
SRWLOCK hold_lock = SRWLOCK_INIT;
std::atomic<DWORD> hold_owner{0};
DWORD hold_depth = 0;

// Stops the program's thread and waits until it has stopped, so that the
// break's end runs with nothing else of the program running.
void StopProgramThread() {
  if (program_thread == nullptr || GetThreadId(program_thread) == GetCurrentThreadId()) return;
  if (SuspendThread(program_thread) == static_cast<DWORD>(-1)) return;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(program_thread, &context);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Closing the console, logging off and shutting down end the process as
  // Windows ends it.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // Waits out a hand-over under way; an end under way never lets go.
  HoldEnds();
  StopProgramThread();
  break_hook();
  return TRUE;
}

bool IsTrap(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_STACK_CHECK:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      return true;
    default:
      return false;
  }
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  if (!IsTrap(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  // Nothing returns to the trapping instruction.
  HoldEnds();
  trap_hook();
  return EXCEPTION_CONTINUE_SEARCH;
}

// A trap raised as SIGFPE, as the software count raises one, ends as the
// unit's own does.
void OnRaisedTrap(int /*signal*/) {
  HoldEnds();
  trap_hook();
}

}  // namespace

// The file system meets names without regard to letter case itself: every
// name denotes its entry as written.
const char* FindEntry(const char* name, char (& /*room*/)[kEntryNameSize]) { return name; }

Handle OpenExisting(const char* name, Refusal* refusal) {
  return Open(name, GENERIC_READ, kShared, OPEN_EXISTING, refusal);
}

Handle CreateOrTruncate(const char* name, Refusal* refusal) {
  return Open(name, GENERIC_WRITE, kShared, CREATE_ALWAYS, refusal);
}

int64_t Read(Handle handle, uint8_t* bytes, size_t room, Refusal* refusal) {
  const HANDLE file = Lookup(handle, refusal);
  if (file == nullptr) return -1;
  const DWORD ask = room < MAXDWORD ? static_cast<DWORD>(room) : MAXDWORD;
  DWORD got = 0;
  if (ReadFile(file, bytes, ask, &got, nullptr)) return got;
  // A pipe whose writer is gone has ended.
  if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return 0;
  RefuseLastError(refusal, Request::kRead);
  return -1;
}

int64_t Write(Handle handle, const uint8_t* bytes, size_t count, Refusal* refusal) {
  const HANDLE file = Lookup(handle, refusal);
  if (file == nullptr) return -1;
  const DWORD ask = count < MAXDWORD ? static_cast<DWORD>(count) : MAXDWORD;
  DWORD put = 0;
  if (WriteFile(file, bytes, ask, &put, nullptr)) return put;
  RefuseLastError(refusal, Request::kWrite);
  return -1;
}

bool Close(Handle handle, Refusal* refusal) {
  TakeStandardHandles();
  // A stand-in closes like an open handle, and is gone after.
  if (handle >= 0 && handle < 3 && stand_in[handle]) {
    stand_in[handle] = false;
    return true;
  }
  const HANDLE file = Lookup(handle, refusal);
  if (file == nullptr) return false;
  handles[handle] = nullptr;
  if (CloseHandle(file)) return true;
  RefuseLastError(refusal, Request::kClose);
  return false;
}

namespace form {

uint32_t ProcessNumber() { return GetCurrentProcessId(); }

Handle CreateNew(const char* name, bool* taken) {
  // Shared with no other program while it is written.
  SetLastError(NO_ERROR);
  Refusal ignored;
  const Handle handle = Open(name, GENERIC_WRITE, 0, CREATE_NEW, &ignored);
  *taken = handle == kNoHandle && GetLastError() == ERROR_FILE_EXISTS;
  return handle;
}

// A link at `to` is replaced, never followed.
bool MoveOver(const char* from, const char* to) { return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0; }

void Remove(const char* name) { DeleteFileA(name); }

}  // namespace form

unsigned GuardStandardHandles() {
  TakeStandardHandles();
  unsigned closed = 0;
  for (unsigned h = 0; h < 3; ++h) closed |= stand_in[h] ? 1u << h : 0u;
  return closed;
}

const char* ProgramPath(const char* argv0) {
  static char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return argv0 != nullptr ? argv0 : "";
  return path;
}

void InstallEnds(EndHook on_break, EndHook on_trap) {
  break_hook = on_break;
  trap_hook = on_trap;
  // A failing device is reported to the program, never to a user in a
  // dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  program_thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_LIMITED_INFORMATION,
                              FALSE, GetCurrentThreadId());
  AddVectoredExceptionHandler(1, OnException);
  (void)std::signal(SIGFPE, OnRaisedTrap);
  // A process started in a new process group has Ctrl-C switched off;
  // the program takes it back.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void HoldEnds() {
  const DWORD me = GetCurrentThreadId();
  if (hold_owner.load() == me) {
    ++hold_depth;
    return;
  }
  AcquireSRWLockExclusive(&hold_lock);
  hold_owner.store(me);
  hold_depth = 1;
}

void ReleaseEnds() {
  if (hold_owner.load() != GetCurrentThreadId()) return;
  if (--hold_depth != 0) return;
  hold_owner.store(0);
  ReleaseSRWLockExclusive(&hold_lock);
}

void Exit(uint8_t status) {
  // Ends at once, as _exit does: no handler of the run time runs.
  TerminateProcess(GetCurrentProcess(), status);
  ExitProcess(status);
}

}  // namespace host
