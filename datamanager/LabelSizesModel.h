#pragma once
// The "Standard Label Sizes" dialog without its window: six rows of label
// width, description length and the PLU range that uses them. The texts are
// edited as typed; OK checks every row and stores the six sizes only when
// all of them read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "datamanager/OptionsModel.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {

class LabelSizesModel {
 public:
  static constexpr int kRows = CScaleSettings::kLabelSizes;
  static constexpr uint32_t kInvalidNumber = 62020;
  static constexpr uint32_t kLengthRange = 62065;
  static constexpr uint32_t kMinLength = 50;    // 5.0 mm
  static constexpr uint32_t kMaxLength = 9999;  // 999.9 mm
  static constexpr uint32_t kMinWidth = 20, kMaxWidth = 60;

  enum Column { kWidth, kLength, kFromPlu, kToPlu };
  // The edit control of a cell (row 0..5).
  static int ControlId(int row, Column column);

  explicit LabelSizesModel(const CScaleSettings& settings);

  static std::string_view Caption() { return "Standard Label Sizes"; }

  const std::string& Text(int row, Column column) const;
  void SetText(int row, Column column, std::string_view text);

  // OK: the widths and PLU ranges in row order, then the lengths. On the
  // first failure nothing is stored and the check names the edit to focus.
  // On success the sizes go into the settings, a "To PLU" below its
  // "From PLU" stored as the "From PLU".
  DialogCheck OnOK(CScaleSettings& settings) const;

 private:
  std::array<std::array<std::string, 4>, kRows> text_;
  uint32_t maxPlu_;
};

// The description length's text: tenths of a millimetre as "%d.%d".
std::string FormatLabelLength(uint32_t tenths);

}  // namespace datamanager
