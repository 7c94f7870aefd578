#include "datamanager/DmText.h"

namespace datamanager {

std::string DoubleAmpersands(std::string_view text, const framework::CodePage& cp) {
  std::string out;
  out.reserve(text.size() + 4);
  for (size_t i = 0; i < text.size();) {
    size_t len = cp.CharLength(text, i);
    out.append(text.substr(i, len));
    if (len == 1 && text[i] == '&') out.push_back('&');
    i += len;
  }
  return out;
}

std::string MbcsLeftData(std::string_view text, size_t n, const framework::CodePage& cp) {
  return std::string(text.substr(0, cp.FitBytes(text, n)));
}

size_t ReverseFindByte(std::string_view text, char c, const framework::CodePage& cp) {
  size_t found = 0;
  for (size_t i = 0; i < text.size();) {
    size_t len = cp.CharLength(text, i);
    if (len == 1 && text[i] == c) found = i;
    i += len;
  }
  return found;
}

std::string FileNameOfPath(std::string_view path, const framework::CodePage& cp) {
  size_t p = ReverseFindByte(path, '\\', cp);
  if (path.empty() || (p == 0 && path[0] != '\\')) return std::string(path);
  return std::string(path.substr(p + 1));
}

}  // namespace datamanager
