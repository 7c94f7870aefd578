/*
 * Shows the preset keys as a zoomable keysheet and lets the user select, edit, drag, copy and
 * print them. The view turns commands, keys and mouse events into calls on its ZentaKbdModel,
 * which holds the keys, selection, view mode and zoom. After a change it repaints and emits
 * stateChanged, on which KbdPage refreshes its button bar. Edits stay in the model until a save
 * hands it the key table. The bar's buttons send command ids to the view's HandleCommand(), so
 * they share the handlers set up in RegisterCommands(). Sheet coordinates are twips with y growing
 * upwards.
 */
#include "datamanager/ui/ZentaKbdView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/KbdDraw.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/KeyTemplateDlg.h"
#include "datamanager/ui/PainterTwipSink.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

namespace fui = framework::ui;

namespace {
constexpr framework::Program kProgram = framework::Program::DataManager;
constexpr uint16_t kKeyTableId = 25;
// The PLU field whose definition supplies the type legends; it is looked up again whenever the
// keys are reloaded.
constexpr uint16_t kPresetKeyField = 1057;

struct ZoomCommand {
  uint32_t id, zoom;
};
constexpr ZoomCommand kZoomCommands[] = {{kbdcmd::Zoom60, 60},
                                         {kbdcmd::Zoom75, 75},
                                         {kbdcmd::Zoom100, 100},
                                         {kbdcmd::Zoom125, 125},
                                         {kbdcmd::Zoom150, 150}};

// The virtual-key code the model moves with, 0 for other keys.
int VirtualKey(const QKeyEvent& e) {
  switch (e.key()) {
    // Qt reports Shift+Tab as Backtab. Both give the same code here, and keyPressEvent() passes
    // the direction separately as the shift flag.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return kVkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kVkEnter;
    case Qt::Key_End:
      return kVkEnd;
    case Qt::Key_Home:
      return kVkHome;
    case Qt::Key_Left:
      return kVkLeft;
    case Qt::Key_Up:
      return kVkUp;
    case Qt::Key_Right:
      return kVkRight;
    case Qt::Key_Down:
      return kVkDown;
    case Qt::Key_Delete:
      return kVkDelete;
    default:
      // Tells keyPressEvent() to leave the key to the base class.
      return 0;
  }
}
}  // namespace

// Sets up commands and scroll sizes only; the keys are loaded by the OnUpdate() call in
// OnInitialUpdate().
CZentaKbdView::CZentaKbdView(CDorrickZentaDoc& doc, DmFrame& frame, QWidget* parent)
    : ScrollView(parent), doc_(doc), frame_(frame) {
  setObjectName("CZentaKbdView");
  setMinimumSize(320, 200);
  RegisterCommands();
  UpdateScrollSizes();
}

// Looked up anew on each call and possibly null. SaveKeys() tests for that, while the other
// callers hand the pointer to the model as it is.
recorddb::CObjDBTable* CZentaKbdView::KeyTable() const { return doc_.Table(kKeyTableId); }

// Binds each command id to its handler and, where the state matters, to an update function that
// enables or checks the command. Save and Clear Changes are enabled only while the model is
// modified.
void CZentaKbdView::RegisterCommands() {
  OnCommand(kbdcmd::EditKey, [this] { OnEditKey(); });
  OnCommand(kbdcmd::SetDefault, [this] { OnSetDefault(); });
  OnCommand(kbdcmd::DeleteKey, [this] { OnDeleteKey(); });
  OnCommand(kbdcmd::Save, [this] { SaveKeys(); });
  CommandTarget::OnUpdate(kbdcmd::Save, [this](fui::CommandUi& ui) { ui.Enable(model_.IsModified()); });
  OnCommand(kbdcmd::ClearChanges, [this] { ClearChanges(); });
  CommandTarget::OnUpdate(kbdcmd::ClearChanges, [this](fui::CommandUi& ui) { ui.Enable(model_.IsModified()); });
  const std::pair<uint32_t, uint32_t> modes[] = {{kbdcmd::UpperKeys, ZentaKbdModel::kUpperPresets},
                                                 {kbdcmd::LowerKeys, ZentaKbdModel::kLowerPresets},
                                                 {kbdcmd::KeysheetTemplate, ZentaKbdModel::kTemplate}};
  for (auto [id, mode] : modes) {
    // The mode is copied into the lambda: the handlers run long after the loop variables are gone,
    // and a structured binding cannot be captured by name before C++20.
    OnCommand(id, [this, m = mode] { SetViewMode(m); });
    CommandTarget::OnUpdate(id, [this, m = mode](fui::CommandUi& ui) { ui.SetCheck(model_.ViewMode() == m); });
  }
  for (const ZoomCommand& z : kZoomCommands) {
    OnCommand(z.id, [this, zoom = z.zoom] { OnZoom(zoom); });
    // The check needs an exact match, so a custom zoom such as 90 leaves all five fixed entries
    // unchecked.
    CommandTarget::OnUpdate(z.id, [this, zoom = z.zoom](fui::CommandUi& ui) { ui.SetCheck(model_.Zoom() == zoom); });
  }
  OnCommand(kbdcmd::ZoomCustom, [this] { OnZoomCustom(); });
  OnCommand(fui::id::EditCopy, [this] { OnEditCopy(); });
  OnCommand(fui::id::EditCut, [this] { OnEditCut(); });
  OnCommand(fui::id::EditPaste, [this] { OnEditPaste(); });
  CommandTarget::OnUpdate(fui::id::EditPaste, [this](fui::CommandUi& ui) { OnUpdateEditPaste(ui); });
  OnCommand(fui::id::FilePrint, [this] { OnFilePrint(); });
  OnCommand(fui::id::FilePrintPreview, [this] { OnFilePrintPreview(); });
}

