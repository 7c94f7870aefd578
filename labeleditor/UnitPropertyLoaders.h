#pragma once
// Allowed values of the Image ID and Text Table ID unit properties loaded
// from the scale's own memory images: logos from an EPROM binary image or an
// Intel HEX file (one value per plane, each with its rotated copy), texts
// from a plain text file, an EPROM binary or an Intel HEX file.
//
// Every loader stops at the end of the file; the logo loaders also stop at
// the end of the logo area, and any loader stops before a value number
// beyond 65535 (a value number is 16 bits: it is never wrapped onto an
// earlier value). Once a file has passed its opening checks the property's
// old values are removed and its default becomes 0.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace labelmodel {
class CLabProp;
class CGenSetup;
}  // namespace labelmodel

namespace labeleditor {

struct LoadResult {
  bool ok = false;
  uint32_t messageId = 0;           // the failure's message, 0 on success
  std::vector<uint32_t> warnings;   // 61234 per logo plane that did not decode
  size_t values = 0;                // values stored
};

// Where the loaders look in the scale's memory image.
struct MemoryLayout {
  uint32_t logoOffset = 0xC0000;
  uint32_t logoSize = 0x3FFDF;
  uint32_t textOffset = 0;
  bool rowScan = false;  // the negated logo layout flag of the setup
  static MemoryLayout From(const labelmodel::CGenSetup& gen);
};

bool IsIntelHexFile(const std::filesystem::path& path);

LoadResult LoadLogosFromBin(const std::filesystem::path& path, const MemoryLayout& m, labelmodel::CLabProp& prop);
LoadResult LoadLogosFromHex(const std::filesystem::path& path, const MemoryLayout& m, labelmodel::CLabProp& prop);
// By the open dialog's filter: 1 binary, 2 HEX, 3 any (HEX when it reads as HEX).
LoadResult LoadLogos(const std::filesystem::path& path, int filter, const MemoryLayout& m,
                     labelmodel::CLabProp& prop);

LoadResult LoadTextsFromTextFile(const std::filesystem::path& path, labelmodel::CLabProp& prop);
LoadResult LoadTextsFromBin(const std::filesystem::path& path, const MemoryLayout& m, labelmodel::CLabProp& prop);
LoadResult LoadTextsFromHex(const std::filesystem::path& path, const MemoryLayout& m, labelmodel::CLabProp& prop);
// By the filter: 1 text, 2 binary, 3 HEX, 4 any (HEX when it reads as HEX,
// else text when shorter than the text area offset, else binary).
LoadResult LoadTexts(const std::filesystem::path& path, int filter, const MemoryLayout& m,
                     labelmodel::CLabProp& prop);

}  // namespace labeleditor
