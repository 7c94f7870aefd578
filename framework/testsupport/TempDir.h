#pragma once
// A fresh folder of its own under the system's temporary folder for one test,
// removed with all it holds when the object goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace framework::test {

class TempDir {
 public:
  // The folder's name starts with prefix and ends in six random characters.
  explicit TempDir(std::string_view prefix = "scaletest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path operator/(std::string_view name) const { return path / name; }

  const std::filesystem::path path;
};

}  // namespace framework::test
