/*
 * Keeps a label format in one fixed byte block and converts it to and from a CTovLabel. Words are
 * stored low byte first and texts are padded with zeros, whatever the machine's own layout.
 * StoreLabel has the label write its scale record and then adds the settings that record lacks;
 * LoadLabel reverses this. SaveFomtFile writes just the scale data in use, so a FOMT file carries
 * neither the name nor the other extra settings.
 */
#include "labelmodel/LabelFormatRec.h"

#include <algorithm>
#include <cstdio>

#include "framework/Files.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
const char* const kSubNames[8] = {"Weighed",     "Fixed Price", "Fixed Pr.+Weigh", "Markdown",
                                  "Sub-Label 5", "Sub-Label 6", "Sub-Label 7",     "Sub-Label 8"};

// Ends at the first zero byte, or at the field's end if there is none, so a completely filled
// field is still read within its bounds.
std::string FixedText(std::span<const uint8_t> b) {
  const auto end = std::find(b.begin(), b.end(), uint8_t{0});
  return std::string(b.begin(), end);
}

// Clears the field first so that no tail of a longer old text remains, and keeps the last byte
// zero: a 20-byte sub-label name holds 19 characters. The field must not be empty, as its size
// less one is the limit.
void PutText(std::span<uint8_t> field, const std::string& s) {
  std::fill(field.begin(), field.end(), 0);
  const size_t n = std::min(s.size(), field.size() - 1);
  std::copy_n(s.begin(), n, field.begin());
}
}  // namespace

CLabelFormatRec::CLabelFormatRec() {
  for (int i = 0; i < 8; ++i) {
    // The flags are two bytes apart and the names twenty. For i = 7 the flag is at 3246 + 14 =
    // 3260 and the name at 3262 + 140 = 3402, ending just before the background settings at 3422.
    SetWord(kSubLabelOffset + 2 * i, 1);
    PutText(std::span(m_Data).subspan(kSubNameOffset + kSubNameSize * i, kSubNameSize),
            kSubNames[i]);
  }
}

uint16_t CLabelFormatRec::Word(size_t at) const {
  return static_cast<uint16_t>(m_Data[at] | m_Data[at + 1] << 8);
}

void CLabelFormatRec::SetWord(size_t at, uint16_t v) {
  m_Data[at] = static_cast<uint8_t>(v);
  m_Data[at + 1] = static_cast<uint8_t>(v >> 8);
}

uint16_t CLabelFormatRec::GetScaleDataSize() const {
  // The size word can also be changed through GetData, so it is capped here; callers use the
  // result to cut the scale data area and must stay inside it.
  return std::min<uint16_t>(Word(0), kScaleDataSize);
}

bool CLabelFormatRec::SetScaleDataSize(size_t n) {
  if (n > kScaleDataSize) return false;
  SetWord(0, static_cast<uint16_t>(n));
  return true;
}

bool CLabelFormatRec::SetScaleData(std::span<const uint8_t> bytes) {
  if (bytes.size() > kScaleDataSize) return false;
  auto area = ScaleData();
  // Clearing the whole area keeps bytes of a longer earlier record from surviving behind a shorter
  // one. For the same reason bytes must not be a view of this record's own area.
  std::fill(area.begin(), area.end(), 0);
  std::copy(bytes.begin(), bytes.end(), area.begin());
  SetWord(0, static_cast<uint16_t>(bytes.size()));
  return true;
}

std::string CLabelFormatRec::GetName() const {
  return FixedText(std::span(m_Data).subspan(kNameOffset, kNameSize));
}

void CLabelFormatRec::SetName(const std::string& name) {
  PutText(std::span(m_Data).subspan(kNameOffset, kNameSize), name);
}

bool CLabelFormatRec::GetAreaFlag() const {
  return Word(kAreaFlagOffset) != 0;
}
uint16_t CLabelFormatRec::GetAreaHeight() const {
  return Word(kAreaHeightOffset);
}

bool CLabelFormatRec::GetSubLabelEnabled(int i) const {
  return i >= 0 && i < 8 && Word(kSubLabelOffset + 2 * static_cast<size_t>(i)) != 0;
}

