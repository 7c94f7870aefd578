#pragma once
// Many simulated network scales served by one thread with poll: each scale
// listens on its own loopback port, connections are read into frames and
// answered by the scale, and the scale's fault plan decides how (or whether)
// the answer leaves. Hundreds of scales run in one process this way.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "scalesim/net/NetScale.h"

namespace scalesim {

class NetFleet {
 public:
  NetFleet();
  ~NetFleet();
  NetFleet(const NetFleet&) = delete;
  NetFleet& operator=(const NetFleet&) = delete;

  // Adds a scale listening on a free port of 127.0.0.1 (or, with the refuse
  // fault, a port where nothing listens). Scales are added before Start.
  NetScale& AddScale(uint16_t model, NetFaultPlan faults = {});
  size_t Size() const { return scales_.size(); }
  NetScale& Scale(size_t i) { return *scales_[i]->scale; }

  bool Start();
  void Stop();  // closes every socket and joins the thread

  // Bytes the scales of this fleet have read from their connections.
  uint64_t BytesReceived() const { return bytesIn_; }

 private:
  struct Conn {
    int fd = -1;
    std::vector<uint8_t> in, out;
    size_t outPos = 0;
    bool closeAfterOut = false;
    long long nextSendMs = 0;
    long long replyAtMs = 0;  // with a reply delay: when the pending reply may leave
  };
  struct Entry {
    std::unique_ptr<NetScale> scale;
    int listenFd = -1;
    size_t accepted = 0;
    std::vector<Conn> conns;
  };
  void Run();
  void Accept(Entry& e);
  bool Serve(Entry& e, Conn& c);  // false: drop the connection
  bool Flush(Entry& e, Conn& c, long long nowMs);

  std::vector<std::unique_ptr<Entry>> scales_;
  int wakeFd_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> bytesIn_{0};
  std::thread thread_;
};

}  // namespace scalesim
