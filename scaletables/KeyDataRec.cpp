/*
 * Gives typed access to a preset key's raw data bytes, converts between record numbers and scale
 * key codes, and codes the 5-byte key entry. PackKeyEntry derives the code from the record number
 * and writes code, type and BCD data; UnpackKeyEntry takes the same path backwards. Both choose
 * the digit count by the same type rules, so a change to one side needs the same change on the
 * other.
 */
#include "scaletables/KeyDataRec.h"

#include <algorithm>

#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleSettings.h"

namespace scaletables {

void CKeyDataRec::SetAppearance(std::span<const uint8_t> block) {
  // Clearing first leaves zeros behind a block shorter than 96 bytes, so an empty block wipes the
  // whole appearance.
  std::fill_n(data_.begin() + kAppearance, kAppearanceSize, 0);
  std::copy_n(block.begin(), std::min(block.size(), kAppearanceSize), data_.begin() + kAppearance);
}

void CKeyDataRec::SetKeyNo(uint16_t n) {
  SetLe(data_, kKeyNo, 2, n);
}
void CKeyDataRec::SetType(uint16_t t) {
  SetLe(data_, kType, 2, t);
}
uint32_t CKeyDataRec::GetKeyData() const {
  return GetLe(data_, kKeyData, 4);
}
void CKeyDataRec::SetKeyData(uint32_t v) {
  SetLe(data_, kKeyData, 4, v);
}
std::string CKeyDataRec::GetKeyText() const {
  return GetFieldText(data_, kKeyText, kKeyTextSize);
}
void CKeyDataRec::SetKeyText(std::string_view text) {
  SetFieldText(data_, kKeyText, kKeyTextSize, text);
}
std::string CKeyDataRec::GetFaceName() const {
  return GetFieldText(data_, kFaceName, kFaceNameSize);
}
void CKeyDataRec::SetFaceName(std::string_view name) {
  SetFieldText(data_, kFaceName, kFaceNameSize, name);
}

namespace {
// Code of a cell (0-65) within one level, 0 when it has none.
int CellCode(uint32_t cell) {
  // Cells lie in rows of 13: row 0 yields codes 1-8, rows 1-4 yield 9-44 from their first nine
  // columns. Cell 13 is row 1, column 0, hence code 9.
  uint32_t row = cell / 13, col = cell % 13;
  if (row == 0) return col < 8 ? int(col + 1) : 0;
  if (row <= 4 && col < 9) return int(9 * row + col);
  return 0;
}
}  // namespace

int ScaleKeyCodeOfRecord(uint32_t n) {
  if (n == 0 || n > 132) return 0;
  bool lower = n >= 67;
  if (lower) n -= 66;
  int code = CellCode(n - 1);
  return (code != 0 && lower) ? code + 44 : code;
}

// Inverse of ScaleKeyCodeOfRecord. Code 53 is lower code 9, which gives 0 + 13 + 1 = 14, and
// adding 66 makes record 80.
uint32_t ScaleKeyToRecordNo(int code) {
  if (code <= 0 || code > 88) return 0;
  uint32_t add = 0;
  if (code > 44) {
    code -= 44;
    add = 66;
  }
  uint32_t c = uint32_t(code);
  uint32_t rec = c < 9 ? c : (c % 9) + 13 * (c / 9) + 1;
  return rec + add;
}

int CKeyDataRec::GetScaleKeyCode() const {
  return ScaleKeyCodeOfRecord(GetKeyNo());
}

bool CKeyDataRec::IsPresetKey() const {
  uint32_t n = GetKeyNo();
  uint32_t cell = n == 0 ? 0 : (n - 1) % 66;
  return CellCode(cell) != 0;
}

bool CKeyDataRec::HasNoKeyData(uint16_t scaleType) const {
  switch (GetType()) {
    case 1:
    case 2:
    case 17:
      return false;
    case 16:
      return scaleType == CScaleSettings::kTaiwan;
    default:
      return true;
  }
}

bool PackKeyEntry(const CKeyDataRec& rec, const KeyCodecOptions& opt,
                  std::span<uint8_t, kKeyEntrySize> out) {
  int code = rec.GetScaleKeyCode();
  if (code == 0) return false;
  // Type 2 fills only bytes 2-3 and a type without data fills none, so the rest must already be
  // zero.
  std::fill(out.begin(), out.end(), 0);
  out[0] = uint8_t(code);
  out[1] = uint8_t(rec.GetType());
  const uint16_t type = rec.GetType();
  const uint32_t data = rec.GetKeyData();
  if (type == 2) {
    PutBcd(out, 2, data, 4);
  } else if (opt.editorRules || type == 1 || type == 17 ||
             (type == 16 && opt.scaleType != CScaleSettings::kTaiwan)) {
    PutBcd(out, 2, data, 6);
  }
  return true;
}

bool UnpackKeyEntry(std::span<const uint8_t> entry, const KeyCodecOptions& opt, CKeyDataRec& rec) {
  if (entry.size() < kKeyEntrySize) return false;
  uint32_t recordNo = ScaleKeyToRecordNo(entry[0]);
  if (recordNo == 0) return false;
  const uint16_t type = entry[1];
  uint32_t data = 0;
  bool ok = true;
  if (type == 2)
    ok = GetBcd(entry, 2, 4, data);
  else if (opt.editorRules || type == 1 || type == 17 ||
           (type == 16 && opt.scaleType != CScaleSettings::kTaiwan))
    ok = GetBcd(entry, 2, 6, data);
  if (!ok) return false;
  // Nothing has been written to rec before this point, so a refused entry leaves it untouched.
  SetLe(rec.Data(), CKeyDataRec::kKeyboardNo, 4, 0);
  rec.SetKeyNo(uint16_t(recordNo));
  rec.SetType(type);
  rec.SetKeyData(data);
  return true;
}

}  // namespace scaletables
