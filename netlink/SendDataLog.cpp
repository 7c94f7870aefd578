/*
 * Stores and loads one log record, taking in two layouts. Storing writes 100 first and the time
 * last; loading also accepts records that begin directly with the kind and carry no time, and
 * stamps those with the current time through Now.
 */
#include "netlink/SendDataLog.h"

#include <chrono>

namespace netlink {

framework::OleDateTime CSendDataLog::Now(const framework::Clock& clock) {
  using namespace std::chrono;
  // Days since 1899-12-30, which lies 25569 days before the Unix epoch.
  double secs = duration<double>(clock.WallNow().time_since_epoch()).count();
  return framework::OleDateTime{0, 25569.0 + secs / 86400.0};
}

void CSendDataLog::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(100);
    ar.WriteWord(m_Kind);
    ar.WriteWord(m_Word);
    ar.WriteDWord(m_DWord1);
    ar.WriteDWord(m_DWord2);
    ar.WriteDate(m_Time);
    return;
  }
  uint16_t first = ar.ReadWord();
  // After a first word of 100 the kind follows; a first word of 11 is itself the kind, and no time
  // is read.
  bool hasTime = first >= 100;
  m_Kind = hasTime ? ar.ReadWord() : first;
  m_Word = ar.ReadWord();
  m_DWord1 = ar.ReadDWord();
  m_DWord2 = ar.ReadDWord();
  if (hasTime)
    m_Time = ar.ReadDate();
  else
    m_Time = Now(m_Clock ? *m_Clock : framework::SystemClock::Instance());
  m_Loaded = true;
}

}  // namespace netlink
