#pragma once
// Buffered reader of text lines for price lists: one 16 KB buffer, refilled
// only when less than one maximum line is left, lines cut in place (CR and LF
// become NUL) and handed out as pointers into the buffer. Empty lines are
// never returned. A line over 4096 bytes ends the reading with 62067.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamanager {

class CTextLineFile {
 public:
  static constexpr size_t kBufferSize = 16384;
  static constexpr size_t kMaxLine = 4096;
  static constexpr uint32_t kLineTooLong = 62067;

  CTextLineFile();
  ~CTextLineFile();
  CTextLineFile(const CTextLineFile&) = delete;
  CTextLineFile& operator=(const CTextLineFile&) = delete;

  bool Open(const std::filesystem::path& path);
  // The next line (NUL-terminated, inside the buffer) or nullptr at the end
  // of the file or on an error (see GetError).
  char* ReadLine();
  void Close();
  uint32_t GetError() const { return error_; }

 private:
  // Moves the unread bytes to the front and reads behind them; true when
  // anything more was read.
  bool Refill();

  int fd_ = -1;
  std::vector<char> buf_;
  size_t pos_ = 0;  // read position in buf_
  size_t end_ = 0;  // end of valid data in buf_
  bool atEnd_ = false;  // the file has nothing more to read
  uint32_t error_ = 0;
};

// Separator test: a comma when commas separate, and any control character
// except CR and LF (a tab, for instance). A blank never separates.
bool IsFieldSeparator(char c, bool commasSeparate);
bool IsLineEnd(char c);

}  // namespace datamanager