// Selection and view mode are set before OnUpdate() loads the keys, so the first repaint already
// uses them.
void CZentaKbdView::OnInitialUpdate() {
  model_.SetSelected(0);
  model_.SetViewMode(ZentaKbdModel::kUpperPresets);
  emit initialUpdate();
  OnUpdate(nullptr, 0, nullptr);
}

// Reloads the keys as the hint asks, then the legends, then the scroll sizes, and repaints last so
// that the drawing sees all of it. The sending view and the data pointer are not used.
void CZentaKbdView::OnUpdate(fui::View*, int hint, const void*) {
  model_.OnUpdate(hint, KeyTable(), frame_.Settings());
  model_.LoadTypeLegends(frame_.FindPluField(kPresetKeyField));
  UpdateScrollSizes();
  Changed();
}

KbdMapping CZentaKbdView::MappingNow() const {
  KbdMapping m;
  // A resolution below 1 is raised to 1, which keeps a zero out of the scaling.
  m.pixelsPerInchX = uint32_t(std::max(1, logicalDpiX()));
  m.pixelsPerInchY = uint32_t(std::max(1, logicalDpiY()));
  m.zoom = model_.Zoom();
  return m;
}

// Maps 1440 twips, one inch, to the viewport extents that follow from resolution and zoom. With an
// extent of 96 pixels, x = 720 lies 48 pixels to the right of the origin and y = -1440 lies 96
// pixels below it.
fui::Mapping CZentaKbdView::ScreenMapping() const {
  const KbdMapping k = MappingNow();
  fui::Mapping m(fui::Mapping::Anisotropic, logicalDpiX(), logicalDpiY());
  m.SetWindowExt(QSize(1440, 1440));
  // The extent is converted to int before the minus sign, since negating the unsigned value would
  // wrap around. The minus makes y grow upwards.
  m.SetViewportExt(QSize(int(std::max(1u, k.ViewportX())), -int(std::max(1u, k.ViewportY()))));
  return m;
}

// Must run again after a zoom or geometry change. The sheet size goes in twips, with a fifth and a
// twentieth of it as the steps: a width of 14400 gives 2880 and 720.
void CZentaKbdView::UpdateScrollSizes() {
  const TwipRect& s = model_.Geometry().sheet;
  const QSize total(s.Width(), s.Height());
  SetScrollSizes(fui::Mapping::Anisotropic, total, total / 5, total / 20);
}

// The model's hit tests and drag calls expect twips, so mouse positions go through here first.
TwipPoint CZentaKbdView::ToLogical(QPoint client) const {
  const QPoint p = ClientToLogical(client);
  return {p.x(), p.y()};
}

