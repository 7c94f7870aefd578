// The data manager's editing windows without their widgets, at full size:
// the PLU list's name filter run on each keystroke over 100,000 PLUs beside
// a plain memmem scan of the same names; filling and scrolling the list's
// fifteen rows through the whole table beside walking the table and
// formatting the same rows; and typing one character at the start of a full
// label text beside laying that text out once. Each case reports its time
// over its anchor's ("vs_anchor"); the targets are 2, 2 and 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "datamanager/DescEditor.h"
#include "datamanager/DescFonts.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "datamanager/PluFields.h"
#include "datamanager/PluListModel.h"
#include "datamanager/ZentaDB.h"

namespace {

using namespace datamanager;
using Clock = std::chrono::steady_clock;

const uint32_t kPlus = bench::Sized(100000u, 300u);

struct Shop {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  CPluDefTb* plus = nullptr;

  Shop() {
    static const char* const kWords[] = {
        "BEEF",   "PORK",   "LAMB",   "CHICKEN", "ROAST",   "MINCE",  "STEAK", "FILLET",
        "SMOKED", "HAM",    "CHEESE", "BRIE",    "CHEDDAR", "SALAMI", "BREAD", "ROLL",
        "APPLE",  "BANANA", "PEAR",   "GRAPES",  "FRESH",   "ORGANIC", "BEST", "FINE"};
    settings.settings.SetMaxPluNumber(999999);
    plus = static_cast<CPluDefTb*>(db.GetTable(21));
    std::mt19937 rng(11);
    for (uint32_t n = 1; n <= kPlus; ++n) {
      std::string name;
      const int words = 2 + int(rng() % 3);
      for (int w = 0; w < words; ++w) {
        if (!name.empty()) name += ' ';
        name += kWords[rng() % std::size(kWords)];
      }
      auto rec = std::make_unique<CPluRec>();
      rec->SetPluNo(n);
      rec->SetDesc("\x0d\x03" + name);
      rec->MakeName({});
      rec->SetUnitPrice(rng() % 100000);
      const uint32_t used = rec->GetUsedSize();
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      plus->AddRecord(n, used, base);
    }
  }
};

Shop& TheShop() {
  static Shop shop;
  return shop;
}

// The name bytes of the record at pos, read the way the table holds them.
std::string_view NameAt(const CPluDefTb& plus, size_t pos) {
  uint32_t key = 0;
  recorddb::CObjDBRecord* r = nullptr;
  if (!plus.Index().GetAt(pos, key, r) || !r) return {};
  const auto* rec = static_cast<const CPluRec*>(r);
  const char* name = reinterpret_cast<const char*>(rec->Data().data() + CPluRec::kName);
  return {name, ::strnlen(name, CPluRec::kNameSize)};
}

// Typing "*CHEESE" one key at a time: each keystroke filters the list again
// ("*C*", "*CH*", ...). The anchor scans every name with memmem for the
// same text after each keystroke.
void FilterOnEachKeystroke(benchmark::State& state) {
  Shop& shop = TheShop();
  PluListModel list(shop.plus, 999999, 2);
  const std::string typed = "*CHEESE";
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    size_t ourHits = 0, anchorHits = 0;
    auto t0 = Clock::now();
    for (size_t k = 2; k <= typed.size(); ++k) {
      list.FilterByName(typed.substr(0, k));
      ourHits += list.RowCount();
    }
    auto t1 = Clock::now();
    const size_t n = shop.plus->Index().GetCount();
    for (size_t k = 2; k <= typed.size(); ++k) {
      const std::string literal = typed.substr(1, k - 1);
      for (size_t pos = 0; pos < n; ++pos) {
        const std::string_view name = NameAt(*shop.plus, pos);
        anchorHits += ::memmem(name.data(), name.size(), literal.data(), literal.size()) != nullptr;
      }
    }
    auto t2 = Clock::now();
    if (ourHits != anchorHits || ourHits == 0) bench::Fail(state, "the filter and its anchor disagree");
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["vs_anchor"] = ours / anchor;
}
BENCHMARK(FilterOnEachKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

// Page Down from the first row to the last, taking the fifteen visible
// rows' texts at every stop, as painting the list does. The anchor walks
// the table in key order and formats the same texts for every row.
void FillAndScrollList(benchmark::State& state) {
  Shop& shop = TheShop();
  PluListModel list(shop.plus, 999999, 2);
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    size_t ourBytes = 0, anchorBytes = 0, rows = 0;
    auto t0 = Clock::now();
    list.Refresh();
    list.SelectRow(0);
    for (;;) {
      const size_t top = list.ScrollPos();
      for (size_t k = 0; k < PluListModel::kRows && top + k < list.RowCount(); ++k) {
        const PluListModel::Row r = list.RowText(top + k);
        ourBytes += r.number.size() + r.name.size() + r.price.size();
        ++rows;
      }
      const size_t before = list.SelectedRow();
      list.OnKeyDown(kKeyPageDown);
      if (list.SelectedRow() == before) break;
    }
    auto t1 = Clock::now();
    const size_t n = shop.plus->Index().GetCount();
    char number[16];
    for (size_t pos = 0; pos < n; ++pos) {
      uint32_t key = 0;
      recorddb::CObjDBRecord* r = nullptr;
      if (!shop.plus->Index().GetAt(pos, key, r) || !r) continue;
      const auto* rec = static_cast<const CPluRec*>(r);
      const int len = std::snprintf(number, sizeof number, "%06u", rec->GetPluNo());
      std::string name = rec->GetName();
      if (name.size() > 29) name.resize(29);
      const std::string price = FormatFixedPoint(2, '.', rec->GetUnitPrice());
      anchorBytes += size_t(len) + name.size() + price.size();
    }
    auto t2 = Clock::now();
    // Every row was shown at least once (the last page overlaps the one
    // before it), with the same texts the anchor formatted.
    if (rows < n || ourBytes < anchorBytes) bench::Fail(state, "the list skipped rows");
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["vs_anchor"] = ours / anchor;
}
BENCHMARK(FillAndScrollList)->UseManualTime()->Unit(benchmark::kMillisecond);

// A label text of full lines up to the 1205-byte capacity; one character
// typed at its start re-wraps every line below. The anchor lays the same
// text out once.
void TypeAtStartOfFullText(benchmark::State& state) {
  DescEnv env;
  env.fonts = BuildDescFonts(0, 0, false);
  // Every line filled to the label width with words, so that a character
  // typed at the start pushes a word down through every line.
  const size_t fontIndex = env.FontIndexOfCode(3);
  const size_t perLine = CDescLine(uint16_t(fontIndex)).Capacity(env, 60);
  static const char* const kWords[] = {"KEEP", "REFRIGERATED", "BELOW", "5C", "USE", "WITHIN", "TWO", "DAYS"};
  std::string text;
  size_t w = 0;
  for (;;) {
    std::string body;
    while (body.size() < perLine) {
      std::string word = kWords[w % std::size(kWords)];
      if (body.size() + word.size() > perLine) word.resize(perLine - body.size());
      else ++w;
      body += word;
      if (body.size() < perLine) body += ' ';
    }
    const std::string line = std::string("\x0D") + char(env.FontAt(fontIndex).code) + body;
    if (text.size() + line.size() > 1204) break;
    text += line;
  }
  DescEditor editor(env);
  editor.SetText(text, 60);
  size_t textChars = 0;
  for (const CDescLine& l : editor.Lines()) textChars += l.Length();
  editor.SetRect({0, 0, 460, 300});
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    editor.SetText(text, 60);
    editor.SetCaret(0, 0);
    auto t0 = Clock::now();
    editor.OnChar('A');
    auto t1 = Clock::now();
    size_t chars = 0;
    for (const CDescLine& l : editor.Lines()) chars += l.Length();
    if (editor.Line(0).Text().front() != 'A' || chars != textChars + 1)
      bench::Fail(state, "the typed character or a wrapped word went missing");
    editor.SetText(text, 60);
    auto t2 = Clock::now();
    editor.Layout();
    auto t3 = Clock::now();
    if (editor.LineCount() < 20 || text.size() < 1150) bench::Fail(state, "the text is not full");
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["vs_anchor"] = ours / anchor;
}
BENCHMARK(TypeAtStartOfFullText)->UseManualTime()->Unit(benchmark::kMicrosecond);

const bench::Counter c1("name filter per keystroke / memmem scan", "FilterOnEachKeystroke/manual_time",
                        "vs_anchor", "<= 2");
const bench::Counter c2("fill and scroll the PLU list / walk and format", "FillAndScrollList/manual_time",
                        "vs_anchor", "<= 2");
const bench::Counter c3("type at the start of a full text / one layout", "TypeAtStartOfFullText/manual_time",
                        "vs_anchor", "<= 1.5");

}  // namespace
