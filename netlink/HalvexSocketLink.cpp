/*
 * Runs a job against one scale over TCP: connection, framed exchanges, status replies and the
 * loops that send batches and fetch records. A job opens a session, repeats reconnect, frame out
 * and reply in, and then closes the session; the text family skips session frames and keeps its
 * connection. Item progress lives in working_, currentItem_ and cursor_, which carry a partly sent
 * item from one batch to the next. The cancel event is checked between steps and during waits, and
 * outranks other results at the end of an exchange.
 */
#include "netlink/HalvexSocketLink.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>

#include <algorithm>
#include <tuple>

#include "framework/StringTable.h"
#include "netlink/LinkLog.h"
#include "netlink/NetLinkTexts.h"

namespace netlink {

namespace {
// Announced reply data beyond what a status block or a record needs is read
// away only up to this much; more is no reply a scale would send.
constexpr uint32_t kMaxSurplus = 65536;
}  // namespace

CHalvexSocketLink::~CHalvexSocketLink() {
  Stop();
  ShutdownWorker();
}

void CHalvexSocketLink::Serialize(framework::Archive& ar) {
  CIdEnqLink::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteWord(m_Port);
    for (uint16_t p : m_IpAddress) ar.WriteWord(p);
    ar.WriteDWord(m_SendTimeout);
    ar.WriteDWord(m_TimeoutSetting);
    ar.WriteWord(m_BatchSize);
    return;
  }
  // The version is checked before any field is read, so an unknown layout is refused and not
  // misread.
  uint16_t version = ar.ReadWord();
  if (version < 100 || version > kVersion)
    throw framework::ArchiveError("unknown network link version " + std::to_string(version));
  m_Port = ar.ReadWord();
  for (uint16_t& p : m_IpAddress) {
    p = ar.ReadWord();
    if (p > 255) throw framework::ArchiveError("network link address part above 255");
  }
  m_SendTimeout = ar.ReadDWord();
  m_TimeoutSetting = ar.ReadDWord();
  // Version 100 data ends before this word. Later data has it, and it must be read past to keep
  // the archive position; the batch size becomes 100 either way.
  if (version > 100) ar.ReadWord();
  m_BatchSize = 100;
}

std::string CHalvexSocketLink::AddressText() const {
  return std::to_string(m_IpAddress[0]) + "." + std::to_string(m_IpAddress[1]) + "." +
         std::to_string(m_IpAddress[2]) + "." + std::to_string(m_IpAddress[3]);
}