// Cells are numbered row by row, 13 to a row: cell 30 is row 2, column 4, since 30 = 2 * 13 + 4.
// The extra cell stands outside this scheme and is row 5, column 0.
QRect CZentaKbdView::CellClientRect(int cell) const {
  const int row = cell == KbdGeometry::kExtraCell ? 5 : cell / 13;
  const int col = cell == KbdGeometry::kExtraCell ? 0 : cell % 13;
  const CKeyDataRec* upper = model_.GetKey(1, row, col);
  // The rectangle depends on the link stored in the upper key; a cell without an upper record
  // counts as unlinked, with 0.
  const TwipRect r = model_.Geometry().GetKeyRect(row, col, upper ? GetLinkKey(*upper) : 0);
  // Normalized because the upward y axis and the conversion to pixels must not leave a rectangle
  // with negative width or height.
  return QRect(LogicalToClient(QPoint(r.left, r.top)), LogicalToClient(QPoint(r.right, r.bottom)))
      .normalized();
}

void CZentaKbdView::OnDraw(QPainter& painter) {
  PainterTwipSink sink(painter);
  KbdDrawOptions opt;
  // The visible corners in twips become the paint area. As y grows upwards, the top value is
  // larger than the bottom one.
  const QPoint tl = ClientToLogical(QPoint(0, 0));
  const QPoint br = ClientToLogical(QPoint(viewport()->width(), viewport()->height()));
  opt.paintArea = {tl.x(), tl.y(), br.x(), br.y()};
  opt.scaleType = frame_.Settings().GetScaleType();
  opt.highlight = FromQColor(palette().color(QPalette::Highlight));
  opt.highlightText = FromQColor(palette().color(QPalette::HighlightedText));
  opt.codePage = fui::DisplayCodePage();
  // The window's background beyond the sheet.
  painter.save();
  // The fill is in device pixels, so the twip mapping is dropped for it and restored before the
  // keys are drawn. It has to come first, or it would cover them.
  painter.resetTransform();
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  painter.restore();
  KbdPainter(model_, sink, opt).Draw();
}

void CZentaKbdView::DrawPrintedSheet(QPainter& painter, QRect pageRect, int dpiX, int dpiY, bool) {
  // A page taller than it is wide makes the painter draw the sheet turned.
  const bool turned = pageRect.width() < pageRect.height();
  // Scales twips straight to the printer's dots, regardless of the screen zoom: at 300 dpi, 1440
  // twips become 300 dots. The negative y scale keeps the sheet's upward axis, with the origin at
  // the page's top left corner.
  painter.setTransform(QTransform(dpiX / 1440.0, 0, 0, -dpiY / 1440.0, pageRect.left(), pageRect.top()));
  PainterTwipSink sink(painter);
  KbdDrawOptions opt;
  opt.printing = true;
  opt.turned = turned;
  opt.printerBypass = frame_.Settings().GetPrinterBypass();
  opt.scaleType = frame_.Settings().GetScaleType();
  opt.codePage = fui::DisplayCodePage();
  KbdPainter(model_, sink, opt).Draw();
}

// The keysheet is a single page. The result tells whether there are keys to print, and the preview
// flag is kept until the preview returns.
bool CZentaKbdView::OnPreparePrinting(fui::PrintInfo& info) {
  info.minPage = info.maxPage = 1;
  previewing_ = info.preview;
  return model_.HasKeys();
}

void CZentaKbdView::OnPrint(QPainter& painter, fui::PrintInfo& info) {
  DrawPrintedSheet(painter, info.pageRect, info.dpiX, info.dpiY, info.preview);
}

void CZentaKbdView::OnFilePrint() { fui::PrintJob::Print(*this, this, QStringLiteral("Keysheet")); }

void CZentaKbdView::OnFilePrintPreview() {
  // KbdPage installs the hider, but it may be unset, so it is tested both times. The bar comes
  // back once Preview() returns.
  if (barsHider_) barsHider_(true);
  fui::PrintJob::Preview(*this, this);
  previewing_ = false;
  if (barsHider_) barsHider_(false);
}

// Called after changes to the model: it repaints the sheet and lets the page refresh its buttons.
// The scroll area paints on its viewport, so that is the widget to update.
void CZentaKbdView::Changed() {
  viewport()->update();
  emit stateChanged();
}

// --- commands -----------------------------------------------------------------------

void CZentaKbdView::OnEditKey() {
  // The dialog works on a copy taken from the model, so Cancel leaves the keys as they were.
  // BeginEdit() returns nothing when no edit can start.
  std::optional<KeyEditCopy> copy = model_.BeginEdit();
  if (!copy) return;
  KeyTemplateContext ctx{doc_.Table(21), &frame_};
  CKeyTemplateDlg dlg(copy->upper, copy->lower, false, ctx, copy->previewWidth, copy->previewHeight,
                     &frame_.Settings(), this);
  // The chooser comes from KbdPage::SetEditContext() and lets the dialog open Select PLU.
  dlg.SetPluChooser(pluChooser_);
  if (dlg.Exec() != fui::result::Ok) return;
  model_.ApplyEdit(dlg.Model().Key(1), dlg.Model().Key(0), frame_.Settings().GetScaleType());
  Changed();
}

