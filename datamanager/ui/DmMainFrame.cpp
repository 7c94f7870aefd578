/*
 * Builds the main window and carries control between its menus, tabs, pages, the open document and
 * the settings in model_. Start has to follow construction, because it makes the document that the
 * pages and the document commands work on. A menu choice or tab click becomes a command id that
 * the router offers along a chain of targets; page commands end in switcher_, while CreateView,
 * ShowView and PressTab make a page, bring it forward and mark its tab. Start, closeEvent and the
 * destructor share closed_, so a shutdown already done is not repeated.
 */
#include "datamanager/ui/DmMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamanager/DmMenus.h"
#include "datamanager/DmMessages.h"
#include "datamanager/WindowPlacement.h"
#include "datamanager/ui/DmDialogs.h"
#include "datamanager/ui/DmDocument.h"
#include "datamanager/ui/DmPage.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/LockIndicators.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Printing.h"
#include "framework/ui/Text.h"
#include "framework/ui/Application.h"
#include "linkprotocol/ui/QtSessionUi.h"

namespace datamanager::ui {

namespace fu = framework::ui;

namespace {

// Copies an item with its whole submenu tree by calling itself for each child; an item without
// children ends the recursion.
fu::MenuItem ToMenuItem(const DmMenuItem& item) {
  fu::MenuItem out;
  out.text = QString::fromUtf8(item.text.c_str());
  out.id = item.id;
  for (const auto& sub : item.items) out.items.push_back(ToMenuItem(sub));
  return out;
}

constexpr const char* kPlacementGroup = "Window size";

// The frame whose settings give every window's texts their code page.
const CMainFrame* g_textFrame = nullptr;

// The pages share the room the frame gives them: a page wider or taller
// than that (a report's bar) is cut at the edge, it never grows the frame.
class PageStack : public QStackedWidget {
 public:
  using QStackedWidget::QStackedWidget;
  // A zero hint replaces the stacked widget's own, which would be as large as its largest page
  // needs and would so set a lower limit on the frame's size.
  QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace

CMainFrame::CMainFrame(Options options, QWidget* parent)
    : MainFrame(SingleView, parent),
      options_(std::move(options)),
      ui_(this),
      model_(options_.startDir, options_.setupEditing, ui_) {
  setObjectName("BrimvaleMainFrame");
  setWindowTitle("Brimvale");
  // Names and texts are bytes in the code page of the scale font setting:
  // every window converts them with it, also after the setting changed.
  g_textFrame = this;
  // The lambda reads the setting at each call, so no code page is cached here. It holds this,
  // which is why the destructor has to take it out again.
  fu::SetDisplayCodePageSource([this] { return model_.Settings().GetCodePage(); });
  ui_.SetFrame(&model_);
  ui_.SetTitleSink([this](const std::string& title) {
    setWindowTitle(fu::ToQt(title) + QStringLiteral(" - Brimvale"));
  });
  // Queued, so close() runs from the event loop after the code that asked for it has returned;
  // closing at once would shut down the document and model while their own call is still on the
  // stack.
  ui_.SetCloseSink([this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); });
  model_.SetCanLeaveKeyboardPage([this] { return CanLeaveKeyboardPage(); });
  auto* session = new linkprotocol::ui::QtSessionUi(framework::Program::DataManager, this);
  // The options are read from the settings when the session asks for them, so a changed scale type
  // or production setting is picked up without making a new session.
  session->SetProgressOptions([this] {
    linkprotocol::ui::ProgressOptions o;
    o.productionTotals = model_.Settings().GetUseProduction();
    o.usaMexico = model_.Settings().GetScaleType() == CScaleSettings::kUsaMexico;
    return o;
  });
  defaultSession_.reset(session);
  model_.Rs232().SetSessionUi(session);
  serialEditor_ = std::make_unique<linkprotocol::ui::QtSerialSettingsEditor>(this);
  linkprotocol::CZentaRs232Link::SetDefaultSettingsEditor(serialEditor_.get());

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  tabBar_ = new QWidget(central);
  tabBar_->setObjectName("154");
  tabLayout_ = new QHBoxLayout(tabBar_);
  tabLayout_->setContentsMargins(0, 3, 0, 3);
  tabLayout_->setSpacing(1);
  column->addWidget(tabBar_);
  stack_ = new PageStack(central);
  column->addWidget(stack_, 1);
  setCentralWidget(central);
  statusBar()->showMessage(QStringLiteral("Ready"));
  fu::LockIndicators::AddTo(*statusBar());

