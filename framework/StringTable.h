#pragma once
// Message texts by id, as each program's message table holds them, and a
// printf-style formatter that cannot overrun: each argument carries its type,
// a conversion that does not match its argument prints the argument as it is,
// and a missing argument prints nothing.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace framework {

class FormatArg {
 public:
  FormatArg(int v) : v_(static_cast<long long>(v)) {}
  FormatArg(unsigned v) : v_(static_cast<long long>(v)) {}
  FormatArg(long v) : v_(static_cast<long long>(v)) {}
  FormatArg(unsigned long v) : v_(static_cast<long long>(v)) {}
  FormatArg(long long v) : v_(v) {}
  FormatArg(unsigned long long v) : v_(static_cast<long long>(v)) {}
  FormatArg(double v) : v_(v) {}
  FormatArg(const char* v) : v_(std::string(v ? v : "")) {}
  FormatArg(std::string v) : v_(std::move(v)) {}
  FormatArg(std::string_view v) : v_(std::string(v)) {}
  const std::variant<long long, double, std::string>& value() const { return v_; }

 private:
  std::variant<long long, double, std::string> v_;
};

// Formats fmt with %d %i %u %x %X %o %c %s %f %e %g %% (flags, width,
// precision and the length modifiers l, ll, h are accepted).
std::string SafeFormat(std::string_view fmt, std::initializer_list<FormatArg> args);

class StringTable {
 public:
  StringTable() = default;
  StringTable(std::initializer_list<std::pair<const uint32_t, std::string>> init) : texts_(init) {}

  void Add(uint32_t id, std::string text) { texts_[id] = std::move(text); }
  bool Has(uint32_t id) const { return texts_.count(id) != 0; }
  // The text of id, or an empty string when the table has none.
  const std::string& Get(uint32_t id) const;
  std::string Format(uint32_t id, std::initializer_list<FormatArg> args) const {
    return SafeFormat(Get(id), args);
  }

 private:
  std::map<uint32_t, std::string> texts_;
};

}  // namespace framework
