// The Halvex link's own reply handling fed with arbitrary scale answers: a
// link whose transport swallows what it sends and reads the fuzz input as
// everything the scale says, running receive and send jobs of both frame
// families on the calling thread.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "netlink/HalvexLink.h"

namespace {

using namespace netlink;

// Replaces the transport of the link: sending reports all bytes as sent, and receiving hands out
// the fuzz input front to back. The input is held as a span, not copied, so it must outlive the
// link.
class ScriptedLink : public CHalvexLink {
 public:
  ScriptedLink(std::span<const uint8_t> replies, size_t chunk) : replies_(replies), chunk_(chunk) {}
  ~ScriptedLink() override = default;
  bool Open() override { return true; }
  bool Close() override { return true; }
  bool SendBytes(std::span<const uint8_t> bytes, size_t& sent) override {
    sent = bytes.size();
    return true;
  }
  bool ReceiveBytes(std::span<uint8_t> buffer, size_t& received) override {
    received = 0;
    if (pos_ >= replies_.size()) return false;  // the scale has gone
    // A read gives at most chunk_ bytes even when the buffer has room for more, so replies also
    // arrive in pieces.
    size_t n = std::min({buffer.size(), chunk_, replies_.size() - pos_});
    std::copy_n(replies_.begin() + static_cast<long>(pos_), n, buffer.begin());
    pos_ += n;
    received = n;
    return true;
  }
  using CHalvexSocketLink::ReceiveItems;
  using CHalvexSocketLink::SendItems;

 private:
  std::span<const uint8_t> replies_;
  size_t chunk_;
  size_t pos_ = 0;
};

// Supplies 12-byte records and accepts whatever is received. Starting from key 1 it packs three,
// filled with 2, 3 and 4 because key moves on before the fill; at key 4 it ends. The buffer must
// have room for 12 bytes.
class ThreeRecords : public NetLinkDocument {
 public:
  bool NetPackNext(uint16_t, uint32_t, const CLinkScale&, uint32_t& key, uint32_t lastKey,
                   std::vector<uint8_t>& buffer, size_t& length, uint16_t& command) override {
    if (key > 3 || key > lastKey) return false;
    ++key;
    std::fill_n(buffer.begin(), 12, static_cast<uint8_t>(key));
    length = 12;
    command = 37;
    return true;
  }
  bool PutReceivedNetRecord(uint16_t, const CLinkScale&, std::span<const uint8_t>) override {
    return true;
  }
};

std::shared_ptr<const NetLinkEnv> Env() {
  static auto env = [] {
    auto e = std::make_shared<NetLinkEnv>();
    e->pinger = std::make_shared<CFakePinger>(1);
    e->timings = NetLinkTimings::NoSleeps();
    return std::shared_ptr<const NetLinkEnv>(e);
  }();
  return env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes steer the run and the rest are the scale's answers. With data[0] = 0x29
  // the low three bits pick model 7, bit 3 selects receiving, code is 20 and bit 5 fills numbers
  // with 1, 2 and 150.
  if (size < 2) return 0;
  static const uint16_t kModels[] = {6, 7, 9, 10, 11, 13, 14, 15};
  const uint16_t model = kModels[data[0] & 7];
  const bool receive = (data[0] & 8) != 0;
  const uint16_t code = (data[0] & 16) ? 7 : 20;
  // The range is 1 to 64; a chunk of 0 would report success without moving forward in the input.
  const size_t chunk = 1 + data[1] % 64;
  ScriptedLink link(std::span(data + 2, size - 2), chunk);
  link.SetEnv(Env());
  link.EnsureScale();
  link.m_Scales[0]->m_ModelCode = model;
  ThreeRecords doc;
  if (receive) {
    std::vector<uint32_t> numbers;
    if (data[0] & 32) numbers = {1, 2, 150};
    link.SetJob(kOpReceive, &doc, {}, numbers, code);
    link.AddTargetScale(link.m_Scales[0].get());
    link.ReceiveItems();
  } else {
    link.SetJob(kOpSend, &doc, {{0, 31, 1, 0xFFFFFFFF}, {1, 31, 1, 2}}, {}, 0);
    link.AddTargetScale(link.m_Scales[0].get());
    link.SendItems();
  }
  return 0;
}
