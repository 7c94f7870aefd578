/*
 * Builds the text of log entries and appends it to a file. The dump and the stamp only return
 * strings; the append opens, checks, optionally locks, writes and closes on each call, so no
 * descriptor or lock is kept between entries.
 */
#include "framework/LogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "framework/Files.h"

namespace framework {

std::string HexDump(std::span<const uint8_t> bytes, const LogFormat& format) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 16) {
    const size_t n = std::min<size_t>(16, bytes.size() - at);
    std::string line;
    for (size_t k = 0; k < n; ++k) {
      line += hex[bytes[at + k] >> 4];
      line += hex[bytes[at + k] & 0xF];
      line += ' ';
    }
    // A full line fills 16 * 3 = 48 characters; a last line of 5 bytes has 15 and gets 33 blanks,
    // which keeps the character column aligned.
    line.resize(48, ' ');
    line += "  ";
    for (size_t k = 0; k < n; ++k) {
      const uint8_t c = bytes[at + k];
      line += (c < 32 || (format.dotAbove127 && c > 127)) ? '.' : static_cast<char>(c);
    }
    out += line;
    out += "\r\n";
  }
  if (format.blankLineAfterDump) out += "\r\n";
  return out;
}

std::string LocalTimeStamp(const LogFormat& format) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  const size_t n = std::strftime(buf, sizeof buf, format.stampFormat, &tm);
  // strftime returns 0 when the result does not fit the buffer, which gives an empty stamp.
  return std::string(buf, n);
}

bool AppendToLogFile(const std::filesystem::path& path, std::string_view text, LogLock lock) {
  if (path.empty() || !IsRegularOrAbsent(path)) return false;
  // Non-blocking, so a FIFO put there meanwhile cannot hold the link up.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  struct stat st {};
  // The path may have changed between the check and the open.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Closing the descriptor below releases this lock.
  if (ok && lock == LogLock::SkipWhenHeld) ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const char* p = text.data();
  size_t left = text.size();
  while (ok && left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a failure, so the loop cannot spin.
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  ::close(fd);
  return ok;
}

}  // namespace framework
