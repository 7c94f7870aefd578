#include "netlink/LinkLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <vector>

#include "framework/Files.h"
#include "framework/StringTable.h"

namespace netlink {

std::string HexDump(std::span<const uint8_t> bytes) {
  std::string out;
  static const char* hex = "0123456789abcdef";
  for (size_t i = 0; i < bytes.size(); i += 16) {
    size_t n = std::min<size_t>(16, bytes.size() - i);
    std::string line;
    for (size_t k = 0; k < n; ++k) {
      line += hex[bytes[i + k] >> 4];
      line += hex[bytes[i + k] & 0xF];
      line += ' ';
    }
    line.resize(48, ' ');
    line += "  ";
    for (size_t k = 0; k < n; ++k) {
      uint8_t c = bytes[i + k];
      line += (c < 32 || c > 127) ? '.' : static_cast<char>(c);
    }
    out += line;
    out += "\r\n";
  }
  out += "\r\n";
  return out;
}

std::string LogEntry(int kind, uint16_t linkId, std::span<const uint8_t> bytes,
                     std::string_view text, std::string_view stamp) {
  std::string out;
  if (kind != kLogDataSent && kind != kLogDataReceived) out += stamp;
  auto id = static_cast<int16_t>(linkId);
  switch (kind) {
    case kLogMessage:
      out += "  ";
      out += text;
      out += "\r\n\r\n";
      break;
    case kLogFrameSent:
      out += framework::SafeFormat(
          "  Send to Link ID = %hd Data length = %hd",
          {static_cast<int>(id), static_cast<int>(static_cast<int16_t>(bytes.size()))});
      out += "\r\n";
      out += HexDump(bytes);
      break;
    case kLogDataSent:
    case kLogDataReceived:
      out += HexDump(bytes);
      break;
    case kLogReplyHeader:
      out += framework::SafeFormat("  Start receive from Link ID = %hd", {static_cast<int>(id)});
      out += "\r\n";
      out += HexDump(bytes);
      break;
    case kLogDeclined:
      out += "  Receive request declined by scale\r\n";
      out += HexDump(bytes);
      break;
    default:
      break;
  }
  return out;
}

std::string LogTimeStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, "%x %X", &tm);
  return std::string(buf, n);
}

bool AppendToLog(const std::filesystem::path& path, std::string_view text) {
  if (path.empty() || !framework::IsRegularOrAbsent(path)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  ::close(fd);
  return ok;
}

bool TrimLogFile(const std::filesystem::path& path, uint64_t limit) {
  std::error_code ec;
  auto st = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::is_regular_file(st)) return false;
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  std::vector<uint8_t> kept;
  if (limit > 0) {
    uint64_t half = limit / 2;
    uint64_t from = size > half ? size - half : 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<uint8_t> tail(static_cast<size_t>(size - from));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<size_t>(in.gcount()));
    constexpr size_t kBlock = 8192;
    size_t block = std::min(kBlock, tail.size());
    size_t start = block;  // nothing of the block without a boundary in it
    for (size_t i = 0; i + 4 <= block; ++i) {
      if (tail[i] == '\r' && tail[i + 1] == '\n' && tail[i + 2] == '\r' && tail[i + 3] == '\n') {
        start = i + 4;
        break;
      }
    }
    kept.assign(tail.begin() + static_cast<long>(start), tail.begin() + static_cast<long>(block));
    if (block == kBlock)
      kept.insert(kept.end(), tail.begin() + static_cast<long>(block), tail.end());
  }
  return !framework::WriteFileAtomic(path, kept);
}

}  // namespace netlink
