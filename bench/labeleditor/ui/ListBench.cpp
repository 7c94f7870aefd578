// Opening a shop's label database (999 labels, 999 logos, 200 field titles)
// and showing its list window, against opening the same database without
// windows (target 1.5 or less); showing each of the three modes in turn is
// measured for reference. The windows run on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench/common/BenchSupport.h"
#include "labeleditor/DocListBinding.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/ui/ListWindowUi.h"
#include "labeleditor/ui/MainListView.h"
#include "labelmodel/LogoTb.h"
#include "recorddb/FieldTitleTb.h"

namespace {

using namespace labeleditor;
namespace fs = std::filesystem;

const int kLabels = bench::Sized(999, 20), kLogos = bench::Sized(999, 10),
          kTitles = bench::Sized(200, 10);

QApplication& App() {
  static int argc = 1;
  static char name[] = "labeleditor_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Made once and left to the end of the process: destroyed among the
  // other statics at exit, it would outlive parts of Qt it still uses.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct NoWindows : DocWindows {
  labelmodel::testing::FakeUi labelUi;
  labelmodel::LabelUi& LabelDialogs() override { return labelUi; }
  void OpenLabelWindow(int) override {}
  void CloseLabelWindows(int) override {}
  bool ViewUnitList(int) override { return false; }
  void OpenLogoList() override {}
  void UpdateAllViews() override {}
  void PutLabelClipboard(const std::vector<uint8_t>&) override {}
  bool HasLabelClipboard() const override { return false; }
  std::optional<std::vector<uint8_t>> GetLabelClipboard() override { return std::nullopt; }
  linkprotocol::CZentaLink* SerialLink() override { return nullptr; }
  netlink::CIdEnqLinkList* LinkList() override { return nullptr; }
  std::vector<netlink::CFtpFolder> FtpFolders() const override { return {}; }
};

struct Shop {
  testing::ScratchDir scratch;
  testing::FakeDocHost host{10, scratch.path};
  testing::RecordingDbUi dbUi;
  fs::path path;
  bool ok = false;

  Shop() {
    host.Gen().m_FirstLabelNo = 1;
    host.Gen().m_MaxLabels = kLabels;
    CZentaDbDoc doc(host, dbUi);
    if (!doc.OnNewDocument()) return;
    labelmodel::testing::FakeUi ui;
    if (!doc.CreateLabel(0, ui)) return;
    doc.SetCurrentLabel(0);
    const std::vector<uint8_t> block = doc.CopyLabelBlock();
    for (int slot = 1; slot < kLabels; ++slot) {
      doc.SetCurrentLabel(slot);
      if (doc.PasteLabelBlock(block) != CZentaDbDoc::PasteResult::Pasted) return;
    }
    auto* logos = dynamic_cast<labelmodel::CLogoTb*>(doc.Db().GetTable(32));
    for (uint32_t n = 1; n <= kLogos; ++n) {
      const int w = 64 + 8 * static_cast<int>(n % 8), h = 40;
      const int stride = (w + 31) / 32 * 4;
      std::vector<uint8_t> rows(static_cast<size_t>(stride * h));
      for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(n * 7 + i * 13);
      labelmodel::CDib dib;
      if (!dib.CreateFromScaleImage(w, h, true, rows) || !logos->StoreBitmap(n, dib.Bytes()))
        return;
    }
    auto* titles = doc.Db().GetTable(36);
    for (uint32_t n = 1; n <= kTitles; ++n) {
      auto rec = std::make_unique<recorddb::CFieldTitleRec>();
      rec->SetTitle("Field title " + std::to_string(n));
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      if (!titles->AddRecord(n, recorddb::CFieldTitleRec::kDataSize, base)) return;
    }
    doc.StoreAllLabels();
    path = scratch.path / "shop.zdb";
    ok = doc.OnSaveDocument(path);
  }
};

// The program's main window: there before a database is opened, so the list
// is a child window in it, as the list child frame is.
QWidget& MainWindow() {
  App();
  static QWidget* w = [] {
    auto* m = new QWidget;
    m->resize(720, 520);
    m->show();
    QApplication::processEvents();
    return m;
  }();
  return *w;
}

Shop& S() {
  static Shop s;
  return s;
}

bool Opened(CZentaDbDoc& doc) {
  return doc.LabelCount() == kLabels && doc.Db().GetTable(32)->GetRecordCount() == kLogos &&
         doc.Db().GetTable(36)->GetRecordCount() == kTitles;
}

void OpenDatabase(benchmark::State& state) {
  auto& s = S();
  if (!s.ok) bench::Fail(state, "the shop database was not made");
  for (auto _ : state) {
    CZentaDbDoc doc(s.host, s.dbUi);
    if (!doc.OnOpenDocument(s.path) || !Opened(doc)) bench::Fail(state, "open failed");
    benchmark::DoNotOptimize(&doc);
  }
}
BENCHMARK(OpenDatabase)->Unit(benchmark::kMillisecond);

// Opens the database and shows its list window; every mode when asked.
void ShowList(benchmark::State& state, bool everyMode) {
  auto& s = S();
  MainWindow();
  if (!s.ok) bench::Fail(state, "the shop database was not made");
  for (auto _ : state) {
    CZentaDbDoc doc(s.host, s.dbUi);
    if (!doc.OnOpenDocument(s.path) || !Opened(doc)) bench::Fail(state, "open failed");
    NoWindows windows;
    ui::QtListUi listUi(s.host.Context());
    CDocListBinding binding(doc, windows, listUi);
    ui::CMainListView view(binding, listUi, &MainWindow());
    view.resize(700, 500);
    view.OnInitialUpdate();
    view.show();
    // Painted at once, without waiting for the event loop.
    view.repaint();
    int rows = view.ItemModel().rowCount();
    int expected = kLabels;
    if (everyMode) {
      view.SetTab(1);
      view.repaint();
      rows += view.ItemModel().rowCount();
      view.SetTab(2);
      view.RunCommand(cmd::kFilterAllTitles);
      view.repaint();
      rows += view.ItemModel().rowCount();
      expected += kLogos + kTitles;
    }
    if (rows != expected) bench::Fail(state, "rows missing: " + std::to_string(rows));
  }
}

void OpenAndShowList(benchmark::State& state) {
  ShowList(state, false);
}
BENCHMARK(OpenAndShowList)->Unit(benchmark::kMillisecond);

void OpenAndShowEveryMode(benchmark::State& state) {
  ShowList(state, true);
}
BENCHMARK(OpenAndShowEveryMode)->Unit(benchmark::kMillisecond);

const bench::Ratio vsOpen("labeleditor: open and show the list / open", "OpenAndShowList",
                          "OpenDatabase", "<= 1.5");
const bench::Ratio vsOpenAll("labeleditor: open and show each list mode / open",
                             "OpenAndShowEveryMode", "OpenDatabase", "for reference");

}  // namespace
