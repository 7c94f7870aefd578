/*
 * Moves the frame protocol's bytes through a POSIX terminal device. Open resolves the port text to
 * a device, locks and configures it, and stores the descriptor only when all of that has worked;
 * Read, Write and ReadPending then use it until ClosePort resets it to -1. The descriptor is
 * non-blocking and its reads return at once, so the waiting happens in poll, measured against a
 * deadline. The worker must have ended before the descriptor is closed, so both Close and the
 * destructor stop it first.
 */
#include "ZentaRs232Link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "framework/AsciiText.h"
#include "framework/IntegerText.h"
#include "framework/StringTable.h"
#include "linkprotocol/SerialMode.h"

namespace linkprotocol {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

// Returns 1 when ready, 0 on time-out and -1 on error. A deadline already past is clamped to 0,
// because poll takes a negative time-out as endless.
int PollFor(int fd, short events, milliseconds timeout) {
  pollfd p{fd, events, 0};
  int r;
  do {
    r = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, timeout.count())));
  } while (r < 0 && errno == EINTR);
  if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) return -1;
  return r;
}

}  // namespace

CZentaRs232Link::CZentaRs232Link(framework::Program program) : CZentaLink(program) {}

CZentaRs232Link::~CZentaRs232Link() {
  // Must happen here and not only in the base destructor: the worker calls this class's Read and
  // Write, which are gone once this destructor has finished.
  StopWorker(false);
  ClosePort();
}

void CZentaRs232Link::Serialize(framework::Archive& ar) {
  CZentaLink::Serialize(ar);
  // The archive holds no field names here, so both branches must keep the same order and widths.
  if (ar.IsStoring()) {
    ar.WriteString(m_strPort);
    ar.WriteString(m_strBaudRate);
    ar.WriteString(m_strParity);
    ar.WriteString(m_strDataBits);
    ar.WriteString(m_strStopBits);
    ar.WriteWord(m_nHardwareHandshake);
  } else {
    m_strPort = ar.ReadString();
    m_strBaudRate = ar.ReadString();
    m_strParity = ar.ReadString();
    m_strDataBits = ar.ReadString();
    m_strStopBits = ar.ReadString();
    m_nHardwareHandshake = ar.ReadWord();
  }
}

std::string CZentaRs232Link::ParityFromText(const std::string& text) {
  if (text == "EVEN") return "E";
  if (text == "ODD") return "O";
  return "N";
}

void CZentaRs232Link::SetPortDevice(const std::string& comName, const std::string& device) {
  // Stored in capitals because ResolveDevice looks the name up in capitals.
  m_PortDevices[framework::ToUpperAscii(comName)] = device;
}

std::string CZentaRs232Link::ResolveDevice() const {
  if (!m_strPort.empty() && m_strPort[0] == '/') return m_strPort;
  const std::string up = framework::ToUpperAscii(m_strPort);
  auto it = m_PortDevices.find(up);
  if (it != m_PortDevices.end()) return it->second;
  // A mapped name has already won over this default. "com3" gives /dev/ttyS2, while COM0 and
  // COM257 give no device.
  if (up.size() > 3 && up.compare(0, 3, "COM") == 0) {
    const std::optional<int> n = framework::ParseInteger<int>(std::string_view(up).substr(3));
    if (n && *n >= 1 && *n <= 256) return "/dev/ttyS" + std::to_string(*n - 1);
  }
  return "";
}

void CZentaRs232Link::ClosePort() {
  if (m_hPort < 0) return;
  // Exclusive use ends with the session, also when another holder (a
  // pseudo-terminal's other side) keeps the device open.
  ::ioctl(m_hPort, TIOCNXCL);
  ::close(m_hPort);
  m_hPort = -1;
}

