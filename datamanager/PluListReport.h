#pragma once
// The PLU List Report: the PLU records of a number range as a table of
// number, description (its first line or every line) and the PLU fields
// marked for reports, read straight from the PLU table page by page.
#include "datamanager/RecordListReport.h"

namespace datamanager {

class CPluListReport : public CRecordListReport {
 public:
  using CRecordListReport::CRecordListReport;

  bool Init(int kind) override;
  void BuildColumns() override { BuildFieldColumns(src_.pluFields); }
  std::string GetTitle() const override { return "PLU List Report"; }
  int LayoutColumns(TwipSink& sink, int32_t digitWidth, TwipRect& heading) override;
  bool WriteExport(std::ostream& out) override;

 protected:
  uint16_t TableId() const override { return 21; }
  int RecordLines(recorddb::CObjDBRecord& rec) const override;
  int32_t DrawRecord(TwipSink& sink, recorddb::CObjDBRecord& rec, uint32_t number, int32_t y,
                     const TwipRect& body) override;
};

}  // namespace datamanager
