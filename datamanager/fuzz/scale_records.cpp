// Feeds arbitrary bytes to every decoder of records received from a scale
// (PLUs of every layout, messages, nutrition records and NZ panels, key
// entries, store and label-format records), through the tables as a
// transfer does, and packs whatever was accepted back again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataTb.h"
#include "datamanager/LabFmtBlockTb.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionTbs.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/ProductionTb.h"

using namespace datamanager;

namespace {

// Built once and kept for later inputs, so whatever one input leaves in a table is seen by the
// next. Each settings object is declared before its database, because the database is constructed
// from it and holds a reference to it.
struct World {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  // The same tables as the label editor keeps them.
  SimpleSettingsSource editorSettings{framework::Program::LabelEditor};
  CZentaDB editorDb{editorSettings};
  World() {
    // A stored key so that received keys also copy an existing look.
    for (CZentaDB* d : {&db, &editorDb}) {
      auto* keys = d->GetTable(25);
      auto r = keys->CreateRecord(128);
      keys->AddRecord(1, 128, r);
    }
  }
};

// Stores a decoded record, packs it, decodes the packed bytes and packs again; the two packed
// forms must be equal. A record that is refused or cannot be packed the first time ends the check
// quietly, since arbitrary input may cause that, but bytes the table itself produced must be
// accepted back.
template <class Table, class Rec>
void RoundTrip(Table* t, std::unique_ptr<Rec> rec) {
  if (!rec) return;
  // The key is read first because rec is null once it has been moved into the base pointer.
  uint32_t key = rec->m_Key;
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  // The table outlives this call, so a record left under the same key must go before the add.
  t->DeleteKey(key);
  if (!t->AddRecord(key, base->GetDataSize(), base)) return;
  std::vector<uint8_t> out(2048);
  recorddb::KeyCursor c(key);
  size_t len = 0;
  bool packed = t->PackNextRecord(c, out, len);
  t->DeleteKey(key);
  if (!packed) return;
  // What was sent reads back, and sends as the same bytes again.
  out.resize(len);
  auto again = t->UnpackRecord(out);
  if (!again) {
    fprintf(stderr, "packed record not accepted back\n");
    std::abort();
  }
  std::unique_ptr<recorddb::CObjDBRecord> b2 = std::move(again);
  // Taken from the decoded record, so the second pass looks where the bytes say the record
  // belongs.
  uint32_t k2 = b2->m_Key;
  t->DeleteKey(k2);
  if (!t->AddRecord(k2, b2->GetDataSize(), b2)) return;
  std::vector<uint8_t> out2(2048);
  recorddb::KeyCursor c2(k2);
  size_t len2 = 0;
  t->PackNextRecord(c2, out2, len2);
  t->DeleteKey(k2);
  out2.resize(len2);
  // Both buffers were cut to their packed lengths, so a difference in length counts as well as one
  // in content.
  if (out != out2) {
    fprintf(stderr, "second pack differs\n");
    std::abort();
  }
}

}  // namespace

// Byte 0 picks the table, byte 1 the settings and the rest is the record. For example 41 gives 41
// % 10 = 1, a message table, and (41 / 10) % 3 = 1, which is id 48.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World w;
  if (size < 2) return 0;
  const uint8_t which = data[0];
  const uint8_t setting = data[1];
  std::span<const uint8_t> in(data + 2, size - 2);
  CScaleSettings& s = w.settings.settings;
  // The settings overlap in one byte: 0x95 (149) gives scale type 9, nutrition on, character set 4
  // and a highest PLU number of 999.
  s.SetScaleType(setting % 14);
  s.SetUseNutrition((setting & 0x10) != 0);
  s.SetCharSet((setting >> 5) % 17);
  s.SetMaxPluNumber((setting & 0x80) ? 999 : 999999);

  switch (which % 10) {
    case 0:
      RoundTrip(static_cast<CPluDefTb*>(w.db.GetTable(21)),
                static_cast<CPluDefTb*>(w.db.GetTable(21))->UnpackRecord(in));
      break;
    case 1: {
      static const uint16_t kinds[] = {22, 48, 50};
      auto* t = static_cast<CMessageTb*>(w.db.GetTable(kinds[(which / 10) % 3]));
      RoundTrip(t, t->UnpackRecord(in));
      break;
    }
    case 2: {
      auto* t = static_cast<CNutritionDataTb*>(w.db.GetTable(24));
      RoundTrip(t, t->UnpackRecord(in));
      break;
    }
    case 3: {
      auto* t = static_cast<CNzNutritionTb*>(w.db.GetTable(51));
      RoundTrip(t, t->UnpackRecord(in));
      break;
    }
    case 4: {
      auto* t = static_cast<CKeyDataTb*>(w.db.GetTable(25));
      auto rec = t->UnpackRecord(in);
      // Key 1 holds the look stored by World, and RoundTrip would delete it, so that key is
      // decoded but not stored.
      if (rec && rec->m_Key != 1) RoundTrip(t, std::move(rec));
      break;
    }
    case 5: {
      auto* t = static_cast<CStoreTb*>(w.db.GetTable(23));
      RoundTrip(t, t->UnpackRecord(in));
      break;
    }
    case 6: {
      auto* t = static_cast<CLabFmtBlockTb*>(w.db.GetTable(27));
      RoundTrip(t, t->UnpackRecord(in));
      break;
    }
    case 7: {
      auto* t = static_cast<recorddb::CConfigTb*>(w.db.GetTable(26));
      RoundTrip(t, t->UnpackRecord(in));
      break;
    }
    case 8: {
      auto* t = static_cast<recorddb::CProductionTb*>(w.db.GetTable(28));
      // The table lives on between inputs, so the counter is put back to give each decode the same
      // start. The record is dropped without a round trip.
      t->m_NextRecordNo = 1;
      auto rec = t->UnpackRecord(in);
      break;
    }
    case 9: {
      // The label editor's tables: its PLU layouts (scale types 100..108),
      // key and store forms.
      CScaleSettings& e = w.editorSettings.settings;
      e.SetScaleType(uint16_t(100 + setting % 9));
      e.SetCharSet((setting >> 5) % 17);
      switch ((which / 10) % 3) {
        case 0: {
          auto* t = static_cast<CPluDefTb*>(w.editorDb.GetTable(21));
          RoundTrip(t, t->UnpackRecord(in));
          break;
        }
        case 1: {
          auto* t = static_cast<CKeyDataTb*>(w.editorDb.GetTable(25));
          auto rec = t->UnpackRecord(in);
          if (rec && rec->m_Key != 1) RoundTrip(t, std::move(rec));
          break;
        }
        default: {
          auto* t = static_cast<CStoreTb*>(w.editorDb.GetTable(23));
          RoundTrip(t, t->UnpackRecord(in));
          break;
        }
      }
      break;
    }
  }
  return 0;
}