// Runs like OnEditKey(), but opens the dialog with its third argument true, sets no PLU chooser
// and takes back only the key with index 1.
void CZentaKbdView::OnSetDefault() {
  std::optional<KeyEditCopy> copy = model_.BeginSetDefault();
  if (!copy) return;
  KeyTemplateContext ctx{doc_.Table(21), &frame_};
  CKeyTemplateDlg dlg(copy->upper, copy->lower, true, ctx, copy->previewWidth, copy->previewHeight,
                     &frame_.Settings(), this);
  if (dlg.Exec() != fui::result::Ok) return;
  model_.ApplyDefault(dlg.Model().Key(1));
  Changed();
}

void CZentaKbdView::OnDeleteKey() {
  // Tested before the question, so the user is not asked when there is nothing to delete. A
  // selection of kCells or above is not a deletable cell; UpdateBar() disables the buttons by the
  // same rule.
  if (!model_.HasKeys() || model_.Selected() >= ZentaKbdModel::kCells) return;
  if (fui::MessageBox::ShowId(kMsgDeleteKey, fui::MessageBox::YesNo, fui::MessageBox::Question, {}, this) !=
      fui::result::Yes)
    return;
  model_.DeleteSelected();
  Changed();
}

void CZentaKbdView::OnEditCopy() {
  std::optional<KeyClipboardBlock> block = model_.CopyBlock();
  if (!block) return;
  fui::Clipboard::SetPrivate(kProgram, kKeyClipboardFormat, *block);
  // The sheet itself is unchanged, so no repaint is needed; the signal only lets the page refresh
  // its state.
  emit stateChanged();
}

void CZentaKbdView::OnEditCut() {
  // Without this test the delete question would appear although nothing had been copied. Answering
  // No to that question keeps the key, and the copy stays on the clipboard.
  if (!model_.CopyBlock()) return;
  OnEditCopy();
  OnDeleteKey();
}

void CZentaKbdView::OnUpdateEditPaste(fui::CommandUi& ui) { ui.Enable(CanPaste()); }

bool CZentaKbdView::CanPaste() const {
  // Both sides must agree: the model has to accept a paste in its present state, and the clipboard
  // has to hold this program's key format.
  return model_.CanPaste() && fui::Clipboard::HasPrivate(kProgram, kKeyClipboardFormat);
}

void CZentaKbdView::OnEditPaste() {
  if (!model_.CanPaste()) return;
  // Only a block of exactly one key cell is taken.
  std::optional<std::vector<uint8_t>> bytes =
      fui::Clipboard::GetPrivate(kProgram, kKeyClipboardFormat, kKeyClipboardSize, kKeyClipboardSize);
  // Missing or wrongly sized data and a block the model refuses end here without a repaint.
  if (!bytes || !model_.Paste(*bytes)) return;
  Changed();
}

// Hands the model the key table to write to; with no table or no keys loaded nothing is written.
// Changed() then lets the Save button follow the model's modified state.
void CZentaKbdView::SaveKeys() {
  recorddb::CObjDBTable* table = KeyTable();
  if (!table || !model_.HasKeys()) return;
  model_.SaveKeys(*table);
  Changed();
}

// Goes back to the keys in the table. The type legends are loaded again afterwards, in the same
// order as in OnUpdate().
void CZentaKbdView::ClearChanges() {
  model_.ClearChanges(KeyTable(), frame_.Settings());
  model_.LoadTypeLegends(frame_.FindPluField(kPresetKeyField));
  Changed();
}

void CZentaKbdView::SetViewMode(uint32_t mode) {
  model_.SetViewMode(mode);
  Changed();
}

// The scroll sizes follow the zoom because the mapping is built from the model's zoom, so they are
// set before the repaint.
void CZentaKbdView::OnZoom(uint32_t zoom) {
  model_.SetZoom(zoom);
  UpdateScrollSizes();
  Changed();
}

void CZentaKbdView::OnZoomComboChange(int index) {
  // The model turns the box index into a zoom; when it returns false the sheet stays as it is.
  if (!model_.ZoomFromComboIndex(index)) return;
  UpdateScrollSizes();
  Changed();
}

