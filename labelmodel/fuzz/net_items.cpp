// Any bytes as a label-format or logo item received from a networked scale,
// as a label-format record from the serial link, and as the data of a stored
// logo record: reading never leaves the data, and whatever is taken packs
// back into an item of the model's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "../tests/LabelFixture.h"
#include "labelmodel/LabelFormatTb.h"
#include "labelmodel/LogoTb.h"
#include "labelmodel/TovLabel.h"

namespace {
using namespace labelmodel;
using labelmodel::testing::Fixture;

class Scale : public recorddb::NetScale {
 public:
  explicit Scale(uint16_t m) : model(m) {}
  uint16_t ModelCode() const override { return model; }
  uint16_t ScaleId() const override { return 1; }
  uint16_t model;
};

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

constexpr uint16_t kModels[] = {6, 9, 10, 11, 13, 15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Fixture& f = FixtureFor(data[0]);
  const Scale scale(kModels[(data[0] >> 2) % std::size(kModels)]);
  const uint8_t which = data[1];
  std::span<const uint8_t> bytes(data + 2, size - 2);
  std::vector<uint8_t> out(recorddb::CDBZentaTb::kItemHeaderSize + 70000);
  size_t length = 0;
  uint16_t command = 0;

  switch (which % 4) {
    case 0: {
      CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
      if (tb.NetUnpackRecord(scale, bytes)) {
        auto* rec = tb.Find(tb.GetHighestKey());
        if (!rec) std::abort();
        tb.NetPackRecord(scale, *rec, out, length, command);
        if (length > out.size()) std::abort();
      }
      break;
    }
    case 1: {
      CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
      if (auto rec = tb.UnpackRecord(bytes)) {
        if (rec->GetScaleDataSize() != bytes.size()) std::abort();
        CTovLabel label(f.ctx);
        rec->LoadLabel(label, nullptr, nullptr);
      }
      break;
    }
    case 2: {
      CLogoTb tb(32, nullptr, "t", f.ctx);
      if (tb.NetUnpackRecord(scale, bytes)) {
        uint32_t key = 0, found = 0;
        while (tb.NetPackNextRecord(scale, key, 0xFFFFFFFFu, out, length, found, command))
          if (length > out.size()) std::abort();
      }
      break;
    }
    default: {
      // A stored logo record: the data as the database file gave it.
      CLogoRec rec(static_cast<uint32_t>(bytes.size()));
      std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), rec.GetDataSize()), rec.GetData());
      const auto image = rec.GetImage();
      if (image.size() > CDib::kMaxLength) std::abort();
      rec.GetDimensions();
      rec.GetDimensionText(f.ctx.Setup());
      rec.GetSizeText();
      rec.GetName();
      break;
    }
  }
  return 0;
}
