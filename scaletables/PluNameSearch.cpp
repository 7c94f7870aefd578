/*
 * Matches PLU names against wildcard patterns in one forward scan that goes back to the latest
 * star when it gets stuck. MatchPluName picks a byte walk or a character walk by the code page,
 * and PreparePluPattern turns plain text into a prefix pattern beforehand. Upper folds the name
 * alone, so the pattern must arrive in upper case.
 */
#include "scaletables/PluNameSearch.h"

namespace scaletables {
namespace {

inline char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Single-byte code pages: every character is one byte.
bool MatchBytes(std::string_view name, std::string_view pat) {
  size_t i = 0, j = 0, starJ = std::string_view::npos, starI = 0;
  const size_t n = name.size(), m = pat.size();
  while (i < n) {
    if (j < m) {
      char p = pat[j];
      if (p == '*') {
        starJ = j++;
        starI = i;
        continue;
      }
      if (p == '?' || p == Upper(name[i])) {
        ++i;
        ++j;
        continue;
      }
    }
    // Retrying from the latest star is enough, as it can swallow whatever an earlier one could.
    // "*AAB" on "AAAB" sticks at i = 2, restarts at i = 1 and matches.
    if (starJ == std::string_view::npos) return false;
    // Let the last star swallow one more character and try again.
    j = starJ + 1;
    i = ++starI;
  }
  while (j < m && pat[j] == '*') ++j;
  return j == m;
}

bool MatchChars(std::string_view name, std::string_view pat, const framework::CodePage& cp) {
  size_t i = 0, j = 0, starJ = std::string_view::npos, starI = 0;
  const size_t n = name.size(), m = pat.size();
  while (i < n) {
    size_t li = cp.CharLength(name, i);
    if (j < m) {
      char p = pat[j];
      size_t lj = cp.CharLength(pat, j);
      if (p == '*') {
        starJ = j++;
        starI = i;
        continue;
      }
      bool same;
      // '?' is one pattern byte but passes over all li bytes of the name's character.
      if (lj == 1 && p == '?')
        same = true;
      else if (li != lj)
        same = false;
      else if (li == 1)
        same = p == Upper(name[i]);
      else
        same = name.compare(i, li, pat, j, lj) == 0;
      if (same) {
        i += li;
        j += lj;
        continue;
      }
    }
    if (starJ == std::string_view::npos) return false;
    j = starJ + 1;
    // Moves by a whole character; a retry starting on a trail byte could take it for a letter.
    starI += cp.CharLength(name, starI);
    i = starI;
  }
  while (j < m && pat[j] == '*') ++j;
  return j == m;
}

}  // namespace

std::string PreparePluPattern(std::string_view pattern) {
  std::string p(pattern);
  if (p.empty() || p.back() != '*') p.push_back('*');
  return p;
}

bool MatchPluName(std::string_view name, std::string_view pattern, const framework::CodePage& cp) {
  return cp.IsDoubleByte() ? MatchChars(name, pattern, cp) : MatchBytes(name, pattern);
}

}  // namespace scaletables
