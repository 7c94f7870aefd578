#pragma once
// The network link that talks to a Halvex scale: one TCP connection to the
// link's first scale, over which it tests, sends batches of records and
// requests records, in the frame family of that scale's model. The data
// layer (which records, how requests read) is CHalvexLink's.
//
// Binary family: every exchange (start, each batch or request, end) goes on
// a fresh connection. Text family: the connection of Open serves the job.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlink/BlockingSocket.h"
#include "netlink/HalvexFrames.h"
#include "netlink/IdEnqLink.h"

namespace netlink {

class CHalvexSocketLink : public CIdEnqLink {
 public:
  static constexpr uint16_t kVersion = 101;

  CHalvexSocketLink() = default;
  ~CHalvexSocketLink() override;

  const char* ClassName() const override { return "CHalvexSocketLink"; }
  void Serialize(framework::Archive& ar) override;

  bool Open() override;
  bool Close() override;
  void Stop() override;
  bool TestConnection() override;
  bool SendItems() override;
  bool ReceiveItems() override;
  bool SendBytes(std::span<const uint8_t> bytes, size_t& sent) override;
  bool ReceiveBytes(std::span<uint8_t> buffer, size_t& received) override;
  uint32_t GetTimeoutSetting() const override { return m_TimeoutSetting; }
  std::string GetListText() const override;
  bool StoreReceivedData() override { return false; }
  const uint16_t* GetIpAddress() const override { return m_IpAddress; }
  bool IsSameIpAddress(const uint16_t* parts) const override;

  void CopyFrom(const CHalvexSocketLink& other);
  std::string AddressText() const;
  HalvexFamily Family() const { return FamilyOf(GetFirstScaleModel()); }

  uint16_t m_IpAddress[4] = {0, 0, 0, 0};
  uint16_t m_Port = 50021;
  uint16_t m_BatchSize = 100;
  uint32_t m_SendTimeout = 21;
  uint32_t m_TimeoutSetting = 5;

 protected:
  // 0, or the result id of the failure.
  uint32_t ReceiveExact(std::span<uint8_t> buffer);
  bool Reconnect();
  uint32_t ReadStatusReply();
  uint32_t SendControl(uint8_t command);
  uint32_t StartSession();
  uint32_t EndSession();
  void EndStep();
  // Text family: bytes a scale left unannounced on the connection are
  // dropped before the next frame goes out, so they cannot pass for a reply.
  void DiscardPending();
  bool SendFrame(std::span<const uint8_t> bytes);
  void Pause(std::chrono::milliseconds d);

  void ResetItemCursor();
  // The next batch of records as one frame: bytes holds room for the batch
  // header (kBatchHeaderRoom bytes), then the records back to back; ends the
  // end offset of each record in bytes. False when no record is left.
  static constexpr size_t kBatchHeaderRoom = 8;
  bool BuildBatch(std::vector<uint8_t>& bytes, std::vector<size_t>& ends, uint16_t& command);
  void ClearConsumedItems();
  std::optional<std::vector<uint8_t>> GetNextRequest(uint32_t previousNumber, bool& all);

  CBlockingSocket socket_;
  std::chrono::milliseconds sendTimeout_{21000};
  std::vector<std::optional<SendItem>> working_;
  // The batch being sent; kept between batches so its memory is reused.
  std::vector<uint8_t> batch_;
  std::vector<size_t> batchEnds_;
  int currentItem_ = -1;
  int batchFirst_ = 0, batchLast_ = -1;
  bool numberedRequest_ = false;
};

}  // namespace netlink
