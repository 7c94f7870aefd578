#pragma once
// The small dialogs of the list window: "Show Logo" (271, a logo with its
// name, to rename it), "Specify Logo ID and Name" (272) and "Edit Field
// Title" (277). Each works on its members; callers copy back after OK.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/Dialog.h"
#include "labelmodel/Dib.h"

namespace labelmodel {
class CLogoRec;
class LabelContext;
}  // namespace labelmodel

namespace labeleditor::ui {

// The image of Show Logo, drawn at a zoom and centred inside a 3-pixel margin.
class LogoImageFrame : public QWidget {
  Q_OBJECT
 public:
  explicit LogoImageFrame(QWidget* parent = nullptr);
  void SetImage(const QImage& image, int zoomPercent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  int zoom_ = 100;
};

class CShowLogoDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 271;
  static constexpr int kName = 1004, kSize = 1018, kMemory = 1019, kImage = 1020;
  static constexpr int kMaxName = 30;
  // The template's image area (210 x 75 dialog units) in pixels.
  static constexpr int kMinImageWidth = 315, kMinImageHeight = 122;

  CShowLogoDlg(const labelmodel::CLogoRec& logo, const labelmodel::LabelContext& ctx,
               QWidget* parent = nullptr);

  std::string m_Name;

  // Where a dialog of frame rect goes so that it stays in area: moved left
  // or up by what passes the right or bottom edge, never past the top-left.
  static QPoint KeepInArea(const QRect& frame, const QRect& area);

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void showEvent(QShowEvent* event) override;

 private:
  const labelmodel::CLogoRec& logo_;
  const labelmodel::LabelContext& ctx_;
  LogoImageFrame* frame_;
};

class CSpecifyLogoDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 272;
  static constexpr int kNumber = 1016, kName = 1015;
  static constexpr int kMaxName = 30;

  // min..max: the logo table's key range; model: the general setup's.
  CSpecifyLogoDlg(uint32_t min, uint32_t max, uint16_t model, QWidget* parent = nullptr);

  unsigned m_Number = 1;
  std::string m_Name;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  uint32_t min_, max_;
  uint16_t model_;
};

class CEditFieldTitleDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 277;
  static constexpr int kText = 1023, kNumber = 1022, kFontSize = 1024, kFontSizeLabel = 1027,
                       kHint = 1044;

  // The font sizes offered: the font-size property's values that may be
  // used by titles, in code order.
  CEditFieldTitleDlg(const labelmodel::LabelContext& ctx, QWidget* parent = nullptr);

  std::string m_Text;
  int m_Number = 1;
  uint16_t m_Attribute = 3;
  // The codes behind the combo's rows.
  const std::vector<uint16_t>& FontCodes() const { return codes_; }

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  std::pair<int, int> range_;
  std::vector<uint16_t> codes_;
};

}  // namespace labeleditor::ui
