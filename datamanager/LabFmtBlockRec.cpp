/*
 * Keeps a received label format byte for byte in a fixed-size record, beside its length and
 * display names. UnpackLabelFormat checks size and label number before it resets, fills and names
 * the record, so refused input leaves the record unchanged.
 */
#include "datamanager/LabFmtBlockRec.h"

#include <algorithm>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"

namespace datamanager {

CLabFmtBlockRec::CLabFmtBlockRec() {
  // Texts of strings 18000-18003, then "Sub-Label %d".
  static const char* const kNames[4] = {"Weighed", "Fixed Price", "Fixed Price+Weighed",
                                        "Markdown"};
  for (int i = 0; i < kSubLabels; ++i) {
    SetLe(data_, kSubFlags + 2 * size_t(i), 2, 1);
    // The first four names are fixed; index 4 gives "Sub-Label 5".
    std::string name = i < 4 ? kNames[i] : "Sub-Label " + std::to_string(i + 1);
    SetFieldText(data_, kSubNames + kSubNameSize * size_t(i), kSubNameSize, name);
  }
}

size_t CLabFmtBlockRec::GetBlockSize() const {
  // A stored size above the capacity would let GetBlock run into the name fields.
  return std::min<size_t>(GetLe(data_, kBlockSize, 2), kBlockCapacity);
}

std::span<const uint8_t> CLabFmtBlockRec::GetBlock() const {
  return std::span<const uint8_t>(data_).subspan(kBlock, GetBlockSize());
}

void CLabFmtBlockRec::SetBlock(std::span<const uint8_t> bytes) {
  size_t n = std::min(bytes.size(), kBlockCapacity);
  // Clears the whole block first, so a shorter format leaves no bytes of a longer one behind.
  std::fill_n(data_.begin() + kBlock, kBlockCapacity, 0);
  std::copy_n(bytes.begin(), n, data_.begin() + kBlock);
  SetLe(data_, kBlockSize, 2, uint32_t(n));
}

std::string CLabFmtBlockRec::GetName() const {
  return GetFieldText(data_, kName, kNameSize);
}
void CLabFmtBlockRec::SetName(std::string_view name) {
  SetFieldText(data_, kName, kNameSize, name);
}
std::string CLabFmtBlockRec::GetSubLabelName(int i) const {
  return GetFieldText(data_, kSubNames + kSubNameSize * size_t(i), kSubNameSize);
}

bool UnpackLabelFormat(std::span<const uint8_t> in, uint32_t& labelNo, CLabFmtBlockRec& rec) {
  if (in.empty() || in.size() > CLabFmtBlockRec::kBlockCapacity) return false;
  // A first byte of 0x42 is label 42, named "Zenta Label 42"; 0x00 is refused.
  if (!GetBcd(in, 0, 2, labelNo) || labelNo < 1 || labelNo > 99) return false;
  rec.ResetData();
  rec.SetBlock(in);
  rec.SetName("Zenta Label " + std::to_string(labelNo));
  return true;
}

}  // namespace datamanager
