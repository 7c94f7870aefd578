// Whatever bytes a scale sends, a receive session never reads or writes
// outside its buffers and ends with a result.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "framework/Clock.h"
#include "linkprotocol/ZentaLink.h"

namespace {

class FuzzLink : public linkprotocol::CZentaLink {
 public:
  FuzzLink(framework::Program p, const uint8_t* data, size_t size)
      : CZentaLink(p), in_(data, data + size) {
    SetClock(&clock_);
  }
  ~FuzzLink() override { StopWorker(); }
  bool Open() override { return true; }
  bool Close() override { return true; }
  bool IsOpen() const override { return true; }
  bool Write(const uint8_t*, int n, int& written) override {
    written = n;
    return true;
  }
  bool Read(uint8_t* b, int max, int& read) override {
    read = 0;
    // Hand the bytes over in uneven pieces, as a line does.
    const int piece = in_.empty() ? 0 : 1 + static_cast<int>(in_.front() % 7);
    while (read < max && read < piece && !in_.empty()) {
      b[read++] = in_.front();
      in_.pop_front();
    }
    if (read == 0) {
      if (++quiet_ > 3) SignalCancel();  // the operator gives up on a silent line
      clock_.Advance(std::chrono::seconds(2));
    }
    return true;
  }

 private:
  framework::ManualClock clock_;
  std::deque<uint8_t> in_;
  int quiet_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto program =
      (data[0] & 1) ? framework::Program::LabelEditor : framework::Program::DataManager;
  FuzzLink link(program, data + 1, size - 1);
  uint8_t buf[linkprotocol::kMaxFrameData + 6];
  int length = 0, command = 0, counter = 0;
  for (int i = 0; i < 64; ++i) {
    const int r = link.ReceiveFrame(buf, length, command, counter, true);
    if (r == linkprotocol::kCancelled || r == linkprotocol::kTimeout) break;
    if (r == 0 && (length < 0 || length > linkprotocol::kMaxFrameData)) __builtin_trap();
  }
  return 0;
}
