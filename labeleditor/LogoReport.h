#pragma once
// The geometry of the logo list report ("Logo List Report"), on screen and
// on paper: rows as high as their image plus 10 (at least 100), a header of
// 100, a width of 800, pages of 200 x 290 mm in printer dots, and the name
// column's cut-off with "...". The logo view draws what this lays out.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace labelmodel {
class CGenSetup;
}

namespace labeleditor {

struct LogoReport {
  static constexpr int kWidth = 800;
  static constexpr int kHeader = 100;
  static constexpr int kLeft = 5;
  static constexpr int kNameRight = 160;
  static constexpr int kNameWidth = 150;
  static constexpr int kTextX = 10;

  static int RowHeight(int imageHeight) { return imageHeight >= 90 ? imageHeight + 10 : 100; }
  // (width, height) of the scrolled report for images of these sizes.
  static std::pair<int, int> ScrollSize(const std::vector<std::pair<int, int>>& images);
  // Page width and height in printer dots of the setup's model.
  static std::pair<int, int> PageSize(const labelmodel::CGenSetup& gen);
  // The index of the first logo of each page, ending with the logo count.
  // A row that would pass the page height starts a new page (a page always
  // takes at least one row, so a taller row cannot stall it).
  static std::vector<uint16_t> Paginate(const std::vector<int>& rowHeights, int pageHeight);
  // name, or for a blank name one blank; cut and ended with "..." until
  // measure(text) fits maxWidth.
  static std::string FitName(const std::string& name, int maxWidth,
                             const std::function<int(const std::string&)>& measure);
};

// "Specify Logo ID and Name": 0 when number may be used, else the message id
// (62081 or 62082) to show with the key range.
uint32_t CheckLogoNumber(uint32_t number, uint32_t min, uint32_t max, uint16_t model);

// "Edit Field Title": the number range of the model, the hint's visibility.
struct TitleDialogRules {
  static std::pair<int, int> NumberRange(uint16_t model) {
    return model == 6 || model == 14 ? std::pair(1, 49) : std::pair(1, 200);
  }
  static bool ShowsHint(uint16_t model) { return model == 13; }
  static constexpr int kMaxChars = 46;
};

// "Show Logo": the image area for an image at a zoom (3 dots margin on every
// side), never smaller than the template's area.
std::pair<int, int> ShowLogoImageArea(int width, int height, int zoomPercent, int minWidth,
                                      int minHeight);

}  // namespace labeleditor
