#pragma once
// The label-text editor control: a thin window over DescEditor. It paints
// the lines in the scale fonts at dot size (one dot a pixel) inside a sunken
// white box, keeps the keyboard focus itself (no input method: every key
// goes to the engine as its key code or its bytes in the scale code page),
// blinks the caret with a timer, scrolls with its own scroll bar and the
// wheel, and puts both clipboard forms of a copied text on the clipboard.
// What the host shows about the text (length, INS/OVR, font, width) comes
// through the signals.
#include <QWidget>
#include <string_view>

#include "datamanager/DescEditor.h"

class QComboBox;
class QScrollBar;
class QTimer;

namespace datamanager::ui {

class CDescFieldEditor : public QWidget, private IDescEditorHost, private IDescClipboard {
  Q_OBJECT
 public:
  // The editor must outlive the widget; the widget becomes its host.
  explicit CDescFieldEditor(DescEditor& editor, QWidget* parent = nullptr);
  ~CDescFieldEditor() override;

  DescEditor& Editor() { return editor_; }
  // The caret's blink phase (tests call it in place of waiting).
  void BlinkCaret();
  bool CaretShown() const { return caretShown_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Empties the combo and lists the scale printer fonts in the editor's
  // order, so that an item's index is the font's index.
  void FillFontCombo(QComboBox& combo) const;

 signals:
  void layoutChanged();
  void insertStateChanged(const QString& text);
  void labelWidthShown(int width);
  void fontIndexChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // IDescEditorHost
  void Invalidate(const DescRect& r) override;
  void LayoutChanged() override;
  void ScrollRangeChanged(int max, int pos) override;
  void ShowInsertState(std::string_view text) override;
  void ShowLabelWidth(int width) override;
  void FontIndexChanged(int index) override;
  void ShowMessage(uint32_t id) override;
  void NextControl(bool previous) override;
  void Escape() override;
  // IDescClipboard
  bool Put(const DescClipBlocks& blocks) override;
  Offer Take() override;

  QRect BoxRect() const;
  DescRect TextArea() const;
  void OnScrollAction(int action);

  DescEditor& editor_;
  QScrollBar* scroll_;
  QTimer* blink_;
  bool caretShown_ = false;
  bool syncing_ = false;
};

}  // namespace datamanager::ui
