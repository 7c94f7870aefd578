#pragma once
// The Extra Message List Report: the extra messages of a number range,
// number and text (the first line or every line); no field columns.
#include "datamanager/RecordListReport.h"

namespace datamanager {

class CExMsgListReport : public CRecordListReport {
 public:
  using CRecordListReport::CRecordListReport;

  bool Init(int kind) override;
  std::string GetTitle() const override { return "Extra Message List Report"; }
  bool SelectFrom() override;
  bool SelectTo() override;
  int LayoutColumns(TwipSink& sink, int32_t digitWidth, TwipRect& heading) override;
  void DrawHeadings(TwipSink& sink, const TwipRect& heading, int page, int32_t bodyBottom) override;
  bool WriteExport(std::ostream& out) override;

 protected:
  uint16_t TableId() const override { return 22; }
  int RecordLines(recorddb::CObjDBRecord& rec) const override;
  int32_t DrawRecord(TwipSink& sink, recorddb::CObjDBRecord& rec, uint32_t number, int32_t y,
                     const TwipRect& body) override;

 private:
  bool SelectMessage(bool from);
};

}  // namespace datamanager
