/*
 * Writes, copies, locks, reads and finds files through POSIX calls. A replacement goes into a
 * locked temporary beside the target, and the commit flushes it, renames it over the target and
 * syncs the folder. The two whole-file helpers lock the target before their first write and leave
 * cleaning up to the writer's destructor. The stale clean-up relies on the writer's naming and
 * locking: a temporary whose lock can be taken has no live writer. Errors travel as error codes
 * captured from errno.
 */
#include "Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace framework {

namespace {
// Call this before any further system call, close included, since that may overwrite errno.
std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

// write may accept only part of the buffer, so the loop moves on by what was taken: 10 bytes of
// which 4 went leave 6 for the next turn. A signal before any byte went is a retry, not an error.
// On false, errno still holds the cause.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Folds ASCII letters only and ignores the locale; bytes above 127 compare as they are.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

// The constructor reports failure through ok() and error(). The temporary has to be in the
// target's own folder because rename cannot cross file systems.
AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {
  fs::path dir = target_.parent_path();
  if (dir.empty()) dir = ".";
  const std::string pattern = (dir / TemporaryPrefix(target_)).string() + "XXXXXX";
  // The temporary is locked while it is written, so that another instance
  // that clears stale temporaries (RemoveStaleTemporaries) leaves it alone. A
  // name that such a clean-up took between its creation and the lock is
  // given up for a fresh one.
  for (int tries = 0; tries < 16; ++tries) {
    // mkostemp overwrites the X's in its argument, so each try starts from a fresh, NUL-terminated
    // copy of the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) {
      error_ = LastError();
      return;
    }
    struct stat own;
    // A link count of 0 means the name was unlinked before the lock was taken; data written there
    // could never be renamed into place.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &own) != 0 || own.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    // Set only once the lock is held, so the destructor never unlinks a name that was given up.
    temp_ = buf.data();
    break;
  }
  if (fd_ < 0) {
    error_ = std::make_error_code(std::errc::device_or_resource_busy);
    return;
  }
  // Keep the permissions of the file being replaced.
  struct stat st;
  // mkostemp creates the file readable by its owner alone, hence a mode is set in both cases. The
  // mask drops the file type bits, and fchmod ignores the umask, so a new target gets exactly
  // 0644.
  if (::stat(target_.c_str(), &st) == 0)
    ::fchmod(fd_, st.st_mode & 07777);
  else
    ::fchmod(fd_, 0644);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (targetLock_ >= 0) ::close(targetLock_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

// May be called again once the lock is held. flock belongs to the open file, not the process, so a
// lock this same process took through another open of the target also refuses it.
bool AtomicFileWriter::HoldTarget() {
  if (!ok()) return false;
  if (targetLock_ >= 0) return true;
  int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // nothing there to replace
    error_ = LastError();
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Stored in error_, which makes ok() false: after a refusal this writer can neither write nor
    // commit.
    error_ = LastError();
    ::close(fd);
    return false;
  }
  targetLock_ = fd;
  return true;
}

bool AtomicFileWriter::Write(std::span<const uint8_t> bytes) {
  if (!ok()) return false;
  // An error sticks, so after one failed write the later writes and the commit are refused, and a
  // caller may check the commit alone.
  if (!WriteAll(fd_, bytes.data(), bytes.size())) error_ = LastError();
  return ok();
}

bool AtomicFileWriter::Write(std::string_view text) {
  return Write(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool AtomicFileWriter::Commit() {
  if (!ok() || committed_) return false;
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file with missing contents.
  if (::fsync(fd_) != 0) {
    error_ = LastError();
    return false;
  }
  // The temporary stays locked (open) up to the rename: unlocked, it would
  // look stale to another instance's clean-up.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error_ = LastError();
    return false;
  }
  // From here the temporary name no longer exists, and the destructor must not unlink it.
  committed_ = true;
  ::close(fd_);  // the data is on disk already (fsync above)
  fd_ = -1;
  // The lock was on the file just replaced; whoever opens the name now gets
  // the new file.
  if (targetLock_ >= 0) {
    ::close(targetLock_);
    targetLock_ = -1;
  }
  // The rename is an entry in the folder, so the folder is synced too. The result is not checked,
  // because the replacement has already happened.
  fs::path dir = target_.parent_path();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::error_code WriteFileAtomic(const fs::path& target, std::span<const uint8_t> bytes) {
  AtomicFileWriter w(target);
  // The steps stop at the first failure, and the destructor then removes the temporary.
  if (!w.HoldTarget() || !w.Write(bytes) || !w.Commit())
    return w.error() ? w.error() : std::make_error_code(std::errc::io_error);
  return {};
}

std::error_code CopyFileAtomic(const fs::path& source, const fs::path& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return LastError();
  AtomicFileWriter w(target);
  std::vector<uint8_t> buf(1 << 20);
  std::error_code ec;
  if (!w.HoldTarget()) {
    ::close(in);
    return w.error();
  }
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      // Leaving with a read error skips the commit, so a half copy never replaces the target.
      ec = LastError();
      break;
    }
    if (r == 0) break;
    if (!w.Write(std::span<const uint8_t>(buf.data(), static_cast<size_t>(r)))) break;
  }
  ::close(in);
  if (ec) return ec;
  if (!w.Commit()) return w.error() ? w.error() : std::make_error_code(std::errc::io_error);
  return {};
}

bool IsLockedError(std::error_code ec) {
  // EWOULDBLOCK and EAGAIN are one number on some systems and two on others, so both are accepted.
  return ec == std::errc::operation_would_block || ec == std::errc::resource_unavailable_try_again;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path, uint64_t maxBytes,
                                                  std::error_code* error) {
  auto setErr = [&](std::error_code e) {
    if (error) *error = e;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setErr(LastError());
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    setErr(std::make_error_code(std::errc::invalid_argument));
    ::close(fd);
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so the limit also bounds the memory used.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    setErr(std::make_error_code(std::errc::file_too_large));
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < data.size()) {
    ssize_t r = ::read(fd, data.data() + got, data.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  // The size was taken once: a file that shrank since gives fewer bytes, and one that grew is cut
  // at the old size.
  data.resize(got);
  return data;
}

ExclusiveFile::~ExclusiveFile() {
  Close();
}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& o) noexcept {
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

// Any file held before is released first, so after a failure the object is closed, not still on
// the old file.
std::error_code ExclusiveFile::Open(const fs::path& path, int flags, int mode) {
  Close();
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return LastError();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    auto ec = LastError();
    ::close(fd);
    return ec;
  }
  fd_ = fd;
  return {};
}

void ExclusiveFile::Close() {
  // The explicit unlock frees the lock at once, even if a duplicate of the descriptor is still
  // open elsewhere.
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }
}

fs::path PathFromStored(std::string_view stored) {
  std::string s(stored);
  std::replace(s.begin(), s.end(), '\\', '/');
  return fs::path(s);
}

// The folder is scanned only when the exact name is missing. Among several names differing only in
// case, the first the folder lists is taken. A folder that cannot be opened gives nullopt.
std::optional<fs::path> FindFileNoCase(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  fs::path exact = dir / std::string(name);
  if (fs::exists(exact, ec)) return exact;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string n = entry.path().filename().string();
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(),
                                              [](char a, char b) { return Lower(a) == Lower(b); }))
      return entry.path();
  }
  return std::nullopt;
}

std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".";
}

size_t RemoveStaleTemporaries(const fs::path& target) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = TemporaryPrefix(target);
  auto isSuffix = [](std::string_view tail) {
    if (tail.size() != 6) return false;
    for (char c : tail)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
        return false;
    return true;
  };
  size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // For a target data.db the prefix ".data.db." has 9 characters, so only names of 15 go
    // further.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
        !isSuffix(std::string_view(name).substr(prefix.size())))
      continue;
    const fs::path p = dir / name;
    struct stat before;
    // lstat does not follow links, so a link is skipped here; O_NOFOLLOW refuses one put in its
    // place before the open.
    if (::lstat(p.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) continue;
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, now;
    // A writer that is alive holds its temporary's lock; the lock of a killed
    // one went with it. The name must still be the file that was locked.
    if (::fstat(fd, &opened) == 0 && opened.st_ino == before.st_ino &&
        opened.st_dev == before.st_dev && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(p.c_str(), &now) == 0 && now.st_ino == opened.st_ino &&
        now.st_dev == opened.st_dev && ::unlink(p.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

bool IsRegularOrAbsent(const fs::path& path) {
  struct stat st;
  // A link counts as not regular, even one to a regular file. Failures other than a missing name
  // give false.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

}  // namespace framework
