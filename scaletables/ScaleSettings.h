#pragma once
// The data manager's program-wide settings block: a fixed 13,792-byte body
// that the setup file stores raw. Every value lives at its fixed offset in
// the body, so loading a setup file is one copy and nothing can drift between
// the typed accessors and the stored form.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CodePage.h"

namespace scaletables {

class CScaleSettings {
 public:
  static constexpr size_t kBodySize = 13792;
  static constexpr int kLabelSizes = 6;
  static constexpr size_t kKeyBlockSize = 96;
  static constexpr int kDefaultKeys = 133;

  // Body offsets.
  enum Offset : size_t {
    kBackupAtStart = 0,
    kDisplayFont = 4,  // 60-byte font description
    kLabelWidths = 64,
    kMaxPluNumber = 76,
    kUseNutrition = 80,
    kPrinterBypass = 81,
    kCustomColours = 84,
    kReportFontSize = 148,
    kDefaultKeysheet = 152,
    kTareIncrement = 12924,
    kFixedWeightIncrement = 12926,
    kRangeFirst = 12928,
    kRangeLast = 12952,
    kCharSet = 12976,
    kScaleType = 12978,
    kDescLengths = 12980,
    kLineSpacing = 12992,
    kProductionDays = 12994,
    kUseProduction = 12996,
    kPrintWidth60 = 12998,
    kLabelData2 = 13000,
    kUseStorageInstructions = 13002,
    kUseCumulative = 13004,
  };

  // Scale types (positions in the Options dialog's list).
  enum ScaleType : uint16_t {
    kInternational = 0,
    kUsaMexico = 1,
    kPhilippines = 2,
    kThailand = 3,
    kIntlPosCode = 4,
    kTurkey = 5,
    kSouthAfrica = 6,
    kSweden = 7,
    kTaiwan = 8,
    kHungary = 9,
    kNewZealand = 10,
    kUkraine = 11,
    kCanada = 12,
  };

  // Label widths 60 mm, highest PLU 999999 and increments of 1: a program
  // started without a setup file must accept what the first-start wizard
  // receives (a highest PLU of 0 would refuse every PLU).
  CScaleSettings();
  // The raw body as the setup file keeps it (all zero but the label widths).
  static CScaleSettings Blank();

  std::span<const uint8_t, kBodySize> Body() const { return body_; }
  // Replaces the body; false (nothing changed) when the size is not exact.
  bool SetBody(std::span<const uint8_t> bytes);

  uint8_t GetU8(size_t off) const { return off < kBodySize ? body_[off] : 0; }
  uint16_t GetU16(size_t off) const;
  uint32_t GetU32(size_t off) const;
  void SetU8(size_t off, uint8_t v);
  void SetU16(size_t off, uint16_t v);
  void SetU32(size_t off, uint32_t v);

  bool GetBackupAtStart() const { return GetU8(kBackupAtStart) != 0; }
  // The description display font (a 60-byte LOGFONT): height, weight,
  // italic flag and face name; the name ends at its NUL or its field's end.
  int32_t GetDisplayFontHeight() const { return int32_t(GetU32(kDisplayFont)); }
  uint32_t GetDisplayFontWeight() const { return GetU32(kDisplayFont + 16); }
  bool GetDisplayFontItalic() const { return GetU8(kDisplayFont + 20) != 0; }
  std::string GetDisplayFontFace() const;
  void SetDisplayFont(int32_t height, uint32_t weight, bool italic, std::string_view face);
  uint32_t GetMaxPluNumber() const { return GetU32(kMaxPluNumber); }
  void SetMaxPluNumber(uint32_t v) { SetU32(kMaxPluNumber, v); }
  bool GetUseNutrition() const { return GetU8(kUseNutrition) != 0; }
  void SetUseNutrition(bool v) { SetU8(kUseNutrition, v ? 1 : 0); }
  bool GetPrinterBypass() const { return GetU8(kPrinterBypass) != 0; }
  uint32_t GetCustomColour(int i) const { return GetU32(kCustomColours + 4 * size_t(i & 15)); }
  void SetCustomColour(int i, uint32_t c) { SetU32(kCustomColours + 4 * size_t(i & 15), c); }
  uint16_t GetReportFontSize() const { return GetU16(kReportFontSize); }
  uint16_t GetTareIncrement() const { return GetU16(kTareIncrement); }
  uint16_t GetFixedWeightIncrement() const { return GetU16(kFixedWeightIncrement); }
  uint16_t GetCharSet() const { return GetU16(kCharSet); }
  void SetCharSet(uint16_t v) { SetU16(kCharSet, v); }
  uint16_t GetScaleType() const { return GetU16(kScaleType); }
  void SetScaleType(uint16_t v) { SetU16(kScaleType, v); }
  uint16_t GetLineSpacing() const { return GetU16(kLineSpacing); }
  uint16_t GetProductionDays() const { return GetU16(kProductionDays); }
  bool GetUseProduction() const { return GetU16(kUseProduction) != 0; }
  uint16_t GetPrintWidth60() const { return GetU16(kPrintWidth60); }
  bool GetLabelData2() const { return GetU16(kLabelData2) != 0; }
  bool GetUseStorageInstructions() const { return GetU16(kUseStorageInstructions) != 0; }
  void SetUseStorageInstructions(bool v) { SetU16(kUseStorageInstructions, v ? 1 : 0); }
  bool GetUseCumulative() const { return GetU16(kUseCumulative) != 0; }

  // Label size i (0..5): width in mm, description length in 0.1 mm and the
  // PLU number range it covers.
  uint16_t GetSizeWidth(int i) const { return GetU16(kLabelWidths + 2 * size_t(i)); }
  void SetSizeWidth(int i, uint16_t mm) { SetU16(kLabelWidths + 2 * size_t(i), mm); }
  uint16_t GetSizeDescLength(int i) const { return GetU16(kDescLengths + 2 * size_t(i)); }
  void SetSizeDescLength(int i, uint16_t v) { SetU16(kDescLengths + 2 * size_t(i), v); }
  uint32_t GetRangeFirst(int i) const { return GetU32(kRangeFirst + 4 * size_t(i)); }
  uint32_t GetRangeLast(int i) const { return GetU32(kRangeLast + 4 * size_t(i)); }
  void SetRange(int i, uint32_t first, uint32_t last);

  // Width of the label size whose range holds the PLU number (the last such
  // size wins), 60 when none does.
  int GetLabelWidth(uint32_t plu) const;
  // Description length of that size in 0.1 mm, 132 when none.
  int GetDescLength(uint32_t plu) const;

  // The label-width combo's contents: its text ("%d") and each distinct
  // width of the six sizes within 20..60, in size order.
  struct WidthCombo {
    std::string text;
    std::vector<int> items;
  };
  WidthCombo FillLabelWidthCombo(int width) const;

  // The 96-byte key appearance block of key record n (1..133); empty for
  // other numbers.
  std::span<const uint8_t> GetDefaultKeyBlock(int recordNo) const;
  void SetDefaultKeyBlock(int recordNo, std::span<const uint8_t> block);

  // The code page texts are kept in, from the character set: GB for
  // Chinese (Simple), Big5 for Chinese (Traditional), Thai, else Western.
  framework::CodePage GetCodePage() const;

  // NZ nutrition mode: scale type New Zealand with nutrition on.
  bool IsNzNutritionMode() const { return GetScaleType() == kNewZealand && GetUseNutrition(); }

 private:
  struct BlankTag {};
  explicit CScaleSettings(BlankTag);
  std::array<uint8_t, kBodySize> body_{};
};

}  // namespace scaletables
