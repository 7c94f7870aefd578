#pragma once
// One logo (or background bitmap) as its table keeps it: a data block of a
// 32-bit image length, a 40-byte name and the image, either a whole BMP file
// or its "LH" compressed form ('L', 'H', the BMP length, LZW codes). The
// older "LZ" form is kept and listed but never decoded. A record's data is
// at most 65487 bytes: SetBitmap refuses an image whose stored form would
// not fit, so nothing stored is ever cut.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "recorddb/ObjDBRecord.h"

namespace labelmodel {

class CDib;
class SetupContext;

class CLogoRec : public recorddb::CObjDBRecord {
 public:
  static constexpr uint32_t kMaxDataSize = 65487;
  static constexpr size_t kImageOffset = 44;
  static constexpr size_t kNameSize = 40;
  static constexpr size_t kMaxImageSize = kMaxDataSize - kImageOffset;

  // A record whose data block holds dataSize bytes (at least the header).
  explicit CLogoRec(uint32_t dataSize = kImageOffset);

  uint8_t* GetData() override { return m_Data.data(); }
  uint32_t GetDataSize() const override { return static_cast<uint32_t>(m_Data.size()); }

  // Stores a BMP file image, LZW-compressed when asked and smaller. False
  // (record unchanged) when the stored form would pass the record limit.
  bool SetBitmap(const CDib& bmp, bool compress);
  bool SetImageBytes(std::span<const uint8_t> bmpFile, bool compress);
  // Bytes of image data stored (from offset 44), checked against the block.
  uint32_t GetDataLength() const;
  // Data length + 44: the record's used size.
  uint32_t GetUsedSize() const { return GetDataLength() + kImageOffset; }
  std::string GetName() const;
  void SetName(const std::string& name);

  bool IsCompressedLH() const;
  bool IsCompressedLZ() const;
  // 0 for "LZ", the BMP length for "LH", else the data length.
  uint32_t GetImageSize() const;
  // The BMP file, expanded when compressed; empty for "LZ" or damaged data.
  std::vector<uint8_t> GetImage() const;
  // (width, height) in pixels from the BMP info header; 0 x 0 for images of
  // 54 bytes or fewer and for "LZ".
  std::pair<int32_t, int32_t> GetDimensions() const;
  std::string GetSizeText() const;
  std::string GetDimensionText(const SetupContext& ctx) const;
  std::string GetMmSizeText(const SetupContext& ctx) const;
  static std::filesystem::path BmpFileName(const std::filesystem::path& folder, uint32_t number);
  bool SaveBmpFile(const std::filesystem::path& folder) const;

 private:
  std::vector<uint8_t> m_Data;
};

}  // namespace labelmodel
