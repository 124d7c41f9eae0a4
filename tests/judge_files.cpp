// What both forms of the judge share: the command that starts a program, a
// run's files written and read back byte for byte through the standard
// library, and the directory's listing.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/judge.h"

namespace judge {

Command CommandFor(const std::string& program, const char* argv0, const char* const* args) {
  Command command{program.c_str(), {}};
#if defined(JUDGE_EMULATOR) && !defined(_WIN32)
  // Under an emulator it runs the program, which sees the same arguments
  // (its own argv[0] passed on with -0).
  static char emulator[] = JUDGE_EMULATOR;
  static char own_name_flag[] = "-0";
  command.file = emulator;
  command.argv.push_back(emulator);
  if (argv0 != nullptr) {
    command.argv.push_back(own_name_flag);
    command.argv.push_back(const_cast<char*>(argv0));
  }
  command.argv.push_back(const_cast<char*>(program.c_str()));
#else
  // The program itself, by the name asked for; a Windows program starts
  // itself under Wine too.
  command.argv.push_back(const_cast<char*>(argv0 != nullptr ? argv0 : program.c_str()));
#endif
  for (const char* const* arg = args; arg != nullptr && *arg != nullptr; ++arg) {
    command.argv.push_back(const_cast<char*>(*arg));
  }
  command.argv.push_back(nullptr);
  return command;
}

void Dir::Put(const std::string& name, const std::string& bytes) const {
  std::ofstream file(At(name), std::ios::binary | std::ios::trunc);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + name);
}

std::string Dir::Get(const std::string& name) const {
  std::ifstream file(At(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Dir::Listing() const {
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

}  // namespace judge
