// verify: checks the checker's expected count and the solver's count and pair
// against an exact count for every (N, M) of the ranges it is given, or the
// checker's two engines against each other, on several cores, and says how
// many pairs it checked and which disagreed.
//
//   verify [--what checker|solver|both|engines] [--n N|N1-N2] [--m M|M1-M2] [--threads T]
//
// The ranges are cut to what each side reads (checker and engines N 4-47,
// M 1-4294967295; solver N 3-46, M 1-2147483647); without --n or --m a side
// gets its whole range. Exit status 0 when everything agrees, 1 on any
// mismatch, 2 for a command line it cannot run, 3 when a worker cannot start
// or set its x87 unit up, 4 when the report cannot be written.
//
// The T workers are threads of one process: the counts keep no state
// between calls (the checker's table is local to each call), and each
// thread sets up its own x87 unit, whose control word is per thread. An x87
// trap in a worker ends the whole run by the signal.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "verify/sides.h"
#include "verify/x87_control.h"

namespace {

using verify::Domain;
using verify::Findings;
using verify::kDomains;
using verify::kKeptMismatches;
using verify::kSides;
using verify::Mismatch;
using verify::Side;

enum ExitStatus : int { kExitAgreed = 0, kExitMismatch = 1, kExitUsage = 2, kExitWorkerLost = 3, kExitOutput = 4 };

constexpr int64_t kChunk = int64_t{1} << 22;  // M per work item
constexpr int32_t kMaxWorkers = 256;
constexpr int32_t kTopIndex = task::kLastIndexBelowUint32;
constexpr auto kPoll = std::chrono::milliseconds(200);
constexpr auto kTerminalEvery = std::chrono::seconds(1);
constexpr auto kLogEvery = std::chrono::seconds(60);

using Clock = std::chrono::steady_clock;

const char kUsage[] =
    "usage: verify [--what checker|solver|both|engines] [--n N|N1-N2] [--m M|M1-M2] [--threads T]\n";

// How progress shows on standard error, which every end must know to clear
// a line of it: the one state of the file that Fail reaches.
struct ProgressLine {
  bool terminal = false;  // standard error is a terminal: one line, rewritten
  bool shown = false;     // a line of progress stands there now
};
ProgressLine progress_line;

void ClearProgress() {
  if (!progress_line.shown) return;
  // Progress on standard error is a courtesy; a failed write of it changes
  // no result.
  (void)std::fputs("\r\033[K", stderr);
  progress_line.shown = false;
}

// Every failure ends here: the message and the usage for a command line it
// cannot run; the workers still at work end with the process.
[[noreturn]] void Fail(ExitStatus status, const char* message, const char* detail) {
  (void)std::fflush(stdout);  // the report so far, as far as it goes
  ClearProgress();
  (void)std::fprintf(stderr, "verify: %s%s\n%s", message, detail, status == kExitUsage ? kUsage : "");
  (void)std::fflush(stderr);
  _exit(status);
}

// The report on standard output is the result: a failed write of it fails.
void FlushReport() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    Fail(kExitOutput, "cannot write the report: ", std::strerror(errno));
  }
}

// ---- Command line --------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits up to `end`, below 2^63; false for anything else.
bool ParseValue(const char* text, const char* end, int64_t* value) {
  if (text == end) return false;
  int64_t result = 0;
  for (const char* p = text; p != end; ++p) {
    if (!IsDigit(*p)) return false;
    const int64_t digit = *p - '0';
    if (result > (INT64_MAX - digit) / 10) return false;
    result = result * 10 + digit;
  }
  *value = result;
  return true;
}

// "A" or "A-B" with A <= B.
bool ParseRange(const char* text, int64_t* first, int64_t* last) {
  const char* end = text + std::strlen(text);
  const char* dash = std::find(text, end, '-');
  if (!ParseValue(text, dash, first)) return false;
  if (dash == end) {
    *last = *first;
  } else if (!ParseValue(dash + 1, end, last)) {
    return false;
  }
  return *first <= *last;
}

struct Request {
  bool sides[kSides] = {true, true, false};
  bool n_given = false;
  bool m_given = false;
  int64_t first_n = 0, last_n = 0, first_m = 0, last_m = 0;
  int32_t workers = 0;
};

