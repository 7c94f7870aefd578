// The sample setup files of labeleditor/samples/ (a label definition with one
// unit type per kind of field, for a model-7 scale on a serial link, and an
// empty site setup), for trying the label editor without a scale's own setup:
// they are what this program writes for that definition, and they load back
// cleanly. With SCALE_UPDATE_SAMPLES=1 the test writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "framework/Files.h"
#include "labeleditor/MainFrameSettings.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/tests/SetupFileFixture.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/PropertyCodes.h"

namespace labeleditor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kSamples = fs::path(SCALE_SOURCE_DIR) / "labeleditor" / "samples";

class QuietUi : public FrameUi {
 public:
  void ShowMessage(uint32_t id, const std::string&) override { ids.push_back(id); }
  bool AskYesNo(uint32_t id, const std::string&) override {
    ids.push_back(id);
    return true;
  }
  std::vector<uint32_t> ids;
};

Bytes Read(const fs::path& p) { return framework::ReadWholeFile(p).value_or(Bytes{}); }

// The definition as a scales setup file: the label model's field kinds, each
// property named by its code.
Bytes SampleScalesFile() {
  return testing::ScalesSetupFile(7, [](labelmodel::CLabDef& def) {
    def.m_Props.ForEach([](uint16_t, labelmodel::CLabProp& p) {
      if (const char* name = labelmodel::GetPropertyCodeName(p.m_PropCode)) p.m_Name = name;
      // A new field shows on every sub-label; the turns have their names.
      if (p.m_PropCode == labelmodel::kPropSubLabelData) p.m_Default = 0xFF;
      // The font types by name, and the automatic size (255) that the store
      // and product name fields take.
      if (p.m_PropCode == labelmodel::kPropFontType) {
        static const char* const kTypes[] = {"Normal", "Bold", "Reverse"};
        p.m_Values.ForEach([](uint16_t, labelmodel::CPropValue& v) {
          if (v.m_Value <= 2) v.m_Meaning = kTypes[v.m_Value];
        });
      }
      if (p.m_PropCode == labelmodel::kPropFontSize && p.m_Values.Lookup(255) == nullptr) {
        auto automatic = std::make_unique<labelmodel::CFontValue>();
        automatic->m_Value = 255;
        automatic->m_Meaning = "Automatic";
        automatic->m_Height = 28;
        automatic->m_Width = 14;
        p.m_Values.SetAt(255, std::move(automatic));
      }
      if (p.m_PropCode == labelmodel::kPropOrientation) {
        static const char* const kTurns[] = {"Normal", "Turned 90 degrees", "Upside down",
                                             "Turned 270 degrees"};
        p.m_Values.ForEach([](uint16_t, labelmodel::CPropValue& v) {
          if (v.m_Value >= 1 && v.m_Value <= 4) v.m_Meaning = kTurns[v.m_Value - 1];
        });
      }
    });
  });
}

}  // namespace

TEST(SampleSetup, TheSamplesAreWhatTheProgramWritesAndLoadCleanly) {
  testing::ScratchDir dir;
  {
    std::ofstream out(dir.path / CMainFrameSettings::kScalesSetupName, std::ios::binary);
    const Bytes b = SampleScalesFile();
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  QuietUi ui;
  {
    CMainFrameSettings made(dir.path, ui, dir.path);
    ASSERT_TRUE(made.LoadScalesSetup(dir.path / CMainFrameSettings::kScalesSetupName));
    ASSERT_TRUE(made.SaveScalesSetup(dir.path / "scales.out"));
    ASSERT_TRUE(made.SaveSiteSetup(dir.path / "site.out"));
  }
  const char* names[][2] = {{"scales.out", CMainFrameSettings::kScalesSetupName},
                            {"site.out", "LabSiteSetup.def"}};
  const char* update = std::getenv("SCALE_UPDATE_SAMPLES");
  for (const auto& [made, name] : names) {
    const Bytes bytes = Read(dir.path / made);
    ASSERT_FALSE(bytes.empty()) << name;
    if (update && *update == '1') {
      fs::create_directories(kSamples);
      std::ofstream(kSamples / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    EXPECT_EQ(Read(kSamples / name), bytes) << name << " no longer matches what the program writes";
  }

  // Started in a folder holding the samples, the frame loads both cleanly.
  testing::ScratchDir start;
  for (const auto& [made, name] : names) fs::copy_file(kSamples / name, start.path / name);
  QuietUi startUi;
  CMainFrameSettings frame(start.path, startUi, start.path);
  frame.Start();
  EXPECT_TRUE(startUi.ids.empty());
  EXPECT_TRUE(frame.IsSetupLoaded());
  EXPECT_EQ(frame.Gen().m_ModelCode, 7);
  EXPECT_NE(frame.Def().FindItemType(labelmodel::testing::kUnitBarCode), nullptr);
  // What a user picks from when designing a label: named font types, and a
  // font size the automatic product and store name fields may take.
  const auto* types = frame.Def().FindPropertyByCode(labelmodel::kPropFontType);
  ASSERT_NE(types, nullptr);
  ASSERT_FALSE(types->m_Values.empty());
  types->m_Values.ForEach([](uint16_t, const labelmodel::CPropValue& v) {
    EXPECT_FALSE(v.m_Meaning.empty()) << v.m_Value;
  });
  const auto* sizes = frame.Def().FindPropertyByCode(labelmodel::kPropFontSize);
  ASSERT_NE(sizes, nullptr);
  ASSERT_NE(sizes->m_Values.Lookup(255), nullptr);
  EXPECT_EQ(sizes->m_Values.Lookup(255)->m_Meaning, "Automatic");
}

}  // namespace labeleditor
