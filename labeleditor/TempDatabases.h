#pragma once
// The temporary databases of one run of the label editor: each a unique file
// created exclusively (mode 0600) in a private folder that only this process
// made (mode 0700, under the system's temporary folder), so no other user or
// instance can take or replace it. Exactly the files handed out are deleted
// when the object goes (at program exit), then the folder when it is empty.
#include <filesystem>
#include <string>
#include <vector>

namespace labeleditor {

class TempDatabases {
 public:
  // base: where the private folder is made; the system's temporary folder
  // when empty.
  explicit TempDatabases(std::filesystem::path base = {});
  ~TempDatabases();
  TempDatabases(const TempDatabases&) = delete;
  TempDatabases& operator=(const TempDatabases&) = delete;

  // A new empty file "tmpN.zdb" in the private folder; empty when none could
  // be made.
  std::filesystem::path Create();
  // True for a path this object handed out.
  bool IsTemporary(const std::filesystem::path& path) const;
  const std::vector<std::filesystem::path>& Files() const { return files_; }
  // Deletes every file handed out, and the folder (what the destructor does).
  void RemoveAll();

 private:
  bool EnsureFolder();
  std::filesystem::path base_;
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> files_;
  int count_ = 0;
};

}  // namespace labeleditor
