#pragma once
// Message ids the network links produce, and their texts.
#include <cstdint>
#include <string>

#include "framework/StringTable.h"

namespace netlink {

enum NetResult : uint32_t {
  kCommsShuttingDown = 61230,
  kCommsTimedOut = 61245,
  kCancelledByUser = 61271,
  kCannotOpenLink = 62006,
  kCannotOpenScales = 62054,
  kInternalError = 62055,
  kScaleCommsError = 62057,
  kNoDataToSend = 62058,
  kInvalidSetup = 62059,
  kNoLinksEnabled = 62060,
  kReceivedDataError = 62061,
  kRecordsNotAccepted = 62071,
  kScaleStatusError = 62072,
  // Our own: why every network link fails at once, and a receive that could
  // not ask for every record number it was given.
  kPingNotAllowed = 62900,
  kNumbersNotRequested = 62901,
};

const framework::StringTable& NetLinkTexts();
// The model name shown in link lists (empty for none).
std::string ModelName(uint16_t model);

}  // namespace netlink
