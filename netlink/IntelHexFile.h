#pragma once
// Reads an Intel HEX file record by record: data records, end of file and
// extended segment addresses. Every record is ":" and hex digits ending in
// CR LF; a record that is short, holds a character that is no hex digit, or
// does not fit the caller's buffer fails the read. The checksum is not
// verified (files from the scale tools do not always carry a right one).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

namespace netlink {

class CIntelHexFile {
 public:
  CIntelHexFile() = default;
  ~CIntelHexFile() { Close(); }
  CIntelHexFile(const CIntelHexFile&) = delete;
  CIntelHexFile& operator=(const CIntelHexFile&) = delete;

  // False when already open or the file cannot be opened for reading.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // The file starts with a record of at most 16 data bytes followed by
  // another record; the position is restored.
  bool IsValidFile();
  // The data bytes of the next data record (type-2 records passed over set
  // the extended address); false at any other record type, a record larger
  // than buffer, or a short or malformed record.
  bool ReadData(std::span<uint8_t> buffer, size_t& count);
  // Reads records until one's address plus the extended address reaches
  // address; that record is pushed back. Records passed over are copied to
  // out when given. True also at an end-of-file record, a record type above 3
  // and when no further record head can be read; false on a short record.
  bool SkipToAddress(uint32_t address, std::FILE* out = nullptr);

  uint32_t ExtendedAddress() const { return extended_; }

 private:
  struct Head {
    uint8_t count = 0;
    uint16_t address = 0;
    uint8_t type = 0;
    char text[9];
  };
  bool ReadHead(Head& h);
  // The 2n + 4 characters after a head: data bytes, checksum, CR LF.
  bool ReadBody(const Head& h, std::vector<uint8_t>& data, std::vector<char>* raw = nullptr);

  std::FILE* file_ = nullptr;
  uint32_t extended_ = 0;
};

}  // namespace netlink
