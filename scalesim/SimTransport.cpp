/*
 * Carries a simulated scale's bytes over a pseudo-terminal or one accepted loopback TCP
 * connection, behind one interface. Both Reads wait in WaitIn and then take whatever has arrived;
 * both Writes go through WriteAllFd, which returns once the whole buffer is out or the line has
 * failed. A pty is usable as soon as it is constructed, while TCP needs WaitReady to accept a
 * connection before Read or Write can work. A descriptor of -1 means closed: HangUp sets it, Read
 * and Write test it, and neither transport can be reopened afterwards.
 */
#include "SimTransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace scalesim {

namespace {

// poll on one descriptor; -1 error/hang-up without data, 0 quiet, 1 readable.
int WaitIn(int fd, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do {
    r = ::poll(&p, 1, static_cast<int>(timeout.count()));
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  if (r == 0) return 0;
  // Readable is tested before hang-up, since poll can report both and the bytes still queued must
  // be read first.
  if (p.revents & POLLIN) return 1;
  return -1;
}

// Loops because one call may take only part of the buffer; done counts what is already out. A full
// line (EAGAIN) is waited on for up to 2 s at a time, so false can come after part of the data has
// gone.
bool WriteAllFd(int fd, const uint8_t* data, size_t size, int flags, bool socket) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = socket ? ::send(fd, data + done, size - done, flags)
                       : ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 2000) <= 0) return false;
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

PtyTransport::PtyTransport() {
  char name[256] = {};
  termios t{};
  ::cfmakeraw(&t);
  // Raw mode keeps echo and line-end translation from altering the bytes; CLOCAL ignores modem
  // lines and CREAD lets input in.
  t.c_cflag |= CLOCAL | CREAD;
  if (::openpty(&master_, &slave_, name, &t, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  slavePath_ = name;
}

PtyTransport::~PtyTransport() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

int PtyTransport::Read(uint8_t* buffer, size_t size, std::chrono::milliseconds timeout) {
  if (master_ < 0) return -1;
  const int w = WaitIn(master_, timeout);
  if (w <= 0) return w == 0 ? 0 : (master_ >= 0 ? 0 : -1);
  ssize_t n = ::read(master_, buffer, size);
  if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
  return static_cast<int>(n);
}

void PtyTransport::DiscardUnread() {
  // What the master wrote waits in the slave's input queue until the
  // program reads it; the scale holds the slave open, so it can drop it.
  if (slave_ >= 0) ::tcflush(slave_, TCIFLUSH);
}

bool PtyTransport::Write(const uint8_t* data, size_t size) {
  if (master_ < 0) return false;
  return WriteAllFd(master_, data, size, 0, false);
}

void PtyTransport::HangUp(bool) {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  if (slave_ >= 0) ::close(slave_);
  slave_ = -1;
}

TcpServerTransport::TcpServerTransport(uint16_t port) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The descriptor is closed by hand on failure, because the destructor does not run for an object
  // whose constructor throws.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 1) != 0) {
    ::close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t len = sizeof a;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

TcpServerTransport::~TcpServerTransport() {
  if (conn_ >= 0) ::close(conn_);
  if (listener_ >= 0) ::close(listener_);
}

std::string TcpServerTransport::Address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

bool TcpServerTransport::WaitReady(std::chrono::milliseconds timeout) {
  if (conn_ >= 0) return true;
  if (listener_ < 0 || WaitIn(listener_, timeout) != 1) return false;
  conn_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn_ >= 0) {
    int one = 1;
    ::setsockopt(conn_, IPPROTO_TCP, 1 /* TCP_NODELAY */, &one, sizeof one);
  }
  return conn_ >= 0;
}

int TcpServerTransport::Read(uint8_t* buffer, size_t size, std::chrono::milliseconds timeout) {
  if (conn_ < 0) return -1;
  const int w = WaitIn(conn_, timeout);
  if (w < 0) return -1;
  if (w == 0) return 0;
  // conn_ is a blocking socket, so MSG_DONTWAIT keeps a false wake-up from poll from holding the
  // caller past its timeout.
  ssize_t n = ::recv(conn_, buffer, size, MSG_DONTWAIT);
  if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
  if (n == 0) return -1;  // the program closed its end
  return static_cast<int>(n);
}

bool TcpServerTransport::Write(const uint8_t* data, size_t size) {
  if (conn_ < 0) return false;
  // MSG_NOSIGNAL turns a write to a closed connection into a false return instead of a SIGPIPE
  // that would end the process.
  return WriteAllFd(conn_, data, size, MSG_NOSIGNAL, true);
}

void TcpServerTransport::HangUp(bool reset) {
  if (conn_ >= 0) {
    if (reset) {
      // Lingering for zero seconds makes close send a reset and throw away unsent data, so it has
      // to be set before the close.
      linger lg{1, 0};
      ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    }
    ::close(conn_);
    conn_ = -1;
  }
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

}  // namespace scalesim
