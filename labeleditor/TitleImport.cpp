#include "labeleditor/TitleImport.h"

#include <string_view>

#include "framework/IntegerText.h"

namespace labeleditor {

namespace {
bool IsLineEnd(uint8_t c) {
  return c == '\r' || c == '\n';
}
bool IsSkipped(uint8_t c) {
  return c == ' ' || c == ',' || c < 0x20;
}
}  // namespace

std::optional<std::vector<ImportedTitle>> ParseTitleFile(std::span<const uint8_t> bytes) {
  std::vector<ImportedTitle> out;
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    while (i < n && IsSkipped(bytes[i])) ++i;
    if (i >= n) break;
    if (bytes[i] == ';') {
      while (i < n && !IsLineEnd(bytes[i])) ++i;
      continue;
    }
    // The number runs to the first comma or control character; the end of
    // the line or of the file is no separator.
    const size_t start = i;
    while (i < n && bytes[i] != ',' && bytes[i] >= 0x20) ++i;
    if (i >= n || IsLineEnd(bytes[i]) || bytes[i] == 0) return std::nullopt;
    size_t a = start, b = i;
    while (a < b && bytes[a] == ' ') ++a;
    while (b > a && bytes[b - 1] == ' ') --b;
    // A sign may lead: a number that reads but is below 1 skips its line.
    const std::string_view field(reinterpret_cast<const char*>(bytes.data()) + a, b - a);
    const framework::ScannedInteger scanned =
        framework::ScanInteger(field, {.blanks = {}, .plus = true, .minus = true});
    if (!scanned.Found() || scanned.end != field.size() || scanned.digits > 9) return std::nullopt;
    const uint32_t number = static_cast<uint32_t>(scanned.magnitude);
    const bool negative = scanned.negative;
    const bool skipped = negative && number != 0;
    ++i;  // the separator
    std::string text;
    while (i < n && !IsLineEnd(bytes[i])) {
      // A NUL would end the stored title early: it ends the text here.
      if (bytes[i] == 0) {
        while (i < n && !IsLineEnd(bytes[i])) ++i;
        break;
      }
      if (text.size() < recorddb::CFieldTitleRec::kTitleSize - 1)
        text.push_back(static_cast<char>(bytes[i]));
      ++i;
    }
    if (!skipped) out.push_back({number, std::move(text)});
  }
  return out;
}

void ApplyTitles(recorddb::CFieldTitleTb& table, const std::vector<ImportedTitle>& titles,
                 bool replace) {
  if (replace) table.DeleteAllRecords();
  const uint32_t max = table.GetMaxTitleNo();
  for (const ImportedTitle& t : titles) {
    if (t.number < 1 || t.number > max) continue;
    if (auto* rec = dynamic_cast<recorddb::CFieldTitleRec*>(table.GetRecord(t.number))) {
      rec->SetTitle(t.text);
      table.UpdateRecord(rec, recorddb::CFieldTitleRec::kDataSize);
      continue;
    }
    auto rec = std::make_unique<recorddb::CFieldTitleRec>();
    rec->SetTitle(t.text);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    table.AddRecord(t.number, recorddb::CFieldTitleRec::kDataSize, base);
  }
}

}  // namespace labeleditor
