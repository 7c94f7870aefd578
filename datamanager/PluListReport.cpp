/*
 * Prints the PLU records of a number range as table rows and writes the same range as
 * comma-separated text. Both outputs read the records directly from the table, so nothing is
 * collected beforehand. Init has to succeed first, since it sets the range to all numbers; drawing
 * also needs the column ends to be laid out.
 */
#include "datamanager/PluListReport.h"

#include "datamanager/DmMessages.h"
#include "datamanager/PluFields.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "recorddb/ObjDBTable.h"

namespace datamanager {

bool CPluListReport::Init(int kind) {
  // The table is checked before the base Init, so an empty one ends with a message and the report
  // is not started.
  auto* table = src_.Table(TableId());
  if (!table || table->GetRecordCount() == 0) {
    if (src_.ui) src_.ui->ShowMessage(kMsgNoDataOnFile, DmStrings().Get(kMsgNoDataOnFile));
    return false;
  }
  CReport::Init(kind);
  SetRange(1, MaxPlu());
  UpdateReportBar();
  return true;
}

int CPluListReport::LayoutColumns(TwipSink& sink, int32_t w, TwipRect& heading) {
  return LayoutTable(sink, w, heading, "PLU No.", GetDigitCount(MaxPlu()) * w, 55, true);
}

int CPluListReport::RecordLines(recorddb::CObjDBRecord& rec) const {
  auto* plu = dynamic_cast<CPluRec*>(&rec);
  return plu ? plu->CountDescLines() : 1;
}

// y decreases down the page; the returned value is where the next record starts.
int32_t CPluListReport::DrawRecord(TwipSink& sink, recorddb::CObjDBRecord& rec, uint32_t number,
                                   int32_t y, const TwipRect& body) {
  auto* plu = dynamic_cast<CPluRec*>(&rec);
  const int32_t h = lineHeight_, L = body.left;
  if (!plu || columnEnds_.size() < 2) return y - h;
  TextAt(sink, {L + 40, y}, FormatPluNumber(number, GetDigitCount(MaxPlu())));
  std::string line;
  size_t next = plu->GetDescLine(0, line, 64, src_.codePage);
  TextAt(sink, {columnEnds_[0] + 40, y}, line);
  // Ends 0 and 1 close the number and description columns, so field c lies between ends c + 1 and
  // c + 2. Five ends therefore draw three fields.
  for (size_t c = 0; c + 2 < columnEnds_.size(); ++c) {
    const CLabProp& def = *fields_[c];
    int32_t left = columnEnds_[c + 1] + 40, right = columnEnds_[c + 2] - 40;
    if (!def.m_Values.empty()) {
      TextAt(sink, {left, y}, PluFieldText(def, plu));
    } else {
      char sign = (def.m_FieldId == 1026 || def.m_FieldId == 1028) ? ':' : '.';
      std::string text = FormatRightAligned(def.m_Decimals, sign,
                                            GetPluFieldById(plu->Fixed(), def), def.m_DisplayWidth);
      TextInRect(sink, {left, y, right, y - h}, text, kRight | kVCenter);
    }
  }
  y -= h;
  if (full_) {
    // Further description lines are drawn until GetDescLine returns 0 or another line would no
    // longer stay above the bottom of the body.
    while (next != 0 && y - h > body.bottom) {
      next = plu->GetDescLine(next, line, 64, src_.codePage);
      TextAt(sink, {columnEnds_[0] + 40, y}, line);
      y -= h;
    }
  }
  return y;
}

bool CPluListReport::WriteExport(std::ostream& out) {
  if (fields_.empty()) return false;
  out << "PLU No.,Description,";
  for (size_t i = 0; i < fields_.size(); ++i)
    out << CsvField(fields_[i]->m_Name) << (i + 1 < fields_.size() ? "," : "");
  out << "\r\n";
  uint32_t key = from_;
  while (recorddb::CObjDBRecord* rec = RecordFrom(key)) {
    if (auto* plu = dynamic_cast<CPluRec*>(rec)) {
      out << key << ',' << CsvField(FirstDescLine(*plu), true) << ',';
      for (size_t i = 0; i < fields_.size(); ++i)
        out << CsvField(PluFieldText(*fields_[i], plu)) << (i + 1 < fields_.size() ? "," : "");
      out << "\r\n";
    }
    // Stepping past the highest 32-bit number would wrap to 0 and start the export over.
    if (key == UINT32_MAX) break;
    ++key;
  }
  return true;
}

}  // namespace datamanager