void CZentaKbdView::OnZoomCustom() {
  CZoomPercentDlg dlg(model_.Zoom(), this);
  if (dlg.Exec() == fui::result::Ok) OnZoom(dlg.Zoom());
}

// The model decides whether to ask and gets the message box as a callback. Closing the box in any
// way other than Yes or No counts as Cancel. The signal follows because the answer may have
// changed the modified state.
bool CZentaKbdView::QuerySave() {
  recorddb::CObjDBTable* table = KeyTable();
  const bool answer = model_.QuerySave(
      [this] {
        switch (fui::MessageBox::ShowId(kMsgSaveKeyboard, fui::MessageBox::YesNoCancel,
                                        fui::MessageBox::Question, {}, this)) {
          case fui::result::Yes:
            return KbdSaveAnswer::Yes;
          case fui::result::No:
            return KbdSaveAnswer::No;
          default:
            return KbdSaveAnswer::Cancel;
        }
      },
      table);
  emit stateChanged();
  return answer;
}

// --- keys and mouse ---------------------------------------------------------------------

bool CZentaKbdView::event(QEvent* e) {
  // Tab moves the selection on the sheet, not the focus.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      // Called directly because the default event handling would use Tab to move the focus on;
      // returning true marks the key as handled.
      keyPressEvent(k);
      return true;
    }
  }
  return ScrollView::event(e);
}

void CZentaKbdView::keyPressEvent(QKeyEvent* e) {
  const int vk = VirtualKey(*e);
  if (vk == 0 || !model_.HasKeys()) {
    ScrollView::keyPressEvent(e);
    return;
  }
  // Backtab counts as shift even when the modifier is not reported, so that Shift+Tab moves
  // backwards.
  const bool shift = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
  const KbdAction action = model_.MoveSelection(vk, shift);
  // Repaint and signal come before the action, because OnEditKey() and OnDeleteKey() may block in
  // a dialog while the selection has already moved.
  viewport()->update();
  emit stateChanged();
  if (action == KbdAction::EditKey) OnEditKey();
  if (action == KbdAction::DeleteKey) OnDeleteKey();
  e->accept();
}

void CZentaKbdView::mousePressEvent(QMouseEvent* e) {
  // The order matters: PressAt() acts on the model, so it is called only for a left press with
  // keys loaded. A press it does not take goes to the base class.
  if (e->button() != Qt::LeftButton || !model_.HasKeys() ||
      !model_.PressAt(ToLogical(e->position().toPoint()))) {
    ScrollView::mousePressEvent(e);
    return;
  }
  // Gives the sheet the keyboard, so the arrow keys go on from the key just pressed.
  setFocus(Qt::MouseFocusReason);
  viewport()->update();
  emit stateChanged();
}

void CZentaKbdView::mouseMoveEvent(QMouseEvent* e) {
  if (model_.Dragging()) {
    // Ctrl is read at each move and again at the release, so the user can switch during the drag;
    // the state at the release is the one that counts.
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (model_.DragCursor(ToLogical(e->position().toPoint()), ctrl)) {
      case kCursorNoDrop:
        viewport()->setCursor(Qt::ForbiddenCursor);
        break;
      case kCursorCopy:
        viewport()->setCursor(Qt::DragCopyCursor);
        break;
      default:
        viewport()->setCursor(Qt::DragMoveCursor);
        break;
    }
  }
  ScrollView::mouseMoveEvent(e);
}

void CZentaKbdView::mouseReleaseEvent(QMouseEvent* e) {
  if (!model_.Dragging() || e->button() != Qt::LeftButton) {
    ScrollView::mouseReleaseEvent(e);
    return;
  }
  // Takes back the drag cursor that mouseMoveEvent() put on the viewport.
  viewport()->unsetCursor();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  model_.ReleaseAt(ToLogical(e->position().toPoint()), ctrl);
  Changed();
}

void CZentaKbdView::mouseDoubleClickEvent(QMouseEvent* e) {
  // Needed only as outputs of HitTest(); the edit uses the model's selection.
  int row = 0, col = 0;
  if (e->button() == Qt::LeftButton && model_.HasKeys() &&
      model_.Geometry().HitTest(ToLogical(e->position().toPoint()), row, col)) {
    // The press before the double click selected the key (or its joined key).
    OnEditKey();
    return;
  }
  ScrollView::mouseDoubleClickEvent(e);
}

// --- the page ------------------------------------------------------------------------------

