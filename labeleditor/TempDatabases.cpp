/*
 * Hands out uniquely named files from one private folder, which is made when the first file is
 * asked for. The list of paths handed out is the shared state: IsTemporary looks a path up in it
 * and RemoveAll deletes from it. After RemoveAll the next Create makes a new folder, while the
 * file number counts on.
 */
#include "labeleditor/TempDatabases.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <system_error>

namespace labeleditor {

namespace fs = std::filesystem;

TempDatabases::TempDatabases(fs::path base) : base_(std::move(base)) {}

TempDatabases::~TempDatabases() { RemoveAll(); }

bool TempDatabases::EnsureFolder() {
  if (!folder_.empty()) return true;
  std::error_code ec;
  fs::path base = base_.empty() ? fs::temp_directory_path(ec) : base_;
  if (ec || base.empty()) base = "/tmp";
  std::string pattern = (base / "quillet-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in NUL.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) return false;  // made with mode 0700
  folder_ = buf.data();
  return true;
}

fs::path TempDatabases::Create() {
  if (!EnsureFolder()) return {};
  for (int tries = 0; tries < 1000; ++tries) {
    fs::path p = folder_ / ("tmp" + std::to_string(count_++) + ".zdb");
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::close(fd);
      files_.push_back(p);
      return p;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool TempDatabases::IsTemporary(const fs::path& path) const {
  if (path.empty()) return false;
  // Paths compare as spelled: another spelling of the same file is not found.
  for (const auto& f : files_)
    if (f == path) return true;
  return false;
}

void TempDatabases::RemoveAll() {
  std::error_code ec;
  for (const auto& f : files_) fs::remove(f, ec);
  files_.clear();
  if (!folder_.empty()) {
    // Only an empty folder goes: whatever else is in it was not ours to delete.
    fs::remove(folder_, ec);
    folder_.clear();
  }
}

}  // namespace labeleditor
