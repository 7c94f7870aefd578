#pragma once
// A failure of the binary record file while writing through. The label editor
// lets it reach the caller of the table operation; the data manager turns it
// into message 62063 and a FALSE result.
#include <stdexcept>
#include <string>
#include <system_error>

namespace recorddb {

class DbFileError : public std::runtime_error {
 public:
  DbFileError(const std::string& what, std::error_code code)
      : std::runtime_error(what), code_(code) {}
  std::error_code code() const { return code_; }

 private:
  std::error_code code_;
};

}  // namespace recorddb
