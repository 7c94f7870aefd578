#pragma once
// The keyboard page: the keysheet view over ZentaKbdModel (drawing at the
// chosen zoom, the mouse and the keys, the page's commands, the key
// clipboard, printing and preview) and the page widget that puts the
// keyboard bar above it.
#include <QWidget>
#include <functional>
#include <optional>

#include "datamanager/KbdModel.h"
#include "framework/ui/Printing.h"
#include "framework/ui/ScrollView.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace datamanager {
class CDorrickZentaDoc;
class DmFrame;
}  // namespace datamanager

namespace datamanager::ui {

struct DmEditContext;

// Command ids of the keyboard page.
namespace kbdcmd {
inline constexpr uint32_t EditKey = 32786;
inline constexpr uint32_t Zoom60 = 32801;
inline constexpr uint32_t Zoom75 = 32789;
inline constexpr uint32_t Zoom100 = 32790;
inline constexpr uint32_t Zoom125 = 32791;
inline constexpr uint32_t Zoom150 = 32792;
inline constexpr uint32_t ZoomCustom = 32793;
inline constexpr uint32_t SetDefault = 32794;
inline constexpr uint32_t DeleteKey = 32795;
inline constexpr uint32_t Save = 32796;
inline constexpr uint32_t ClearChanges = 32797;
inline constexpr uint32_t UpperKeys = 32798;
inline constexpr uint32_t LowerKeys = 32799;
inline constexpr uint32_t KeysheetTemplate = 32800;
}  // namespace kbdcmd

// The private clipboard format of one key cell.
inline constexpr const char* kKeyClipboardFormat = "CZentaKey";

// Choosing a PLU for a key (the Select PLU dialog); nothing when cancelled.
using PluChooser = std::function<std::optional<uint32_t>(uint32_t current)>;

class CZentaKbdView : public framework::ui::ScrollView, public framework::ui::Printable {
  Q_OBJECT
 public:
  CZentaKbdView(CDorrickZentaDoc& doc, DmFrame& frame, QWidget* parent = nullptr);

  ZentaKbdModel& Model() { return model_; }
  const ZentaKbdModel& Model() const { return model_; }

  void OnInitialUpdate() override;
  void OnUpdate(framework::ui::View* sender, int hint, const void* object) override;
  framework::ui::Mapping ScreenMapping() const override;
  void OnDraw(QPainter& painter) override;

  // The commands (also reachable by id through the command chain).
  void OnEditKey();
  void OnSetDefault();
  void OnDeleteKey();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  bool CanPaste() const;
  // Paste is enabled on a key cell while the clipboard holds a key.
  void OnUpdateEditPaste(framework::ui::CommandUi& ui);
  void SaveKeys();
  void ClearChanges();
  void SetViewMode(uint32_t mode);
  void OnZoom(uint32_t zoom);
  void OnZoomCustom();
  // The Zoom % combo box's selection (0-4).
  void OnZoomComboChange(int index);
  void OnFilePrint();
  void OnFilePrintPreview();
  // Asked before the page is left; false when the user cancels.
  bool QuerySave();

  // Printing: one page, the template, turned on a portrait page.
  bool OnPreparePrinting(framework::ui::PrintInfo& info) override;
  void OnPrint(QPainter& painter, framework::ui::PrintInfo& info) override;
  // Draws the sheet for a page of pageRect (device pixels) at dpi.
  void DrawPrintedSheet(QPainter& painter, QRect pageRect, int dpiX, int dpiY, bool preview);

  // Hides (true) and shows (false) the bars around the page during a preview.
  void SetBarsHider(std::function<void(bool)> hide) { barsHider_ = std::move(hide); }
  void SetPluChooser(PluChooser chooser) { pluChooser_ = std::move(chooser); }

  // The selected key's rectangle in client pixels (tests aim the mouse with it).
  QRect CellClientRect(int cell) const;

 signals:
  void stateChanged();
  void initialUpdate();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void RegisterCommands();
  void UpdateScrollSizes();
  void Changed();
  TwipPoint ToLogical(QPoint client) const;
  recorddb::CObjDBTable* KeyTable() const;
  KbdMapping MappingNow() const;

  CDorrickZentaDoc& doc_;
  DmFrame& frame_;
  ZentaKbdModel model_;
  bool previewing_ = false;
  std::function<void(bool)> barsHider_;
  PluChooser pluChooser_;
};

// The page: the keyboard bar (Save, Print, Edit Key, Delete, the Display
// group and Zoom %) above the view.
class KbdPage : public QWidget {
  Q_OBJECT
 public:
  KbdPage(CDorrickZentaDoc& doc, DmFrame& frame, QWidget* parent = nullptr);
  CZentaKbdView& View() { return *view_; }
  QWidget& Bar() { return *bar_; }
  // The bar's buttons follow the view's state.
  void UpdateBar();
  bool QuerySave() { return view_->QuerySave(); }
  // Select... of the Key Template Settings dialog opens Select PLU on ctx.
  void SetEditContext(const DmEditContext& ctx);

 private:
  CZentaKbdView* view_;
  QWidget* bar_;
  QPushButton *save_, *print_, *edit_, *delete_;
  QButtonGroup* display_;
  QComboBox* zoom_;
};

}  // namespace datamanager::ui
