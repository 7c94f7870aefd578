#include "datamanager/TextLineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace datamanager {

CTextLineFile::CTextLineFile() : buf_(kBufferSize + 4, '\0') {}

CTextLineFile::~CTextLineFile() {
  Close();
}

bool CTextLineFile::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  pos_ = end_ = 0;
  atEnd_ = false;
  error_ = 0;
  buf_[0] = '\0';
  return true;
}

void CTextLineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool CTextLineFile::Refill() {
  size_t unread = end_ - pos_;
  if (unread > 0 && pos_ > 0) std::memmove(buf_.data(), buf_.data() + pos_, unread);
  pos_ = 0;
  end_ = unread;
  const size_t before = end_;
  while (end_ < kBufferSize && !atEnd_) {
    ssize_t r = ::read(fd_, buf_.data() + end_, kBufferSize - end_);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      atEnd_ = true;
      break;
    }
    end_ += static_cast<size_t>(r);
  }
  buf_[end_] = '\0';
  return end_ > before;
}

char* CTextLineFile::ReadLine() {
  if (fd_ < 0 || error_) return nullptr;
  for (;;) {
    if (end_ - pos_ < kMaxLine) Refill();
    if (pos_ >= end_) return nullptr;
    size_t start = pos_;
    size_t i = start;
    while (i < end_ && !IsLineEnd(buf_[i]) && buf_[i] != '\0') ++i;
    // A line that runs into the end of the buffered data while the file goes
    // on is not whole yet: its rest is read behind it and the line scanned
    // again, so a long line is never cut into two.
    if (i == end_ && i - start <= kMaxLine && !atEnd_ && (start > 0 || end_ < kBufferSize)) {
      if (Refill()) continue;
    }
    if (i - start > kMaxLine) {
      error_ = kLineTooLong;
      return nullptr;
    }
    // Line ends (and stray NULs, which would otherwise stall the reader)
    // become terminators, so empty lines are passed over.
    const bool empty = i == start;
    while (i < end_ && (IsLineEnd(buf_[i]) || buf_[i] == '\0')) buf_[i++] = '\0';
    pos_ = i;
    if (empty) continue;
    return buf_.data() + start;
  }
}

bool IsFieldSeparator(char c, bool commasSeparate) {
  if (commasSeparate && c == ',') return true;
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 && u != '\r' && u != '\n' && u != '\0';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace datamanager