Request ParseCommandLine(int argc, char** argv) {
  Request request;
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  request.workers = cores < 1 ? 1 : static_cast<int32_t>(std::min<long>(cores, kMaxWorkers));
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strcmp(option, "--help") == 0) {
      std::exit(std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0 ? kExitOutput : kExitAgreed);
    }
    if (i + 1 == argc) Fail(kExitUsage, "missing value after ", option);
    const char* value = argv[++i];
    if (std::strcmp(option, "--what") == 0) {
      const bool checker = std::strcmp(value, "checker") == 0;
      const bool solver = std::strcmp(value, "solver") == 0;
      const bool engines = std::strcmp(value, "engines") == 0;
      if (!checker && !solver && !engines && std::strcmp(value, "both") != 0) Fail(kExitUsage, "unknown --what ", value);
      if (engines && !KORVALE_HAS_X87) Fail(kExitUsage, "no x87 unit on this host for --what ", value);
      request.sides[static_cast<int32_t>(Side::kChecker)] = !solver && !engines;
      request.sides[static_cast<int32_t>(Side::kSolver)] = !checker && !engines;
      request.sides[static_cast<int32_t>(Side::kEngines)] = engines;
    } else if (std::strcmp(option, "--n") == 0) {
      if (!ParseRange(value, &request.first_n, &request.last_n)) Fail(kExitUsage, "bad range of N: ", value);
      request.n_given = true;
    } else if (std::strcmp(option, "--m") == 0) {
      if (!ParseRange(value, &request.first_m, &request.last_m)) Fail(kExitUsage, "bad range of M: ", value);
      request.m_given = true;
    } else if (std::strcmp(option, "--threads") == 0) {
      int64_t count = 0;
      if (!ParseRange(value, &count, &count) || count < 1 || count > kMaxWorkers) {
        Fail(kExitUsage, "bad worker count: ", value);
      }
      request.workers = static_cast<int32_t>(count);
    } else {
      Fail(kExitUsage, "unknown option ", option);
    }
  }
  return request;
}

// ---- The work: per side, every N of its range cut into chunks of M --------

struct Plan {
  bool on = false;
  int32_t first_n = 0, last_n = 0;
  int64_t first_m = 0, last_m = 0;
  int64_t chunks_per_n = 0;
  int64_t items = 0;
  int64_t pairs = 0;
};

// What is known of one (side, N) so far.
struct Tally {
  std::atomic<int64_t> chunks_done{0};
  std::atomic<int64_t> mismatches{0};
  int32_t kept = 0;  // under Verification::kept_lock
  Mismatch first[kKeptMismatches] = {};
};

// One run of the verification: the plans, and all that the workers write.
struct Verification {
  Plan plans[kSides];
  int64_t items = 0;
  Clock::time_point start;
  std::atomic<int64_t> next_item{0};
  std::atomic<int64_t> pairs_done{0};
  std::atomic<int64_t> busy_ns[kSides] = {};
  std::atomic<int64_t> first_begin_ns[kSides] = {{INT64_MAX}, {INT64_MAX}, {INT64_MAX}};
  std::atomic<int64_t> last_end_ns[kSides] = {};
  std::atomic<int32_t> workers_failed{0};
  std::atomic<int32_t> workers_ended{0};
  std::mutex kept_lock;
  Tally tallies[kSides][kTopIndex + 1];
};

void MakePlans(const Request& request, Verification& run) {
  for (int32_t s = 0; s < kSides; ++s) {
    if (!request.sides[s]) continue;
    const Domain& domain = kDomains[s];
    Plan& plan = run.plans[s];
    const int64_t first_n = request.n_given ? std::max<int64_t>(request.first_n, domain.first_n) : domain.first_n;
    const int64_t last_n = request.n_given ? std::min<int64_t>(request.last_n, domain.last_n) : domain.last_n;
    plan.first_m = request.m_given ? std::max(request.first_m, domain.first_m) : domain.first_m;
    plan.last_m = request.m_given ? std::min(request.last_m, domain.last_m) : domain.last_m;
    if (first_n > last_n || plan.first_m > plan.last_m) continue;
    plan.on = true;
    plan.first_n = static_cast<int32_t>(first_n);
    plan.last_n = static_cast<int32_t>(last_n);
    const int64_t values = plan.last_m - plan.first_m + 1;
    plan.chunks_per_n = (values + kChunk - 1) / kChunk;
    plan.items = plan.chunks_per_n * (last_n - first_n + 1);
    plan.pairs = values * (last_n - first_n + 1);
    run.items += plan.items;
  }
  if (run.items == 0) Fail(kExitUsage, "the ranges given hold no (N, M) of the side asked for", "");
}

void Keep(Verification& run, Tally& tally, const Findings& findings) {
  tally.mismatches += findings.mismatches;
  if (findings.kept == 0) return;
  const std::lock_guard<std::mutex> hold(run.kept_lock);
  for (int32_t i = 0; i < findings.kept; ++i) {
    // Keep the mismatches of smallest M, in order of M.
    Mismatch* begin = tally.first;
    Mismatch* end = tally.first + tally.kept;
    Mismatch* at = std::upper_bound(begin, end, findings.first[i],
                                    [](const Mismatch& x, const Mismatch& y) { return x.m < y.m; });
    if (at == tally.first + kKeptMismatches) continue;
    if (tally.kept < kKeptMismatches) ++tally.kept;
    std::move_backward(at, tally.first + tally.kept - 1, tally.first + tally.kept);
    *at = findings.first[i];
  }
}