bool CZentaRs232Link::Open() {
  if (m_hPort >= 0) return true;
  const std::string device = ResolveDevice();
  // O_NOCTTY keeps the device from becoming the controlling terminal, and O_NONBLOCK keeps the
  // open from waiting for a carrier signal.
  int fd = device.empty() ? -1 : ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int err = device.empty() ? ENOENT : errno;
  // A port text from a setup file names a terminal or nothing at all; the
  // lock keeps a second program off a port already in use.
  if (fd >= 0 && !::isatty(fd)) {
    err = ENOTTY;
    ::close(fd);
    fd = -1;
  }
  // flock stops programs that take the same lock; TIOCEXCL makes later opens of the terminal fail
  // for ordinary users.
  if (fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0)) {
    err = errno;
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    LogError(framework::SafeFormat("Error opening COM port - CreateFile error code %ld", {err}));
    return false;
  }
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    err = errno;
    ::close(fd);
    LogError(framework::SafeFormat("Error opening COM port - GetCommState error code %ld", {err}));
    return false;
  }
  auto mode =
      SerialMode::Parse(SerialMode::Text(m_strBaudRate, m_strParity, m_strDataBits, m_strStopBits));
  if (!mode) {
    ::close(fd);
    LogError(
        framework::SafeFormat("Error opening COM port - BuildCommDCB error code %ld", {EINVAL}));
    return false;
  }
  ::cfmakeraw(&t);
  // CLOCAL ignores the modem status lines and CREAD enables the receiver. The mode is applied
  // after cfmakeraw, which would otherwise reset data bits and parity to 8 and none.
  t.c_cflag |= CLOCAL | CREAD;
  mode->Apply(t, m_nHardwareHandshake == 1);
  // With both at 0 a read returns at once with whatever is there.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    err = errno;
    ::close(fd);
    LogError(framework::SafeFormat("Error opening COM port - SetCommState error code %ld", {err}));
    return false;
  }
  m_hPort = fd;
  return true;
}

bool CZentaRs232Link::Close() {
  if (m_hPort < 0) {
    LogError("Error closing link: Already closed");
    return false;
  }
  StopWorker();
  ClosePort();
  return true;
}

bool CZentaRs232Link::Write(const uint8_t* buffer, int length, int& written) {
  written = 0;
  // One deadline covers the whole buffer, so a slow line does not get a new time-out for each part
  // written.
  const auto deadline = steady_clock::now() + Timeouts().serialWriteTimeout;
  int err = 0;
  while (written < length) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    const int p = PollFor(m_hPort, POLLOUT, left);
    if (p <= 0) {
      err = p == 0 ? ETIMEDOUT : (errno ? errno : EIO);
      break;
    }
    ssize_t n = ::write(m_hPort, buffer + written, static_cast<size_t>(length - written));
    if (n < 0) {
      // Goes back to poll with the time that is left.
      if (errno == EAGAIN || errno == EINTR) continue;
      err = errno;
      break;
    }
    written += static_cast<int>(n);
  }
  if (written < length) {
    LogError(framework::SafeFormat("Error or timeout sending to COM port: Error = %ld", {err}));
    return false;
  }
  return true;
}

// Gathers bytes until maximum is reached or the read interval ends. A quiet line is a success with
// read at 0, so callers must check the count.
bool CZentaRs232Link::Read(uint8_t* buffer, int maximum, int& read) {
  read = 0;
  if (maximum <= 0) return true;
  const auto deadline = steady_clock::now() + Timeouts().serialReadInterval;
  for (;;) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    const int p = PollFor(m_hPort, POLLIN, left);
    if (p < 0) {
      LogError("Error reading from COM port");
      return false;
    }
    if (p == 0) return true;
    ssize_t n = ::read(m_hPort, buffer + read, static_cast<size_t>(maximum - read));
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      LogError("Error reading from COM port");
      return false;
    }
    if (n == 0) {
      // Readable yet nothing to read: the other end has gone.
      LogError("Error reading from COM port");
      return false;
    }
    read += static_cast<int>(n);
    if (read >= maximum || steady_clock::now() >= deadline) return true;
  }
}

// Makes a single read without waiting. False means a closed port, a read error or a device that
// reports ready but delivers nothing; in each case read stays 0.
bool CZentaRs232Link::ReadPending(uint8_t* buffer, int maximum, int& read) {
  read = 0;
  if (m_hPort < 0 || maximum <= 0) return m_hPort >= 0;
  if (PollFor(m_hPort, POLLIN, milliseconds(0)) <= 0) return true;
  const ssize_t n = ::read(m_hPort, buffer, static_cast<size_t>(maximum));
  if (n < 0) return errno == EAGAIN || errno == EINTR;
  read = static_cast<int>(n);
  return n > 0;
}

}  // namespace linkprotocol
