#pragma once
// The dialogs that edit one allowed value of a unit property, and the grid
// and zoom dialogs of the label editing view.
//
// Callers normally use the Edit* functions at the bottom: each fills its
// dialog from the object, runs it, and copies the values back only on OK
// (true). Cancel leaves the object as it was.
//
//   labelmodel::ui::EditPropValue(value, parent);        // any CPropValue kind
//   labelmodel::ui::EditPlainPropValue(value, parent);   // data manager, 16-bit
//   labelmodel::ui::EditGrid(grid, parent);
//   labelmodel::ui::EditZoom(grid, parent);
//
// The label editor checks every number of these dialogs against 0..255 and
// keeps the dialog open with the framework's range message until it fits.
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>

#include "framework/ui/Dialog.h"
#include "labelmodel/Dib.h"

class QFormLayout;
class QVBoxLayout;

namespace labelmodel {
class CPropValue;
class CGridSetup;
}  // namespace labelmodel

namespace labelmodel::ui {

// Control ids shared by the value dialogs.
namespace ids {
constexpr int kName = 1010;
constexpr int kValue = 1011;
constexpr int kCustomBitmap = 1021;
constexpr int kPicture = 1022;
constexpr int kAlpha = 1006, kNumeric = 1007, kTitleUse = 1008, kLowerCase = 1009, kDoubleByte = 1012;
constexpr int kFontHeight = 1044, kFontWidth = 1045;
constexpr int kMeaningList = 1008;
constexpr int kBold = 1049, kReverse = 1050, kUnderline = 1051;
constexpr int kSnapToGrid = 1030, kGridWidth = 1031, kGridHeight = 1032, kDisplayGrid = 1033;
constexpr int kZoomH = 1033, kZoomV = 1034;
}  // namespace ids

// The messages of the Set Bitmap dialog.
inline constexpr const char* kErrorReadingFile = "Error reading file.";
inline constexpr const char* kErrorLoadingBitmap = "Error loading bitmap.";
inline constexpr const char* kCompressedBitmap =
    "Compressed bitmaps are not supported. Bitmap will not display correctly at orientations other than "
    "horizontal.";

// "Set Property Value": the meaning text and the number. The label editor's
// form (template 104) takes 0..255; the data manager's (template 134) takes
// any value a 16-bit word holds.
class CSetPropValueDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum class Range { Byte, Word };
  explicit CSetPropValueDlg(Range range = Range::Byte, QWidget* parent = nullptr);

  int templateId() const { return range_ == Range::Byte ? 104 : 134; }

  std::string m_Meaning;
  int m_Value = 0;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  // The name and value rows, for subclasses that add their own below.
  QFormLayout* form() const { return form_; }
  QVBoxLayout* top() const { return top_; }

 private:
  Range range_;
  QFormLayout* form_ = nullptr;
  QVBoxLayout* top_ = nullptr;
};

// The picture frame of "Set Bitmap": a rectangle inset by 1, the image at
// (2, 2), at most the frame's size less 4 (larger images are squeezed).
class BitmapFrame : public QWidget {
  Q_OBJECT
 public:
  explicit BitmapFrame(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  // Where an image of size image is drawn in a frame of size frame.
  static QRect ImageRect(QSize frame, QSize image);
  QSize sizeHint() const override { return {150, 100}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// "Set Bitmap" (template 110): a Set Property Value with a bitmap chosen
// from a file by "&Custom Bitmap..." and shown in the picture frame.
class CSetBitmapDlg : public CSetPropValueDlg {
  Q_OBJECT
 public:
  explicit CSetBitmapDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 110;

  CDib m_Dib;

  // The button's action: choose a "*.bmp" file and read it into m_Dib.
  void OnCustomBitmap();
  // Shows m_Dib in the frame (after it was set from outside).
  void RefreshPicture();

 protected:
  void OnInitDialog() override;

 private:
  BitmapFrame* frame_ = nullptr;
};

// "Font Size" (template 124): the scale's font code, its size in printer
// dots and what it can print.
class CFontSizeDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CFontSizeDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 124;

  std::string m_Meaning;
  unsigned m_Code = 0;
  unsigned m_Height = 0;
  unsigned m_Width = 0;
  bool m_Alpha = false, m_Numeric = false, m_TitleUse = false, m_LowerCase = false, m_DoubleByte = false;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
};

// "Property Meaning" (template 125): the value's meaning chosen from a list.
class CPropMeaningDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CPropMeaningDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 125;

  std::string m_Meaning;
  unsigned m_Value = 0;
  QStringList m_Texts;  // the drop list's entries, in order
  int m_Index = -1;     // selected entry; -1 none

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;
};

// "Font Type" (template 126): bold, reverse, underlined.
class CFontTypeDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CFontTypeDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 126;

  std::string m_Meaning;
  unsigned m_Value = 0;
  bool m_Bold = false, m_Reverse = false, m_Underline = false;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
};

// "Grid Settings" (template 114): grid steps 5..100 (0.1 mm), snap, display.
class CGridDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CGridDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 114;

  int m_Width = 10, m_Height = 10;
  bool m_Snap = false, m_Display = false;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
};

// "Zoom Settings" (template 115): magnification 20..500 % each way.
class CZoomDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CZoomDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 115;

  int m_ZoomH = 100, m_ZoomV = 100;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
};

// Edits value in the dialog of its class (CBmpValue: Set Bitmap; CFontValue:
// Font Size; COrientValue: Property Meaning with the four orientations;
// CFontTypeValue: Font Type; else Set Property Value, 0..255). On OK the
// members are copied back (a bitmap value rebuilds its rotated image).
bool EditPropValue(CPropValue& value, QWidget* parent = nullptr);
// The data manager's Set Property Value (template 134), without the 0..255
// check.
bool EditPlainPropValue(CPropValue& value, QWidget* parent = nullptr);
bool EditGrid(CGridSetup& grid, QWidget* parent = nullptr);
bool EditZoom(CGridSetup& grid, QWidget* parent = nullptr);

}  // namespace labelmodel::ui
