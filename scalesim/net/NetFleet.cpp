/*
 * Serves many simulated network scales from one background thread that polls all their sockets.
 * Run accepts connections, hands readable ones to Serve, which cuts frames out of the input and
 * queues the scale's replies, and has Flush send what is queued; a scale's fault plan can alter
 * each of these steps. Connections belong to that thread while it runs, and Stop joins it before
 * closing them. Scales must be added before Start, since the thread walks the same list without a
 * lock. Listening sockets stay open until the destructor, so a stopped fleet can be started again.
 */
#include "scalesim/net/NetFleet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace scalesim {

namespace {
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Binds to a free loopback port and reports it without listening, which lets AddScale leave a
// refusing scale in that state. Returns -1 on failure, with port unchanged.
int BoundSocket(uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(a.sin_port);
  return fd;
}
}  // namespace

// Stop writes to this pipe to cut the thread's poll short. If it cannot be made, both ends are -1,
// which poll ignores, and stop_ is noticed after the poll timeout, 200 ms at most.
NetFleet::NetFleet() {
  if (::pipe2(wakeFd_, O_CLOEXEC | O_NONBLOCK) != 0) wakeFd_[0] = wakeFd_[1] = -1;
}

NetFleet::~NetFleet() {
  Stop();
  for (auto& e : scales_)
    if (e->listenFd >= 0) ::close(e->listenFd);
  for (int fd : wakeFd_)
    if (fd >= 0) ::close(fd);
}

NetScale& NetFleet::AddScale(uint16_t model, NetFaultPlan faults) {
  auto e = std::make_unique<Entry>();
  e->scale = std::make_unique<NetScale>(model, faults);
  uint16_t port = 0;
  int fd = BoundSocket(port);
  if (fd >= 0) {
    if (faults.refuse) {
      // The port stays bound without a listener, so connects are refused and
      // no other socket of this process takes the port meanwhile.
      e->listenFd = fd;
    } else if (::listen(fd, 64) == 0) {
      e->listenFd = fd;
    } else {
      ::close(fd);
    }
  }
  e->scale->SetPort(port);
  // Entry and scale are both held by pointer, so the returned reference survives later growth of
  // the list.
  scales_.push_back(std::move(e));
  return *scales_.back()->scale;
}

bool NetFleet::Start() {
  if (thread_.joinable()) return true;
  // Cleared before the thread exists; left true from an earlier Stop, it would end Run at once.
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void NetFleet::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  if (wakeFd_[1] >= 0) {
    char c = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
  }
  thread_.join();
  for (auto& e : scales_) {
    for (auto& c : e->conns) ::close(c.fd);
    e->conns.clear();
  }
}

void NetFleet::Accept(Entry& e) {
  for (;;) {
    int fd = ::accept4(e.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    e.scale->CountConnection();
    ++e.accepted;
    int nth = e.scale->Faults().failEveryNthConnect;
    // With 3, the third, sixth and ninth connections are closed right after being accepted, though
    // they have been counted.
    if (nth > 0 && e.accepted % static_cast<size_t>(nth) == 0) {
      ::close(fd);
      continue;
    }
    Conn c;
    c.fd = fd;
    e.conns.push_back(std::move(c));
  }
}

bool NetFleet::Serve(Entry& e, Conn& c) {
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      c.in.insert(c.in.end(), buf, buf + n);
      bytesIn_ += static_cast<uint64_t>(n);
      continue;
    }
    if (n == 0) return false;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    if (errno == EINTR) continue;
    return false;
  }
  const NetFaultPlan& f = e.scale->Faults();
  for (;;) {
    // 0 means no whole frame yet, so the bytes stay for the next read; SIZE_MAX drops the
    // connection.
    size_t len = e.scale->FrameLength(c.in);
    if (len == SIZE_MAX) return false;
    if (len == 0) break;
    // Handled before the erase, because the span points into c.in. It also comes before the
    // faults, so a stalled scale still gets the frame and only its answer is missing.
    auto reply = e.scale->HandleFrame(std::span(c.in.data(), len));
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(len));
    if (f.stall) continue;
    if (f.endMidReply) {
      // Half the reply, rounded down, goes out before the close: 21 bytes become 10.
      reply.resize(reply.size() / 2);
      c.closeAfterOut = true;
    } else if (f.stallInStatus && reply.size() > 8) {
      reply.resize(8);
    }
    if (f.replyDelayMs > 0 && !reply.empty()) c.replyAtMs = NowMs() + f.replyDelayMs;
    c.out.insert(c.out.end(), reply.begin(), reply.end());
    if (c.closeAfterOut) break;
  }
  return true;
}

