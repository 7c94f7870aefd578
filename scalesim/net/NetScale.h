#pragma once
// One simulated network scale: its family, its store of label formats, logos
// and field titles, and the answers it gives to control frames, batches and
// requests. Framing and sockets belong to NetFleet; this class only turns one
// complete frame into the reply bytes. The store is guarded so that a test
// may look at it while the fleet thread serves.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "scalesim/net/NetCodec.h"

namespace scalesim {

// Faults a scale can be told to show.
struct NetFaultPlan {
  bool refuse = false;             // nothing listens at the port
  bool stall = false;              // reads frames, never answers
  int trickleMs = 0;               // sends one byte every trickleMs milliseconds
  bool endMidReply = false;        // closes after half of each reply
  int failEveryNthConnect = 0;     // closes every n-th connection at once
  bool notAccepted = false;        // status 1, first count above 0 and unlike the second
  bool scaleError = false;         // status 1, first count 0
  bool shortStatus = false;        // a reply header that announces 4 bytes only
  bool extraAfterStatus = false;   // 16 stray bytes after the status block
  bool oversizedLength = false;    // a request reply that announces 0x7FFFFFF0 bytes
  bool pagesDoNotAdvance = false;  // text family: a page restarts at the number asked for
  int replyDelayMs = 0;            // each reply leaves this long after its frame came in,
                                   // as an embedded scale takes time to answer
  bool stallInStatus = false;      // a reply's header goes out, the rest never
};

class NetScale {
 public:
  using Store = std::map<uint32_t, std::vector<uint8_t>>;

  NetScale(uint16_t model, NetFaultPlan faults = {});

  uint16_t Model() const { return model_; }
  NetFamily Family() const { return family_; }
  const NetFaultPlan& Faults() const { return faults_; }
  uint16_t Port() const { return port_; }
  void SetPort(uint16_t port) { port_ = port; }
  // Records per reply in the text family's paged answers.
  void SetPageSize(size_t n) { pageSize_ = n ? n : 1; }
  // Off: records are counted and answered but not kept (large benchmark fleets).
  void SetKeepRecords(bool on) { keep_ = on; }

  // Bytes of a complete frame when the buffer holds one (0 while more is due);
  // SIZE_MAX for a header that no scale would accept (the connection is dropped).
  size_t FrameLength(std::span<const uint8_t> buffered) const;
  // The reply to one complete frame.
  std::vector<uint8_t> HandleFrame(std::span<const uint8_t> frame);

  // The stored records of a kind by number (a copy).
  Store Records(NetKind kind) const;
  void Put(NetKind kind, uint32_t number, std::vector<uint8_t> data);
  void Clear();

  struct Counters {
    size_t connections = 0, controls = 0, batches = 0, requests = 0, records = 0;
    std::vector<uint16_t> controlCodes;
    std::vector<size_t> batchRecords;  // records of each batch in turn
  };
  Counters Stats() const;
  void CountConnection();

 private:
  std::vector<uint8_t> Control(uint16_t code);
  std::vector<uint8_t> Batch(const NetCommand& cmd, uint16_t code, std::span<const uint8_t> body);
  std::vector<uint8_t> Request(const NetCommand& cmd, uint16_t code, bool all,
                               std::span<const uint8_t> body);
  std::vector<uint8_t> StatusReply(uint16_t code, uint16_t received, uint16_t taken);
  std::optional<uint32_t> NumberOf(NetKind kind, std::span<const uint8_t> data) const;

  const uint16_t model_;
  const NetFamily family_;
  const NetFaultPlan faults_;
  uint16_t port_ = 0;
  size_t pageSize_ = 10;
  bool keep_ = true;
  mutable std::mutex m_;
  std::map<NetKind, Store> store_;
  Counters stats_;
};

}  // namespace scalesim
