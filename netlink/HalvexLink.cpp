/*
 * Supplies the data half of a scale exchange, while the base class moves the bytes. When sending,
 * the base pulls one packed record at a time out of the document through a shared cursor and
 * buffer. When receiving, it asks for one request body after another, and the collected records go
 * to the document at the end. Settings travel as a detached copy that is applied to the link and
 * its first scale together.
 */
#include "netlink/HalvexLink.h"

#include "netlink/NetLinkTexts.h"

namespace netlink {

// The worker can call overrides of this class, so it is stopped here, before this part of the
// object goes. In the base destructor, which repeats both calls, virtual calls no longer reach
// this class.
CHalvexLink::~CHalvexLink() {
  Stop();
  ShutdownWorker();
}

void CHalvexLink::Serialize(framework::Archive& ar) {
  CHalvexSocketLink::Serialize(ar);
  // The word carries no setting, but it must be read back to keep the archive position right for
  // whatever follows.
  if (ar.IsStoring())
    ar.WriteWord(100);
  else
    ar.ReadWord();
}

bool CHalvexLink::GetNextItemData(uint32_t kind, uint16_t& command) {
  // Each pack call gets a buffer of full size, and packLength_ stays 0 unless a record was really
  // packed.
  if (pack_.size() != kPackBufferSize) pack_.assign(kPackBufferSize, 0);
  packLength_ = 0;
  if (!doc_ || !current_ || kind > 2) return false;
  size_t length = 0;
  if (!doc_->NetPackNext(cursor_.tableType, kind, *current_, cursor_.firstKey, cursor_.lastKey,
                         pack_, length, command))
    return false;
  if (length > pack_.size()) return false;  // a table that claims more than it was given
  packLength_ = length;
  return true;
}

bool CHalvexLink::EncodeRequest(uint16_t code, const CLinkScale& scale,
                                std::vector<uint8_t>& body) {
  body.clear();
  const size_t n = requests_.size();
  const bool text = IsTextProtocolModelCode(scale.m_ModelCode);
  // Numbers that do not fit the request's digits are passed over with a log
  // line: sending them cut would ask for another record.
  for (;;) {
    // An empty list yields exactly one request, for all records: index 0 passes, index 1 does not.
    // ReceiveItems sets the index to SIZE_MAX to end either case.
    if (n == 0 ? requestIndex_ != 0 : requestIndex_ >= n) return false;
    numberedRequest_ = false;
    const bool one = n != 0;
    const uint32_t number = one ? requests_[requestIndex_] : 0;
    ++requestIndex_;
    if (text) {
      // Record 12 becomes "12,", and a request for all records becomes "0,".
      std::string t = std::to_string(number) + ",";
      body.assign(t.begin(), t.end());
      numberedRequest_ = one;
      return true;
    }
    switch (code) {
      case 7:
        body.assign(4, 0);
        // This break leaves only the switch, so the number is logged and the loop tries the next
        // one.
        if (one && !PutBcd(number, std::span(body).subspan(0, 2))) break;
        return true;
      case 8:
        body.assign(1, 0);
        if (one && !PutBcd(number, std::span(body).subspan(0, 1))) break;
        return true;
      case 20:
        body.assign(4, 0);
        if (one && !PutBcd(number, std::span(body).subspan(0, 1))) break;
        return true;
      default:
        return false;
    }
    WriteLogText("Record number " + std::to_string(number) +
                 " cannot be requested from this scale; passed over");
    passedOver_.push_back(number);
    body.clear();
  }
}

uint16_t CHalvexLink::GetRecordTypeCode(uint16_t code) const {
  uint16_t model = GetFirstScaleModel();
  if (IsTextProtocolModelCode(model)) {
    switch (code) {
      case 0:
        return 2001;
      case 7:
        return 2021;
      case 8:
        return (model == 9 || model == 11) ? 2020 : 2036;
      case 14:
        return 2031;
      case 17:
        return 2032;
      case 20:
        return 2022;
      default:
        return 0;
    }
  }
  // Codes up to 10 map by offset, so 7 gives 57; the later ones follow no pattern. ReceiveItems
  // refuses a result of 0.
  if (code <= 10) return static_cast<uint16_t>(50 + code);
  switch (code) {
    case 11:
      return 66;
    case 14:
      return 61;
    case 17:
      return 62;
    case 18:
      return 63;
    case 19:
      return 64;
    case 20:
      return 68;
    default:
      return 0;
  }
}

bool CHalvexLink::StoreReceivedData() {
  bool ok = true;
  if (doc_) {
    for (const auto& r : received_) {
      ok = doc_->PutReceivedNetRecord(requestCode_, *r.scale, r.data);
      if (!ok) break;
    }
  }
  // The records are freed even when the document refused one, so those after the refused record
  // are not kept for another try.
  FreeReceivedData();
  return ok;
}

void CHalvexLink::EnsureScale() {
  if (!m_Scales.empty()) return;
  auto s = std::make_unique<CLinkScale>();
  s->m_ScaleId = m_LinkId;
  s->m_Name = NetLinkTexts().Format(16390, {static_cast<int>(m_LinkId)});
  m_Scales.push_back(std::move(s));
}

HalvexLinkSettings CHalvexLink::GetSettings() const {
  HalvexLinkSettings s;
  s.port = m_Port;
  for (int i = 0; i < 4; ++i) s.ip[i] = m_IpAddress[i];
  s.enabled = m_Enabled && !m_Scales.empty() && m_Scales.front()->m_Enabled;
  s.name = m_Name;
  s.logOn = m_LogOn;
  s.logPath = m_LogPath;
  s.timeoutSetting = m_TimeoutSetting;
  s.modelCode = m_Scales.empty() ? 6 : m_Scales.front()->m_ModelCode;
  s.linkId = m_LinkId;
  return s;
}

void CHalvexLink::TakeSettings(const HalvexLinkSettings& s) {
  EnsureScale();
  m_Port = s.port;
  // Serialize rejects address parts above 255 on loading, so a part such as 300 is stored as 255.
  for (int i = 0; i < 4; ++i) m_IpAddress[i] = s.ip[i] > 255 ? 255 : s.ip[i];
  m_Enabled = s.enabled;
  m_Name = s.name;
  m_LogOn = s.logOn;
  m_LogPath = s.logPath;
  m_TimeoutSetting = s.timeoutSetting;
  CLinkScale& first = *m_Scales.front();
  first.m_Enabled = s.enabled;
  first.m_Name = s.name;
  first.m_ModelCode = s.modelCode;
  m_Edited = 1;
}

bool CHalvexLink::EditSettings(LinkSettingsPrompt& prompt) {
  EnsureScale();
  HalvexLinkSettings s = GetSettings();
  if (!prompt.Run(s)) return false;
  TakeSettings(s);
  return true;
}

}  // namespace netlink
