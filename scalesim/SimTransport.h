#pragma once
// The simulated scale's end of a line: a pseudo-terminal (the program opens
// the slave's path as its serial port) or a TCP listener on 127.0.0.1 that
// takes one connection. Bytes are raw both ways.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scalesim {

class SimTransport {
 public:
  virtual ~SimTransport() = default;
  // Waits up to timeout for bytes; returns the count, 0 on a quiet line, -1
  // when the other end is gone or the line failed.
  virtual int Read(uint8_t* buffer, size_t size, std::chrono::milliseconds timeout) = 0;
  virtual bool Write(const uint8_t* data, size_t size) = 0;
  // Makes the line usable (accepts the connection); false when stop was
  // asked or the wait passed.
  virtual bool WaitReady(std::chrono::milliseconds timeout) {
    (void)timeout;
    return true;
  }
  // Drops the line: the other end sees a hang-up (or a reset when asked).
  virtual void HangUp(bool reset) = 0;
  // Drops what the scale wrote that the other end has not read yet.
  virtual void DiscardUnread() {}
  // Where the program connects: the pty's slave path or "127.0.0.1:<port>".
  virtual std::string Address() const = 0;
};

class PtyTransport : public SimTransport {
 public:
  // Opens a raw pseudo-terminal pair; throws std::runtime_error on failure.
  PtyTransport();
  ~PtyTransport() override;
  int Read(uint8_t* buffer, size_t size, std::chrono::milliseconds timeout) override;
  bool Write(const uint8_t* data, size_t size) override;
  void HangUp(bool reset) override;
  void DiscardUnread() override;
  std::string Address() const override { return slavePath_; }

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so that the program's close is not a hang-up
  std::string slavePath_;
};

class TcpServerTransport : public SimTransport {
 public:
  // Listens on 127.0.0.1:port (0: any free port); throws std::runtime_error.
  explicit TcpServerTransport(uint16_t port = 0);
  ~TcpServerTransport() override;
  int Read(uint8_t* buffer, size_t size, std::chrono::milliseconds timeout) override;
  bool Write(const uint8_t* data, size_t size) override;
  bool WaitReady(std::chrono::milliseconds timeout) override;
  void HangUp(bool reset) override;
  std::string Address() const override;
  uint16_t Port() const { return port_; }

 private:
  int listener_ = -1;
  int conn_ = -1;
  uint16_t port_ = 0;
};

}  // namespace scalesim
