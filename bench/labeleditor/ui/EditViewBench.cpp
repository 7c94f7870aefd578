// The label editing window on a 99-field label at the largest zoom (500 %)
// with the finest grid (0.5 mm): a whole repaint (surround, shadow, grid,
// fields, tracker) and one drag step (the tracker moved and the area it
// leaves and enters repainted), each against painting the same fields once
// with no grid. Target: the grid and the tracker add at most 2x.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "bench/common/BenchSupport.h"
#include "labeleditor/tests/EditViewFixture.h"
#include "labeleditor/ui/LabelEditView.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/ui/PainterDrawSink.h"

namespace {

using namespace labelmodel::testing;
using labeleditor::ui::LabelEditView;
using labelmodel::CTovLabel;

QApplication& App() {
  static int argc = 1;
  static char name[] = "labeleditor_edit_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// 99 fields of every kind over a 60 x 40 mm model-10 label.
struct BigLabel {
  Fixture fx{10};
  FakeDocument doc;
  CTovLabel label{fx.ctx};
  std::unique_ptr<LabelEditView> view;

  BigLabel() {
    App();
    fx.ctx.Gen().m_MaxFields = 99;
    label.m_Width = 600;
    label.m_Height = 400;
    label.m_Grid.m_ZoomH = label.m_Grid.m_ZoomV = 500;
    label.m_Grid.m_GridWidth = label.m_Grid.m_GridHeight = 5;
    label.m_Grid.m_DisplayGrid = true;
    const struct {
      uint16_t unit, pid;
    } kinds[] = {{kUnitText, kPidIngredients}, {kUnitNumeric, kPidPrice}, {kUnitBarCode, kPidEan},
                 {kUnitLine, kPidBox},         {kUnitDate, kPidPackDate}, {kUnitTime, kPidTime},
                 {kUnitGraph, kPidGraph},      {kUnitTitle, kPidTitle},  {kUnitLogo, kPidLogo}};
    for (int i = 0; i < 99; ++i) {
      const auto& k = kinds[i % 9];
      const int x = 10 + (i % 11) * 52, y = 10 + (i / 11) * 42;
      labeleditor::testing::AddField(label, k.unit, k.pid, {x, y, x + 48, y + 36});
    }
    labeleditor::testing::AsStored(label);
    view = std::make_unique<LabelEditView>(&doc, &label, 0);
    view->resize(1200, 900);
    view->Model().SelectField(label.m_PrintObjs[50].get());
  }
  QSize Total() const { return view->totalSize(); }
};

BigLabel& Big() {
  static BigLabel* b = new BigLabel;
  return *b;
}

void FieldsOnce(benchmark::State& state) {
  BigLabel& b = Big();
  QImage img(b.Total(), QImage::Format_RGB32);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    labelmodel::ui::PainterDrawSink sink(p);
    for (auto& f : b.label.m_PrintObjs) b.label.DrawPrintObj(sink, *f);
  }
  if (b.label.m_PrintObjs.size() != 99)
    bench::Fail(state, "fields missing: " + std::to_string(b.label.m_PrintObjs.size()));
}
BENCHMARK(FieldsOnce)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State& state) {
  BigLabel& b = Big();
  QImage img(b.Total(), QImage::Format_RGB32);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    b.view->OnDraw(p);
  }
  if (b.view->lastGridCalls() != 1 || b.view->lastGridDots() < 5000) bench::Fail(state, "grid not drawn");
}
BENCHMARK(Repaint)->Unit(benchmark::kMillisecond);

// One mouse move of a drag and the repaint of what it invalidates (the
// tracker's old and new place, grown by 3 pixels), as the window does.
void DragStep(benchmark::State& state) {
  BigLabel& b = Big();
  QImage img(b.Total(), QImage::Format_RGB32);
  auto& m = b.view->Model();
  const labelmodel::Rect sel = m.SelectionRect();
  const labelmodel::Point start{(sel.left + sel.right) / 2, (sel.top + sel.bottom) / 2};
  m.OnLButtonDown(start);
  if (!m.IsDragging()) bench::Fail(state, "no drag");
  int step = 0;
  for (auto _ : state) {
    const labelmodel::Rect before = m.Tracker().m_Rect;
    step = (step + 1) % 40;
    m.OnMouseMove({start.x + step, start.y + step / 2});
    const labelmodel::Rect after = m.Tracker().m_Rect;
    const QRect dirty = QRect(QPoint(std::min(before.left, after.left) - 3, std::min(before.top, after.top) - 3),
                              QPoint(std::max(before.right, after.right) + 3, std::max(before.bottom, after.bottom) + 3));
    QPainter p(&img);
    p.setClipRect(dirty);
    b.view->DrawLabel(p, dirty, true);
  }
  m.OnLButtonUp({start.x, start.y});
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

const bench::Ratio repaintRatio("labeleditor: repaint 99 fields, zoom 500 %, grid 0.5 mm / fields once", "Repaint",
                                "FieldsOnce", "<= 2");
const bench::Ratio dragRatio("labeleditor: one drag step / fields once", "DragStep", "FieldsOnce", "<= 2");

}  // namespace
