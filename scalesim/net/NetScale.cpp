/*
 * Turns the bytes of one buffered frame into the bytes of its reply, with the frame layout chosen
 * by the scale's family throughout. FrameLength comes first and tells when a buffer holds a whole
 * frame; HandleFrame then reads the command code and hands the body to Control, Batch or Request.
 * Control and Batch answer through StatusReply, where the status faults take effect, while Request
 * builds its own replies. The record store and the counters are shared with other threads, so they
 * are used under the mutex.
 */
#include "scalesim/net/NetScale.h"

#include <algorithm>
#include <string>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"

namespace scalesim {

namespace {
// A frame larger than this is no scale's frame; the connection is dropped.
constexpr uint32_t kMaxFrame = 16u << 20;
}  // namespace

NetScale::NetScale(uint16_t model, NetFaultPlan faults)
    : model_(model), family_(FamilyOfModel(model)), faults_(faults) {}

// The length sits in bytes 4 to 7 of an 8-byte header. The binary family counts the body alone,
// the text family the whole frame: a body of 20 bytes is announced as 20 in the first and 28 in
// the second.
size_t NetScale::FrameLength(std::span<const uint8_t> b) const {
  if (b.size() < 8) return 0;
  framework::ByteReader r(b);
  r.skip(4);
  uint64_t total;
  if (family_ == NetFamily::Binary) {
    // The sum is made in 64 bits, because an announced 0xFFFFFFFF plus 8 would wrap to 7 in 32
    // bits and pass the size limit.
    total = 8 + static_cast<uint64_t>(r.u32le());
  } else {
    total = r.u32be();
    // A total of 0 must not be returned as it is, since 0 tells the caller to wait for more bytes.
    if (total < 8) total = 8;
  }
  // Tested before the wait for the body, so an oversized header is turned down as soon as its 8
  // bytes are in.
  if (total > kMaxFrame) return SIZE_MAX;
  return b.size() >= total ? static_cast<size_t>(total) : 0;
}

// Expects a frame that FrameLength has measured: the code and the body are cut out without a
// further check that 8 bytes are there.
std::vector<uint8_t> NetScale::HandleFrame(std::span<const uint8_t> frame) {
  uint16_t code;
  if (family_ == NetFamily::Binary) {
    auto c = BcdDecode(frame.subspan(0, 1));
    // 0xFFFF marks a code that is not BCD. Four BCD digits end at 9999, so no readable code equals
    // it, and the refusal below reports it as 0.
    code = c ? static_cast<uint16_t>(*c) : 0xFFFF;
  } else {
    auto c = BcdDecode(frame.subspan(0, 2));
    code = c ? static_cast<uint16_t>(*c) : 0xFFFF;
  }
  NetCommand cmd = ClassifyCode(family_, code);
  switch (cmd.op) {
    case NetCommand::Control:
      return Control(code);
    case NetCommand::Store:
    case NetCommand::Delete:
      return Batch(cmd, code, frame.subspan(8));
    case NetCommand::Request:
      if (family_ == NetFamily::Binary) return Request(cmd, code, false, frame.subspan(8));
      // A text request has 16 bytes before its body, with the flag for a paged answer at byte 10;
      // a shorter frame gets the refusal.
      if (frame.size() < 16) break;
      return Request(cmd, code, frame[10] != 0, frame.subspan(16));
    case NetCommand::Unknown:
      break;
  }
  // Something this scale does not know: a refusal with its status block.
  auto out = ReplyHeader(family_, code == 0xFFFF ? 0 : code, 2, 12);
  auto sb = StatusBlock(family_, code == 0xFFFF ? 0 : code, 0, 0, 0, 0xE001);
  out.insert(out.end(), sb.begin(), sb.end());
  return out;
}

// Takes no lock itself, so Batch can call it while holding the mutex. When both status faults are
// set, notAccepted wins over scaleError.
std::vector<uint8_t> NetScale::StatusReply(uint16_t code, uint16_t received, uint16_t taken) {
  uint8_t status = 0;
  uint16_t c1 = received, c2 = taken;
  if (faults_.notAccepted) {
    status = 1;
    // The counts must differ with the first above 0: 5 received gives 5 and 4, and 0 received
    // gives 1 and 0.
    c1 = received ? received : 1;
    c2 = c1 - 1;
  } else if (faults_.scaleError) {
    status = 1;
    c1 = 0;
  }
  if (faults_.shortStatus) {
    auto out = ReplyHeader(family_, code, status, 4);
    out.insert(out.end(), 4, 0);
    return out;
  }
  auto out = ReplyHeader(family_, code, status, 12);
  auto sb = StatusBlock(family_, code, c1, c2, 0, status);
  out.insert(out.end(), sb.begin(), sb.end());
  // The header still announces 12 bytes, so these 16 lie beyond the reply's stated end.
  if (faults_.extraAfterStatus) out.insert(out.end(), 16, 0xEE);
  return out;
}

std::vector<uint8_t> NetScale::Control(uint16_t code) {
  {
    std::lock_guard lock(m_);
    ++stats_.controls;
    stats_.controlCodes.push_back(code);
  }
  return StatusReply(code, 0, 0);
}

std::optional<uint32_t> NetScale::NumberOf(NetKind, std::span<const uint8_t> data) const {
  if (family_ == NetFamily::Text) return LeadingNumber(data);
  // Without this check the one-byte subspan of an empty record would be out of range.
  if (data.empty()) return std::nullopt;
  return BcdDecode(data.subspan(0, 1));
}

// Counts records received and records taken separately, and the reply carries both. A delete of a
// number that is not stored, or a record whose number cannot be read, raises the first count only.
std::vector<uint8_t> NetScale::Batch(const NetCommand& cmd, uint16_t code,
                                     std::span<const uint8_t> body) {
  uint16_t received = 0, taken = 0;
  std::lock_guard lock(m_);
  ++stats_.batches;
  Store& store = store_[cmd.kind];
  framework::ByteReader r(body);
  // The binary family's deletes may carry bare numbers without record
  // headers; a body that reads whole as headed records is taken as such.
  auto headed = [&] {
    framework::ByteReader h(body);
    while (h.remaining() >= 8) {
      auto head = h.bytes(8);
      if (head[0] != body[0] || head[1] || head[2] || head[3] || head[4] || head[5]) return false;
      if (!h.skip(static_cast<size_t>(head[6] | head[7] << 8))) return false;
    }
    return h.ok() && h.atEnd();
  };
  if (cmd.op == NetCommand::Delete && family_ == NetFamily::Binary && !headed()) {
    size_t each = cmd.kind == NetKind::Logo ? 4 : 1;
    while (r.remaining() >= each) {
      auto n = BcdDecode(r.bytes(each).subspan(0, 1));
      ++received;
      if (n && store.erase(*n)) ++taken;
    }
  } else {
    while (r.remaining() >= 8) {
      auto head = r.bytes(8);
      // Length bytes 10 00 mean 16 in the binary family and 4096 in the text family.
      uint16_t len = family_ == NetFamily::Binary ? static_cast<uint16_t>(head[6] | head[7] << 8)
                                                  : static_cast<uint16_t>(head[6] << 8 | head[7]);
      auto data = r.bytes(len);
      // A record that runs past the body ends the batch uncounted; those before it stay applied.
      if (!r.ok()) break;
      ++received;
      auto n = NumberOf(cmd.kind, data);
      if (!n) continue;
      if (cmd.op == NetCommand::Delete) {
        if (store.erase(*n)) ++taken;
      } else {
        if (keep_) store[*n] = std::vector<uint8_t>(data.begin(), data.end());
        ++taken;
      }
    }
  }
  stats_.records += received;
  stats_.batchRecords.push_back(received);
  // The lock is held for StatusReply too; it reads only constant members.
  return StatusReply(code, received, taken);
}

std::vector<uint8_t> NetScale::Request(const NetCommand& cmd, uint16_t code, bool all,
                                       std::span<const uint8_t> body) {
  // Records are copied out under the lock, so the reply can be built after it is released.
  std::vector<std::vector<uint8_t>> picked;
  {
    std::lock_guard lock(m_);
    ++stats_.requests;
    const Store& store = store_[cmd.kind];
    if (family_ == NetFamily::Binary) {
      // A number of 0 asks for everything; label formats carry four digits.
      std::optional<uint32_t> n;
      if (cmd.kind == NetKind::LabelFormat)
        n = BcdDecode(body.subspan(0, std::min<size_t>(2, body.size())));
      else
        n = BcdDecode(body.subspan(0, std::min<size_t>(1, body.size())));
      if (!n || body.empty()) {
        auto out = ReplyHeader(family_, code, 3, 12);
        auto sb = StatusBlock(family_, code, 0, 0, 0, 0xE002);
        out.insert(out.end(), sb.begin(), sb.end());
        return out;
      }
      if (*n == 0) {
        // The map is ordered, so the records leave by rising number, all in one reply without
        // paging.
        for (const auto& [k, v] : store) picked.push_back(v);
      } else if (auto it = store.find(*n); it != store.end()) {
        picked.push_back(it->second);
      }
    } else {
      auto from = LeadingNumber(body);
      if (!from) {
        auto out = ReplyHeader(family_, code, 3, 12);
        auto sb = StatusBlock(family_, code, 0, 0, 0, 0xE002);
        out.insert(out.end(), sb.begin(), sb.end());
        return out;
      }
      if (all) {
        // The number asked for is the last one the caller has. With records 1 to 25 and pages of
        // 10, asking from 10 gives 11 to 20; under the fault it gives 10 to 19.
        auto it = faults_.pagesDoNotAdvance ? store.lower_bound(*from) : store.upper_bound(*from);
        for (; it != store.end() && picked.size() < pageSize_; ++it) picked.push_back(it->second);
      } else if (auto it = store.find(*from); it != store.end()) {
        picked.push_back(it->second);
      }
    }
  }
  framework::ByteWriter body_out;
  for (const auto& rec : picked) body_out.bytes(RecordWithHeader(family_, cmd.storeCode, rec));
  // The fault falsifies the announced length only; the real records still follow. When nothing was
  // picked, the reply has status 0 and an empty body.
  uint32_t announced =
      faults_.oversizedLength ? 0x7FFFFFF0u : static_cast<uint32_t>(body_out.size());
  auto out = ReplyHeader(family_, code, 0, announced);
  out.insert(out.end(), body_out.data().begin(), body_out.data().end());
  return out;
}

NetScale::Store NetScale::Records(NetKind kind) const {
  std::lock_guard lock(m_);
  auto it = store_.find(kind);
  return it == store_.end() ? Store{} : it->second;
}

// Keeps the record even when SetKeepRecords is off, and replaces one with the same number.
void NetScale::Put(NetKind kind, uint32_t number, std::vector<uint8_t> data) {
  std::lock_guard lock(m_);
  store_[kind][number] = std::move(data);
}

// Drops the records of every kind but leaves the counters as they are.
void NetScale::Clear() {
  std::lock_guard lock(m_);
  store_.clear();
}

NetScale::Counters NetScale::Stats() const {
  std::lock_guard lock(m_);
  return stats_;
}

void NetScale::CountConnection() {
  std::lock_guard lock(m_);
  ++stats_.connections;
}

}  // namespace scalesim
