/*
 * Wraps text helpers so that callers work on whole characters of a code page and do not mistake
 * part of a multibyte character for a separator or '&'.
 */
#include "datamanager/DmText.h"

#include "recorddb/PathUtil.h"
#include "recorddb/TextUtil.h"

namespace datamanager {

std::string DoubleAmpersands(std::string_view text, const framework::CodePage& cp) {
  std::string out;
  out.reserve(text.size() + 4);
  for (size_t i = 0; i < text.size();) {
    size_t len = cp.CharLength(text, i);
    out.append(text.substr(i, len));
    // The length test keeps a multibyte character whole even if one of its bytes equals '&'.
    if (len == 1 && text[i] == '&') out.push_back('&');
    i += len;
  }
  return out;
}

std::string MbcsLeftData(std::string_view text, size_t n, const framework::CodePage& cp) {
  return recorddb::MbcsLeft(text, n, cp);
}

size_t ReverseFindByte(std::string_view text, char c, const framework::CodePage& cp) {
  const size_t at = recorddb::MbcsReverseFind(text, c, cp);
  return at == std::string_view::npos ? 0 : at;
}

std::string FileNameOfPath(std::string_view path, const framework::CodePage& cp) {
  return recorddb::PathFileName(path, cp);
}

}  // namespace datamanager
