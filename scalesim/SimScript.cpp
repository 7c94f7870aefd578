/*
 * Turns a text script into the kinds and records that a simulated sender plays. Loading reads the
 * whole file and hands it to the parser, which takes one record per line: a letter, then
 * hexadecimal digits. Each record's inner text length is checked as well, so a line cut short is
 * reported with its name and line number instead of being sent. Parsing stops at the first error.
 */
#include "scalesim/SimScript.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "framework/IntegerText.h"

namespace scalesim {

namespace {

constexpr framework::IntegerForm kHex{.blanks = {}, .plus = false, .minus = false, .base = 16};

// Reads two bytes, high one first: 0x01 0x2C gives 300. The caller must make sure that at + 1 is
// inside the record.
size_t Be16(const std::vector<uint8_t>& r, size_t at) { return size_t(r[at]) << 8 | r[at + 1]; }

// Whether a record that carries its own text length holds exactly that
// text; empty when it does (or its kind carries none), else what is wrong.
std::string CheckLength(uint8_t letter, const std::vector<uint8_t>& rec) {
  // Setting bit 0x20 folds upper case to lower, so 'I' and 'i' get the same check.
  switch (letter | 0x20) {
    case 'i': {
      // The PLU's fixed part is 26 to 36 bytes by scale type, then a
      // big-endian text length and the text.
      for (size_t fixed : {26u, 28u, 30u, 32u, 36u})
        if (rec.size() >= fixed + 2 && fixed + 2 + Be16(rec, fixed) == rec.size()) return {};
      // Below 28 bytes the message that follows could not read its length at bytes 26 and 27.
      if (rec.size() < 28)
        return "the PLU record has " + std::to_string(rec.size()) +
               " bytes, fewer than its fixed part and text length (28); the line looks cut";
      return "the PLU record's text length (" + std::to_string(Be16(rec, 26)) + " bytes after byte 28) does not match the " +
             std::to_string(rec.size()) + " bytes of the line; the line looks cut or too long";
    }
    case 'm':
    case 'k': {
      if (rec.size() < 4)
        return "the message record has " + std::to_string(rec.size()) +
               " bytes, fewer than its 4-byte header; the line looks cut";
      // The length is the last two bytes of either header: a 14-byte record passes with 10 at byte
      // 2 or with 8 at byte 4.
      for (size_t header : {4u, 6u})
        if (rec.size() >= header && header + Be16(rec, header - 2) == rec.size()) return {};
      return "the message record's text length (" + std::to_string(Be16(rec, 2)) +
             " bytes) does not match the " + std::to_string(rec.size() - 4) +
             " text bytes of the line; the line looks cut or too long";
    }
    default:
      return {};
  }
}

}  // namespace

// The caller's script is replaced only on success; on failure it stays as it was and error says
// why.
bool ParseSimScript(const std::string& text, const std::string& name, std::vector<SimKind>& script,
                    std::string& error) {
  std::vector<SimKind> out;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the carriage return of a CRLF line ending in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string letter;
    if (!(ls >> letter) || letter[0] == '#') continue;
    if (letter.size() != 1)
      return fail("a record line starts with its kind's letter and a space, not \"" + letter.substr(0, 20) + "\"");
    std::vector<uint8_t> rec;
    std::string hex, digits;
    while (ls >> hex) digits += hex;
    if (digits.empty()) return fail("no record bytes after the letter " + letter + "; the line looks cut");
    // The scan stops at the first character that is no hexadecimal digit.
    if (const size_t bad = framework::ScanInteger(digits, kHex).end; bad != digits.size())
      return fail(std::string("'") + digits[bad] + "' is not a hexadecimal digit (digit " +
                  std::to_string(bad + 1) + " of the record)");
    if (digits.size() % 2 != 0)
      return fail("an odd number of hexadecimal digits (" + std::to_string(digits.size()) +
                  "): every byte takes two; the line looks cut");
    // The digit and parity checks above ensure that each pair parses, so the result can be
    // dereferenced: "3F" becomes 63.
    for (size_t i = 0; i < digits.size(); i += 2)
      rec.push_back(*framework::ParseInteger<uint8_t>(std::string_view(digits).substr(i, 2), kHex));
    const uint8_t l = static_cast<uint8_t>(letter[0]);
    if (std::string why = CheckLength(l, rec); !why.empty()) return fail(why);
    // Neighbouring lines with the same letter share one kind, and so one command when sent. A
    // change of case starts a new kind: I, I, i gives two.
    if (out.empty() || out.back().letter != l) out.push_back({l, {}});
    out.back().records.push_back(std::move(rec));
  }
  if (out.empty()) {
    error = name + ": no records (lines \"<letter> <hex bytes>\")";
    return false;
  }
  script = std::move(out);
  return true;
}

bool LoadSimScript(const std::string& path, std::vector<SimKind>& script, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is no read error here; it goes on to the parser, which reports that there are no
  // records.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return ParseSimScript(text.str(), path, script, error);
}

}  // namespace scalesim
