#pragma once
// A TCP client socket whose every wait is bounded: connect (with a time-out
// and a cancel event), send and receive each wait with poll before the call.
// Every failure is thrown as a CBlockingSocketException naming the failed
// operation and carrying errno; the links catch it, log its text and turn it
// into a result. One thread uses a socket at a time; only the cancel event is
// set from elsewhere.
#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "framework/Event.h"

namespace netlink {

// What both kinds of scale link log when the scale closes its end while a
// reply is awaited.
inline constexpr char kPeerClosedLogText[] =
    "TCP/IP socket receive error: Connection closed by the scale";

class CBlockingSocketException : public std::exception {
 public:
  // errorCode is the errno of the failed call (0 when there is none).
  CBlockingSocketException(std::string operation, int errorCode, bool isError = true);

  const std::string& Operation() const { return m_strOperation; }
  int ErrorCode() const { return m_nError; }
  // Cleared only for the receive time-out, so that a caller can tell a quiet
  // peer from a real failure.
  bool IsError() const { return m_bIsError; }

  // "<operation> error #<code>", or "<operation> error" when the code is 0,
  // cut to bufferSize - 1 characters and NUL-terminated. Always true.
  bool GetErrorMessage(char* buffer, size_t bufferSize) const;
  std::string GetErrorMessage() const;
  const char* what() const noexcept override { return m_strWhat.c_str(); }

 private:
  bool m_bIsError;
  int m_nError;
  std::string m_strOperation;
  std::string m_strWhat;
};

class CBlockingSocket {
 public:
  CBlockingSocket() = default;
  CBlockingSocket(const CBlockingSocket&) = delete;
  CBlockingSocket& operator=(const CBlockingSocket&) = delete;
  // Closes a socket still open, so that no descriptor outlives its owner.
  ~CBlockingSocket();

  // Opens an IPv4 socket of the given type (SOCK_STREAM); throws "Create".
  void Create(int type = SOCK_STREAM);
  // Closes the handle; throws "Close" when close fails (the handle is then kept).
  void Close();
  bool IsOpen() const { return m_hSocket >= 0; }
  int Handle() const { return m_hSocket; }

  // Connects within the time-out; the cancel event (may be null) is honoured
  // within 50 ms. Returns 0 when connected. A time-out of 0 still makes one
  // pass. Throws "Connect", "Connect - Timeout" or "Connect - Cancel"; after
  // a throw the caller closes the socket.
  int ConnectWithTimeout(const sockaddr_in& address, int seconds, framework::Event* cancel);
  int ConnectWithTimeout(const sockaddr_in& address, std::chrono::milliseconds timeout,
                         framework::Event* cancel);

  // Waits until writable, then one send; returns the bytes that call sent.
  // Throws "Send timeout" or "Send".
  int Send(const uint8_t* data, size_t length, int seconds);
  int Send(const uint8_t* data, size_t length, std::chrono::milliseconds timeout);
  // Sends the whole length (the same time-out for every Send); returns it.
  int Write(const uint8_t* data, size_t length, int seconds);
  int Write(const uint8_t* data, size_t length, std::chrono::milliseconds timeout);
  // Waits until readable, then one recv of at most size bytes; returns the
  // bytes received, 0 when the peer closed. Throws "Receive timeout (select)"
  // with IsError() false on a quiet peer, "Receive" when recv fails.
  int Receive(uint8_t* buffer, size_t size, int seconds);
  int Receive(uint8_t* buffer, size_t size, std::chrono::milliseconds timeout);

 private:
  // poll for the given events; returns poll's result, retrying on EINTR with
  // the time left.
  int WaitFor(short events, std::chrono::milliseconds timeout, short* revents);
  void SetNonBlocking(bool on);

  int m_hSocket = -1;
};

}  // namespace netlink
