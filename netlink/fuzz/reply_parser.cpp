// Scale replies as the links read them: a reply header, then a status block
// or records with their headers, walked within the announced length and the
// bytes present, in both frame families.
#include <cstddef>
#include <cstdint>
#include <span>

#include "netlink/HalvexFrames.h"

using namespace netlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  for (HalvexFamily fam : {HalvexFamily::Binary, HalvexFamily::Text}) {
    if (in.size() < 8) break;
    ReplyHeader h = ParseReplyHeader(fam, in.first<8>());
    auto rest = in.subspan(8);
    uint64_t left = h.dataLength < rest.size() ? h.dataLength : rest.size();
    if (h.status != 0 || left == 12) {
      if (rest.size() >= 12) {
        StatusBlock s = ParseStatusBlock(fam, rest.first<12>());
        volatile bool notAccepted = s.count1 > 0 && s.count1 != s.count2;
        (void)notAccepted;
      }
      continue;
    }
    size_t pos = 0;
    while (left >= 8 && pos + 8 <= rest.size()) {
      auto head = rest.subspan(pos).first<8>();
      pos += 8;
      left -= 8;
      if (!HasRecord(fam, head)) break;
      uint16_t len = ParseItemHeader(fam, head);
      if (len > left || pos + len > rest.size()) break;
      volatile uint32_t n = GetRecordNumber(fam, rest.subspan(pos, len));
      (void)n;
      pos += len;
      left -= len;
    }
  }
  return 0;
}
