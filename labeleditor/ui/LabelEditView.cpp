/*
 * Shows one label in a scrollable Qt view and joins three parties: Qt events, the editing model
 * model_, and the surrounding frame reached through hooks. Mouse, key and menu input is passed to
 * the model, which calls back through the host methods to repaint, scroll, open dialogs or set the
 * status text. Painting and printing share DrawLabel; the tracker and rubber band are added for
 * the window alone. Rectangles come in two systems: the tracker in client units, the label's own
 * areas in scrolled content units, so the scroll position has to be added or subtracted when
 * crossing between them.
 */
#include "labeleditor/ui/LabelEditView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPrinter>
#include <QScrollBar>

#include "framework/ui/Clipboard.h"
#include "framework/ui/CommandIds.h"
#include "labeleditor/ZentaDbDoc.h"
#include "labeleditor/ui/LabelDialogs.h"
#include "labeleditor/ui/QtLabelUi.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/TovLabel.h"
#include "labelmodel/ui/DibImage.h"
#include "labelmodel/ui/PainterDrawSink.h"
#include "labelmodel/ui/PropValueDialogs.h"

namespace labeleditor::ui {

namespace fui = framework::ui;
using labelmodel::CTovLabel;

namespace {

constexpr QColor kSurround(235, 235, 235);
constexpr QColor kShadow(200, 200, 200);

// Rectangles with exclusive right and bottom edges.
QRect ToQ(const labelmodel::Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// Passes width and height because QRect's own right() is left + width - 1: edges 0 and 10 give
// width 10, covering pixels 0 to 9.
QRect FromEdges(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Every command of the editing view, besides the sub-label, insert and
// context-menu ranges.
constexpr uint32_t kViewCommands[] = {
    kCmdZoom,         kCmdGrid,         kCmdDelete,      kCmdEditProperties, kCmdToFront,
    kCmdDefaultSize,  kCmdSend,         kCmdPageLeft,    kCmdPageRight,      kCmdNextField,
    kCmdPrevField,    kCmdDisable,      kCmdEditDisabled, kCmdSubLabelAll,   kCmdSubLabelDefine,
    kCmdDump,         kCmdToBack,       kCmdSendButton,  kCmdFieldTitles,    kCmdUnitList,
    kCmdCopy,         kCmdCut,          kCmdPaste,       kCmdUndo,           kCmdRedo,
};

}  // namespace

// The framework's tracker drawn with the field tracker's handles; a drag the
// framework drives passes the field tracker's adjustment rules too.
class LabelEditView::Tracker : public fui::RectTracker {
 public:
  // Keeps a reference to the model's tracker, so the model must outlive this object.
  explicit Tracker(CFieldTracker& field) : RectTracker({}, DottedLine | ResizeInside), field_(field) {}
  unsigned GetHandleMask() const override { return static_cast<unsigned>(field_.GetHandleMask()); }
  // The rectangle is copied to the model's type, adjusted in place and copied back. The handle is
  // stored first so that the field tracker's rules run with the handle now being dragged, not an
  // earlier one.
  void AdjustRect(int handle, Rect& r) override {
    labelmodel::Rect m{r.left, r.top, r.right, r.bottom};
    field_.m_Handle = handle;
    field_.AdjustRect(m);
    r = {m.left, m.top, m.right, m.bottom};
  }

 private:
  CFieldTracker& field_;
};

// The tracker takes a reference out of model_, so model_ has to be constructed before it. In the
// body, the dialogs' helper is bound to the label and document before the model starts with them,
// and initialised_ is set last because the focus handlers use it to decide whether they may call
// the model.
LabelEditView::LabelEditView(labelmodel::LabelDocument* doc, CTovLabel* label, int slot,
                             QWidget* parent)
    : ScrollView(parent),
      doc_(doc),
      slot_(slot),
      ui_(std::make_unique<QtLabelUi>(this)),
      model_(*this),
      tracker_(std::make_unique<Tracker>(model_.Tracker())) {
  setFocusPolicy(Qt::StrongFocus);
  // Without mouse tracking Qt reports moves only while a button is down, and the cursor would not
  // change when hovering over the tracker.
  viewport()->setMouseTracking(true);
  ui_->Bind(label, doc);
  RegisterCommands();
  model_.OnInitialUpdate(label, slot);
  initialised_ = true;
}

// Defaulted here rather than in the class, because unique_ptr needs the complete Tracker type to
// delete it.
LabelEditView::~LabelEditView() = default;

void LabelEditView::OnInitialUpdate() {
  // The model was set up with the label at construction.
}

// ---------------------------------------------------------------- commands

void LabelEditView::RegisterCommands() {
  // One pair of lambdas serves the model's commands; the id passed in tells the model which
  // command is meant.
  auto run = [this](uint32_t id) { model_.OnCommand(id); };
  auto update = [this](fui::CommandUi& ui) {
    ui.Enable(model_.IsCommandEnabled(ui.id));
    // Check mark and text are set for sub-label commands alone. An empty text from the model
    // leaves the present caption as it is.
    if (SubLabelOfCommand(ui.id)) {
      ui.SetCheck(model_.IsCommandChecked(ui.id));
      const std::string text = model_.CommandText(ui.id);
      if (!text.empty()) ui.SetText(QString::fromStdString(text));
    }
  };
  std::vector<uint32_t> ids(std::begin(kViewCommands), std::end(kViewCommands));
  for (int n = 1; n <= 8; ++n) ids.push_back(SubLabelCommand(n));
  // The insert ids are walked as a number range; those for which InsertKindOfCommand gives a
  // negative kind are left without a handler.
  for (uint32_t id = kCmdInsertTitle; id <= kCmdInsertUserDefined; ++id)
    if (InsertKindOfCommand(id) >= 0) ids.push_back(id);
  for (uint32_t id : ids) {
    OnCommandRange(id, id, run);
    OnUpdateRange(id, id, update);
  }
  // A context command's id is a base plus a field index, so one range runs from the first Cut
  // entry to the last Disable entry. No update handler is registered for it here.
  OnCommandRange(kCtxCut, kCtxDisable + kContextMaxFields - 1, run);
  OnCommand(fui::id::FilePrint, [this] { Print(); });
  OnCommand(fui::id::FilePrintPreview, [this] { fui::PrintJob::Preview(*this, this); });
}

// Asks for the state first, so a shortcut cannot run a command that its menu entry would show as
// disabled. False means it was disabled or not handled.
bool LabelEditView::RunCommand(uint32_t id) {
  fui::CommandUi ui = CommandState(id);
  if (!ui.enabled) return false;
  return HandleCommand(id);
}

fui::CommandUi LabelEditView::CommandState(uint32_t id) {
  fui::CommandUi ui;
  ui.id = id;
  // An id with neither an update handler nor a command handler is disabled. One with a command
  // handler alone, such as FilePrint, keeps the default state of CommandUi.
  if (!HandleUpdate(ui) && !HasHandler(id)) ui.enabled = false;
  return ui;
}

// Builds either a flat menu acting on the selection or, when the model reports several fields,
// submenus listing them by name. The caller owns the menu. Its actions capture this view, and the
// command id is also stored as a property on the action.
std::unique_ptr<QMenu> LabelEditView::BuildContextMenu(QPoint client) {
  const ContextMenu m = model_.PrepareContextMenu({client.x(), client.y()});
  auto menu = std::make_unique<QMenu>(this);
  auto add = [this](QMenu& into, uint32_t id, const QString& text) {
    QAction* a = into.addAction(text);
    a->setProperty("commandId", QVariant::fromValue(id));
    a->setEnabled(CommandState(id).enabled);
    // The enabled state was settled when the entry was made, so the handler is called directly and
    // not through RunCommand.
    connect(a, &QAction::triggered, this, [this, id] { HandleCommand(id); });
    return a;
  };
  if (!m.multi) {
    add(*menu, kCmdCut, tr("Cu&t"));
    add(*menu, kCmdCopy, tr("&Copy"));
    add(*menu, kCmdPaste, tr("&Paste"));
    menu->addSeparator();
    add(*menu, kCmdEditProperties, tr("&Edit..."));
    add(*menu, kCmdDelete, tr("&Delete"));
    add(*menu, kCmdDisable, tr("Disa&ble Field"));
    return menu;
  }
  // The lambda uses m and menu by reference, which is sound because it is called only before this
  // function returns. The triggered handlers run later and therefore capture the id by value.
  auto group = [&](const QString& title, uint32_t base) {
    QMenu* sub = menu->addMenu(title);
    for (size_t i = 0; i < m.names.size(); ++i) {
      if (!m.hasEntry[i]) continue;
      // The id counts skipped names too, so it still tells the model the right field: if entry 0
      // is skipped, entry 1 keeps base + 1.
      const uint32_t id = base + static_cast<uint32_t>(i);
      QAction* a = sub->addAction(QString::fromStdString(m.names[i]));
      a->setProperty("commandId", QVariant::fromValue(id));
      connect(a, &QAction::triggered, this, [this, id] { model_.OnContextCommand(id); });
    }
  };
  group(tr("Cu&t"), kCtxCut);
  group(tr("&Copy"), kCtxCopy);
  add(*menu, kCmdPaste, tr("&Paste"));
  menu->addSeparator();
  group(tr("&Edit..."), kCtxEdit);
  group(tr("&Delete"), kCtxDelete);
  group(tr("Disa&ble Field"), kCtxDisable);
  return menu;
}

// ---------------------------------------------------------------- host

labelmodel::LabelUi& LabelEditView::Ui() { return *ui_; }

void LabelEditView::SetModified() {
  // Hooks are optional; here and in the similar methods below, an unset one makes the call do
  // nothing.
  if (hooks.setModified) hooks.setModified();
}

void LabelEditView::InvalidateView(const labelmodel::Rect& v) {
  // Converts content units to viewport units and widens the area by 3 pixels per side. With a
  // scroll of 40, the edges 100 and 200 become 57 and 163.
  const QPoint s = scrollPosition();
  viewport()->update(FromEdges(v.left - s.x() - 3, v.top - s.y() - 3, v.right - s.x() + 3,
                               v.bottom - s.y() + 3));
}

void LabelEditView::InvalidateAll() { viewport()->update(); }

void LabelEditView::LayoutChanged() {
  const labelmodel::Size t = model_.TotalSize();
  // At least 1 by 1, so an empty layout never yields a zero scroll size.
  SetScrollSizes(fui::Mapping::Text, QSize(std::max(1, t.cx), std::max(1, t.cy)));
}

labelmodel::Point LabelEditView::ScrollPosition() const {
  const QPoint s = scrollPosition();
  return {s.x(), s.y()};
}

labelmodel::Size LabelEditView::ClientSize() const {
  return {viewport()->width(), viewport()->height()};
}

void LabelEditView::ScrollTo(labelmodel::Point p) {
  // Negative targets are clamped to 0 here; no upper limit is applied at this point.
  ScrollToDevicePosition(QPoint(std::max(0, p.x), std::max(0, p.y)));
}

void LabelEditView::ScrollPage(int dx, int dy) {
  // dx and dy are signed page counts, not pixels. QScrollBar clamps the value to its range, so
  // paging past an end stops there.
  if (dx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx * horizontalScrollBar()->pageStep());
  if (dy) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy * verticalScrollBar()->pageStep());
}

void LabelEditView::SetStatusText(const std::string& text) {
  status_ = QString::fromStdString(text);
  if (hooks.statusText) hooks.statusText(status_);
}

// A negative value means that no tool is chosen; UpdateCursor relies on this.
int LabelEditView::CurrentTool() const { return hooks.currentTool ? hooks.currentTool() : -1; }
void LabelEditView::ResetTool() {
  if (hooks.resetTool) hooks.resetTool();
}
bool LabelEditView::CanInsertKind(int kind) const {
  // Without a hook no kind is refused.
  return hooks.canInsertKind ? hooks.canInsertKind(kind) : true;
}
void LabelEditView::RefreshFrame() {
  if (hooks.refreshFrame) hooks.refreshFrame();
  viewport()->update();
}
void LabelEditView::CloseFrame() {
  if (hooks.closeFrame) hooks.closeFrame();
}
void LabelEditView::SetMainGrid(const labelmodel::CGridSetup& grid) {
  if (hooks.setMainGrid) hooks.setMainGrid(grid);
}
bool LabelEditView::ClipboardHasObject() const {
  // A hook replaces the real clipboard test entirely, including when it answers false.
  if (hooks.clipboardHasObject) return hooks.clipboardHasObject();
  return fui::Clipboard::HasPrivate(framework::Program::LabelEditor, QtLabelUi::kObjectFormat);
}
void LabelEditView::SendLabel(int labelNo) {
  if (hooks.sendLabel) hooks.sendLabel(labelNo);
}
void LabelEditView::UpdateOtherViews() {
  if (hooks.updateOtherViews) hooks.updateOtherViews();
}
bool LabelEditView::EditZoom(labelmodel::CGridSetup& grid) { return labelmodel::ui::EditZoom(grid, this); }
bool LabelEditView::EditGrid(labelmodel::CGridSetup& grid) { return labelmodel::ui::EditGrid(grid, this); }
bool LabelEditView::EditSubLabelNames(std::array<std::string, 8>& names) {
  return RunSubLabelNames(names, this);
}
bool LabelEditView::EditFieldTitles(std::vector<std::string>& texts, std::vector<uint16_t>& attrs) {
  CTovLabel* label = Label();
  // The title list needs the label's context, so without a label this counts as cancelled.
  if (!label) return false;
  return RunFieldTitleList(label->Ctx(), texts, attrs, this);
}
bool LabelEditView::EditDisabledFields(CTovLabel& label) {
  return RunEditDisabledFields(label, doc_, *ui_, this);
}
bool LabelEditView::ShowUnitList(CTovLabel& label) {
  return hooks.showUnitList ? hooks.showUnitList(label) : false;
}

QRect LabelEditView::TrackerClientRect() const {
  const auto& r = model_.Tracker().m_Rect;
  // Left and right both at -10 mark a tracker that is not shown. The empty QRect returned for it
  // is what OnDraw and UpdateCursor test.
  if (r.left == -10 && r.right == -10) return {};
  return ToQ(r);
}

// ---------------------------------------------------------------- drawing

void LabelEditView::paintEvent(QPaintEvent* event) {
  // The event's rectangle is in viewport units, while DrawLabel clips in content units. It must be
  // stored before the base class paints, since OnDraw reads it.
  clip_ = event->rect().translated(scrollPosition());
  ScrollView::paintEvent(event);
}

void LabelEditView::OnDraw(QPainter& painter) {
  // Without a valid clip the whole content is drawn.
  DrawLabel(painter, clip_.isValid() ? clip_ : QRect(QPoint(0, 0), totalSize()), true);
  CTovLabel* label = Label();
  if (!label) return;
  // The tracker in client units, drawn through the scrolled painter.
  CPrintObj* sel = label->GetFirstSelected();
  if (sel && model_.IsFieldVisible(*sel)) {
    const QRect t = TrackerClientRect();
    if (!t.isEmpty()) {
      const QPoint s = scrollPosition();
      // The painter is already scrolled, so the scroll is added back: client x 60 at scroll 40 is
      // drawn at 100, which lands on 60 again.
      tracker_->rect = fui::RectTracker::Rect::FromQRect(t.translated(s));
      tracker_->Draw(painter);
    }
  }
  if (model_.BandActive()) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::black, 0, Qt::DotLine);
    painter.setPen(pen);
    const QRect b = ToQ(model_.Band());
    // drawRect with a one-pixel pen covers one pixel more than the width, so 1 is taken off to
    // keep the line inside the band.
    painter.drawRect(b.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

// Draws in content units at the model's current zoom, from back to front: paper, background,
// outlines, surround, grid dots, fields. With screen false the grey surround and shadow are left
// out, as they are not part of the label.
void LabelEditView::DrawLabel(QPainter& painter, const QRect& clip, bool screen) {
  CTovLabel* label = Label();
  if (!label) return;
  const auto& gen = label->Ctx().Gen();
  const QRect outline = ToQ(model_.Outline());
  const QRect store = ToQ(model_.StoreNameArea());
  const QRect extent = ToQ(model_.Extent());
  painter.save();
  // The paper first, then the background bitmap on it, then the outlines
  // over both (never a fill over the bitmap).
  auto paper = [&](const QRect& r) {
    if (r.width() > 0 && r.height() > 0) painter.fillRect(r, Qt::white);
  };
  // With reverse feed the store name area is not painted, and the paper ends a scaled 75 units
  // above the outline's lower edge. Model 13 gets no paper fill in this case.
  if (gen.m_ReverseFeed) {
    if (gen.m_ModelCode != 13)
      paper(FromEdges(outline.left(), outline.top(), outline.left() + outline.width(),
                      outline.top() + outline.height() - model_.ZoomScale(75, false)));
  } else {
    paper(outline);
    paper(store);
  }

  if (label->m_ShowBackground) {
    const labelmodel::CDib* dib = nullptr;
    // A hook that is set decides alone: if it returns null, the document is not asked and no
    // bitmap is drawn.
    if (hooks.backgroundBitmap) {
      dib = hooks.backgroundBitmap(label->m_LabelNo);
    } else if (auto* zdoc = dynamic_cast<const CZentaDbDoc*>(doc_)) {
      if (auto* v = dynamic_cast<const labelmodel::CBmpValue*>(zdoc->BackgroundValues().Lookup(label->m_LabelNo)))
        dib = &v->m_Image;
    }
    if (dib) {
      const QImage img = labelmodel::ui::DibToImage(*dib, true);
      // The image is stretched to the model's bitmap rectangle, whatever its own size.
      if (!img.isNull()) painter.drawImage(ToQ(model_.BitmapRect()), img);
    }
  }
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  auto frame = [&](const QRect& r) {
    if (r.width() > 0 && r.height() > 0) painter.drawRect(r.adjusted(0, 0, -1, -1));
  };
  // Reverse feed draws two frames with the same top and sides, which shows as a cross line above
  // the lower edge. If the outline is 400 high and ZoomScale gives 75, that line is at about 325.
  // Model 13 gets the outer frame alone.
  if (gen.m_ReverseFeed) {
    if (gen.m_ModelCode != 13)
      frame(FromEdges(outline.left(), outline.top(), outline.left() + outline.width(),
                      outline.top() + outline.height() - model_.ZoomScale(75, false)));
    frame(outline);
  } else {
    frame(outline);
    frame(store);
  }
  // The label ends at the extent with reverse feed, otherwise at the store name area, which is the
  // lowest part drawn then.
  const int bottom = gen.m_ReverseFeed ? extent.top() + extent.height() : store.top() + store.height();
  if (screen) {
    const int cr = clip.left() + clip.width(), cb = clip.top() + clip.height();
    const int er = extent.left() + extent.width();
    painter.setPen(Qt::NoPen);
    // Four strips around the label: left, top, right and bottom. They reach only to the clip's
    // edges, so an area outside the repaint is not filled. Strips may overlap in the corners,
    // which is harmless with one colour.
    for (const QRect& r : {FromEdges(0, 0, extent.left(), cb), FromEdges(0, 0, cr, extent.top()),
                           FromEdges(er + 1, 0, cr, cb), FromEdges(0, bottom + 1, cr, cb)})
      if (r.width() > 0 && r.height() > 0) painter.fillRect(r, kSurround);
    // The shadow is half as wide as the left margin and has to follow the surround, which would
    // paint over it. With extent.left() 20 and er 320, d is 10 and the right-hand shadow covers x
    // 321 to 329, starting 10 below the top.
    const int d = extent.left() / 2;
    for (const QRect& r : {FromEdges(er + 1, extent.top() + d, er + d, bottom + 1),
                           FromEdges(extent.left() + d, bottom + 1, er + d, bottom + d)})
      if (r.width() > 0 && r.height() > 0) painter.fillRect(r, kShadow);
  }

  // Grid dots: one batched call for the whole clip.
  lastDots_ = lastDotCalls_ = 0;
  const auto dots = model_.GridDots({clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height()});
  if (!dots.empty()) {
    QPolygon poly(static_cast<int>(dots.size()));
    for (size_t i = 0; i < dots.size(); ++i) poly.setPoint(static_cast<int>(i), dots[i].x, dots[i].y);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPoints(poly);
    lastDots_ = static_cast<int>(dots.size());
    lastDotCalls_ = 1;
  }
  painter.restore();

  // The fields start from the caller's painter state, free of the pens and brushes set above.
  painter.save();
  labelmodel::ui::PainterDrawSink sink(painter);
  for (auto& f : label->m_PrintObjs) {
    if (!model_.IsFieldVisible(*f)) continue;
    // A line or box draws nothing while it is selected (its tracker stands
    // for it); the window shows the line under the tracker, and prints it.
    const labelmodel::CItemType* unit = f->GetItemType();
    const bool lineShownSelected = f->m_Selected && unit != nullptr && unit->m_Kind == labelmodel::kKindLineBox;
    // The flag is cleared just for the drawing call and set again straight after, because the
    // selection itself must not change.
    if (lineShownSelected) f->m_Selected = false;
    label->DrawPrintObj(sink, *f);
    if (lineShownSelected) f->m_Selected = true;
  }
  painter.restore();
}

// ---------------------------------------------------------------- printing

bool LabelEditView::OnPreparePrinting(fui::PrintInfo& info) {
  // A label is always one page; without a label, printing is refused.
  info.minPage = info.maxPage = 1;
  return Label() != nullptr;
}

void LabelEditView::OnPrint(QPainter& painter, fui::PrintInfo& info) {
  const labelmodel::Size total = model_.TotalSize();
  const int hr = info.pageRect.width(), vr = info.pageRect.height();
  const labelmodel::Size ext = CLab1VwEdit::PrintWindowExtent(hr, vr, total);
  // Leaves the page blank when a size is not positive, which also keeps the divisions below from
  // dividing by zero.
  if (ext.cx <= 0 || ext.cy <= 0 || hr <= 0 || vr <= 0) return;
  painter.save();
  // Maps the extent onto the page in device pixels: a page 2400 wide with an extent of 800 gives a
  // factor of 3, so content x 100 prints at 300.
  painter.scale(static_cast<double>(hr) / ext.cx, static_cast<double>(vr) / ext.cy);
  DrawLabel(painter, QRect(0, 0, total.cx, total.cy), false);
  painter.restore();
}

bool LabelEditView::Print() {
  return fui::PrintJob::Print(*this, this, Label() ? QString::fromStdString(Label()->m_Name) : QString());
}

bool LabelEditView::PrintToPdf(const QString& path) {
  return fui::PrintJob::PrintToPdf(*this, path, Label() ? QString::fromStdString(Label()->m_Name) : QString());
}

// ---------------------------------------------------------------- mouse and keys

void LabelEditView::UpdateCursor(QPoint client) {
  const QRect t = TrackerClientRect();
  // While an insert tool is active the tracker's cursors are not offered.
  if (!t.isEmpty() && CurrentTool() < 0) {
    // Client units without the scroll, unlike in OnDraw. Both share this tracker, so each sets the
    // rectangle anew before using it.
    tracker_->rect = fui::RectTracker::Rect::FromQRect(t);
    if (tracker_->SetCursor(*viewport(), client)) return;
  }
  viewport()->unsetCursor();
}

void LabelEditView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    model_.OnLButtonDown({p.x(), p.y()});
  } else if (event->button() == Qt::RightButton) {
    auto menu = BuildContextMenu(p);
    // Requested before exec, which does not return until the menu closes; the repaint can then
    // happen while the menu is open.
    viewport()->update();
    menu->exec(event->globalPosition().toPoint());
  }
}

void LabelEditView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  model_.OnMouseMove({p.x(), p.y()});
  // During a drag the cursor stays as it was, even when the pointer leaves the handle.
  if (!model_.IsDragging()) UpdateCursor(p);
}

