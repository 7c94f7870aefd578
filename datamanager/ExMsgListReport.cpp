/*
 * Opens with the range set to the whole message table, lets either end be picked in a dialog, and
 * turns the messages into page rows or CSV rows. Init has to succeed first, since the dialogs
 * start from the range it sets and the export begins at its lower end. All data comes through
 * src_, whose ui may be null: Init then fails silently on an empty table and picking does nothing.
 */
#include "datamanager/ExMsgListReport.h"

#include <cstdio>

#include "datamanager/DmMessages.h"
#include "datamanager/MessageRec.h"
#include "recorddb/DBZentaTb.h"

namespace datamanager {

bool CExMsgListReport::Init(int kind) {
  CReport::Init(kind);
  auto* table = dynamic_cast<recorddb::CDBZentaTb*>(src_.Table(TableId()));
  if (!table || table->GetRecordCount() == 0) {
    if (src_.ui) src_.ui->ShowMessage(kMsgNoDataOnFile, DmStrings().Get(kMsgNoDataOnFile));
    return false;
  }
  SetRange(table->GetMinKey(), table->GetMaxKey());
  UpdateReportBar();
  return true;
}

// Returns false and leaves the range alone when there is no ui, nothing was chosen or the table
// lacks the chosen number.
bool CExMsgListReport::SelectMessage(bool from) {
  if (!src_.ui) return false;
  auto chosen = src_.ui->SelectExtraMessage(from ? from_ : to_);
  auto* table = src_.Table(TableId());
  if (!chosen || !table || !table->KeyExists(*chosen)) return false;
  return SelectNumber(from, chosen);
}

bool CExMsgListReport::SelectFrom() {
  return SelectMessage(true);
}
bool CExMsgListReport::SelectTo() {
  return SelectMessage(false);
}

int CExMsgListReport::LayoutColumns(TwipSink& sink, int32_t w, TwipRect& heading) {
  return LayoutTable(sink, w, heading, "Msg. No.", 2 * w, 55, false);
}

void CExMsgListReport::DrawHeadings(TwipSink& sink, const TwipRect& heading, int page,
                                    int32_t bodyBottom) {
  DrawColumnHeadings(sink, heading, page, bodyBottom, "Msg. No.");
}

int CExMsgListReport::RecordLines(recorddb::CObjDBRecord& rec) const {
  auto* msg = dynamic_cast<CMessageRec*>(&rec);
  return msg ? msg->GetLineCount() : 1;
}

int32_t CExMsgListReport::DrawRecord(TwipSink& sink, recorddb::CObjDBRecord& rec, uint32_t number,
                                     int32_t y, const TwipRect& body) {
  auto* msg = dynamic_cast<CMessageRec*>(&rec);
  const int32_t h = lineHeight_;
  // The height of one line is still used up, matching the 1 that RecordLines gives for a record of
  // another type.
  if (!msg || columnEnds_.size() < 2) return y - h;
  char num[16];
  std::snprintf(num, sizeof num, "%02lu", (unsigned long)number);
  TextAt(sink, {body.left + 40, y}, num);
  std::string line;
  uint8_t font = 0;
  size_t next = msg->GetLine(0, line, 64, font, src_.codePage);
  TextAt(sink, {columnEnds_[0] + 40, y}, line);
  y -= h;
  if (full_) {
    // GetLine returns where the next line starts, 0 after the last. y falls down the page: with h
    // 240 and bottom 0, a line at 300 is drawn but one at 240 is not.
    while (next != 0 && y - h > body.bottom) {
      next = msg->GetLine(next, line, 64, font, src_.codePage);
      TextAt(sink, {columnEnds_[0] + 40, y}, line);
      y -= h;
    }
  }
  return y;
}

bool CExMsgListReport::WriteExport(std::ostream& out) {
  out << "Msg. No.,Description,\r\n";
  uint32_t key = from_;
  while (recorddb::CObjDBRecord* rec = RecordFrom(key)) {
    if (auto* msg = dynamic_cast<CMessageRec*>(rec)) {
      std::string line;
      uint8_t font = 0;
      msg->GetLine(0, line, 64, font, src_.codePage);
      out << key << ',' << CsvField(line, true) << ",\r\n";
    }
    // Adding 1 to the highest key would wrap to 0 and start the export again from the lowest
    // message.
    if (key == UINT32_MAX) break;
    ++key;
  }
  return true;
}

}  // namespace datamanager
