#pragma once
// The text log of a link session: every frame sent and received as a hex
// dump, and every error, each entry behind a time stamp. The file is opened
// and closed per entry; it is touched only when it is a regular file or does
// not exist yet, and an entry that cannot be written is dropped silently.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace linkprotocol {

class CommsLog {
 public:
  enum Kind { Sent = 0, Received = 1, Error = 2 };
  using TimestampFormatter = std::function<std::string()>;

  CommsLog();
  // The time stamp in front of every entry; the default is local time.
  void SetTimestampFormatter(TimestampFormatter f) { stamp_ = std::move(f); }

  // Appends one entry to path. Does nothing when path is empty or is not a
  // regular file, or when another writer holds it.
  void Write(const std::string& path, Kind kind, std::span<const uint8_t> bytes) const;
  void WriteError(const std::string& path, const std::string& text) const;
  // Creates the file empty (only a regular file or a new one).
  static void Clear(const std::string& path);

  // The text of one entry, CR LF line ends; exposed for tests.
  std::string Format(Kind kind, std::span<const uint8_t> bytes) const;
  std::string FormatError(const std::string& text) const;
  static std::string HexDump(std::span<const uint8_t> bytes);
  static std::string DefaultTimestamp();

 private:
  static void Append(const std::string& path, const std::string& text);
  TimestampFormatter stamp_;
};

}  // namespace linkprotocol