int64_t NanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

void RunItem(Verification& run, int64_t item) {
  int32_t s = 0;
  while (item >= run.plans[s].items) item -= run.plans[s++].items;
  const Plan& plan = run.plans[s];
  const int32_t n = plan.first_n + static_cast<int32_t>(item / plan.chunks_per_n);
  const int64_t lo = plan.first_m + (item % plan.chunks_per_n) * kChunk;
  const int64_t hi = std::min(lo + kChunk - 1, plan.last_m);

  const int64_t begin = NanosecondsSince(run.start);
  Findings findings;
  if (s == static_cast<int32_t>(Side::kChecker)) {
    verify::CheckChecker(n, lo, hi, findings);
  } else if (s == static_cast<int32_t>(Side::kEngines)) {
    verify::CheckEngines(n, lo, hi, findings);
  } else {
    verify::CheckSolver(n, lo, hi, findings);
  }
  const int64_t end = NanosecondsSince(run.start);

  run.busy_ns[s] += end - begin;
  int64_t first = run.first_begin_ns[s].load();
  while (begin < first && !run.first_begin_ns[s].compare_exchange_weak(first, begin)) {
  }
  int64_t last = run.last_end_ns[s].load();
  while (last < end && !run.last_end_ns[s].compare_exchange_weak(last, end)) {
  }
  Tally& tally = run.tallies[s][n];
  Keep(run, tally, findings);
  run.pairs_done += hi - lo + 1;
  ++tally.chunks_done;
}

// One worker thread: takes work items until none is left, its x87 unit
// under the checker's control word (the word is per thread).
void Work(Verification& run) {
  const x87::CountControlWord control;
  if (!control.in_force()) {
    ++run.workers_failed;
  } else {
    for (int64_t item = run.next_item++; item < run.items; item = run.next_item++) RunItem(run, item);
  }
  ++run.workers_ended;
}

// ---- Reports -------------------------------------------------------------

void PrintMismatch(const Mismatch& x) {
  std::printf("  mismatch %s N %" PRId32 " M %" PRId64 ": %s; exact count %" PRId64,
              kDomains[static_cast<int32_t>(x.side)].name, x.n, x.m, x.fault, x.exact_count);
  if (x.exact_count != 0) std::printf(" pair %" PRId64 " %" PRId64, x.exact_first, x.exact_second);
  std::printf(", %s count %" PRId64, kDomains[static_cast<int32_t>(x.side)].name, x.count);
  if (x.side == Side::kSolver) std::printf(" pair %" PRId64 " %" PRId64, x.first, x.second);
  if (x.side == Side::kEngines) std::printf(" (software), x87 count %" PRId64, x.first);
  std::printf("\n");
}

void PrintIndex(const Verification& run, int32_t s, int32_t n) {
  const Plan& plan = run.plans[s];
  const Tally& tally = run.tallies[s][n];
  ClearProgress();
  std::printf("%s N %" PRId32 ": M %" PRId64 "-%" PRId64 ", pairs checked %" PRId64 ", mismatches %" PRId64 "\n",
              kDomains[s].name, n, plan.first_m, plan.last_m, plan.last_m - plan.first_m + 1,
              tally.mismatches.load());
  for (int32_t i = 0; i < tally.kept; ++i) PrintMismatch(tally.first[i]);
  FlushReport();
}

// Where the report of finished (side, N) lines has got to.
struct ReportPlace {
  int32_t side;
  int32_t n;
};

// Prints the lines of every (side, N) finished, in order, from `place` on.
void PrintFinished(const Verification& run, ReportPlace& place) {
  while (place.side < kSides) {
    const Plan& plan = run.plans[place.side];
    if (!plan.on || place.n > plan.last_n) {
      ++place.side;
      if (place.side < kSides) place.n = run.plans[place.side].first_n;
      continue;
    }
    if (run.tallies[place.side][place.n].chunks_done.load() != plan.chunks_per_n) return;
    PrintIndex(run, place.side, place.n++);
  }
}

void FormatDuration(double seconds, char* text, size_t size) {
  const int64_t whole = std::llround(seconds);
  (void)std::snprintf(text, size, "%" PRId64 ":%02" PRId64 ":%02" PRId64, whole / 3600, whole / 60 % 60, whole % 60);
}