KbdPage::KbdPage(CDorrickZentaDoc& doc, DmFrame& frame, QWidget* parent) : QWidget(parent) {
  setObjectName("KbdPage");
  view_ = new CZentaKbdView(doc, frame, this);
  bar_ = new QWidget(this);
  bar_->setObjectName("227");
  auto* barLayout = new QHBoxLayout(bar_);
  barLayout->setContentsMargins(4, 2, 4, 2);
  // Makes a bar button named after its command id. A click runs the view's handler and then
  // returns the focus to the sheet, so the keyboard still works there.
  auto button = [&](const char* text, uint32_t id) {
    auto* b = new QPushButton(QString::fromUtf8(text), bar_);
    b->setObjectName(QString::number(id));
    barLayout->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, id] {
      view_->HandleCommand(id);
      view_->setFocus();
    });
    return b;
  };
  save_ = button("&Save", kbdcmd::Save);
  print_ = button("&Print...", fui::id::FilePrint);
  edit_ = button("&Edit Key...", kbdcmd::EditKey);
  delete_ = button("&Delete", kbdcmd::DeleteKey);
  auto* group = new QGroupBox(QStringLiteral("Display"), bar_);
  auto* groupLayout = new QHBoxLayout(group);
  display_ = new QButtonGroup(this);
  const std::pair<const char*, uint32_t> modes[] = {{"&Upper", kbdcmd::UpperKeys},
                                                    {"&Lower", kbdcmd::LowerKeys},
                                                    {"&Keysheet", kbdcmd::KeysheetTemplate}};
  for (auto [text, id] : modes) {
    auto* r = new QRadioButton(QString::fromUtf8(text), group);
    r->setObjectName(QString::number(id));
    groupLayout->addWidget(r);
    // The command id doubles as the button id, so idClicked delivers the command directly and
    // UpdateBar() can find the button by it.
    display_->addButton(r, int(id));
  }
  // idClicked is emitted for user clicks only, so setChecked() in UpdateBar() does not send the
  // command again.
  connect(display_, &QButtonGroup::idClicked, this, [this](int id) { view_->HandleCommand(uint32_t(id)); });
  barLayout->addWidget(group);
  barLayout->addWidget(new QLabel(QStringLiteral("Zoom %"), bar_));
  zoom_ = new QComboBox(bar_);
  zoom_->setObjectName("1000");
  zoom_->addItems({"60%", "75%", "100%", "125%", "150%"});
  barLayout->addWidget(zoom_);
  // Likewise activated reports only the user's choices; resetting the box from code leaves the
  // zoom alone.
  connect(zoom_, &QComboBox::activated, this, [this](int index) { view_->OnZoomComboChange(index); });
  barLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  layout->addWidget(view_, 1);
  connect(view_, &CZentaKbdView::stateChanged, this, &KbdPage::UpdateBar);
  // The first showing puts the zoom box on its first entry; later zoom
  // changes from the menu or the custom dialog leave the box as it is.
  connect(view_, &CZentaKbdView::initialUpdate, this, [this] { zoom_->setCurrentIndex(0); });
  view_->SetBarsHider([this](bool hide) { bar_->setVisible(!hide); });
  // Called once by hand, since no stateChanged signal has reached the page yet.
  UpdateBar();
}

void KbdPage::SetEditContext(const DmEditContext& ctx) {
  // The context is captured by copy, so the caller's object may go away, but what its pointers
  // refer to must outlive the view's use of the chooser.
  view_->SetPluChooser([ctx, this](uint32_t current) { return RunSelectPlu(ctx, current, this); });
}

void KbdPage::UpdateBar() {
  const ZentaKbdModel& m = view_->Model();
  save_->setEnabled(m.IsModified());
  print_->setEnabled(m.HasKeys());
  edit_->setEnabled(m.HasKeys() && m.Selected() < ZentaKbdModel::kCells);
  delete_->setEnabled(m.HasKeys() && m.Selected() < ZentaKbdModel::kCells);
  // Any mode other than template and lower presets checks Upper.
  if (QAbstractButton* b = display_->button(int(m.ViewMode() == ZentaKbdModel::kTemplate ? kbdcmd::KeysheetTemplate
                                                  : m.ViewMode() == ZentaKbdModel::kLowerPresets
                                                      ? kbdcmd::LowerKeys
                                                      : kbdcmd::UpperKeys)))
    b->setChecked(true);
}

}  // namespace datamanager::ui
