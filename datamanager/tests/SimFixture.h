#pragma once
// What the data manager's link tests read back: the records a simulated
// receiving scale stored, and every record of a document.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <tuple>
#include <vector>

#include "datamanager/DorrickZentaDoc.h"
#include "framework/AsciiText.h"
#include "linkprotocol/LinkProfile.h"
#include "recorddb/KeyCursor.h"
#include "scalesim/SimScale.h"

namespace doctest {

using Stored = std::vector<scalesim::SimKind>;

// Time-outs of a serial link to a simulated scale on this machine.
inline linkprotocol::LinkTimeouts Quick() {
  using namespace std::chrono_literals;
  linkprotocol::LinkTimeouts t;
  t.ackTimeout = 2000ms;
  t.handshakeTimeout = 3000ms;
  t.closeWait = 2000ms;
  return t;
}

// What a receiving scale stored, one entry a kind in the order its commands
// came (end-of-data left out): the script a sending scale plays back.
inline Stored StoredScript(const scalesim::SimScale& sim) {
  Stored out;
  auto stored = sim.Stored();
  for (uint8_t letter : sim.Commands()) {
    const uint8_t up = static_cast<uint8_t>(framework::ToUpperAscii(static_cast<char>(letter)));
    if (up == 'E' || stored.count(up) == 0) continue;
    bool seen = false;
    for (auto& k : out) seen = seen || k.letter == up;
    if (!seen) out.push_back({up, stored[up]});
  }
  return out;
}

// Every record of every table as (table, key, used bytes).
using Dump = std::vector<std::tuple<uint16_t, uint32_t, std::vector<uint8_t>>>;
inline Dump DumpOf(datamanager::CDorrickZentaDoc& doc) {
  Dump out;
  for (uint16_t id = 1; id <= 51; ++id) {
    auto* t = doc.Table(id);
    if (!t) continue;
    recorddb::KeyCursor c;
    while (auto* r = t->GetNextRecord(c)) {
      const uint8_t* d = r->GetData();
      size_t n = std::min<size_t>(r->m_UsedSize, r->GetDataSize());
      out.emplace_back(id, r->m_Key, std::vector<uint8_t>(d, d + n));
    }
  }
  return out;
}

}  // namespace doctest
