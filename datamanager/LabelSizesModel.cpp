/*
 * Turns the six label sizes of the settings into editable texts and back. The constructor fills
 * the texts, SetText changes only them, and OnOK parses them into local rows before it writes to
 * the settings. This split into reading and storing is what keeps a half-valid dialog from
 * changing a few rows.
 */
#include "datamanager/LabelSizesModel.h"

#include "datamanager/DmMessages.h"
#include "datamanager/PluFields.h"

namespace datamanager {

namespace {
// Indexed by column first, then row, in the order of the Column enum: kFromPlu in row 2 is control
// 1078.
constexpr int kControls[4][LabelSizesModel::kRows] = {
    {1074, 1075, 1077, 1079, 1081, 1083},  // width
    {1085, 1086, 1087, 1088, 1089, 1090},  // length
    {1073, 1076, 1078, 1080, 1082, 1084},  // from PLU
    {1012, 1016, 1017, 1018, 1019, 1020},  // to PLU
};

bool ValidCell(int row, int column) {
  return row >= 0 && row < LabelSizesModel::kRows && column >= 0 && column < 4;
}
}  // namespace

// 505 tenths give "50.5" and 50 give "5.0".
std::string FormatLabelLength(uint32_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

int LabelSizesModel::ControlId(int row, Column column) {
  return ValidCell(row, column) ? kControls[column][row] : 0;
}

LabelSizesModel::LabelSizesModel(const CScaleSettings& settings)
    : maxPlu_(settings.GetMaxPluNumber()) {
  for (int r = 0; r < kRows; ++r) {
    text_[r][kWidth] = std::to_string(settings.GetSizeWidth(r));
    text_[r][kLength] = FormatLabelLength(settings.GetSizeDescLength(r));
    text_[r][kFromPlu] = std::to_string(settings.GetRangeFirst(r));
    text_[r][kToPlu] = std::to_string(settings.GetRangeLast(r));
  }
}

const std::string& LabelSizesModel::Text(int row, Column column) const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string empty;
  return ValidCell(row, column) ? text_[row][column] : empty;
}

void LabelSizesModel::SetText(int row, Column column, std::string_view text) {
  if (ValidCell(row, column)) text_[row][column] = std::string(text);
}

DialogCheck LabelSizesModel::OnOK(CScaleSettings& settings) const {
  struct Row {
    uint32_t width = 0, length = 0, from = 0, to = 0;
  };
  std::array<Row, kRows> rows{};

  auto readInt = [&](int r, Column c, uint32_t min, uint32_t max, uint32_t& out) -> DialogCheck {
    uint32_t v = 0;
    if (!ParseEditNumber(text_[r][c], v)) return {false, ControlId(r, c), 0, IntegerParseMessage()};
    if (v < min || v > max) return {false, ControlId(r, c), 0, IntegerRangeMessage(min, max)};
    out = v;
    return {};
  };
  for (int r = 0; r < kRows; ++r) {
    // With no highest PLU number set, no range can be valid.
    for (auto [c, out] : {std::pair{kWidth, &rows[r].width}, std::pair{kFromPlu, &rows[r].from},
                          std::pair{kToPlu, &rows[r].to}}) {
      uint32_t min = c == kWidth ? kMinWidth : 1;
      // The PLU limit is the one read in the constructor, not one taken from the settings passed
      // to OnOK.
      uint32_t max = c == kWidth ? kMaxWidth : maxPlu_;
      DialogCheck check = readInt(r, c, min, max, *out);
      if (!check.accepted) return check;
    }
  }
  // A separate pass, so a bad PLU number in the last row is reported before a bad length in the
  // first.
  for (int r = 0; r < kRows; ++r) {
    std::string t = text_[r][kLength];
    // A whole number gets its missing decimal: "12" becomes "12.0" and reads as 120 tenths. Only
    // the local copy changes, not the edit's text.
    if (t.find('.') == std::string::npos) t += ".0";
    uint32_t v = 0;
    if (!ParseFixedPoint(t, 1, '.', v))
      return {false, ControlId(r, kLength), kInvalidNumber, DmStrings().Get(kInvalidNumber)};
    if (v < kMinLength || v > kMaxLength)
      return {false, ControlId(r, kLength), kLengthRange, DmStrings().Get(kLengthRange)};
    rows[r].length = v;
  }

  for (int r = 0; r < kRows; ++r) {
    const Row& row = rows[r];
    // The range checks above keep width within 60 and length within 9999, so both fit 16 bits.
    settings.SetSizeWidth(r, uint16_t(row.width));
    settings.SetSizeDescLength(r, uint16_t(row.length));
    // From 500 to 100 is stored as 500 to 500.
    settings.SetRange(r, row.from, row.to < row.from ? row.from : row.to);
  }
  return {};
}

}  // namespace datamanager
