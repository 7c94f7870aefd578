#pragma once
// The pieces of the links' text logs: a hex dump of a frame, the local time
// stamp in front of an entry, and appending an entry to the log file. Each
// log says its own format; the file is only ever touched when it is a
// regular file or does not exist yet.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace framework {

struct LogFormat {
  const char* stampFormat;  // strftime format of the local time stamp
  bool dotAbove127;         // bytes above 127 show as '.' too (else as they are)
  bool blankLineAfterDump;  // one more CR LF after a dump's last line
};

// 16 bytes a line: "xx " per byte in a 48-character field, two blanks, the
// bytes as characters ('.' below 32), CR LF.
std::string HexDump(std::span<const uint8_t> bytes, const LogFormat& format);
// The current local date and time in the format's stamp form.
std::string LocalTimeStamp(const LogFormat& format);

enum class LogLock {
  None,          // written whoever else has the file open
  SkipWhenHeld,  // the entry is dropped while another writer holds the file locked
};
// Appends text to the log at path. False (nothing written) when path is
// empty, names something other than a regular file (also when swapped for one
// between the check and the open), is locked (SkipWhenHeld), or a write failed.
bool AppendToLogFile(const std::filesystem::path& path, std::string_view text, LogLock lock);

}  // namespace framework
