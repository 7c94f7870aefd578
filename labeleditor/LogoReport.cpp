/*
 * Works out sizes, page breaks, shortened names and number checks for logos, without drawing or
 * keeping state. ScrollSize and Paginate both start from kHeader, but Paginate restarts its sum on
 * each page.
 */
#include "labeleditor/LogoReport.h"

#include <algorithm>

#include "labelmodel/GenSetup.h"
#include "labelmodel/ModelTests.h"

namespace labeleditor {

std::pair<int, int> LogoReport::ScrollSize(const std::vector<std::pair<int, int>>& images) {
  int width = kWidth;
  int height = kHeader;
  for (auto [w, h] : images) {
    width = std::max(width, w);
    height += RowHeight(h);
  }
  return {width + 10, height};
}

std::pair<int, int> LogoReport::PageSize(const labelmodel::CGenSetup& gen) {
  const double x = labelmodel::MmPerDotX(gen);
  const double y = labelmodel::MmPerDotY(gen);
  // The fraction is dropped: at 0.125 mm per dot, 200 mm gives 1600 dots.
  return {static_cast<int>(200.0 / x), static_cast<int>(290.0 / y)};
}

std::vector<uint16_t> LogoReport::Paginate(const std::vector<int>& rowHeights, int pageHeight) {
  std::vector<uint16_t> starts{0};
  int running = kHeader;
  for (size_t i = 0; i < rowHeights.size(); ++i) {
    // No break comes before a page's first row, so a row taller than the page still gets placed.
    const bool pageHasRows = starts.back() < i;
    if (pageHasRows && running + rowHeights[i] > pageHeight) {
      starts.push_back(static_cast<uint16_t>(i));
      running = kHeader;
    }
    running += rowHeights[i];
  }
  // The closing entry is the row count: page p ends before row starts[p + 1], and no rows gives
  // {0, 0}.
  starts.push_back(static_cast<uint16_t>(rowHeights.size()));
  return starts;
}

std::string LogoReport::FitName(const std::string& name, int maxWidth,
                                const std::function<int(const std::string&)>& measure) {
  if (name.empty()) return " ";
  if (measure(name) <= maxWidth) return name;
  std::string cut = name;
  while (!cut.empty()) {
    cut.pop_back();
    std::string shown = cut + "...";
    if (measure(shown) <= maxWidth) return shown;
  }
  return "...";
}

uint32_t CheckLogoNumber(uint32_t number, uint32_t min, uint32_t max, uint16_t model) {
  const bool hundreds = model == 9 || model == 13;
  if (number < min || number > max) return max >= 100 && hundreds ? 62082 : 62081;
  // Whole hundreds are refused even within the range, such as 200 on model 9.
  if (hundreds && number % 100 == 0) return 62082;
  return 0;
}

std::pair<int, int> ShowLogoImageArea(int width, int height, int zoomPercent, int minWidth,
                                      int minHeight) {
  // Multiplying first keeps precision: 33 at 50 percent gives 16 + 6 = 22.
  const int w = width * zoomPercent / 100 + 6;
  const int h = height * zoomPercent / 100 + 6;
  return {std::max(w, minWidth), std::max(h, minHeight)};
}

}  // namespace labeleditor
