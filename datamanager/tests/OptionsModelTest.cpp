/*
 * Exercises the options dialog's model in its two templates: the short one hides some controls and
 * passes their values through, the full one shows and checks them. A model is built from the
 * settings, takes edits, and OnOK either refuses with a message and the control to focus, leaving
 * the target as it was, or writes the edited fields into the target. Tests therefore pass a
 * separate target block and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataTb.h"
#include "datamanager/OptionsModel.h"
#include "datamanager/ZentaDB.h"

using namespace datamanager;
using M = OptionsModel;
using S = CScaleSettings;

namespace {
// Settings every check of the full template accepts.
CScaleSettings ValidSettings() {
  // These values lie inside the ranges tested below, for example 422 within 300 to 450, so a
  // refused OK comes from the field a test has changed.
  CScaleSettings s;
  s.SetMaxPluNumber(9999);
  s.SetU16(S::kTareIncrement, 2);
  s.SetU16(S::kFixedWeightIncrement, 5);
  s.SetU16(S::kLineSpacing, 3);
  s.SetU16(S::kProductionDays, 30);
  s.SetU16(S::kPrintWidth60, 422);
  s.SetU16(S::kReportFontSize, 10);
  return s;
}
bool SameBody(const CScaleSettings& a, const CScaleSettings& b) {
  return std::equal(a.Body().begin(), a.Body().end(), b.Body().begin());
}
}  // namespace

TEST(OptionsModel, UserTemplateShowsItsControlsAndPassesTheRestThrough) {
  CScaleSettings s = ValidSettings();
  s.SetU16(S::kTareIncrement, 0);  // out of range but hidden on this template
  s.SetScaleType(S::kNewZealand);
  M m(s, false);
  EXPECT_EQ(m.TemplateId(), 243);
  for (int c : {M::kMaxPluNumber, M::kProductionDays, M::kBackupAtStart, M::kPrinterBypass,
                M::kUseNutrition, M::kUseStorage, M::kUseProduction})
    EXPECT_TRUE(m.IsShown(c)) << c;
  for (int c : {M::kTareIncrement, M::kFixedIncrement, M::kLineSpacing, M::kPrintWidth60,
                M::kReportFontSize, M::kScaleFont, M::kScaleType, M::kLabelData2, M::kUseCumulative,
                M::kDisplayFontButton, M::kSetKeysheetButton})
    EXPECT_FALSE(m.IsShown(c)) << c;
  EXPECT_EQ(m.Label(M::kUseProduction), "Support Production Totals?");

  // Hidden controls ignore both calls, so the stored increment 0 and the scale type survive OK,
  // although 0 would fail the range check.
  m.SetText(M::kTareIncrement, "7");  // a hidden edit cannot change
  m.SetSelection(M::kScaleType, 0);
  m.SetText(M::kMaxPluNumber, "123456");
  m.SetChecked(M::kUseNutrition, true);
  CScaleSettings out = s;
  ASSERT_TRUE(m.OnOK(out).accepted);
  EXPECT_EQ(out.GetTareIncrement(), 0);
  EXPECT_EQ(out.GetScaleType(), S::kNewZealand);
  EXPECT_EQ(out.GetMaxPluNumber(), 123456u);
  EXPECT_TRUE(out.GetUseNutrition());

  M full(s, true);
  EXPECT_EQ(full.TemplateId(), 156);
  EXPECT_TRUE(full.IsShown(M::kTareIncrement));
  EXPECT_EQ(full.Label(M::kUseProduction), "Use production totals?");
  // The same settings on the full template show the increment 0, which is below its minimum of 1;
  // OK fails and the target stays byte for byte the same.
  CScaleSettings untouched = s;
  DialogCheck c = full.OnOK(untouched);
  EXPECT_FALSE(c.accepted);
  EXPECT_EQ(c.focusControl, M::kTareIncrement);
  EXPECT_TRUE(SameBody(untouched, s));
}

TEST(OptionsModel, RangeChecksOfEveryEdit) {
  // The rows probe both sides of a limit: 999 to 999999 for the PLU number, 1 to 50 for the tare
  // increment, 300 to 450 for the width. Blanks around a number are accepted, while an empty edit,
  // a letter, a minus sign and a number beyond 32 bits are refused.
  struct Case {
    int control;
    const char* text;
    bool ok;
  } cases[] = {
      {M::kMaxPluNumber, "998", false},   {M::kMaxPluNumber, "999", true},
      {M::kMaxPluNumber, "999999", true}, {M::kMaxPluNumber, "1000000", false},
      {M::kTareIncrement, "0", false},    {M::kTareIncrement, "50", true},
      {M::kTareIncrement, "51", false},   {M::kFixedIncrement, "1", true},
      {M::kFixedIncrement, "51", false},  {M::kLineSpacing, "0", true},
      {M::kLineSpacing, "21", false},     {M::kProductionDays, "365", true},
      {M::kProductionDays, "366", false}, {M::kPrintWidth60, "299", false},
      {M::kPrintWidth60, "300", true},    {M::kPrintWidth60, "450", true},
      {M::kPrintWidth60, "451", false},   {M::kMaxPluNumber, " 1234 ", true},
      {M::kMaxPluNumber, "12a", false},   {M::kMaxPluNumber, "", false},
      {M::kLineSpacing, "-1", false},     {M::kMaxPluNumber, "99999999999", false},
  };
  for (const auto& k : cases) {
    // Fresh settings and a fresh model keep one case's bad value from failing the next case.
    CScaleSettings s = ValidSettings();
    M m(s, true);
    m.SetText(k.control, k.text);
    CScaleSettings out = s;
    DialogCheck c = m.OnOK(out);
    EXPECT_EQ(c.accepted, k.ok) << k.control << " '" << k.text << "'";
    if (!k.ok) {
      EXPECT_EQ(c.focusControl, k.control);
      EXPECT_FALSE(c.message.empty());
      EXPECT_TRUE(SameBody(out, s));
    }
  }
  M m(ValidSettings(), true);
  m.SetText(M::kPrintWidth60, "500");
  CScaleSettings out = ValidSettings();
  EXPECT_EQ(m.OnOK(out).message, "Please enter an integer between 300 and 450.");
}

TEST(OptionsModel, OkStoresTheCopiesAndKeepsWhatItDoesNotOwn) {
  CScaleSettings s = ValidSettings();
  s.SetU16(S::kUseProduction, 2);  // an odd stored "on" survives an untouched box
  M m(s, true);
  m.SetText(M::kPrintWidth60, "430");
  m.SetChecked(M::kBackupAtStart, true);
  m.SetChecked(M::kUseStorage, true);
  m.SetSelection(M::kScaleFont, 3);
  m.SetSelection(M::kScaleType, 99);  // not in the list: ignored
  std::vector<uint8_t> font(60, 0x41);
  m.SetDisplayFont(font);

  // The caller's block changed meanwhile (another dialog): OK keeps that.
  CScaleSettings out = s;
  // OnOK writes its own fields into the block it is given instead of replacing the block, so the
  // width 40 set here stays.
  out.SetSizeWidth(2, 40);
  ASSERT_TRUE(m.OnOK(out).accepted);
  EXPECT_EQ(out.GetPrintWidth60(), 430);
  EXPECT_TRUE(out.GetBackupAtStart());
  EXPECT_TRUE(out.GetUseStorageInstructions());
  EXPECT_EQ(out.GetU16(S::kUseProduction), 2);
  EXPECT_EQ(out.GetCharSet(), 3);
  EXPECT_EQ(out.GetScaleType(), 0);
  // Offset 59 is the last of the 60 font bytes, which shows that the copy reaches the end.
  EXPECT_EQ(out.GetU8(S::kDisplayFont + 59), 0x41);
  EXPECT_EQ(out.GetSizeWidth(2), 40);
}

TEST(OptionsModel, KeysheetAsDefaultTakesTheDocumentsKeysOnlyAfterOk) {
  SimpleSettingsSource src;
  CZentaDB db{src};
  auto* keys = static_cast<CKeyDataTb*>(db.GetTable(25));
  auto rec = std::make_unique<CKeyDataRec>();
  rec->SetKeyNo(5);
  rec->SetKeyText("APPLES");
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(keys->AddRecord(5, 128, base));
  // rec is empty after the move, so the expected bytes are read from the table's record.
  auto* stored = static_cast<CKeyDataRec*>(keys->GetRecord(5));
  std::vector<uint8_t> expect5(stored->Appearance().begin(), stored->Appearance().end());

  CScaleSettings s = ValidSettings();
  // The 0x77 filling tells untouched keys from copied ones: key 5 still starts with it after a
  // refusal.
  std::vector<uint8_t> old(96, 0x77);
  for (int n = 1; n <= 133; ++n) s.SetDefaultKeyBlock(n, old);
  M m(s, true);

  uint32_t askedId = 0;
  std::string askedText;
  // Plays the confirmation prompt, keeping the id and text and answering no. A refusal must leave
  // the model's key blocks as they were.
  auto refuse = [&](uint32_t id, const std::string& t) {
    askedId = id;
    askedText = t;
    return false;
  };
  EXPECT_FALSE(m.SetKeysheetAsDefault(refuse, keys));
  EXPECT_EQ(askedId, 62041u);
  EXPECT_NE(askedText.find("default keysheet"), std::string::npos);
  EXPECT_EQ(m.KeysheetBlock(5)[0], 0x77);

  ASSERT_TRUE(m.SetKeysheetAsDefault([](uint32_t, const std::string&) { return true; }, keys));
  auto b5 = m.KeysheetBlock(5);
  EXPECT_TRUE(std::equal(b5.begin(), b5.end(), expect5.begin(), expect5.end()));
  // Missing records: zero but font size 20, weight 600, white background.
  auto b1 = m.KeysheetBlock(133);
  std::vector<uint8_t> missing(96, 0);
  // Weight 600 is 0x0258, stored low byte first: 0x58 at 12 and 0x02 at 13.
  missing[10] = 20;
  missing[12] = 0x58;
  missing[13] = 0x02;
  missing[88] = missing[89] = missing[90] = 0xFF;
  EXPECT_TRUE(std::equal(b1.begin(), b1.end(), missing.begin(), missing.end()));

  // Nothing reaches the settings until OK; Cancel is dropping the model.
  EXPECT_EQ(s.GetDefaultKeyBlock(5)[0], 0x77);
  CScaleSettings out = s;
  ASSERT_TRUE(m.OnOK(out).accepted);
  auto o5 = out.GetDefaultKeyBlock(5);
  EXPECT_TRUE(std::equal(o5.begin(), o5.end(), expect5.begin(), expect5.end()));
  EXPECT_EQ(out.GetDefaultKeyBlock(1)[10], 20);
}