std::string CLabelFormatRec::GetSubLabelName(int i) const {
  if (i < 0 || i >= 8) return {};
  return FixedText(std::span(m_Data).subspan(kSubNameOffset + kSubNameSize * static_cast<size_t>(i),
                                             kSubNameSize));
}

bool CLabelFormatRec::StoreLabel(const CTovLabel& label, LabelUi* ui) {
  // The record is built in a separate buffer, so a label that is too large or fails to write
  // leaves this object unchanged.
  std::vector<uint8_t> rec(label.ScaleRecordSize());
  if (rec.size() > kScaleDataSize || label.WriteScaleRecord(rec, ui) != rec.size()) return false;
  SetScaleData(rec);
  SetName(label.m_Name);
  SetWord(kAreaFlagOffset, label.m_ProductNameArea ? 1 : 0);
  SetWord(kAreaHeightOffset, label.m_ProductNameAreaHeight);
  for (size_t i = 0; i < 8; ++i) {
    SetWord(kSubLabelOffset + 2 * i, label.m_SubLabelEnabled[i] ? 1 : 0);
    PutText(std::span(m_Data).subspan(kSubNameOffset + kSubNameSize * i, kSubNameSize),
            label.m_SubLabelNames[i]);
  }
  m_Data[kBgShowOffset] = label.m_ShowBackground ? 1 : 0;
  m_Data[kBgShowOffset + 1] = 0;
  SetWord(kBgWidthOffset, static_cast<uint16_t>(label.m_BgWidth));
  SetWord(kBgHeightOffset, static_cast<uint16_t>(label.m_BgHeight));
  // Offsets may be negative and are kept as 16-bit two's complement: -5 becomes 0xFFFB, stored as
  // FB FF, and LoadLabel's cast to int16_t turns it back into -5.
  SetWord(kBgOffsetXOffset, static_cast<uint16_t>(static_cast<int16_t>(label.m_BgOffsetX)));
  SetWord(kBgOffsetYOffset, static_cast<uint16_t>(static_cast<int16_t>(label.m_BgOffsetY)));
  return true;
}

bool CLabelFormatRec::LoadLabel(CTovLabel& label, LabelDocument* doc, LabelUi* ui) const {
  label.m_ProductNameArea = GetAreaFlag();
  label.m_ProductNameAreaHeight = GetAreaHeight();
  if (!label.ReadScaleRecordLaidOut(ScaleData().first(GetScaleDataSize()), doc, ui)) return false;
  label.m_Name = GetName();
  for (int i = 0; i < 8; ++i) {
    label.m_SubLabelEnabled[static_cast<size_t>(i)] = GetSubLabelEnabled(i);
    label.m_SubLabelNames[static_cast<size_t>(i)] = GetSubLabelName(i);
  }
  label.m_ShowBackground = m_Data[kBgShowOffset] != 0;
  label.m_BgWidth = Word(kBgWidthOffset);
  label.m_BgHeight = Word(kBgHeightOffset);
  label.m_BgOffsetX = static_cast<int16_t>(Word(kBgOffsetXOffset));
  label.m_BgOffsetY = static_cast<int16_t>(Word(kBgOffsetYOffset));
  return true;
}

std::filesystem::path CLabelFormatRec::FomtFileName(const std::filesystem::path& folder,
                                                    uint32_t labelNo, uint16_t lastLabelNumber) {
  char name[32];
  // The setup's last label number picks the form, not the label itself, so one setup uses one
  // naming scheme. Label 7 gives 01FOMT07.BIN when the last number is 99 and FOMT0007.BIN when it
  // is 200.
  if (lastLabelNumber >= 100)
    std::snprintf(name, sizeof name, "FOMT%4.4u.BIN", labelNo % 10000);
  else
    std::snprintf(name, sizeof name, "01FOMT%2.2u.BIN", labelNo % 100);
  return folder / name;
}

bool CLabelFormatRec::SaveFomtFile(const std::filesystem::path& folder,
                                   uint16_t lastLabelNumber) const {
  const auto path = FomtFileName(folder, m_Key, lastLabelNumber);
  // WriteFileAtomic's result tests true on failure, hence the negation.
  return !framework::WriteFileAtomic(path, ScaleData().first(GetScaleDataSize()));
}

}  // namespace labelmodel
