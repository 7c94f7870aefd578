#pragma once
// The failure of a call into the SQL engine that holds the Jet form of a
// database. It stands where the framework's DAO exception stood: the Jet form
// catches it around every call and turns it into a FALSE result or, for an
// open, into the database's error text.
#include <stdexcept>
#include <string>

namespace recorddb {

class JetError : public std::runtime_error {
 public:
  JetError(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
  // The engine's result code (0 when the failure is our own check).
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace recorddb
