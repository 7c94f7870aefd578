/*
 * Checks whether a stored path exists and splits or shortens path strings for display. The string
 * functions first cut the path at a NUL and take their split point from LastSeparator. A separator
 * at index 0 doesn't count as a split, so PathFolder and PathFileName joined give back the cut
 * path.
 */
#include "recorddb/PathUtil.h"

#include <system_error>

#include "framework/Files.h"
#include "recorddb/TextUtil.h"

namespace recorddb {

namespace {

constexpr std::string_view kEllipsis = "...";

// Position of the last separator that is a character of its own, or npos.
size_t LastSeparator(std::string_view path, framework::CodePage cp) {
  const size_t back = MbcsReverseFind(path, '\\', cp);
  const size_t slash = MbcsReverseFind(path, '/', cp);
  if (back == std::string_view::npos) return slash;
  if (slash == std::string_view::npos) return back;
  return back > slash ? back : slash;
}

// The first character boundary at or after pos.
size_t BoundaryAtOrAfter(std::string_view text, size_t pos, framework::CodePage cp) {
  // Walks from the start because a byte's role in double-byte text depends on the bytes before it.
  // A pos inside a character moves past it, so that character is dropped, not split.
  size_t i = 0;
  while (i < pos && i < text.size()) i += cp.CharLength(text, i);
  return i;
}

}  // namespace

bool FileExists(std::string_view storedPath) {
  if (storedPath.empty()) return false;
  std::error_code ec;
  // With the error_code overload a failed status query gives false instead of throwing.
  const auto st = std::filesystem::status(framework::PathFromStored(storedPath), ec);
  return !ec && st.type() != std::filesystem::file_type::not_found;
}

std::string AbbreviatePath(std::string_view path, size_t n, framework::CodePage cp) {
  path = CutAtNul(path);
  const size_t len = path.size();
  if (len == 0 || len <= n) return std::string(path);
  const size_t b = LastSeparator(path, cp);
  // The tail keeps its separator. For "C:\data\lists\plu.dat" (21 bytes, b = 13) and n = 16, the
  // tail takes 8 and the dots 3, leaving 5: "C:\da...\plu.dat".
  if (b != std::string_view::npos && b > 0 && n >= (len - b) + kEllipsis.size()) {
    const size_t head = cp.FitBytes(path, n - kEllipsis.size() - (len - b));
    std::string out(path.substr(0, head));
    out.append(kEllipsis);
    out.append(path.substr(b));
    return out;
  }
  if (n <= kEllipsis.size()) return std::string(kEllipsis);
  // With n = 8 the same path keeps its last 5 bytes: "...u.dat".
  const size_t from = BoundaryAtOrAfter(path, len - (n - kEllipsis.size()), cp);
  std::string out(kEllipsis);
  out.append(path.substr(from));
  return out;
}

std::string PathFileName(std::string_view path, framework::CodePage cp) {
  path = CutAtNul(path);
  const size_t b = LastSeparator(path, cp);
  if (b == std::string_view::npos || b == 0) return std::string(path);
  return std::string(path.substr(b + 1));
}

std::string PathFolder(std::string_view path, framework::CodePage cp) {
  path = CutAtNul(path);
  const size_t b = LastSeparator(path, cp);
  if (b == std::string_view::npos || b == 0) return {};
  return std::string(path.substr(0, b + 1));
}

}  // namespace recorddb
