#pragma once
// The messages and questions of the data-editing models: each by its
// string id (0 for the few texts the string table does not hold) with the
// text already formatted. The windows show them as message boxes; tests
// script the answers.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "framework/StringTable.h"

namespace datamanager {

class DmEditUi {
 public:
  virtual ~DmEditUi() = default;
  virtual void Message(uint32_t id, const std::string& text) = 0;
  virtual bool YesNo(uint32_t id, const std::string& text) = 0;
  virtual bool OkCancel(uint32_t id, const std::string& text) = 0;
};

// Formats a string-table entry of the data manager.
std::string DmFormat(uint32_t id, std::initializer_list<framework::FormatArg> args = {});

}  // namespace datamanager
