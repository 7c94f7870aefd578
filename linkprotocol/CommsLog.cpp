/*
 * Builds the text entries of a serial link session log and appends them to a file. Write and
 * WriteError turn bytes or a message into an entry that opens with the time from stamp_, then pass
 * it to Append, while Clear empties the file. The path comes with each call, and an empty one
 * means that nothing is logged. No failure is reported to the caller.
 */
#include "CommsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "framework/Files.h"
#include "framework/LogFile.h"

namespace linkprotocol {

namespace {
// Serial link sessions: US-style time, bytes above 127 as they are, the
// entry's own CR LF after the dump.
constexpr framework::LogFormat kFormat{"%m/%d/%Y %I:%M:%S %p", false, false};
}  // namespace

CommsLog::CommsLog() : stamp_(&CommsLog::DefaultTimestamp) {}

std::string CommsLog::DefaultTimestamp() {
  return framework::LocalTimeStamp(kFormat);
}

std::string CommsLog::HexDump(std::span<const uint8_t> bytes) {
  return framework::HexDump(bytes, kFormat);
}

std::string CommsLog::Format(Kind kind, std::span<const uint8_t> bytes) const {
  char head[64];
  // The longest heading takes 34 characters, so it fits the buffer.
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
  framework::AppendToLogFile(framework::PathFromStored(path), text,
                             framework::LogLock::SkipWhenHeld);
}

void CommsLog::Write(const std::string& path, Kind kind, std::span<const uint8_t> bytes) const {
  if (path.empty()) return;
  // For an Error the bytes are the message's own characters, so they are written as text and not
  // dumped.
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
  // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOFOLLOW refuses a symbolic link as
  // the last part of the path. O_TRUNC is left out because emptying must wait for the fstat check
  // on the opened file.
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return;
  struct stat st {};
  // Emptied only once it is known to be a regular file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) (void)::ftruncate(fd, 0);
  ::close(fd);
}

}  // namespace linkprotocol
