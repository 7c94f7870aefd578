#pragma once
// The PLU Production Report (the individual sales of table 28 summed per
// PLU over a PLU range and a date range) and the PLU Cumulative Totals
// Report (the per-PLU totals of table 49 over a PLU range). Both print PLU
// number, description and the field columns chosen for reports, a TOTALS
// line at the end, and export the same table as comma-separated text.
#include <cstdint>
#include <utility>
#include <vector>

#include "datamanager/Report.h"

namespace datamanager {

struct ProdLine {
  framework::OleDateTime date;  // of the first record taken
  uint32_t plu = 0;
  uint32_t quantity = 0;
  uint32_t weight = 0;
  uint32_t value = 0;
};

class CProdReport : public CReport {
 public:
  explicit CProdReport(ReportSources src) : CProdReport(std::move(src), false) {}

  bool Init(int kind) override;
  void CollectData() override;
  void BuildColumns() override { BuildFieldColumns(src_.productionFields); }
  void ResetPagination() override;
  bool PaginatePage(uint16_t page, const TwipRect& body) override;
  bool SelectDateRange() override;
  void UpdateReportBar() override;
  void DrawBody(TwipSink& sink, int page, const TwipRect& body) override;
  std::string GetTitle() const override;
  void DrawSubTitle(TwipSink& sink, const TwipRect& r) override;
  bool WriteExport(std::ostream& out) override;

  const std::vector<ProdLine>& Lines() const { return lines_; }
  const ProdLine& Totals() const { return totals_; }
  framework::OleDateTime DateFrom() const { return dateFrom_; }
  framework::OleDateTime DateTo() const { return dateTo_; }
  void SetDates(framework::OleDateTime from, framework::OleDateTime to);
  // The text of a field column for a line (shared by drawing and export).
  std::string ColumnText(const CLabProp& def, const ProdLine& line, const CPluRec* plu) const;

 protected:
  CProdReport(ReportSources src, bool cumulative);

 private:
  uint16_t TableId() const { return cumulative_ ? 49 : 28; }
  const CPluRec* Plu(uint32_t no) const;

  bool cumulative_;
  std::vector<ProdLine> lines_;
  ProdLine totals_;
  std::vector<uint32_t> firstLine_;
  framework::OleDateTime dateFrom_, dateTo_;
};

// The PLU Cumulative Totals Report: the same table over the totals of table
// 49, with no date range.
class CCumProdReport : public CProdReport {
 public:
  explicit CCumProdReport(ReportSources src) : CProdReport(std::move(src), true) {}
};

// Whole seconds of a date value, for comparing dates without rounding noise.
int64_t DateSeconds(const framework::OleDateTime& d);

}  // namespace datamanager
