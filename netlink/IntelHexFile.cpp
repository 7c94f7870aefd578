/*
 * Decodes hex records from an open file, and can copy the ones it passes over to another file.
 * Each record is read in two steps, a head of fixed length and a body whose length follows from
 * the head's count, so the two reads must stay paired. The state between calls is the file
 * position and extended_, which a type-2 record sets for the records after it.
 */
#include "netlink/IntelHexFile.h"

namespace netlink {

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
// Leaves out unchanged on a bad digit; "3A" gives 3 * 16 + 10 = 58.
bool HexByte(const char* p, uint8_t& out) {
  int hi = HexValue(p[0]), lo = HexValue(p[1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<uint8_t>(hi << 4 | lo);
  return true;
}
}  // namespace

bool CIntelHexFile::Open(const std::filesystem::path& path) {
  if (file_) return false;
  extended_ = 0;
  file_ = std::fopen(path.c_str(), "rbe");
  return file_ != nullptr;
}

void CIntelHexFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CIntelHexFile::ReadHead(Head& h) {
  // Nine characters are the colon, two digits of count, four of address and two of type:
  // ":10010000" is 16 bytes at address 256, type 0.
  if (!file_ || std::fread(h.text, 1, 9, file_) != 9 || h.text[0] != ':') return false;
  uint8_t a = 0, b = 0;
  if (!HexByte(h.text + 1, h.count) || !HexByte(h.text + 3, a) || !HexByte(h.text + 5, b) ||
      !HexByte(h.text + 7, h.type))
    return false;
  h.address = static_cast<uint16_t>(a << 8 | b);
  return true;
}

bool CIntelHexFile::ReadBody(const Head& h, std::vector<uint8_t>& data, std::vector<char>* raw) {
  std::vector<char> text(2 * static_cast<size_t>(h.count) + 4);
  if (std::fread(text.data(), 1, text.size(), file_) != text.size()) return false;
  data.resize(h.count);
  for (size_t i = 0; i < h.count; ++i)
    if (!HexByte(&text[2 * i], data[i])) return false;
  if (text[text.size() - 2] != '\r' || text[text.size() - 1] != '\n') return false;
  if (raw) *raw = std::move(text);
  return true;
}

bool CIntelHexFile::IsValidFile() {
  if (!file_) return false;
  long pos = std::ftell(file_);
  Head h;
  std::vector<uint8_t> data;
  bool ok = ReadHead(h) && h.count <= 16 && ReadBody(h, data);
  Head next;
  // A second head is required, so a file holding a single record does not pass.
  ok = ok && ReadHead(next);
  std::fseek(file_, pos, SEEK_SET);
  return ok;
}

bool CIntelHexFile::ReadData(std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  for (;;) {
    Head h;
    std::vector<uint8_t> data;
    if (!ReadHead(h)) return false;
    if (h.type == 2) {
      if (!ReadBody(h, data) || data.size() < 2) return false;
      // The two bytes are a segment, high byte first: 10 00 is 4096, times 16 gives 65536.
      extended_ = static_cast<uint32_t>(data[0] << 8 | data[1]) * 16;
      continue;
    }
    // Failing here leaves the position behind the head, so a later call cannot pick this record up
    // again.
    if (h.type != 0 || h.count > buffer.size()) return false;
    if (!ReadBody(h, data)) return false;
    std::copy(data.begin(), data.end(), buffer.begin());
    count = data.size();
    return true;
  }
}

bool CIntelHexFile::SkipToAddress(uint32_t address, std::FILE* out) {
  if (!file_) return false;
  for (;;) {
    long start = std::ftell(file_);
    Head h;
    if (!ReadHead(h)) return true;
    if (h.type == 1 || h.type > 3) return true;
    std::vector<uint8_t> data;
    std::vector<char> raw;
    if (!ReadBody(h, data, &raw)) return false;
    uint32_t at;
    if (h.type == 2) {
      if (data.size() < 2) return false;
      extended_ = static_cast<uint32_t>(data[0] << 8 | data[1]) * 16;
      // A type-2 record is compared by the base it sets, so it can itself be the record to stop
      // at.
      at = extended_;
    } else {
      at = extended_ + h.address;
    }
    if (at >= address) {
      // Going back to the start of the head lets the next ReadData return this record whole.
      std::fseek(file_, start, SEEK_SET);
      return true;
    }
    if (out) {
      // The characters are copied as read, so the checksum and the case of the digits stay the
      // same.
      std::fwrite(h.text, 1, 9, out);
      std::fwrite(raw.data(), 1, raw.size(), out);
    }
  }
}

}  // namespace netlink
