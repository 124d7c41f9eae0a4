// The host layer's file replacement, run in this process on the host's own
// form: the fresh names it writes under and what it leaves in the directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/host.h"
#include "host/replace.h"
#include "tests/judge.h"

namespace {

TEST(FreshName, TheEntrysNameTheProcessAndTheAttempt) {
  const std::string long_name(300, 'n');
  const std::string cut(host::kFreshStemLimit, 'n');
  struct Case {
    std::string entry;
    uint32_t process;
    unsigned attempt;
    std::string name;
  };
  const Case cases[] = {
      {"ERRORINF.$$$", 4711, 0, "ERRORINF.$$$.4711.0"},
      {"errorinf.$$$", 1, 9, "errorinf.$$$.1.9"},
      {"x", 0, 3, "x.0.3"},
      // Cut so that the longest process number still leaves room for the NUL.
      {long_name, 4294967295u, 9, cut + ".4294967295.9"},
      {cut, 7, 1, cut + ".7.1"},
  };
  for (const Case& c : cases) {
    char name[host::kEntryNameSize];
    const size_t length = host::FreshName(c.entry.c_str(), c.process, c.attempt, name);
    EXPECT_EQ(std::string(name), c.name) << c.entry.substr(0, 20);
    EXPECT_EQ(length, c.name.size());
    EXPECT_LT(length, host::kEntryNameSize);
  }
}

// The current directory is `dir` while it lives; the test's own afterwards.
class InDirectory {
 public:
  explicit InDirectory(const judge::Dir& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
  }
  ~InDirectory() { std::filesystem::current_path(before_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path before_;
};

// Temporary files of this process's fresh names, as a run that ended
// before its replacement did would leave them: each one is passed over,
// and left as it was.
TEST(ReplaceFile, TakesTheFirstFreshNameNoEntryHolds) {
  struct Case {
    unsigned stale;  // fresh names already taken, from attempt 0 on
    bool replaced;
  };
  const Case cases[] = {{0, true}, {1, true}, {host::kFreshNameAttempts - 1, true}, {host::kFreshNameAttempts, false}};
  for (const Case& c : cases) {
    judge::Dir dir;
    dir.Put("target", "old bytes, more of them than the new");
    std::string listing = "target";
    for (unsigned attempt = 0; attempt < c.stale; ++attempt) {
      char name[host::kEntryNameSize];
      host::FreshName("target", host::form::ProcessNumber(), attempt, name);
      dir.Put(name, "stale");
      listing += std::string(" ") + name;
    }
    const host::Piece pieces[] = {{"new", 3}, {"", 0}, {" bytes", 6}};
    bool replaced = false;
    {
      const InDirectory here(dir);
      replaced = host::ReplaceFile("target", pieces, 3);
    }
    EXPECT_EQ(replaced, c.replaced) << c.stale;
    EXPECT_EQ(dir.Get("target"), c.replaced ? "new bytes" : "old bytes, more of them than the new") << c.stale;
    EXPECT_EQ(dir.Listing(), listing) << c.stale;
  }
}

}  // namespace
