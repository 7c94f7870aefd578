/*
 * Converts the sizes to device pixels once, in SetScrollSizes; the scroll bars, their steps and
 * the size hint then work from those alone. The bars' values are the scroll position: painting and
 * the point conversions read it from them, so no copy can fall out of step. A resize recomputes
 * the bars, and a scroll repaints the viewport through OnPrepareDC and then OnDraw.
 */
#include "framework/ui/ScrollView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace framework::ui {

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent), View(static_cast<QWidget&>(*this)) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt reports mouse moves only while a button is held.
  viewport()->setMouseTracking(true);
}

Mapping ScrollView::ScreenMapping() const { return Mapping(mode_, logicalDpiX(), logicalDpiY()); }

void ScrollView::SetScrollSizes(Mapping::Mode mode, QSize total, QSize page, QSize line) {
  mode_ = mode;
  total_ = total;
  page_ = page;
  line_ = line;
  const Mapping m = ScreenMapping();
  totalDev_ = m.LogicalToDevice(total);
  // isEmpty holds when either side is zero or less, so a page given with one side only is replaced
  // whole. A total of 2000 x 1000 pixels defaults to a page of 200 x 100 and a line of 20 x 10.
  pageDev_ = page.isEmpty() ? QSize(totalDev_.width() / 10, totalDev_.height() / 10) : m.LogicalToDevice(page);
  lineDev_ = line.isEmpty() ? QSize(pageDev_.width() / 10, pageDev_.height() / 10) : m.LogicalToDevice(line);
  UpdateBars();
  viewport()->update();
}

void ScrollView::UpdateBars() {
  const QSize client = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // The range ends where the drawing's far edge meets the window's: 1000 pixels in a 300-pixel
  // viewport scroll from 0 to 700. A drawing that fits gets 0 to 0.
  h->setRange(0, std::max(0, totalDev_.width() - client.width()));
  v->setRange(0, std::max(0, totalDev_.height() - client.height()));
  // A page step is never more than what the window shows.
  h->setPageStep(std::max(1, std::min(pageDev_.width() > 0 ? pageDev_.width() : client.width(), client.width())));
  v->setPageStep(std::max(1, std::min(pageDev_.height() > 0 ? pageDev_.height() : client.height(), client.height())));
  // A total of 90 pixels defaults to a page of 9 and a line of 0; the floor of 1 keeps the step
  // usable.
  h->setSingleStep(std::max(1, lineDev_.width()));
  v->setSingleStep(std::max(1, lineDev_.height()));
}

QSize ScrollView::sizeHint() const {
  if (totalDev_.isEmpty()) return QAbstractScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  return (totalDev_ + QSize(frame, frame)).boundedTo(QSize(1024, 768));
}

QPoint ScrollView::scrollPosition() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ScrollView::ScrollToDevicePosition(QPoint position) {
  // QScrollBar clamps the value to its range, so a position beyond the drawing stops at the
  // nearest end.
  horizontalScrollBar()->setValue(position.x());
  verticalScrollBar()->setValue(position.y());
}

void ScrollView::ScrollToPosition(QPoint logical) {
  const Mapping m = ScreenMapping();
  const QPoint origin = m.LogicalToDevice(QPoint(0, 0));
  // Subtracting the mapped origin leaves the distance from logical (0, 0), even if the mapping
  // shifts that point.
  ScrollToDevicePosition(m.LogicalToDevice(logical) - origin);
}

QPoint ScrollView::ClientToLogical(QPoint client) const {
  return ScreenMapping().DeviceToLogical(ClientToView(client));
}

QPoint ScrollView::LogicalToClient(QPoint logical) const {
  return ViewToClient(ScreenMapping().LogicalToDevice(logical));
}

void ScrollView::OnPrepareDC(QPainter& painter) {
  QTransform t = ScreenMapping().ToDevice();
  const QPoint s = scrollPosition();
  // Multiplied on the right, the scroll applies after the mapping and stays in device pixels; the
  // other order would scale it.
  t *= QTransform::fromTranslate(-s.x(), -s.y());
  painter.setTransform(t);
}

void ScrollView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  OnPrepareDC(painter);
  OnDraw(painter);
}

void ScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateBars();
}

// The deltas are not needed: the repaint reads the new position from the bars.
void ScrollView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace framework::ui
