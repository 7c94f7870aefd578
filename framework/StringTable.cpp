/*
 * Looks up texts by number and fills printf-style formats from typed arguments. The formatter
 * rebuilds each conversion itself and picks the length modifier from the value it really passes,
 * so a format that disagrees with its arguments cannot make snprintf read a wrong type.
 */
#include "StringTable.h"

#include <cstdio>
#include <vector>

namespace framework {

// An unknown id gives a shared empty string, so the returned reference is valid either way.
const std::string& StringTable::Get(uint32_t id) const {
  static const std::string empty;
  auto it = texts_.find(id);
  return it == texts_.end() ? empty : it->second;
}

std::string SafeFormat(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  size_t i = 0;
  while (i < fmt.size()) {
    char c = fmt[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t start = i++;
    if (i < fmt.size() && fmt[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    std::string spec = "%";
    while (i < fmt.size() && std::string_view("-+ #0").find(fmt[i]) != std::string_view::npos)
      spec.push_back(fmt[i++]);
    size_t digits = 0;
    // At most three digits are taken, which bounds the width at 999; the precision below is
    // bounded the same way.
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9' && digits < 3) {
      spec.push_back(fmt[i++]);
      ++digits;
    }
    if (i < fmt.size() && fmt[i] == '.') {
      spec.push_back(fmt[i++]);
      digits = 0;
      while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9' && digits < 3) {
        spec.push_back(fmt[i++]);
        ++digits;
      }
    }
    while (i < fmt.size() && (fmt[i] == 'l' || fmt[i] == 'h' || fmt[i] == 'I')) ++i;
    // A format that ends inside a conversion is copied out as it stands.
    if (i >= fmt.size()) {
      out.append(fmt.substr(start));
      break;
    }
    char conv = fmt[i++];
    // With the arguments used up, the conversion produces no text.
    if (next == args.end()) continue;
    const auto& v = (next++)->value();
    std::vector<char> buf(128);
    auto print = [&](const std::string& f, auto value) {
      int n = std::snprintf(buf.data(), buf.size(), f.c_str(), value);
      // snprintf returns the length it needed: 200 characters do not fit 128, so the buffer grows
      // to 201 and the print is repeated.
      if (n >= static_cast<int>(buf.size())) {
        buf.resize(static_cast<size_t>(n) + 1);
        n = std::snprintf(buf.data(), buf.size(), f.c_str(), value);
      }
      if (n > 0) out.append(buf.data(), static_cast<size_t>(n));
    };
    switch (conv) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
      case 'c': {
        long long n = 0;
        if (auto p = std::get_if<long long>(&v))
          n = *p;
        else if (auto d = std::get_if<double>(&v))
          n = static_cast<long long>(*d);
        else {
          // A string under a number conversion is appended whole, without width or flags.
          out.append(std::get<std::string>(v));
          break;
        }
        if (conv == 'c')
          print(spec + "c", static_cast<int>(static_cast<unsigned char>(n)));
        else if (conv == 'd' || conv == 'i')
          print(spec + "lld", n);
        else
          print(spec + "ll" + conv, static_cast<unsigned long long>(n));
        break;
      }
      case 'f':
      case 'e':
      case 'g':
      case 'E':
      case 'G': {
        double d = 0;
        if (auto p = std::get_if<double>(&v))
          d = *p;
        else if (auto n = std::get_if<long long>(&v))
          d = static_cast<double>(*n);
        else {
          out.append(std::get<std::string>(v));
          break;
        }
        print(spec + conv, d);
        break;
      }
      case 's': {
        if (auto s = std::get_if<std::string>(&v))
          print(spec + "s", s->c_str());
        else if (auto n = std::get_if<long long>(&v))
          out.append(std::to_string(*n));
        else
          out.append(std::to_string(std::get<double>(v)));
        break;
      }
      default:
        out.append(fmt.substr(start, i - start));
        // An unknown conversion is copied as text and gives its argument back: "%q %d" with 7
        // becomes "%q 7".
        --next;
        break;
    }
  }
  return out;
}

}  // namespace framework