// An open socket is kept as it is, so repeated calls are harmless. The scale must answer a ping
// before a connection is tried, and each failure is reported by the return value, not by an
// exception.
bool CHalvexSocketLink::Open() {
  if (socket_.IsOpen()) return true;
  const NetLinkTimings& t = Env().timings;
  try {
    socket_.Create(SOCK_STREAM);
    std::string address = AddressText();
    int ping = Env().pinger ? Env().pinger->Ping(address) : -1;
    if (ping != 1) {
      socket_.Close();
      // Being barred from pinging is told apart from a silent scale, through openFailure_, because
      // the cause then lies with this computer.
      if (ping == CPinger::kNoSocket) {
        WriteLogText(
            "Error opening link: - Unable to ping scale: this computer allows neither ping "
            "(ICMP datagram) sockets nor raw sockets to this program");
        openFailure_ = kPingNotAllowed;
      } else {
        WriteLogText("Error opening link: - Unable to ping scale");
      }
      return false;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(m_Port);
    if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1)
      throw CBlockingSocketException("Connect", EINVAL);
    // The cancel event is handed in so that a user's cancel can end the connection attempt before
    // its time limit.
    socket_.ConnectWithTimeout(sa, t.connectTimeout, &cancel_);
    // Every exchange is a request and its answer: small frames must not wait
    // for the acknowledgement of the previous one.
    int one = 1;
    ::setsockopt(socket_.Handle(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    WriteLogText(
        framework::SafeFormat("Opened socket: %s - %d", {address, static_cast<int>(m_Port)}));
    // SendBytes waits by sendTimeout_; m_SendTimeout is the value that Serialize stores.
    m_SendTimeout = 5;
    sendTimeout_ = t.sendTimeout;
    return true;
  } catch (const CBlockingSocketException& e) {
    // Closing can throw as well, and from inside this handler that exception would leave Open.
    try {
      if (socket_.IsOpen()) socket_.Close();
    } catch (const CBlockingSocketException&) {
    }
    if (m_LogOn) WriteLogText("Error opening link: " + e.GetErrorMessage());
    m_SendTimeout = 5;
    sendTimeout_ = t.sendTimeout;
    return false;
  }
}

bool CHalvexSocketLink::Close() {
  if (socket_.IsOpen()) {
    try {
      socket_.Close();
    } catch (const CBlockingSocketException&) {
    }
  }
  return true;
}

void CHalvexSocketLink::Stop() {
  // Called on the user-interface thread. The socket belongs to the worker
  // while it runs (RunJob ends with Close); it is closed here only once the
  // worker has ended.
  if (worker_.joinable()) {
    // The sink is removed before the cancel is signalled, so the reports of the ending worker no
    // longer go to it.
    SetProgressSink(nullptr);
    cancel_.Set();
    // If the worker does not end in time, it is neither joined nor robbed of its socket. It stays
    // joinable, so a later call waits for it again.
    if (!done_.Wait(Env().timings.stopWait)) return;
    JoinWorker();
  }
  Close();
}

bool CHalvexSocketLink::IsSameIpAddress(const uint16_t* parts) const {
  if (!parts) return false;
  if (parts[0] == 127 && parts[1] == 0 && parts[2] == 0 && parts[3] == 1) return false;
  for (int i = 0; i < 4; ++i)
    if (parts[i] != m_IpAddress[i]) return false;
  return true;
}

// Up to two stars follow the name: an enabled link shows one, and a connected scale adds another.
std::string CHalvexSocketLink::GetListText() const {
  std::string text = m_Scales.empty() ? std::string() : ModelName(GetFirstScaleModel());
  text += "  ";
  text += m_Name;
  if (m_Enabled) text += "*";
  if (IsScaleConnected()) text += "*";
  return text;
}

void CHalvexSocketLink::CopyFrom(const CHalvexSocketLink& o) {
  CIdEnqLink::CopyFrom(o);
  m_Port = o.m_Port;
  for (int i = 0; i < 4; ++i) m_IpAddress[i] = o.m_IpAddress[i];
  m_SendTimeout = o.m_SendTimeout;
  m_TimeoutSetting = o.m_TimeoutSetting;
}

// True means only that the write did not fail. It may have been short, which is why SendFrame
// compares sent with the size.
bool CHalvexSocketLink::SendBytes(std::span<const uint8_t> bytes, size_t& sent) {
  sent = 0;
  try {
    sent = static_cast<size_t>(socket_.Write(bytes.data(), bytes.size(), sendTimeout_));
    return true;
  } catch (const CBlockingSocketException& e) {
    WriteLogText("TCP/IP socket send error: " + e.GetErrorMessage());
    return false;
  }
}

// There are three outcomes: true with bytes, true with none when the slice passed quietly, and
// false when the connection is closed or broken. ReceiveExact depends on the second to go on
// waiting.
bool CHalvexSocketLink::ReceiveBytes(std::span<uint8_t> buffer, size_t& received) {
  received = 0;
  try {
    int n = socket_.Receive(buffer.data(), buffer.size(), Env().timings.receiveSlice);
    // Zero bytes mean a closed connection only if some were asked for; an empty buffer gets zero
    // by nature.
    if (n == 0 && !buffer.empty()) {
      // The scale closed the connection: nothing more will come.
      WriteLogText(kPeerClosedLogText);
      return false;
    }
    received = static_cast<size_t>(n);
    return true;
  } catch (const CBlockingSocketException& e) {
    if (!e.IsError()) return true;
    WriteLogText("TCP/IP socket receive error: " + e.GetErrorMessage());
    return false;
  }
}

// Fills the whole buffer from as many slices as it takes, and returns 0 at once for an empty one.
// The time limit runs from the start of the call, not from the last byte, so a scale that trickles
// data still times out.
uint32_t CHalvexSocketLink::ReceiveExact(std::span<uint8_t> buffer) {
  const NetLinkTimings& t = Env().timings;
  framework::Clock& clock = *Env().clock;
  auto start = clock.Now();
  size_t got = 0;
  while (got < buffer.size()) {
    size_t n = 0;
    if (!ReceiveBytes(buffer.subspan(got), n)) return kCommsShuttingDown;
    got += n;
    // A full buffer leaves before the time checks, so data that arrived complete is not reported
    // as late or cancelled.
    if (got == buffer.size()) break;
    auto elapsed = clock.Now() - start;
    if (elapsed >= t.readTimeout) {
      WriteLogText(NetLinkTexts().Get(kCommsTimedOut));
      return kCommsTimedOut;
    }
    // Within the grace period a cancel is held back, so an answer already on its way can still be
    // read whole.
    if (elapsed >= t.cancelGrace && cancel_.IsSet()) return kCancelledByUser;
  }
  return 0;
}

void CHalvexSocketLink::DiscardPending() {
  // The binary family starts each exchange on a fresh connection, so nothing can be left over
  // there.
  if (Family() != HalvexFamily::Text || !socket_.IsOpen()) return;
  uint8_t buf[512];
  // At most 128 reads of 512 bytes, 65536 in all, are dropped, so a scale that never stops sending
  // cannot hold the job here.
  for (int guard = 0; guard < 128; ++guard) {
    int n = 0;
    try {
      n = socket_.Receive(buf, sizeof buf, std::chrono::milliseconds(0));
    } catch (const CBlockingSocketException&) {
      return;
    }
    if (n <= 0) return;
    WriteLogText("Discarded bytes the scale had not announced:");
    WriteLog(kLogDataReceived, std::span(buf, static_cast<size_t>(n)));
  }
}

void CHalvexSocketLink::Pause(std::chrono::milliseconds d) {
  // Cancel ends a pause early; the event is set again for the checks after it.
  if (d.count() > 0 && cancel_.Wait(d)) cancel_.Set();
}

bool CHalvexSocketLink::SendFrame(std::span<const uint8_t> bytes) {
  size_t sent = 0;
  return SendBytes(bytes, sent) && sent == bytes.size();
}

bool CHalvexSocketLink::Reconnect() {
  // The text family keeps its connection for the whole job, so there is nothing to renew.
  if (Family() == HalvexFamily::Text) return true;
  Close();
  uint16_t m = GetFirstScaleModel();
  const NetLinkTimings& t = Env().timings;
  // The pause lies between closing and opening, and models 6, 8 and 14 get the slower one. A
  // failed open is tried once more.
  auto pause = (m == 6 || m == 8 || m == 14) ? t.reconnectSleepSlow : t.reconnectSleepFast;
  Pause(pause);
  if (Open()) return true;
  return Open();
}

// Reads the 8-byte header, then the 12-byte status block and any surplus behind it. The result is
// 0 for success, the id of a failed read, or an id drawn from the scale's own status.
uint32_t CHalvexSocketLink::ReadStatusReply() {
  HalvexFamily fam = Family();
  std::array<uint8_t, 8> head{};
  if (uint32_t r = ReceiveExact(head)) return r;
  WriteLog(kLogReplyHeader, head);
  ReplyHeader h = ParseReplyHeader(fam, head);
  StatusBlock sb;
  uint32_t received = 0;
  // It is kept apart because the surplus read overwrites received. If the scale reports an error
  // and its block arrived, the block decides the result even when the surplus was lost.
  uint32_t blockRead = 0;  // the status block's own read
  if (h.dataLength < 12) {
    WriteLogText(framework::SafeFormat("Received data length invalid: len = %d",
                                       {static_cast<long long>(h.dataLength)}));
    uint8_t flush[200];
    size_t n = 0;
    if (ReceiveBytes(flush, n)) {
      if (n > 0) {
        WriteLogText("Attempted to flush buffer:");
        WriteLog(kLogDataReceived, std::span(flush, n));
      } else {
        WriteLogText("Attempted to flush buffer - no data waiting");
      }
    }
  } else {
    std::array<uint8_t, 12> block{};
    received = ReceiveExact(block);
    blockRead = received;
    if (received == 0) {
      sb = ParseStatusBlock(fam, block);
      WriteLog(kLogDataReceived, block);
      // Bytes beyond the block are read away, so that on a kept connection they do not pass for
      // the next reply. A length of 20 leaves 8 of them.
      uint32_t surplus = h.dataLength - 12;
      if (surplus > kMaxSurplus) {
        WriteLogText(framework::SafeFormat("Received data length invalid: len = %d",
                                           {static_cast<long long>(h.dataLength)}));
        received = kCommsShuttingDown;
      } else if (surplus > 0) {
        std::vector<uint8_t> rest(surplus);
        received = ReceiveExact(rest);
        if (received == 0) WriteLog(kLogDataReceived, rest);
      }
    }
  }
  if (h.status == 0) return received;
  // A block that did not arrive says nothing about the scale: the read's own
  // failure (line lost, time-out, cancel) is the result.
  if (blockRead != 0) return blockRead;
  // Counts of 5 and 3 give kRecordsNotAccepted. Equal counts, or a first count of 0, leave the
  // general status error.
  return (sb.count1 > 0 && sb.count1 != sb.count2) ? kRecordsNotAccepted : kScaleStatusError;
}

uint32_t CHalvexSocketLink::SendControl(uint8_t command) {
  auto frame = ControlFrame(command);
  if (!SendFrame(frame)) return kCommsShuttingDown;
  WriteLog(kLogFrameSent, frame);
  return ReadStatusReply();
}

// The text family has no session frames, so for it starting and ending succeed without any
// traffic.
uint32_t CHalvexSocketLink::StartSession() {
  return Family() == HalvexFamily::Binary ? SendControl(kControlStart) : 0;
}

uint32_t CHalvexSocketLink::EndSession() {
  return Family() == HalvexFamily::Binary ? SendControl(kControlEnd) : 0;
}

// Ends the session on a renewed connection. Failures here are dropped on purpose of the signature:
// nothing is returned, so the callers keep the result they already have.
void CHalvexSocketLink::EndStep() {
  if (Reconnect()) EndSession();
}

// A scale that fails the test is recorded in its own m_Result and the method still returns true.
// Only a missing target or a cancel becomes the result of the job.
bool CHalvexSocketLink::TestConnection() {
  if (targets_.empty()) return SetResult(kInternalError);
  CLinkScale* scale = targets_.front();
  SetCurrentScale(scale);
  if (Family() == HalvexFamily::Text) {
    scale->m_Connected = true;
  } else {
    uint32_t r = SendControl(kControlTest);
    if (r == 0) {
      scale->m_Connected = true;
    } else if (r == kCancelledByUser) {
      return SetResult(r);
    } else {
      scale->m_Connected = false;
      scale->m_Result = r;
    }
  }
  PostProgress(kProgressSendDone);
  return true;
}

// Works on a copy, so items_ stays whole while sent items are cleared. Index -1 makes BuildBatch
// load the cursor for the first item.
void CHalvexSocketLink::ResetItemCursor() {
  working_.clear();
  for (const auto& it : items_) working_.emplace_back(it);
  currentItem_ = -1;
  batchFirst_ = 0;
  batchLast_ = -1;
}

// One batch carries one command, so its items must agree in kind and in the low 16 bits of the
// table type, the part the cursor uses. Items of kind 8 are never joined.
static bool AreItemsCompatible(const SendItem& first, const SendItem& other) {
  return first.kind != 8 && first.kind == other.kind &&
         (first.tableType & 0xFFFF) == (other.tableType & 0xFFFF);
}

// Fills a batch up to the limit, across compatible items if one runs out early. With a limit of
// 100, an item of 150 records gives 100 now and stays current; the next call goes on from the
// cursor with the other 50 and may then add records of the next item.
bool CHalvexSocketLink::BuildBatch(std::vector<uint8_t>& bytes, std::vector<size_t>& ends,
                                   uint16_t& command) {
  bytes.assign(kBatchHeaderRoom, 0);
  ends.clear();
  int start = currentItem_ < 0 ? 0 : currentItem_;
  batchFirst_ = start;
  batchLast_ = start - 1;
  const size_t limit = m_BatchSize ? m_BatchSize : 100;
  std::optional<SendItem> batchKind;
  for (int i = start; i < static_cast<int>(working_.size()) && ends.size() < limit; ++i) {
    if (!working_[static_cast<size_t>(i)]) {
      if (!ends.empty()) break;
      continue;
    }
    const SendItem item = *working_[static_cast<size_t>(i)];
    if (batchKind && !AreItemsCompatible(*batchKind, item)) break;
    // The cursor is loaded only on moving to another item. Loading it again for a partly sent item
    // would start that item over.
    if (i != currentItem_) {
      cursor_ = {item.firstKey, item.lastKey, static_cast<uint16_t>(item.tableType & 0xFFFF)};
      currentItem_ = i;
    }
    size_t before = ends.size();
    bool ranOut = false;
    while (ends.size() < limit) {
      uint16_t cmd = 0;
      if (!GetNextItemData(item.kind, cmd)) {
        ranOut = true;
        break;
      }
      bytes.insert(bytes.end(), pack_.begin(), pack_.begin() + static_cast<long>(packLength_));
      ends.push_back(bytes.size());
      command = cmd;
    }
    // Only an item that gave a record sets the kind of the batch, so an empty item does not keep
    // others out.
    if (ends.size() > before && !batchKind) batchKind = item;
    // Without ranOut the limit was reached, perhaps in mid-item, so batchLast_ must not cover this
    // item. If it had no more records, the next call finds that out and moves on.
    if (!ranOut) break;
    batchLast_ = i;
  }
  // SendItems clears items only after a batch was sent, so items that gave no record are cleared
  // here.
  if (ends.empty()) ClearConsumedItems();
  return !ends.empty();
}

// Clears the finished items from batchFirst_ to batchLast_. If batchLast_ is one below
// batchFirst_, no item was finished and the partly sent one survives.
void CHalvexSocketLink::ClearConsumedItems() {
  int n = static_cast<int>(working_.size());
  for (int i = std::max(batchFirst_, 0); i <= batchLast_ && i < n; ++i)
    working_[static_cast<size_t>(i)].reset();
  if (batchLast_ >= n - 1) {
    working_.clear();
    currentItem_ = -1;
  }
}

bool CHalvexSocketLink::SendItems() {
  if (targets_.empty()) return SetResult(kInternalError);
  // The batch buffer serves every batch of this send and goes with it.
  struct ReleaseBatch {
    // A destructor does this so that each return below gives the memory back.
    CHalvexSocketLink& link;
    ~ReleaseBatch() {
      link.batch_ = {};
      link.batchEnds_ = {};
    }
  } release{*this};
  SetCurrentScale(targets_.front());
  if (uint32_t r = StartSession()) return SetResult(r);
  auto pause = Env().timings.sessionSleep;
  Pause(pause);
  bool cancelled = cancel_.IsSet();
  ResetItemCursor();
  uint32_t result = 0;
  // A cancel during the pause still goes through EndStep, because the session has already been
  // started.
  if (cancelled) {
    result = kCancelledByUser;
  } else {
    const HalvexFamily fam = Family();
    for (;;) {
      uint16_t command = 0;
      if (!BuildBatch(batch_, batchEnds_, command)) {
        EndStep();
        PostProgress(kProgressSendDone);
        return true;
      }
      if (!Reconnect()) return SetResult(kCannotOpenLink);
      DiscardPending();
      // The announced length covers the records only, without the 8 bytes kept free in front for
      // the header.
      const uint32_t total = static_cast<uint32_t>(batch_.size() - kBatchHeaderRoom);
      const auto header = BatchHeader(fam, command, total);
      static_assert(std::tuple_size_v<decltype(header)> == kBatchHeaderRoom);
      // The header and its records leave in one write: the same bytes on the
      // wire as one send per record, without a segment per record.
      std::copy(header.begin(), header.end(), batch_.begin());
      const bool sentAll = SendFrame(batch_);
      if (sentAll) {
        WriteLog(kLogFrameSent, header);
        size_t begin = kBatchHeaderRoom;
        for (size_t end : batchEnds_) {
          WriteLog(kLogDataSent, std::span(batch_).subspan(begin, end - begin));
          PostProgress(kProgressSent);
          begin = end;
        }
      }
      // A batch that did not go out whole has failed, whatever a status
      // reply might say about the records it never saw.
      result = sentAll ? ReadStatusReply() : kCommsShuttingDown;
      // This must follow each batch, even a refused one, since the next BuildBatch resets the
      // range of finished items.
      ClearConsumedItems();
      if (cancel_.IsSet()) result = kCancelledByUser;
      if (result != 0) break;
    }
  }
  EndStep();
  return SetResult(result);
}

// A text scale answers a request for all records in pages. After a page that ends with record 120
// the next body is "120,". A previous number of 0 means there is no page to continue, so
// EncodeRequest supplies the next request or ends the job.
std::optional<std::vector<uint8_t>> CHalvexSocketLink::GetNextRequest(uint32_t previous,
                                                                      bool& all) {
  if (Family() == HalvexFamily::Text && previous != 0 && !numberedRequest_) {
    std::string body = std::to_string(previous) + ",";
    all = true;
    return std::vector<uint8_t>(body.begin(), body.end());
  }
  std::vector<uint8_t> body;
  if (!EncodeRequest(requestCode_, *current_, body)) return std::nullopt;
  all = !numberedRequest_;
  return body;
}

bool CHalvexSocketLink::ReceiveItems() {
  FreeReceivedData();
  uint16_t typeCode = GetRecordTypeCode(requestCode_);
  // Both checks come before any traffic, so a code without a record type never starts a session.
  if (typeCode == 0 || targets_.empty()) return SetResult(kInternalError);
  SetCurrentScale(targets_.front());
  if (uint32_t r = StartSession()) return SetResult(r);
  uint32_t result = 0;
  if (cancel_.IsSet()) {
    result = kCancelledByUser;
  } else {
    auto pause = Env().timings.sessionSleep;
    Pause(pause);
    const HalvexFamily fam = Family();
    uint32_t previous = 0;
    numberedRequest_ = false;
    for (;;) {
      bool all = true;
      auto body = GetNextRequest(previous, all);
      if (!body) {
        EndStep();
        PostProgress(kProgressReceiveDone);
        // What came is kept; the operator learns which numbers did not.
        if (!passedOver_.empty()) SetResult(kNumbersNotRequested);
        return true;
      }
      if (!Reconnect()) return SetResult(kCannotOpenLink);
      DiscardPending();
      auto frame = RequestFrame(fam, typeCode, all, *body);
      if (frame.empty() || !SendFrame(frame)) {
        result = kCommsShuttingDown;
        break;
      }
      if (fam == HalvexFamily::Text) {
        WriteLog(kLogFrameSent, std::span(frame).subspan(0, 8));
        WriteLog(kLogDataSent, std::span(frame).subspan(8));
      } else {
        WriteLog(kLogFrameSent, frame);
      }
      std::array<uint8_t, 8> head{};
      if ((result = ReceiveExact(head)) != 0) break;
      WriteLog(kLogReplyHeader, head);
      ReplyHeader h = ParseReplyHeader(fam, head);
      // It stays 0 when the reply brings no record, and that ends the paging on the next pass.
      uint32_t last = 0;
      if (h.status == 0) {
        uint32_t left = h.dataLength;
        // The announced length is used up record by record: a length of 60 with a 52-byte record
        // takes 8 for its header and 52 for its data, leaving 0.
        while (left > 0 && result == 0) {
          if (left < 8) {
            // Too little for a record header: read it away and stop.
            std::vector<uint8_t> rest(left);
            result = ReceiveExact(rest);
            if (result == 0) WriteLog(kLogDataReceived, rest);
            break;
          }
          std::array<uint8_t, 8> rh{};
          if (ReceiveExact(rh) != 0) {
            result = kCommsShuttingDown;
            break;
          }
          WriteLog(kLogDataReceived, rh);
          left -= 8;
          if (HasRecord(fam, rh)) {
            uint16_t len = ParseItemHeader(fam, rh);
            // Reading a record longer than the rest of the reply would wait for bytes that were
            // not announced.
            if (len > left) {
              WriteLogText(framework::SafeFormat("Received data length invalid: len = %d",
                                                 {static_cast<int>(len)}));
              result = kCommsShuttingDown;
              break;
            }
            std::vector<uint8_t> block(len);
            if ((result = ReceiveExact(block)) != 0) break;
            WriteLog(kLogDataReceived, block);
            left -= len;
            // The number has to be taken before the block is moved into received_. Records stored
            // there stay when a later read fails.
            last = GetRecordNumber(fam, block);
            received_.push_back({std::move(block), current_});
            PostProgress(kProgressReceived);
          } else {
            // A header without a record ends the reply. The rest is read away, but only up to
            // kMaxSurplus, as its size comes from the scale.
            if (left > kMaxSurplus) {
              result = kCommsShuttingDown;
              break;
            }
            std::vector<uint8_t> rest(left);
            result = ReceiveExact(rest);
            if (result == 0) WriteLog(kLogDataReceived, rest);
            break;
          }
        }
      } else if (h.dataLength >= 12) {
        std::array<uint8_t, 12> block{};
        // The 12 bytes are read for the log; even when they arrive whole, the refused request ends
        // the job with an error.
        if ((result = ReceiveExact(block)) == 0) {
          WriteLog(kLogDeclined, block);
          result = kScaleCommsError;
        }
      }
      if (cancel_.IsSet()) result = kCancelledByUser;
      if (result != 0) break;
      // A page whose last number does not pass the one asked from would be
      // asked for again and again. Numbers asked one by one are no pages and
      // may come in any order.
      if (fam == HalvexFamily::Text && !numberedRequest_ && previous != 0 && last != 0 &&
          last <= previous) {
        WriteLogText("Scale repeated a page of records; receive ended");
        // Last becomes 0 and the index passes the end of the list, so the next pass gets no
        // request and finishes normally with the records already received. A request from 120
        // answered by a page ending at 120 comes here.
        last = 0;
        numberedRequest_ = true;  // no further all-records request
        requestIndex_ = SIZE_MAX;
      }
      previous = last;
    }
  }
  EndStep();
  return SetResult(result);
}

}  // namespace netlink
