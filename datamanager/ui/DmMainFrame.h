#pragma once
// The data manager's main window: the tab bar of the pages the settings
// allow, the ten pages made when first chosen and kept, the menus pruned by
// the settings, the Setup commands, the window placement kept under
// "Window size", and the setup file read at start and written at close in
// the folder the program started in.
#include <QMainWindow>
#include <filesystem>
#include <map>
#include <memory>

#include "datamanager/DescEditor.h"
#include "datamanager/DmFrameModel.h"
#include "datamanager/DmPages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ui/DmQtUi.h"
#include "framework/ui/MainFrame.h"

class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace linkprotocol {
class LinkSessionUi;
namespace ui {
class QtSerialSettingsEditor;
}
}  // namespace linkprotocol

namespace datamanager::ui {

class DmDocument;
class DmPage;

class CMainFrame : public framework::ui::MainFrame, public PageHost {
  Q_OBJECT
 public:
  struct Options {
    std::filesystem::path startDir;    // setup file, backup folder, animations
    std::filesystem::path currentDir;  // where "UNTITLED.ZDB" is made
    bool setupEditing = false;         // the "D" switch
    CDorrickZentaDoc::DatabaseFactory factory;  // tests; empty: the program's
  };
  explicit CMainFrame(Options options, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Creation: the setup file, the tab bar, the menus, then the first
  // document (which may run the install wizard). False: the program cannot
  // run (the reason has been shown).
  bool Start();
  // Applies the placement kept from the last run and shows the window.
  void ApplySavedPlacement();

  DmFrameModel& Model() { return model_; }
  DmQtUi& Ui() { return ui_; }
  DmDocument& Document() { return *document_; }
  CDorrickZentaDoc& Doc();
  int CurrentPage() const { return switcher_.Current(); }
  DmPage* Page(int page) const;
  QToolButton* Tab(int page) const;
  // Chooses a page as its tab or Window menu command does (with the report
  // pages' checks); false when it did not change to it.
  bool ChoosePage(int page);
  // Shows page 1..10 without the report pages' data check.
  bool SwitchPage(int page);
  // Rebuilds the menu bar for the current settings.
  void RebuildMenus();
  // The session front end of the serial link (the frame keeps a default).
  void SetSessionUi(linkprotocol::LinkSessionUi* ui);

  // PageHost
  bool CanLeaveKeyboardPage() override;
  bool HasView(int page) const override { return pages_.count(page) != 0; }
  void CreateView(int page) override;
  void ShowBar(PageBar bar) override { bar_ = bar; }
  void ShowView(int oldPage, int newPage) override;
  void PressTab(int page) override;
  void RefreshReport(int page) override;
  PageBar Bar() const { return bar_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateTabBar();
  void RegisterCommands();
  void OnOptions();
  void OnLabelSizes();
  void OnFieldDefinitions(bool production);
  void OnPluFields() { OnFieldDefinitions(false); }
  void OnProductionReportFields() { OnFieldDefinitions(true); }
  void OnCommsSetup();
  void OnAppAbout();
  void SavePlacement();
  void ApplyPortDevices();

  Options options_;
  DmQtUi ui_;
  DmFrameModel model_;
  std::unique_ptr<DmDocument> document_;
  DescInsertState insert_;
  PageSwitcher switcher_{*this};
  PageBar bar_ = PageBar::None;
  std::map<int, DmPage*> pages_;
  std::map<int, QToolButton*> tabs_;
  QStackedWidget* stack_ = nullptr;
  QWidget* tabBar_ = nullptr;
  QHBoxLayout* tabLayout_ = nullptr;
  std::unique_ptr<linkprotocol::LinkSessionUi> defaultSession_;
  std::unique_ptr<linkprotocol::ui::QtSerialSettingsEditor> serialEditor_;
  bool closed_ = false;
  bool wasMaximized_ = false;
};

}  // namespace datamanager::ui
