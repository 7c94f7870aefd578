/*
 * Shows and prints the logo list as a report: a header, then one row per logo with its texts and
 * picture. Rebuild reads the logo table into rows_ and decodes the images, and both screen and
 * printer draw from that copy through DrawReport. For printing, OnPreparePrinting refreshes rows_
 * and splits them into pages_ before OnPrint draws single pages. pages_ holds the index of each
 * page's first row plus a closing entry, so its size is one more than the page count.
 */
#include "labeleditor/ui/LogoView.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include "framework/StringTable.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/Text.h"
#include "labeleditor/LogoReport.h"
#include "labeleditor/TransferTexts.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LogoRec.h"
#include "labelmodel/ui/DibImage.h"

namespace labeleditor::ui {

namespace {
QString Q(const std::string& s) {
  return framework::ui::ToQt(s);
}

// Sizes are in pixels, not points, so the text keeps its proportion to the report's pixel layout
// whatever the device's resolution.
QFont PixelFont(int pixels, int weight) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixels);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}
}  // namespace

// The path is a callback asked at each drawing, so the header shows the document's current path;
// an empty callback gives an empty path.
CLogoView::CLogoView(ListDocument& doc, std::function<QString()> path, QWidget* parent)
    : ScrollView(parent), doc_(doc), path_(std::move(path)) {
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(pal);
  namespace id = framework::ui::id;
  OnCommand(id::FilePrint, [this] {
    framework::ui::PrintJob::Print(*this, this, Q(TransferText(kStrLogoReport)));
  });
  OnCommand(id::FilePrintPreview, [this] { framework::ui::PrintJob::Preview(*this, this); });
}

void CLogoView::Rebuild() {
  rows_.clear();
  recorddb::CObjDBTable* logos = doc_.Db().GetTable(32);
  recorddb::KeyCursor c;
  std::vector<std::pair<int, int>> sizes;
  // Without a logo table the loop is skipped and the report is just its header. Otherwise the
  // cursor carries the position from call to call, until no further logo record comes back.
  while (logos) {
    auto* rec = dynamic_cast<labelmodel::CLogoRec*>(logos->GetNextRecordNoReread(c));
    if (!rec) break;
    Row row;
    row.number = rec->m_Key;
    row.name = rec->GetName();
    row.mmSize = rec->GetMmSizeText(doc_.Context().Setup());
    row.memory = rec->GetSizeText();
    labelmodel::CDib dib;
    const std::vector<uint8_t> image = rec->GetImage();
    // A logo whose image can't be read keeps its row, with texts but no picture.
    if (dib.ReadData(image)) {
      row.image = labelmodel::ui::DibToImage(dib, true);
      auto [w, h] = dib.GetDimensions();
      row.width = w;
      row.height = h;
    }
    sizes.emplace_back(row.width, row.height);
    rows_.push_back(std::move(row));
  }
  auto [w, h] = LogoReport::ScrollSize(sizes);
  SetScrollSizes(framework::ui::Mapping::Text, QSize(w, h));
  viewport()->update();
}

void CLogoView::OnInitialUpdate() {
  Rebuild();
}

void CLogoView::OnUpdate(View*, int, const void*) {
  Rebuild();
}

void CLogoView::OnDraw(QPainter& painter) {
  // Page -1 stands for the screen: the title is drawn (page <= 0) but no page number (page >= 0).
  // Printed page 0 gets both, later pages only the number.
  DrawReport(painter, 0, rows_.size(), -1, 0);
}

// Uses the same RowHeight as DrawReport; if the two differed, rows would run past the page end.
void CLogoView::Paginate() {
  std::vector<int> heights;
  for (const Row& r : rows_) heights.push_back(LogoReport::RowHeight(r.height));
  const auto page = LogoReport::PageSize(doc_.Context().Gen());
  pages_ = LogoReport::Paginate(heights, page.second);
}

bool CLogoView::OnPreparePrinting(framework::ui::PrintInfo& info) {
  Rebuild();
  Paginate();
  info.minPage = 1;
  // Entries 0, 5, 9 mean two pages: rows 0 to 4 and 5 to 8. An empty list still prints one page
  // with the header.
  info.maxPage = std::max<int>(1, static_cast<int>(pages_.size()) - 1);
  return true;
}

