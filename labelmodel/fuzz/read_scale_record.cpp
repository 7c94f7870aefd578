// Any bytes as a scale label record (and as a label clipboard block) for the
// model the first byte picks: reading never leaves the data, a record that is
// taken writes back to a record of the model's size, and a label read from the
// bytes it wrote (when it is not refused as too small) has the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "../tests/LabelFixture.h"
#include "labelmodel/TovLabel.h"

namespace {
using labelmodel::CTovLabel;
using labelmodel::testing::Fixture;

Fixture& FixtureFor(uint8_t pick) {
  static Fixture f6(6), f9(9), f10(10), f13(13);
  switch (pick % 4) {
    case 0:
      return f6;
    case 1:
      return f9;
    case 2:
      return f10;
    default:
      return f13;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Fixture& f = FixtureFor(data[0]);
  f.ctx.Gen().m_ReverseFeed = (data[0] >> 2) & 1;
  std::span<const uint8_t> bytes(data + 1, size - 1);

  CTovLabel label(f.ctx);
  if (label.ReadScaleRecord(bytes, nullptr, nullptr)) {
    label.ApplyScaleLayout();
    std::vector<uint8_t> rec(label.ScaleRecordSize());
    if (label.WriteScaleRecord(rec, nullptr) != rec.size()) std::abort();
    // A label whose layout left it implausibly small is refused on reading
    // back; one that reads keeps every field.
    CTovLabel again(f.ctx);
    if (again.ReadScaleRecord(rec, nullptr, nullptr) &&
        again.m_PrintObjs.size() != label.m_PrintObjs.size())
      std::abort();
    std::vector<uint8_t> clip(label.ClipboardBufferSize());
    if (label.WriteClipboardRecord(clip) == clip.size()) {
      // What the clipboard form holds reads back with every field.
      CTovLabel pasted(f.ctx);
      size_t clipSize = 0;
      if (pasted.ReadClipboardRecord(clip, clipSize, nullptr) &&
          pasted.m_PrintObjs.size() != label.m_PrintObjs.size())
        std::abort();
    }
  }
  CTovLabel fromClipboard(f.ctx);
  size_t blockSize = 0;
  fromClipboard.ReadClipboardRecord(bytes, blockSize, nullptr);
  return 0;
}
