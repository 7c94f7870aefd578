/*
 * Builds the text of comms log entries, appends to the log file and cuts an overgrown log back.
 * LogEntry and the dump share one format, and each kind it knows ends in a blank line, CR LF CR
 * LF. TrimLogFile searches for exactly that sequence to find where an entry ends, so a change to
 * the entry endings must be matched there.
 */
#include "netlink/LinkLog.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "framework/Files.h"
#include "framework/LogFile.h"
#include "framework/StringTable.h"

namespace netlink {

namespace {
// Network link sessions: the locale's date and time, bytes above 127 as '.',
// a blank line after every dump.
constexpr framework::LogFormat kFormat{"%x %X", true, true};
}  // namespace

std::string HexDump(std::span<const uint8_t> bytes) {
  return framework::HexDump(bytes, kFormat);
}

std::string LogEntry(int kind, uint16_t linkId, std::span<const uint8_t> bytes,
                     std::string_view text, std::string_view stamp) {
  std::string out;
  if (kind != kLogDataSent && kind != kLogDataReceived) out += stamp;
  // The id is printed as a signed 16-bit number: 65535 reads -1.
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
  return framework::LocalTimeStamp(kFormat);
}

bool AppendToLog(const std::filesystem::path& path, std::string_view text) {
  return framework::AppendToLogFile(path, text, framework::LogLock::None);
}

bool TrimLogFile(const std::filesystem::path& path, uint64_t limit) {
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link fails the regular-file test even when
  // its target is a regular file.
  auto st = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::is_regular_file(st)) return false;
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  std::vector<uint8_t> kept;
  if (limit > 0) {
    uint64_t half = limit / 2;
    // With limit 100000 and a log of 120000 bytes, reading starts at 70000 and the tail is 50000
    // bytes.
    uint64_t from = size > half ? size - half : 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<uint8_t> tail(static_cast<size_t>(size - from));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<size_t>(in.gcount()));
    constexpr size_t kBlock = 8192;
    size_t block = std::min(kBlock, tail.size());
    // Only the first 8192 bytes of the tail are searched. A boundary at offset 300 gives start
    // 304, so 49696 of 50000 bytes stay; with no boundary the whole block is dropped.
    size_t start = block;  // nothing of the block without a boundary in it
    for (size_t i = 0; i + 4 <= block; ++i) {
      if (tail[i] == '\r' && tail[i + 1] == '\n' && tail[i + 2] == '\r' && tail[i + 3] == '\n') {
        start = i + 4;
        break;
      }
    }
    kept.assign(tail.begin() + static_cast<long>(start), tail.begin() + static_cast<long>(block));
    // A block shorter than kBlock is the entire tail, so nothing follows it.
    if (block == kBlock)
      kept.insert(kept.end(), tail.begin() + static_cast<long>(block), tail.end());
  }
  return !framework::WriteFileAtomic(path, kept);
}

void FileLogTrimmer::Trim(const std::filesystem::path& path, uint64_t limit) {
  std::error_code ec;
  auto st = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::is_regular_file(st)) return;
  auto size = std::filesystem::file_size(path, ec);
  // TrimLogFile cuts whatever the size, so this test spares short logs: at limit 100, a 90-byte
  // log would otherwise keep at most its last 50 bytes.
  if (ec || size <= limit) return;
  TrimLogFile(path, limit);
}

}  // namespace netlink