void ShowProgress(const Verification& run, int64_t total_pairs) {
  const double seconds = static_cast<double>(NanosecondsSince(run.start)) * 1e-9;
  const int64_t done = run.pairs_done.load();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char left[32] = "?";
  if (rate > 0) FormatDuration(static_cast<double>(total_pairs - done) / rate, left, sizeof left);
  char spent[32];
  FormatDuration(seconds, spent, sizeof spent);
  const bool terminal = progress_line.terminal;
  (void)std::fprintf(stderr, "%s%5.1f%%  %.3e of %.3e pairs  %.3e pairs/s  %s spent  %s left%s",
               terminal ? "\r\033[K" : "", 100.0 * static_cast<double>(done) / static_cast<double>(total_pairs),
               static_cast<double>(done), static_cast<double>(total_pairs), rate, spent, left,
               terminal ? "" : "\n");
  progress_line.shown = terminal;
}

int64_t PrintSummaries(const Verification& run, int32_t workers) {
  int64_t all_pairs = 0;
  int64_t all_mismatches = 0;
  int64_t all_busy = 0;
  for (int32_t s = 0; s < kSides; ++s) {
    const Plan& plan = run.plans[s];
    if (!plan.on) continue;
    int64_t mismatches = 0;
    for (int32_t n = plan.first_n; n <= plan.last_n; ++n) mismatches += run.tallies[s][n].mismatches.load();
    const double busy = static_cast<double>(run.busy_ns[s].load()) * 1e-9;
    std::printf("%s summary: N %" PRId32 "-%" PRId32 ", M %" PRId64 "-%" PRId64 ": pairs checked %" PRId64
                ", mismatches %" PRId64 ", %.1f s, %" PRId32 " workers, rate per core %.4g pairs/s\n",
                kDomains[s].name, plan.first_n, plan.last_n, plan.first_m, plan.last_m, plan.pairs, mismatches,
                static_cast<double>(run.last_end_ns[s].load() - run.first_begin_ns[s].load()) * 1e-9,
                workers,
                busy > 0 ? static_cast<double>(plan.pairs) / busy : 0.0);
    all_pairs += plan.pairs;
    all_mismatches += mismatches;
    all_busy += run.busy_ns[s].load();
  }
  const double busy = static_cast<double>(all_busy) * 1e-9;
  std::printf("verify: pairs checked %" PRId64 ", mismatches %" PRId64 ", %.1f s, %" PRId32
              " workers, rate per core %.4g pairs/s\n",
              all_pairs, all_mismatches, static_cast<double>(NanosecondsSince(run.start)) * 1e-9, workers,
              busy > 0 ? static_cast<double>(all_pairs) / busy : 0.0);
  FlushReport();
  return all_mismatches;
}

}  // namespace

int main(int argc, char** argv) {
  const Request request = ParseCommandLine(argc, argv);
  Verification run;
  MakePlans(request, run);
  progress_line.terminal = isatty(STDERR_FILENO) == 1;

  int64_t total_pairs = 0;
  for (int32_t s = 0; s < kSides; ++s) {
    const Plan& plan = run.plans[s];
    if (!plan.on) continue;
    total_pairs += plan.pairs;
    std::printf("%s: N %" PRId32 "-%" PRId32 ", M %" PRId64 "-%" PRId64 ", %" PRId64 " pairs\n", kDomains[s].name,
                plan.first_n, plan.last_n, plan.first_m, plan.last_m, plan.pairs);
  }
  FlushReport();

  run.start = Clock::now();
  std::thread threads[kMaxWorkers];
  for (int32_t i = 0; i < request.workers; ++i) {
    try {
      threads[i] = std::thread(Work, std::ref(run));
    } catch (const std::system_error& error) {
      Fail(kExitWorkerLost, "cannot start a worker: ", error.what());
    }
  }

  ReportPlace place{0, run.plans[0].first_n};
  auto next_show = Clock::now() + (progress_line.terminal ? kTerminalEvery : kLogEvery);
  while (run.workers_ended.load() < request.workers) {
    std::this_thread::sleep_for(kPoll);
    if (run.workers_failed.load() != 0) {
      Fail(kExitWorkerLost, "the checker's floating-point set-up left another x87 control word", "");
    }
    PrintFinished(run, place);
    if (Clock::now() >= next_show) {
      ShowProgress(run, total_pairs);
      next_show += progress_line.terminal ? kTerminalEvery : kLogEvery;
    }
  }
  for (int32_t i = 0; i < request.workers; ++i) threads[i].join();
  if (run.workers_failed.load() != 0) {
    Fail(kExitWorkerLost, "the checker's floating-point set-up left another x87 control word", "");
  }
  if (run.pairs_done.load() != total_pairs) Fail(kExitWorkerLost, "the workers left pairs unchecked", "");
  PrintFinished(run, place);
  ClearProgress();
  return PrintSummaries(run, request.workers) == 0 ? kExitAgreed : kExitMismatch;
}
