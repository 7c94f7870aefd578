#pragma once
// The network links' comms log: entry texts by kind, the hex dump, and the
// trimming that keeps a log below its limit. Trimming writes the kept part
// to a temporary file beside the log and renames it over the log, and only
// ever touches a regular file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace netlink {

enum LogKind : int {
  kLogMessage = 2,
  kLogFrameSent = 3,
  kLogDataSent = 4,
  kLogReplyHeader = 5,
  kLogDataReceived = 6,
  kLogDeclined = 7,
};

// 16 bytes a line: "%02.2x " per byte in a 48-character field, two blanks,
// the bytes as characters ('.' below 32 or above 127), CR LF; one more CR LF
// after the last line.
std::string HexDump(std::span<const uint8_t> bytes);
// One entry; stamp is the time text that starts every entry but kinds 4 and 6.
std::string LogEntry(int kind, uint16_t linkId, std::span<const uint8_t> bytes,
                     std::string_view text, std::string_view stamp);
// The current local date and time as entries show it.
std::string LogTimeStamp();
// Appends text to the log at path when it is a regular file or absent.
bool AppendToLog(const std::filesystem::path& path, std::string_view text);
// Keeps the newer half of a log longer than limit, cut at an entry boundary
// (limit 0 empties it). False when the log is no regular file or a write failed.
bool TrimLogFile(const std::filesystem::path& path, uint64_t limit);

// What loading a site does to each link's log: keeps it below the link's
// limit. Behind an interface so that a site can be loaded (and fuzzed)
// without touching any file.
class LogTrimmer {
 public:
  virtual ~LogTrimmer() = default;
  virtual void Trim(const std::filesystem::path& path, uint64_t limit) = 0;
};

// The log on disk: trimmed in place when it is a regular file (not a link)
// longer than limit.
class FileLogTrimmer final : public LogTrimmer {
 public:
  void Trim(const std::filesystem::path& path, uint64_t limit) override;
};

}  // namespace netlink
