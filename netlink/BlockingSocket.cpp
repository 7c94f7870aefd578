/*
 * Opens, connects, writes to and reads from one IPv4 socket, turning failures into exceptions.
 * Connect, Send and Receive need an open handle, so Create comes first; without it they throw with
 * EBADF. Each of them waits in WaitFor and then asks the kernel for the outcome, so poll only says
 * when to act, never whether the action worked. The overloads taking seconds forward to the
 * millisecond ones, with negative values becoming 0.
 */
#include "BlockingSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace netlink {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

CBlockingSocketException::CBlockingSocketException(std::string operation, int errorCode,
                                                   bool isError)
    : m_bIsError(isError), m_nError(errorCode), m_strOperation(std::move(operation)) {
  m_strWhat = GetErrorMessage();
}

bool CBlockingSocketException::GetErrorMessage(char* buffer, size_t bufferSize) const {
  // A missing or zero-sized buffer is left alone and still counts as success; past this test
  // bufferSize - 1 cannot wrap.
  if (buffer == nullptr || bufferSize == 0) return true;
  char work[200];
  if (m_nError != 0)
    std::snprintf(work, sizeof work, "%s error #%d", m_strOperation.c_str(), m_nError);
  else
    std::snprintf(work, sizeof work, "%s error", m_strOperation.c_str());
  size_t n = std::strlen(work);
  if (n > bufferSize - 1) n = bufferSize - 1;
  std::memcpy(buffer, work, n);
  buffer[n] = '\0';
  return true;
}

std::string CBlockingSocketException::GetErrorMessage() const {
  char buf[200];
  GetErrorMessage(buf, sizeof buf);
  return buf;
}

CBlockingSocket::~CBlockingSocket() {
  if (m_hSocket >= 0) ::close(m_hSocket);
}

void CBlockingSocket::Create(int type) {
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) throw CBlockingSocketException("Create", errno);
  // The old descriptor is closed only once the new one exists, so a failed Create leaves the
  // previous socket usable.
  if (m_hSocket >= 0) ::close(m_hSocket);
  m_hSocket = fd;
}

void CBlockingSocket::Close() {
  if (m_hSocket < 0) return;
  // An interrupted close counts as closed and is not repeated, because the descriptor number may
  // already belong to something else.
  if (::close(m_hSocket) != 0 && errno != EINTR) throw CBlockingSocketException("Close", errno);
  m_hSocket = -1;
}

void CBlockingSocket::SetNonBlocking(bool on) {
  int flags = ::fcntl(m_hSocket, F_GETFL, 0);
  if (flags < 0) return;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  ::fcntl(m_hSocket, F_SETFL, flags);
}

int CBlockingSocket::WaitFor(short events, milliseconds timeout, short* revents) {
  // The deadline is fixed once on the steady clock, so repeated signals cannot stretch the wait
  // and clock changes do not affect it. With 500 ms asked and a signal after 200 ms, the next poll
  // gets about 300 ms.
  auto deadline = steady_clock::now() + timeout;
  for (;;) {
    pollfd p{m_hSocket, events, 0};
    auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    // poll takes a negative time-out as "wait for ever", so a passed deadline becomes an immediate
    // check.
    if (left.count() < 0) left = milliseconds(0);
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (revents) *revents = p.revents;
    return r;
  }
}

int CBlockingSocket::ConnectWithTimeout(const sockaddr_in& address, int seconds,
                                        framework::Event* cancel) {
  return ConnectWithTimeout(address, milliseconds(seconds < 0 ? 0 : seconds * 1000LL), cancel);
}

