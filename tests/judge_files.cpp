// What both forms of the judge share: a run's files written and read back
// byte for byte through the standard library, and the directory's listing.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/judge.h"

namespace judge {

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
