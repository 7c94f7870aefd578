// Price import: one PLU number and one price per line of a text file; the
// price is read with the decimals of the "Unit Price" field definition.
#include "datamanager/CsvFields.h"
#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "datamanager/PluFields.h"
#include "datamanager/TextLineFile.h"
#include "recorddb/DbProfile.h"

namespace datamanager {

namespace {
// Reads the field as "%d" would: blanks, a sign, digits. False when no digit.
bool ScanInt(const char* s, long long& value) {
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  if (*s < '0' || *s > '9') return false;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (v < 10000000000LL) v = v * 10 + (*s - '0');
  value = negative ? -v : v;
  return true;
}
}  // namespace

uint32_t CDorrickZentaDoc::ImportPrices(const std::filesystem::path& path, bool show) {
  m_Imported = 0;
  m_ImportErrors = 0;
  CTextLineFile file;
  if (!file.Open(path)) {
    if (show) Show(kMsgErrorOpeningFile);
    return kMsgErrorOpeningFile;
  }
  const CLabProp* priceDef = m_Frame.FindPluField(1010);
  const int decimals = priceDef ? priceDef->GetDecimals() : 0;
  auto* plus = dynamic_cast<CPluDefTb*>(m_pDb->GetTableAt(21));
  const framework::CodePage cp = m_Frame.GetScaleSettings().GetCodePage();
  std::vector<char*> fields;
  // The prices are written together when the file has been read, and
  // reported only once they are in the database file.
  struct Batch {
    recorddb::CObjDB& db;
    bool open = true;
    explicit Batch(recorddb::CObjDB& d) : db(d) { db.BeginWriteBatch(); }
    bool End() {
      open = false;
      return db.EndWriteBatch();
    }
    ~Batch() {
      if (open) db.EndWriteBatch();
    }
  } batch(*m_pDb);
  while (char* line = file.ReadLine()) {
    if (!SplitCsvFields(line, fields, true, cp) || fields.size() != 2) continue;
    long long number = 0;
    if (!ScanInt(fields[0], number)) continue;
    recorddb::CObjDBRecord* rec = (plus && number >= 0 && number <= 0xFFFFFFFFLL)
                                      ? plus->GetRecord(static_cast<uint32_t>(number))
                                      : nullptr;
    if (rec) {
      uint32_t price = 0;
      if (ParseFixedPoint(fields[1], decimals, '.', price) &&
          plus->SetUnitPrice(*static_cast<CPluRec*>(rec), price))
        ++m_Imported;
      else
        ++m_ImportErrors;
    } else if (m_Imported == 0 && m_ImportErrors == 0) {
      // Before anything counted, a line whose number has a sign or blank in
      // front is passed over (a header, say); any other sets the count to 1.
      if (fields[0][0] >= '0' && fields[0][0] <= '9') m_ImportErrors = 1;
    } else {
      ++m_ImportErrors;
    }
  }
  file.Close();
  // A failed write has been shown (62063) by the database; the import then
  // failed, whatever was counted.
  if (!batch.End()) return recorddb::kMsgWriteError;
  const uint32_t error = file.GetError();
  if (show) {
    if (error == kMsgLineTooLong)
      Show(kMsgLineTooLong);
    else if (m_ImportErrors)
      m_Ui.ShowMessage(kMsgImportWithErrors,
                       DmStrings().Format(kMsgImportWithErrors, {m_Imported, m_ImportErrors}));
    else
      m_Ui.ShowMessage(kMsgImportComplete, DmStrings().Format(kMsgImportComplete, {m_Imported}));
  }
  return error;
}

void CDorrickZentaDoc::OnImportPrices() {
  FileDialogSpec spec{
      "csv",
      "*.csv",
      "Comma Separated Value Files (*.csv) |*.csv|Text Files (*.txt) |*.txt|All Files (*.*)|*.*||",
      "",
      true,
      false};
  auto path = m_Ui.AskOpenPath(spec);
  if (!path) return;
  ImportPrices(*path, true);
  m_Ui.UpdateAllViews(0);
}

}  // namespace datamanager
