#pragma once
// Field titles from a text file: lines "number,text" (";" starts a comment;
// leading blanks, commas and control characters are passed over). The file
// is read whole first; a line that does not read stops the import before
// any title has changed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recorddb/FieldTitleTb.h"

namespace labeleditor {

struct ImportedTitle {
  uint32_t number = 0;
  std::string text;  // at most 127 bytes, no NUL
  bool operator==(const ImportedTitle&) const = default;
};

// The titles of a file in order; nullopt when a line has no separator after
// its number or its number does not read. Numbers out of 1..65535 are kept
// here; ApplyTitles passes over those outside the table's range.
std::optional<std::vector<ImportedTitle>> ParseTitleFile(std::span<const uint8_t> bytes);

// Adds or updates the titles (a new one gets attribute 3); replace empties
// the table first. Numbers below 1 or above GetMaxTitleNo are passed over.
void ApplyTitles(recorddb::CFieldTitleTb& table, const std::vector<ImportedTitle>& titles,
                 bool replace);

}  // namespace labeleditor
