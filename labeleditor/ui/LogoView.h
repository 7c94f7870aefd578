#pragma once
// The logo window: "Logo List Report", every logo of the database with its
// name, number, size and memory beside its image; it scrolls on screen and
// prints in pages of 200 x 290 mm measured in the scale's printer dots.
#include <QDate>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "framework/ui/Printing.h"
#include "framework/ui/ScrollView.h"
#include "labeleditor/MainListModel.h"

namespace labeleditor::ui {

class CLogoView : public framework::ui::ScrollView, public framework::ui::Printable {
  Q_OBJECT
 public:
  // path: the document's file as the report names it.
  CLogoView(ListDocument& doc, std::function<QString()> path, QWidget* parent = nullptr);

  // Rebuilds the images from the logo table and sets the scroll size.
  void Rebuild();
  void OnInitialUpdate() override;
  void OnUpdate(View* sender, int hint, const void* object) override;
  void OnDraw(QPainter& painter) override;

  bool OnPreparePrinting(framework::ui::PrintInfo& info) override;
  void OnPrint(QPainter& painter, framework::ui::PrintInfo& info) override;

  // The first logo of each page, ending with the logo count.
  const std::vector<uint16_t>& PageStarts() const { return pages_; }
  size_t LogoCount() const { return rows_.size(); }
  // Fixes the date shown (tests); a null date shows today's.
  void SetDate(QDate date) { date_ = date; }

 private:
  struct Row {
    uint32_t number = 0;
    std::string name, mmSize, memory;
    QImage image;
    int width = 0, height = 0;
  };
  void Paginate();
  // Draws rows first..last (exclusive); page is 0-based, -1 on screen.
  void DrawReport(QPainter& p, size_t first, size_t last, int page, int pages);

  ListDocument& doc_;
  std::function<QString()> path_;
  std::vector<Row> rows_;
  std::vector<uint16_t> pages_;
  QDate date_;
};

}  // namespace labeleditor::ui
