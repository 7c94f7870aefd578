#pragma once
// File rules shared by both programs: a file that replaces another is written
// beside it under a unique temporary name, flushed and renamed over it, so an
// interrupted write never leaves neither file; exclusive opens fail cleanly
// when another instance holds the file; stored paths may carry '\'.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace framework {

namespace fs = std::filesystem;

// A temporary file in the target's folder that becomes the target on Commit.
// Destroyed without Commit, it removes itself and the target is untouched.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(fs::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool ok() const { return fd_ >= 0 && !error_; }
  std::error_code error() const { return error_; }
  int fd() const { return fd_; }
  const fs::path& tempPath() const { return temp_; }
  // Takes the lock an open database holds on the target (when the target
  // exists) and keeps it until the rename, so a file another instance has
  // open is never replaced under it. False, with the error
  // operation_would_block, when another holder has it.
  bool HoldTarget();
  bool Write(std::span<const uint8_t> bytes);
  bool Write(std::string_view text);
  // Flushes, renames over the target and syncs the folder.
  bool Commit();

 private:
  fs::path target_;
  fs::path temp_;
  int fd_ = -1;
  int targetLock_ = -1;
  std::error_code error_;
  bool committed_ = false;
};

// Replaces target with bytes atomically; refused while another holder has
// the target's lock (HoldTarget).
std::error_code WriteFileAtomic(const fs::path& target, std::span<const uint8_t> bytes);
// Copies source over target atomically, refused as WriteFileAtomic is.
std::error_code CopyFileAtomic(const fs::path& source, const fs::path& target);

// The name every AtomicFileWriter temporary of target starts with
// (".NAME."); six letters or digits follow.
std::string TemporaryPrefix(const fs::path& target);
// Removes temporaries of target's whole-file writes that a killed writer
// left: only names of that pattern, only regular files (no links), only
// ones no live writer holds locked. Returns how many went.
size_t RemoveStaleTemporaries(const fs::path& target);

// True for the error of a lock another holder has.
bool IsLockedError(std::error_code ec);

// Reads a whole file; refuses files larger than maxBytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path,
                                                  uint64_t maxBytes = UINT64_C(1) << 31,
                                                  std::error_code* error = nullptr);

// An open file descriptor held exclusively (flock LOCK_EX|LOCK_NB).
class ExclusiveFile {
 public:
  ExclusiveFile() = default;
  ~ExclusiveFile();
  ExclusiveFile(ExclusiveFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  ExclusiveFile& operator=(ExclusiveFile&& o) noexcept;

  // flags as for open(2); O_CLOEXEC is added. Fails with EWOULDBLOCK when
  // another holder has the lock.
  std::error_code Open(const fs::path& path, int flags, int mode = 0644);
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// A path as stored in a document or settings file (with either separator)
// made into a path.
fs::path PathFromStored(std::string_view stored);
// Finds name in dir regardless of case; the exact name wins when it exists.
std::optional<fs::path> FindFileNoCase(const fs::path& dir, std::string_view name);
// True when path is a regular file or does not exist (what a log may be).
bool IsRegularOrAbsent(const fs::path& path);

}  // namespace framework