  // Order decides who gets a command first: the current page, then the document, the frame and the
  // application. The list is built anew on each call because the page changes; before Start the
  // document entry is null, and so is the page entry while no page exists.
  router().SetChain([this] {
    DmPage* page = Page(switcher_.Current());
    fu::View* view = page;
    return std::vector<fu::CommandTarget*>{view, document_.get(), this, fu::Application::instance()};
  });
  RegisterCommands();
}

// A frame destroyed without a completed close still closes the document and then the model here.
// This comes before the pages are deleted, and the pages go before document_, which is destroyed
// with the members.
CMainFrame::~CMainFrame() {
  if (!closed_) {
    if (document_) document_->Doc().OnCloseDocument();
    model_.Close();
  }
  // The link class holds this pointer statically, beyond the frame's life, while serialEditor_
  // dies with the frame.
  linkprotocol::CZentaRs232Link::SetDefaultSettingsEditor(nullptr);
  // The pages are views of the document: they go first.
  for (auto& [n, page] : pages_) delete page;
  pages_.clear();
  // A frame created later may have installed its own source; the check keeps this one from
  // removing it.
  if (g_textFrame == this) {
    g_textFrame = nullptr;
    fu::SetDisplayCodePageSource({});
  }
}

CDorrickZentaDoc& CMainFrame::Doc() { return document_->Doc(); }

DmPage* CMainFrame::Page(int page) const {
  auto it = pages_.find(page);
  return it == pages_.end() ? nullptr : it->second;
}

QToolButton* CMainFrame::Tab(int page) const {
  auto it = tabs_.find(page);
  return it == tabs_.end() ? nullptr : it->second;
}

// Null puts back the session made in the constructor, which defaultSession_ keeps for this
// purpose.
void CMainFrame::SetSessionUi(linkprotocol::LinkSessionUi* ui) {
  model_.Rs232().SetSessionUi(ui ? ui : defaultSession_.get());
}

// Maps COM1 to COM4 to device names from the "Ports" group of the stored settings. A missing or
// empty entry leaves that port as the link has it.
void CMainFrame::ApplyPortDevices() {
  QSettings settings;
  settings.beginGroup("Ports");
  for (int n = 1; n <= 4; ++n) {
    const QString com = QStringLiteral("COM%1").arg(n);
    const QString device = settings.value(com).toString();
    if (!device.isEmpty()) model_.Rs232().SetPortDevice(com.toStdString(), device.toStdString());
  }
}

// Returns false when no document could be opened; the model is then closed already and the window
// should not be shown. The session, ports, tabs and menus are ready before OnNewDocument, which
// may show windows of its own.
bool CMainFrame::Start() {
  model_.Start();
  ApplyPortDevices();
  CreateTabBar();
  RebuildMenus();
  document_ = std::make_unique<DmDocument>(model_, ui_, options_.factory);
  // Set before OnNewDocument, so update hints raised while the database opens reach document_,
  // which exists by then.
  ui_.SetUpdateViews([this](int hint) { document_->UpdateAllViews(nullptr, hint); });
  if (!document_->Doc().OnNewDocument(options_.currentDir)) {
    // Marks the shutdown as done, so neither closeEvent nor the destructor closes the model a
    // second time.
    closed_ = true;
    model_.Close();
    return false;
  }
  // The menus follow settings the wizard may have changed.
  RebuildMenus();
  CreateView(kPagePlu);
  // Page number 0 has no entry in pages_, so there is no old page to deactivate.
  ShowView(0, kPagePlu);
  PressTab(kPagePlu);
  return true;
}

void CMainFrame::CreateTabBar() {
  for (auto& [n, b] : tabs_) delete b;
  tabs_.clear();
  while (QLayoutItem* item = tabLayout_->takeAt(0)) delete item;
  for (int page : TabPages(model_.Settings())) {
    const PageInfo& info = PageInfoOf(page);
    auto* b = new QToolButton(tabBar_);
    b->setObjectName(QString::number(info.command));
    QString text = QString::fromUtf8(info.name.data(), int(info.name.size()));
    b->setToolTip(text);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    // A name wider than the tab goes on two lines, broken at the space
    // nearest its middle.
    if (QFontMetrics(f).horizontalAdvance(text) > 90) {
      // For "Store Name Data" (15 characters, middle 7) the spaces are at 5 and 10, at distances 2
      // and 3, so the break falls at 5: "Store" over "Name Data". On a tie the earlier space
      // stays, and a text without a space keeps one line.
      int best = -1;
      for (int i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
          best = i;
      if (best > 0) text[best] = '\n';
    }
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(100, 47);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A click goes through the router as the Window menu's command does;
    // the frame presses the right tab afterwards.
    connect(b, &QToolButton::clicked, this, [this, page, cmd = info.command] {
      // A checkable button has already toggled itself when clicked signals, so a command nobody
      // handled must be followed by pressing the current page's tab again.
      if (!router().Dispatch(cmd)) PressTab(switcher_.Current());
      (void)page;
    });
    tabLayout_->addWidget(b);
    tabs_[page] = b;
  }
  tabLayout_->addStretch(1);
}

// Builds the menu bar from the current settings and the setup editing flag, so it has to run again
// after either source of choices changes.
void CMainFrame::RebuildMenus() {
  // The status bar prompts come from the string table under the command ids.
  router().SetPrompts(DmStrings());
  fu::MenuTable table;
  for (const auto& popup : MenuBarFor(model_.Settings(), model_.SetupEditing()))
    table.push_back(ToMenuItem(popup));
  SetMenuTable(std::move(table));
}

// Ties each page's command to its number, captured by value because the handlers outlive the loop.
// The check mark is worked out from switcher_ on each update, so it needs no upkeep when pages
// change.
void CMainFrame::RegisterCommands() {
  for (const PageInfo& p : PageTable()) {
    const int page = p.page;
    // The report pages open only when there is something to show.
    if (IsReportPage(page))
      OnCommand(p.command, [this, page] { ChoosePage(page); });
    else
      OnCommand(p.command, [this, page] { SwitchPage(page); });
    OnUpdate(p.command, [this, page](fu::CommandUi& ui) { ui.SetCheck(switcher_.Current() == page); });
  }
  OnCommand(32777, [this] { OnOptions(); });
  OnCommand(32811, [this] { OnLabelSizes(); });
  OnCommand(32781, [this] { OnCommsSetup(); });
  OnCommand(32815, [this] {
    if (model_.OnLoadSetup()) RebuildMenus();
  });
  OnCommand(32814, [this] { model_.OnSaveSetup(); });
  OnCommand(32785, [this] { OnPluFields(); });
  OnCommand(32817, [this] { OnProductionReportFields(); });
  OnCommand(fu::id::AppAbout, [this] { OnAppAbout(); });
  // Every view takes the printer's new page afterwards.
  OnCommand(fu::id::FilePrintSetup, [this] {
    fu::PrintJob::PrintSetup(this);
    document_->UpdateAllViews(nullptr, 0);
  });
  OnCommand(fu::id::FileNew, [this] {
    Doc().OnFileNew(options_.currentDir);
    document_->UpdateAllViews(nullptr, 0);
  });
  router().AddAccelerators(fu::StandardAccelerators());
}

// Adds the report check to SwitchPage. ReportPageRefusal gives 0 to let the page open, otherwise
// the id of the message to show; a report page that is already current skips the question. False
// means the number was out of range, the report was refused or the switch failed.
bool CMainFrame::ChoosePage(int page) {
  if (page < 1 || page > kPageCount) return false;
  if (IsReportPage(page) && page != switcher_.Current()) {
    const uint32_t refusal = ReportPageRefusal(Doc(), page, HasView(page));
    if (refusal != 0) {
      fu::MessageBox::ShowId(refusal, fu::MessageBox::Ok, fu::MessageBox::Warning, {}, this);
      // The click may have pressed the refused page's tab, so the mark is moved back to the page
      // still shown.
      PressTab(switcher_.Current());
      return false;
    }
  }
  return SwitchPage(page);
}

bool CMainFrame::SwitchPage(int page) {
  if (page < 1 || page > kPageCount) return false;
  return switcher_.SwitchPage(page);
}

void CMainFrame::OnCommsSetup() { model_.Rs232().EditSettings(); }

// Both the model and closeEvent ask this. With another page current, or the keyboard page not yet
// made, there is nothing to save and leaving is allowed; otherwise the page's QuerySave decides.
bool CMainFrame::CanLeaveKeyboardPage() {
  if (switcher_.Current() != kPageKeyboard) return true;
  DmPage* page = Page(kPageKeyboard);
  return page == nullptr || page->QuerySave();
}

// Makes a page at first use and keeps it; a second call does nothing. The page is entered in
// pages_ and given its document before OnInitialUpdate, so the first fill can already find both.
void CMainFrame::CreateView(int page) {
  if (HasView(page)) return;
  DmPageContext ctx;
  ctx.page = page;
  ctx.doc = &Doc();
  ctx.frame = &model_;
  ctx.document = document_.get();
  ctx.ui = &ui_;
  ctx.insert = &insert_;
  DmPage* view = MakeDmPage(ctx, stack_);
  view->setObjectName(QStringLiteral("page%1").arg(page));
  pages_[page] = view;
  stack_->addWidget(view);
  view->SetDocument(document_.get());
  view->OnInitialUpdate();
}

// The old page is deactivated and told it is hidden before the new one comes forward, so the two
// are never active together. If the new page does not exist, nothing changes and the old one stays
// active.
void CMainFrame::ShowView(int oldPage, int newPage) {
  DmPage* old = Page(oldPage);
  DmPage* now = Page(newPage);
  if (now == nullptr) return;
  if (old != nullptr && old != now) {
    old->OnActivateView(false);
    old->OnPageHidden();
  }
  stack_->setCurrentWidget(now);
  now->OnActivateView(true);
  now->OnPageShown();
}

// Checks the tab of this page and clears the others; a page without a tab leaves them all
// unpressed.
void CMainFrame::PressTab(int page) {
  for (auto& [n, b] : tabs_) b->setChecked(n == page);
}

void CMainFrame::RefreshReport(int page) {
  if (DmPage* p = Page(page)) p->RefreshReport();
}

void CMainFrame::OnOptions() {
  if (RunOptionsDialog(this, model_, document_ ? &Doc() : nullptr)) {
    // The model hears of the change before the menus and views are rebuilt from its settings; on
    // Cancel none of this runs.
    model_.OnSettingsChanged();
    RebuildMenus();
    document_->UpdateAllViews(nullptr, 0);
  }
}

void CMainFrame::OnLabelSizes() {
  if (RunLabelSizesDialog(this, model_.Settings())) {
    model_.OnSettingsChanged();
    document_->UpdateAllViews(nullptr, 0);
  }
}

void CMainFrame::OnFieldDefinitions(bool production) {
  // Both maps are edited through the same dialog, and the reference makes an OK change the model's
  // own map.
  PluFieldMap& map = production ? model_.ProductionFields() : model_.PluFields();
  if (RunFieldDefsDialog(this, map, production)) document_->UpdateAllViews(nullptr, 0);
}

void CMainFrame::OnAppAbout() { RunAboutDialog(this); }

void CMainFrame::ApplySavedPlacement() {
  QSettings settings;
  settings.beginGroup(kPlacementGroup);
  StoredPlacement stored;
  if (settings.contains("Rect")) stored.rect = settings.value("Rect").toString().toStdString();
  // A missing key and a value that is not a number both give nullopt, leaving the choice of a
  // default to WindowPlacement.
  auto readInt = [&](const char* key) -> std::optional<int> {
    if (!settings.contains(key)) return std::nullopt;
    bool ok = false;
    const int v = settings.value(key).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
  };
  stored.icon = readInt("icon");
  stored.max = readInt("max");
  stored.status = readInt("status");
  std::vector<WindowRect> screens;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->availableGeometry();
    // QRect's right() and bottom() name the last pixel inside, while WindowRect holds the edge
    // after it: a screen from 0 with width 1920 has right() 1919 and is stored as 1920. Width is
    // then simply right minus left, as setGeometry uses it below.
    screens.push_back({g.left(), g.top(), g.right() + 1, g.bottom() + 1});
  }
  const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const Placement p = WindowPlacement::FromStored(stored, border, border, screens);
  setGeometry(p.normal.left, p.normal.top, p.normal.right - p.normal.left,
              p.normal.bottom - p.normal.top);
  statusBar()->setVisible(p.statusBarVisible);
  // Set before the window is shown, because a start in the minimised state gives changeEvent no
  // chance to learn it.
  wasMaximized_ = p.restoreToMaximized;
  if (p.showState == kShowMaximized)
    showMaximized();
  else if (p.showState == kShowMinNoActive || p.showState == kShowMinimized)
    showMinimized();
  else
    show();
}

void CMainFrame::SavePlacement() {
  Placement p;
  // While maximised or minimised, the size to return to is the normal geometry; the current
  // geometry stands in when Qt has no valid one.
  const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
  p.normal = {g.left(), g.top(), g.right() + 1, g.bottom() + 1};
  if (isMinimized()) {
    p.showState = kShowMinimized;
    p.restoreToMaximized = wasMaximized_;
  } else if (isMaximized()) {
    p.showState = kShowMaximized;
  } else {
    p.showState = kShowNormal;
  }
  p.statusBarVisible = statusBar()->isVisible();
  const StoredPlacement s = WindowPlacement::ToStored(p, true);
  QSettings settings;
  settings.beginGroup(kPlacementGroup);
  settings.setValue("Rect", QString::fromStdString(*s.rect));
  settings.setValue("icon", s.icon.value_or(0));
  settings.setValue("max", s.max.value_or(0));
  // Without a status value the key is not written, so one stored earlier stays.
  if (s.status) settings.setValue("status", *s.status);
}

// Maximised and then minimised, the window keeps wasMaximized_ true, and SavePlacement stores that
// as the state to restore.
void CMainFrame::changeEvent(QEvent* event) {
  // Minimised, the window goes back to the state it last had.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) wasMaximized_ = isMaximized();
  MainFrame::changeEvent(event);
}

// Asks first, since a refusal must leave everything open. After consent the placement is saved
// while the window still has it, then the document closes before the model it was built on. A
// close event arriving later is accepted at once.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  // The document's question includes the keyboard page's.
  if (document_ ? !document_->SaveModified() : !CanLeaveKeyboardPage()) {
    event->ignore();
    return;
  }
  SavePlacement();
  if (document_) document_->Doc().OnCloseDocument();
  model_.Close();
  closed_ = true;
  event->accept();
}

}  // namespace datamanager::ui
