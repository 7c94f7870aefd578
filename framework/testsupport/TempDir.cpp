/*
 * Makes a uniquely named folder when a TempDir is built and deletes it with its contents on
 * destruction.
 */
#include "framework/testsupport/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <vector>

namespace framework::test {

namespace {

std::filesystem::path MakeFolder(std::string_view prefix) {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
  return buf.data();
}

}  // namespace

TempDir::TempDir(std::string_view prefix) : path(MakeFolder(prefix)) {}

TempDir::~TempDir() {
  // A failed removal lands in ec instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace framework::test
