#include "recorddb/CsvUtil.h"

#include <cstdint>

#include "framework/IntegerText.h"
#include "recorddb/TextUtil.h"

namespace recorddb {

namespace {

// pos moved past the next comma at or after from, or to the end.
size_t PastNextComma(std::string_view text, size_t from) {
  const size_t comma = text.find(',', from);
  return comma == std::string_view::npos ? text.size() : comma + 1;
}

bool ParseInt(std::string_view field, int& value) {
  const std::optional<int> v =
      framework::ScanInteger(field, {.blanks = " \t", .plus = true, .minus = true}).As<int>();
  if (!v) return false;
  value = *v;
  return true;
}

}  // namespace

bool NextCsvInt(std::string_view text, int& value, size_t& pos) {
  value = 0;
  text = CutAtNul(text);
  if (pos >= text.size()) {
    pos = text.size();
    return false;
  }
  const size_t comma = text.find(',', pos);
  const size_t fieldEnd = comma == std::string_view::npos ? text.size() : comma;
  const std::string_view field = text.substr(pos, fieldEnd - pos);
  pos = comma == std::string_view::npos ? text.size() : comma + 1;
  return ParseInt(field, value);
}

bool NextCsvText(std::string_view text, std::string& out, size_t& pos, int maximum,
                 framework::CodePage cp) {
  out.clear();
  text = CutAtNul(text);
  if (pos >= text.size()) {
    pos = text.size();
    return false;
  }
  const size_t limit = maximum > 0 ? static_cast<size_t>(maximum) : 0;
  size_t i = pos;
  while (i < text.size() && text[i] != ',' && text[i] != '"' && i - pos < limit) ++i;
  if (i < text.size() && text[i] == '"') {
    const size_t start = i + 1;
    const size_t close = text.find('"', start);
    if (close == std::string_view::npos) {
      pos = text.size();
      return false;
    }
    const std::string_view field = text.substr(start, close - start);
    out.assign(field.substr(0, cp.FitBytes(field, limit)));
    pos = PastNextComma(text, close + 1);
    return true;
  }
  // An unquoted field, or the maximum reached: skip the rest of the field so
  // that the next call starts on the next one.
  pos = PastNextComma(text, i);
  return false;
}

}  // namespace recorddb
