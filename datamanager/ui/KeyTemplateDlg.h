#pragma once
// The Key Template Settings dialog over KeyTemplateModel (type and data of
// both levels, texts, justification, fonts, colours with the settings
// block's 16 custom colours, split and joined keys, the live preview) and
// the Set Zoom Percentage dialog.
#include <QWidget>
#include <functional>
#include <optional>

#include "datamanager/KeyTemplateModel.h"
#include "datamanager/TablesFwd.h"
#include "framework/ui/Dialog.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QLineEdit;
class QLabel;

namespace datamanager::ui {

// The key face as it will print: its proportions, colours, split and texts.
class KeyPreview : public QWidget {
 public:
  KeyPreview(const KeyTemplateModel& model, int32_t widthTwips, int32_t heightTwips, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The key face inside the widget, in pixels.
  QRect FaceRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const KeyTemplateModel& model_;
  int32_t widthTwips_, heightTwips_;
};

class CKeyTemplateDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  // coloursStore holds the 16 custom colours of the colour dialog (may be null).
  CKeyTemplateDlg(const CKeyDataRec& upper, const CKeyDataRec& lower, bool defaultMode,
                 KeyTemplateContext ctx, int32_t previewWidth, int32_t previewHeight,
                 CScaleSettings* coloursStore, QWidget* parent = nullptr);

  KeyTemplateModel& Model() { return model_; }
  void SetPluChooser(std::function<std::optional<uint32_t>(uint32_t)> chooser) {
    pluChooser_ = std::move(chooser);
  }
  // The Color... and Font... buttons' dialogs (tests replace them).
  using ColourPicker = std::function<std::optional<uint32_t>(uint32_t current)>;
  using FontPicker = std::function<std::optional<KeyFontChoice>(const KeyFontRequest&)>;
  void SetColourPicker(ColourPicker p) { colourPicker_ = std::move(p); }
  void SetFontPicker(FontPicker p) { fontPicker_ = std::move(p); }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Build();
  void Refresh();
  void ShowData();
  void PickColour(int level);
  void PickFont(int level);
  void SelectData(int level);
  std::optional<uint32_t> RunColourDialog(uint32_t current);
  std::optional<KeyFontChoice> RunFontDialog(const KeyFontRequest& request);

  KeyTemplateModel model_;
  CScaleSettings* colours_;
  KeyPreview* preview_ = nullptr;
  std::function<std::optional<uint32_t>(uint32_t)> pluChooser_;
  ColourPicker colourPicker_;
  FontPicker fontPicker_;
  bool loading_ = false;
};

// The font of a key text with its effects: face, style, size in points,
// strike-out, underline and the text colour.
class KeyFontDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  KeyFontDlg(const KeyFontRequest& request, int pixelsPerInchY, QWidget* parent = nullptr);
  const KeyFontChoice& Choice() const { return choice_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateSample();
  KeyFontChoice choice_;
  QFontComboBox* face_;
  QComboBox *style_, *size_;
  QCheckBox *strike_, *underline_;
  QPushButton* colour_;
  QLabel* sample_;
};

class CZoomPercentDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CZoomPercentDlg(uint32_t zoom, QWidget* parent = nullptr);
  uint32_t Zoom() const { return zoom_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  QComboBox* combo_;
  uint32_t zoom_;
};

}  // namespace datamanager::ui