int CBlockingSocket::ConnectWithTimeout(const sockaddr_in& address, milliseconds timeout,
                                        framework::Event* cancel) {
  if (m_hSocket < 0) throw CBlockingSocketException("Connect", EBADF);
  const auto start = steady_clock::now();
  // Non-blocking mode makes connect return at once and leaves the waiting to the loop below. It is
  // undone only on success.
  SetNonBlocking(true);
  int r = ::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // After EINTR the connection attempt goes on in the background just as after EINPROGRESS, so
  // both are waited for instead of calling connect again.
  if (r != 0 && errno != EINPROGRESS && errno != EINTR)
    throw CBlockingSocketException("Connect", errno);
  // A short slice keeps cancel prompt; the time-out is tested after each
  // slice, so a time-out of 0 still gets one slice to complete.
  const milliseconds slice(50);
  for (;;) {
    // Tested before the success check, so a cancel already set wins even when connect succeeded at
    // once.
    if (cancel && cancel->IsSet()) throw CBlockingSocketException("Connect - Cancel", 0);
    if (r == 0) break;
    short rev = 0;
    int w = WaitFor(POLLOUT, slice, &rev);
    if (w < 0) throw CBlockingSocketException("Connect", errno);
    if (w > 0) {
      // poll also reports a refused or unreachable peer as ready; SO_ERROR holds the real result,
      // 0 meaning connected.
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      if (err != 0) throw CBlockingSocketException("Connect", err);
      break;
    }
    // The limit is rounded up to whole slices: with 120 ms the tests fall near 50, 100 and 150 ms,
    // and the third one throws.
    if (steady_clock::now() - start >= timeout)
      throw CBlockingSocketException("Connect - Timeout", 0);
  }
  SetNonBlocking(false);
  return 0;
}

int CBlockingSocket::Send(const uint8_t* data, size_t length, int seconds) {
  return Send(data, length, milliseconds(seconds < 0 ? 0 : seconds * 1000LL));
}

int CBlockingSocket::Send(const uint8_t* data, size_t length, milliseconds timeout) {
  if (m_hSocket < 0) throw CBlockingSocketException("Send", EBADF);
  short rev = 0;
  int w = WaitFor(POLLOUT, timeout, &rev);
  if (w == 0) throw CBlockingSocketException("Send timeout", 0);
  if (w < 0) throw CBlockingSocketException("Send", errno);
  ssize_t n;
  do {
    // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a process-ending
    // SIGPIPE. MSG_DONTWAIT keeps send from blocking beyond the wait already made.
    n = ::send(m_hSocket, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    // Writable by poll yet full by send: nothing went, which the caller's loop retries.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    throw CBlockingSocketException("Send", errno);
  }
  return static_cast<int>(n);
}

int CBlockingSocket::Write(const uint8_t* data, size_t length, int seconds) {
  return Write(data, length, milliseconds(seconds < 0 ? 0 : seconds * 1000LL));
}

int CBlockingSocket::Write(const uint8_t* data, size_t length, milliseconds timeout) {
  size_t sent = 0;
  // Each pass resumes after the bytes already accepted: if 600 of 1000 go first, the next Send
  // gets the remaining 400. The time-out restarts with every pass, so the total time can exceed
  // it. A length of 0 still makes one Send.
  do {
    sent += static_cast<size_t>(Send(data + sent, length - sent, timeout));
  } while (sent < length);
  return static_cast<int>(sent);
}

int CBlockingSocket::Receive(uint8_t* buffer, size_t size, int seconds) {
  return Receive(buffer, size, milliseconds(seconds < 0 ? 0 : seconds * 1000LL));
}

int CBlockingSocket::Receive(uint8_t* buffer, size_t size, milliseconds timeout) {
  if (m_hSocket < 0) throw CBlockingSocketException("Receive", EBADF);
  short rev = 0;
  int w = WaitFor(POLLIN, timeout, &rev);
  if (w == 0) throw CBlockingSocketException("Receive timeout (select)", 0, false);
  if (w < 0) throw CBlockingSocketException("Receive", errno);
  ssize_t n;
  do {
    // MSG_DONTWAIT matters because the socket is back in blocking mode after connecting, and recv
    // could otherwise hang if the data reported by poll is gone.
    n = ::recv(m_hSocket, buffer, size, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    // Readiness that proves false is reported as a quiet peer, without a second wait.
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      throw CBlockingSocketException("Receive timeout (select)", 0, false);
    throw CBlockingSocketException("Receive", errno);
  }
  return static_cast<int>(n);
}

}  // namespace netlink
