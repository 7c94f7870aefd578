#pragma once
// "General Parameters" (template 113): the general setup of the scales setup.
// The visible fields, the fields kept hidden but still exchanged and checked
// (memory layout in hexadecimal, field limits, printer and dot sizes), the
// model, scale type and character-set lists, and "Display Font..." mapped to
// and from the stored 60-byte font. Works on the caller's copy.
#include <QFont>
#include <functional>
#include <optional>

#include "framework/ui/Dialog.h"
#include "labelmodel/GenSetup.h"

namespace labeleditor::ui {

// The stored font as a screen font and back (height in pixels, weight,
// italic, underline, strike-out, face; the other bytes are kept).
QFont FontFromLogFont(const labelmodel::LogFont& lf);
labelmodel::LogFont LogFontFromFont(const QFont& font, const labelmodel::LogFont& keep);

class CGeneralParametersDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 113;
  explicit CGeneralParametersDlg(labelmodel::CGenSetup& gen, QWidget* parent = nullptr);

  // The font dialog: the chosen font, or nullopt on Cancel. Unset: the
  // platform's font dialog.
  using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
  static void SetFontChooser(FontChooser fn);
  void OnDisplayFont();

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* obj, QEvent* event) override;

 private:
  static constexpr int kHexIds[3] = {1000, 1001, 1002};
  uint32_t* HexValue(int i);
  bool CheckHex(int i);
  void UpdateHexEnables();

  labelmodel::CGenSetup& gen_;
  bool closing_ = false;
  bool checking_ = false;
};

}  // namespace labeleditor::ui