void CLogoView::OnPrint(QPainter& painter, framework::ui::PrintInfo& info) {
  if (pages_.empty()) Paginate();
  const int page = info.currentPage - 1;
  const int pages = std::max<int>(1, static_cast<int>(pages_.size()) - 1);
  if (page < 0 || page >= pages) {
    info.continuePrinting = false;
    return;
  }
  // The page in scale dots over the printer's whole printable area.
  const auto size = LogoReport::PageSize(doc_.Context().Gen());
  painter.save();
  // The window sets the logical size and the viewport the target area: 800 dots across 4000
  // printer pixels make each dot 5 pixels wide. save and restore keep this mapping from leaking
  // out of the page.
  painter.setWindow(0, 0, size.first, size.second);
  painter.setViewport(info.pageRect);
  const size_t first =
      page < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(page)] : 0;
  const size_t last = page + 1 < static_cast<int>(pages_.size())
                          ? pages_[static_cast<size_t>(page) + 1]
                          : rows_.size();
  DrawReport(painter, first, last, page, pages);
  painter.restore();
}

void CLogoView::DrawReport(QPainter& p, size_t first, size_t last, int page, int pages) {
  const QFont normal = PixelFont(16, 400);
  const QFont bold = PixelFont(16, 600);
  const int width = LogoReport::kWidth;
  const int header = LogoReport::kHeader;
  p.setPen(Qt::black);
  if (page <= 0) {
    p.setFont(PixelFont(33, 600));
    const QFontMetrics fm(p.font());
    // The title's centre lies a third of the way down the space left above the two header lines.
    const int top = (header - 2 * QFontMetrics(normal).height()) / 3 - fm.height() / 2;
    p.drawText(QRect(0, std::max(0, top), width, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               Q(TransferText(kStrLogoReport)));
  }
  p.setFont(normal);
  const QFontMetrics fm(normal);
  const int line = fm.height();
  const QString path = path_ ? path_() : QString();
  const QDate date = date_.isNull() ? QDate::currentDate() : date_;
  p.drawText(QPoint(LogoReport::kLeft, header - 4 - line - fm.descent()),
             Q(TransferText(kStrReportFile, {framework::ui::FromQt(path)})));
  p.drawText(
      QPoint(LogoReport::kLeft, header - 4 - fm.descent()),
      Q(TransferText(kStrReportDate,
                     {framework::ui::FromQt(QLocale().toString(date, QLocale::ShortFormat))})));
  if (page >= 0) {
    const QString text = Q(TransferText(kStrReportPage, {page + 1, pages}));
    p.drawText(QRect(0, header - 4 - line, 795, line), Qt::AlignRight | Qt::AlignTop, text);
  }
  p.drawLine(LogoReport::kLeft, header, width, header);

  int y = header;
  const QFontMetrics bm(bold);
  for (size_t i = first; i < last && i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    const int h = LogoReport::RowHeight(r.height);
    // Five lines of the 16-pixel font, one every 17 pixels, fit the smallest row.
    constexpr int kStep = 17;
    // With an ascent of 15 the baselines fall at y + 19, 36, 53, 70 and 87.
    int ty = y + 4 + bm.ascent();
    p.setFont(bold);
    // The name is measured in the bold font because it is drawn in bold; the normal font would
    // give a wrong width.
    const std::string shown =
        LogoReport::FitName(r.name, LogoReport::kNameWidth,
                            [&](const std::string& s) { return bm.horizontalAdvance(Q(s)); });
    p.drawText(QPoint(LogoReport::kTextX, ty), Q(shown));
    p.setFont(normal);
    const std::string lines[] = {
        framework::SafeFormat(TransferTexts().Get(kStrLogo), {r.number}), r.mmSize,
        framework::SafeFormat("%d x %d dots", {r.width, r.height}), r.memory};
    for (const std::string& text : lines) {
      ty += kStep;
      p.drawText(QPoint(LogoReport::kTextX, ty), Q(text));
    }
    if (!r.image.isNull()) {
      const int columnWidth = width - LogoReport::kNameRight;
      // In a column of 400, a picture 300 wide starts 50 pixels in. One 500 wide would start at
      // -50; the max below holds it at the column edge, clear of the texts.
      const int ix = LogoReport::kNameRight + (columnWidth - r.image.width()) / 2;
      const int iy = y + (h - r.image.height()) / 2;
      p.drawImage(QPoint(std::max(LogoReport::kNameRight, ix), iy), r.image);
    }
    y += h;
    p.drawLine(LogoReport::kLeft, y, width, y);
  }
  // Drawn last because y is now the bottom of the last row.
  for (int x : {LogoReport::kLeft, LogoReport::kNameRight, width}) p.drawLine(x, header, x, y);
}

}  // namespace labeleditor::ui
