/*
 * Formats against the same DmStrings table that the frame model's messages use.
 */
#include "datamanager/DmEditUi.h"

#include "datamanager/DmMessages.h"

namespace datamanager {

std::string DmFormat(uint32_t id, std::initializer_list<framework::FormatArg> args) {
  return DmStrings().Format(id, args);
}

}  // namespace datamanager