// Returns false when the connection is to be dropped: on a send error, or once everything is out
// and closeAfterOut is set. With trickling, the next byte is due trickle ms after the last; nowMs
// is fixed for the call, so one call sends at most one byte.
bool NetFleet::Flush(Entry& e, Conn& c, long long nowMs) {
  int trickle = e.scale->Faults().trickleMs;
  if (nowMs < c.replyAtMs) return true;  // the scale is still "thinking"
  while (c.outPos < c.out.size()) {
    if (trickle > 0 && nowMs < c.nextSendMs) return true;
    size_t n = trickle > 0 ? 1 : c.out.size() - c.outPos;
    ssize_t w = ::send(c.fd, c.out.data() + c.outPos, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      if (errno == EINTR) continue;
      return false;
    }
    c.outPos += static_cast<size_t>(w);
    if (trickle > 0) c.nextSendMs = nowMs + trickle;
  }
  c.out.clear();
  c.outPos = 0;
  return !c.closeAfterOut;
}

void NetFleet::Run() {
  std::vector<pollfd> fds;
  std::vector<std::pair<Entry*, int>> owners;  // conn index, -1 for the listener
  while (!stop_) {
    fds.clear();
    owners.clear();
    fds.push_back({wakeFd_[0], POLLIN, 0});
    owners.emplace_back(nullptr, -1);
    bool trickling = false;
    long long wakeAt = -1;  // the earliest delayed reply
    const long long before = NowMs();
    for (auto& e : scales_) {
      if (e->listenFd >= 0 && !e->scale->Faults().refuse) {
        fds.push_back({e->listenFd, POLLIN, 0});
        owners.emplace_back(e.get(), -1);
      }
      for (size_t i = 0; i < e->conns.size(); ++i) {
        short ev = POLLIN;
        if (e->conns[i].outPos < e->conns[i].out.size()) {
          // POLLOUT is left out until the reply is due, as a writable socket would make poll
          // return at once, over and over. A reply due in 50 ms shortens the 200 ms wait to 50
          // instead.
          if (e->conns[i].replyAtMs > before) {
            // Not writable yet: wake when the reply is due.
            if (wakeAt < 0 || e->conns[i].replyAtMs < wakeAt) wakeAt = e->conns[i].replyAtMs;
          } else {
            if (e->scale->Faults().trickleMs > 0) trickling = true;
            ev |= POLLOUT;
          }
        }
        fds.push_back({e->conns[i].fd, ev, 0});
        owners.emplace_back(e.get(), static_cast<int>(i));
      }
    }
    int timeout = trickling ? 1 : 200;
    if (wakeAt >= 0) timeout = std::min<long long>(timeout, std::max<long long>(1, wakeAt - before));
    int n = ::poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno != EINTR) break;
    long long now = NowMs();
    if (fds[0].revents & POLLIN) {
      char drain[16];
      while (::read(wakeFd_[0], drain, sizeof drain) > 0) {
      }
    }
    // Noted now and erased after the loop, because an erase inside it would shift the indexes held
    // in owners.
    std::vector<std::pair<Entry*, int>> dropped;
    for (size_t k = 1; k < fds.size(); ++k) {
      auto [e, ci] = owners[k];
      if (ci < 0) {
        // Accept only appends to the connections, so the indexes taken before the poll still fit;
        // a new connection is first polled in the next pass.
        if (fds[k].revents & POLLIN) Accept(*e);
        continue;
      }
      Conn& c = e->conns[static_cast<size_t>(ci)];
      bool keep = true;
      if (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) keep = Serve(*e, c);
      // Tried without looking for POLLOUT, so a reply Serve has just queued can go out in this
      // pass; a full socket only gives EAGAIN. The second branch closes when the halved reply came
      // to no bytes at all.
      if (keep && c.outPos < c.out.size())
        keep = Flush(*e, c, now);
      else if (keep && c.closeAfterOut)
        keep = false;
      if (!keep) dropped.emplace_back(e, ci);
    }
    // Drop from the back so the indexes noted above stay valid.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
      auto& conns = it->first->conns;
      ::close(conns[static_cast<size_t>(it->second)].fd);
      conns.erase(conns.begin() + it->second);
    }
  }
}

}  // namespace scalesim
