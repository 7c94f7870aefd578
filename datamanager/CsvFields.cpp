/*
 * Walks the line once, writing NULs over separators and closing quotes, so the collected fields
 * point into the caller's buffer and last only as long as it does.
 */
#include "datamanager/CsvFields.h"

#include <cstring>

#include "datamanager/TextLineFile.h"

namespace datamanager {

namespace {
// For a field that began with a quote: pass the blanks before its end
// backwards and drop the closing quote found there.
void DropClosingQuote(char* start, char* end) {
  char* q = end;
  while (q > start && q[-1] == ' ') --q;
  if (q > start && q[-1] == '"') q[-1] = '\0';
}
}  // namespace

bool SplitCsvFields(char* line, std::vector<char*>& fields, bool commasSeparate,
                    const framework::CodePage& codePage) {
  fields.clear();
  if (line[0] == ';' || line[0] == '*' || (line[0] == '/' && line[1] == '/')) return false;
  char* const lineEnd = line + std::strlen(line);
  char* p = line;
  while (*p == ' ') ++p;
  bool quoted = false;
  bool fieldQuoted = false;
  if (*p == '"') {
    quoted = fieldQuoted = true;
    ++p;
  }
  char* start = p;
  while (p < lineEnd) {
    if (*p == '"') {
      quoted = !quoted;
      ++p;
      continue;
    }
    if (!quoted && IsFieldSeparator(*p, commasSeparate)) {
      if (fieldQuoted) DropClosingQuote(start, p);
      *p++ = '\0';
      fields.push_back(start);
      while (*p == ' ') ++p;
      fieldQuoted = false;
      if (*p == '"') {
        quoted = fieldQuoted = true;
        ++p;
      }
      start = p;
      continue;
    }
    // Steps over a double-byte character whole, so a second byte that equals a quote or separator
    // is not taken for one.
    p += codePage.CharLength(p, lineEnd);
  }
  // Text after the last separator has none to end it. With commas separating, "a,," gives "a" and
  // one empty field, but nothing for the empty end.
  if (start < lineEnd && *start != '\0') {
    if (fieldQuoted) DropClosingQuote(start, lineEnd);
    fields.push_back(start);
  }
  return true;
}

}  // namespace datamanager
