/*
 * Maps message ids to their texts and model codes to display names. The table is built once, on
 * the first call, and callers get a reference to that single copy, which stays valid until the
 * program ends.
 */
#include "netlink/NetLinkTexts.h"

namespace netlink {

const framework::StringTable& NetLinkTexts() {
  static const framework::StringTable table{
      {61230, "Communication error - Shutting down link!"},
      {61245, "Communication link to scales timed out."},
      {61271, "Data transfer cancelled by user."},
      {62006, "Cannot open comms link."},
      {62054,
       "Cannot open comms link to one or more scales.\nCheck scale is connected to the network "
       "and turned on."},
      {62055, "Internal software error"},
      {62057, "Comms error reported by scale."},
      {62058, "No data to send."},
      {62059, "Invalid comms link or scale setup"},
      {62060, "Cannot communicate with scales - No comms links are enabled!"},
      {62061, "Error processing received data. Some received data may not be added to database."},
      {62071,
       "One or more records were not accepted by the scale.\nData may have been corrupted or "
       "your setup may not match the scale."},
      {62072, "Comms error reported by scale."},
      {62900,
       "Cannot check whether the scales are on the network: this computer does not let the "
       "program send ping (ICMP) requests.\nAllow ping sockets for its users "
       "(net.ipv4.ping_group_range) or give the program the right to open raw sockets."},
      {62901,
       "Some record numbers are too large for the scale and were not received.\nThe other "
       "records were received; the comms log names the numbers passed over."},
      {16390, "Scale Id = %d"},
  };
  return table;
}

std::string ModelName(uint16_t model) {
  switch (model) {
    case 6:
      return "ZentaQZ";
    case 8:
      return "KV-620(QZ)";
    case 9:
      return "Ruvo/Pelk/Tarrow";
    case 11:
      return "Lisk-67 alpha";
    case 13:
      return "Dunmere-96";
    // Codes 14 and 15 share one name, so a code cannot be recovered from its name.
    case 14:
    case 15:
      return "Mabry-84";
    // Any code not listed, 0 included, gets this name; the result is never empty.
    default:
      return "KV-620";
  }
}

}  // namespace netlink
