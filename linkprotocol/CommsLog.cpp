#include "CommsLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "framework/Files.h"

namespace linkprotocol {

CommsLog::CommsLog() : stamp_(&CommsLog::DefaultTimestamp) {}

std::string CommsLog::DefaultTimestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %I:%M:%S %p", &tm);
  return buf;
}

std::string CommsLog::HexDump(std::span<const uint8_t> bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 16) {
    const size_t n = std::min<size_t>(16, bytes.size() - at);
    std::string hex;
    std::string chars;
    for (size_t i = 0; i < n; ++i) {
      char h[4];
      std::snprintf(h, sizeof h, "%02x ", bytes[at + i]);
      hex += h;
      const uint8_t b = bytes[at + i];
      chars += b < 0x20 ? '.' : static_cast<char>(b);
    }
    hex.resize(48, ' ');
    out += hex;
    out += "  ";
    out += chars;
    out += "\r\n";
  }
  return out;
}

std::string CommsLog::Format(Kind kind, std::span<const uint8_t> bytes) const {
  char head[64];
  std::snprintf(
      head, sizeof head,
      kind == Sent ? "  Send: Data length = %hd\r\n" : "  Received: Data length = %hd\r\n",
      static_cast<short>(bytes.size()));
  return stamp_() + head + HexDump(bytes) + "\r\n";
}

std::string CommsLog::FormatError(const std::string& text) const {
  return stamp_() + "Error : " + text + "\r\n\r\n";
}

void CommsLog::Append(const std::string& path, const std::string& text) {
  if (path.empty()) return;
  const std::filesystem::path p = framework::PathFromStored(path);
  if (!framework::IsRegularOrAbsent(p)) return;
  int fd =
      ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return;
  struct stat st {};
  // The path may have changed between the check and the open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    const char* d = text.data();
    size_t left = text.size();
    while (left > 0) {
      ssize_t w = ::write(fd, d, left);
      if (w <= 0) break;
      d += w;
      left -= static_cast<size_t>(w);
    }
  }
  ::close(fd);
}

void CommsLog::Write(const std::string& path, Kind kind, std::span<const uint8_t> bytes) const {
  if (path.empty()) return;
  Append(path, kind == Error ? FormatError(std::string(bytes.begin(), bytes.end()))
                             : Format(kind, bytes));
}

void CommsLog::WriteError(const std::string& path, const std::string& text) const {
  if (path.empty()) return;
  Append(path, FormatError(text));
}

void CommsLog::Clear(const std::string& path) {
  if (path.empty()) return;
  const std::filesystem::path p = framework::PathFromStored(path);
  if (!framework::IsRegularOrAbsent(p)) return;
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return;
  struct stat st {};
  // Emptied only once it is known to be a regular file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) (void)::ftruncate(fd, 0);
  ::close(fd);
}

}  // namespace linkprotocol
