#pragma once
// The link over a TCP connection to the scale, on the blocking socket. A quiet
// line reads as 0 bytes so that the frame protocol's time-outs apply; a peer
// that closes or resets is a failed read. Reads wake on cancel.
#include <array>
#include <string>

#include "framework/Archive.h"
#include "linkprotocol/ZentaLink.h"
#include "netlink/BlockingSocket.h"

namespace linkprotocol {

class CZentaSocketLink : public CZentaLink, public framework::ArchiveObject {
 public:
  explicit CZentaSocketLink(framework::Program program);
  ~CZentaSocketLink() override;

  const char* ClassName() const override { return "CZentaSocketLink"; }
  uint16_t Schema() const override { return 1; }
  void Serialize(framework::Archive& ar) override;

  bool EditSettings() override { return false; }
  bool Open() override;
  bool Close() override;
  bool Write(const uint8_t* buffer, int length, int& written) override;
  bool Read(uint8_t* buffer, int maximum, int& read) override;
  bool ReadPending(uint8_t* buffer, int maximum, int& read) override;
  bool IsOpen() const override { return m_Socket.IsOpen(); }
  void ResetTimeouts();

  uint32_t m_nSendTimeout = 21;    // seconds
  uint32_t m_nReceiveTimeout = 1;  // seconds
  std::array<uint16_t, 4> m_IpAddress{0, 0, 0, 0};
  uint16_t m_nPort = 0;

 private:
  netlink::CBlockingSocket m_Socket;
};

}  // namespace linkprotocol