void LabelEditView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  model_.OnLButtonUp({p.x(), p.y()});
  viewport()->update();
}

void LabelEditView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // Qt sends a normal press and release before this event and another release after it, so the
  // model also gets OnLButtonUp once the double click is handled.
  model_.OnLButtonDblClk({p.x(), p.y()});
}

// Returning false stops Qt from moving the focus on Tab, so the key reaches keyPressEvent and
// steps through the fields.
bool LabelEditView::focusNextPrevChild(bool) { return false; }

void LabelEditView::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Tab:
      // Tab with Shift falls through to the previous-field case. Both keys are consumed even if
      // the command is disabled.
      if (!(event->modifiers() & Qt::ShiftModifier)) {
        RunCommand(kCmdNextField);
        return;
      }
      [[fallthrough]];
    case Qt::Key_Backtab: RunCommand(kCmdPrevField); return;
    default: break;
  }
  // Tested before the key mapping below, which ignores Ctrl and would pass these to the model as
  // plain Left and Right.
  if (ctrl && event->key() == Qt::Key_Left) return void(RunCommand(kCmdPageLeft));
  if (ctrl && event->key() == Qt::Key_Right) return void(RunCommand(kCmdPageRight));
  EditKey key = EditKey::Other;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = EditKey::Enter; break;
    case Qt::Key_Escape: key = EditKey::Escape; break;
    case Qt::Key_Space: key = EditKey::Space; break;
    case Qt::Key_PageUp: key = EditKey::PageUp; break;
    case Qt::Key_PageDown: key = EditKey::PageDown; break;
    case Qt::Key_Left: key = EditKey::Left; break;
    case Qt::Key_Right: key = EditKey::Right; break;
    case Qt::Key_Up: key = EditKey::Up; break;
    case Qt::Key_Down: key = EditKey::Down; break;
    case Qt::Key_Delete: key = EditKey::Delete; break;
    default: break;
  }
  // Keys that are not mapped, or that the model declines, go to the scroll view's own handling.
  if (key == EditKey::Other || !model_.OnKeyDown(key, 1)) ScrollView::keyPressEvent(event);
}

void LabelEditView::focusInEvent(QFocusEvent* event) {
  ScrollView::focusInEvent(event);
  // A focus event that comes before the constructor has finished must not reach a model without
  // its label.
  if (initialised_) model_.UpdateStatusText();
}

void LabelEditView::focusOutEvent(QFocusEvent* event) {
  ScrollView::focusOutEvent(event);
  if (initialised_) model_.ResetStatusText();
}

void LabelEditView::scrollContentsBy(int dx, int dy) {
  ScrollView::scrollContentsBy(dx, dy);
  // Told after the base class has scrolled, so the model reads the new position.
  model_.OnScrolled();
}

}  // namespace labeleditor::ui
