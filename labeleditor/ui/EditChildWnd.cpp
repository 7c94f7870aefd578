/*
 * Builds the window for editing one label and keeps its toolbox, selected field kind and title in
 * step. Button, index and kind are tied by position: id 102 + i stands for kinds_[i], and the
 * cursor is index -1. A click goes through the button group to SelectTool, which stores the index,
 * presses the button, emits the prompt and gives the view the focus. GetSelectedKind then reads
 * the stored index.
 */
#include "labeleditor/ui/EditChildWnd.h"

#include <QButtonGroup>
#include <QFrame>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "framework/ui/Dialog.h"
#include "framework/ui/Text.h"
#include "framework/ui/View.h"
#include "labeleditor/ToolboxKinds.h"
#include "labeleditor/ui/ZentaLabelDoc.h"
#include "labelmodel/ItemType.h"

namespace labeleditor::ui {

namespace {
QToolButton* MakeButton(const QString& text, int id) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setCheckable(true);
  b->setFixedSize(64, 40);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  framework::ui::Dialog::SetId(*b, id);
  return b;
}
}  // namespace

CEditChildWnd::CEditChildWnd(CZentaLabelDoc& doc, int slot, framework::ui::View& view,
                             const labelmodel::CLabDef& def, QWidget* parent)
    : ChildFrame(parent), doc_(doc), slot_(slot), kinds_(ToolboxKinds(def)) {
  setObjectName(QStringLiteral("LabelEditWindow"));
  toolbox_ = new QToolBar(QStringLiteral("Toolbox"));
  toolbox_->setObjectName(QStringLiteral("113"));
  toolbox_->setMovable(false);
  toolbox_->setOrientation(Qt::Vertical);
  group_ = new QButtonGroup(toolbox_);
  group_->setExclusive(true);
  auto* cursor = MakeButton(QStringLiteral("Select"), kCursorId);
  cursor->setToolTip(QString::fromLatin1(kCursorPrompt));
  group_->addButton(cursor, kCursorId);
  toolbox_->addWidget(cursor);
  for (size_t i = 0; i < kinds_.size(); ++i) {
    // The display name can be null; the kind's number is the button text then.
    const char* name = labelmodel::CItemType::GetDisplayName(kinds_[i]);
    auto* b = MakeButton(name ? QString::fromLatin1(name) : QString::number(kinds_[i]),
                         kFirstToolId + static_cast<int>(i));
    b->setToolTip(framework::ui::ToQt(labelmodel::GetInsertPrompt(kinds_[i])));
    group_->addButton(b, kFirstToolId + static_cast<int>(i));
    toolbox_->addWidget(b);
  }
  // idClicked reports user clicks only, so the setChecked in SelectTool does not come back here.
  // Id 103 gives index 1.
  connect(group_, &QButtonGroup::idClicked, this,
          [this](int id) { SelectTool(id == kCursorId ? -1 : id - kFirstToolId); });
  inner().addToolBar(Qt::LeftToolBarArea, toolbox_);
  SetView(view);
  connect(&doc, &framework::ui::Document::titleChanged, this, &CEditChildWnd::Retitle);
  // Needs the buttons, one of which it presses, and the view set above, which gets the focus.
  SelectTool(-1);
  Retitle();
}

int CEditChildWnd::GetSelectedKind() const {
  if (selected_ < 0 || static_cast<size_t>(selected_) >= kinds_.size()) return -1;
  return kinds_[static_cast<size_t>(selected_)];
}

void CEditChildWnd::SelectTool(int index) {
  // With five kinds index 4 is the last tool and 5 becomes the cursor. The size is cast to int
  // because -1 compared with an unsigned size would count as too large.
  if (index >= static_cast<int>(kinds_.size())) index = -1;
  selected_ = index;
  const int id = index < 0 ? kCursorId : kFirstToolId + index;
  if (auto* b = group_->button(id)) b->setChecked(true);
  // GetSelectedKind reads selected_, so the index must be stored before this.
  const QString prompt = index < 0 ? QString::fromLatin1(kCursorPrompt)
                                   : framework::ui::ToQt(labelmodel::GetInsertPrompt(GetSelectedKind()));
  emit toolPrompt(prompt);
  if (framework::ui::View* v = activeView()) v->widget().setFocus();
}

QSize CEditChildWnd::SizeToShow(QSize content) const {
  // The sub-window's frame and title, the toolbox beside the view, the
  // view's border; each from the widget's own measure, since a window just
  // shown has not been laid out yet.
  const QMargins frame = contentsMargins();
  int border = 0;
  if (auto* view = activeView() ? qobject_cast<const QFrame*>(&activeView()->widget()) : nullptr)
    border = 2 * view->frameWidth();
  const QSize tools = toolbox_->sizeHint();
  // Widths add up, but the taller of toolbox and view sets the height. Content 400 x 300, toolbox
  // 70 x 500, side and bottom margins 4, top 30 and border 2 give 480 x 534.
  return {frame.left() + frame.right() + tools.width() + content.width() + border,
          frame.top() + frame.bottom() + std::max(tools.height(), content.height() + border)};
}

QString CEditChildWnd::TitleText() const {
  QString title = QStringLiteral("Label Edit");
  // A slot without a label leaves the plain "Label Edit"; a name shorter than 20 is taken whole.
  if (const auto* label = doc_.Model().GetLabel(slot_))
    title += QStringLiteral(": ") + framework::ui::ToQt(label->m_Name.substr(0, 20));
  return title;
}

void CEditChildWnd::Retitle() { setWindowTitle(TitleText()); }

}  // namespace labeleditor::ui
