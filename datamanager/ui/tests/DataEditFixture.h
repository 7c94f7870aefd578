#pragma once
// A data manager document on a database file in a temporary folder with a
// few hundred PLUs, the PLU field definitions the Edit PLU grid shows, and
// a script of answers for the modal dialogs the windows open.
#include <gtest/gtest.h>

#include <QTest>
#include <deque>
#include <functional>
#include <memory>

#include "datamanager/LabProp.h"
#include "datamanager/tests/DocFixture.h"
#include "datamanager/ui/DmEditContext.h"
#include "framework/ui/Dialog.h"

namespace datamanager::ui::test {

namespace fs = std::filesystem;

inline std::unique_ptr<CLabProp> FieldDef(uint16_t id, const char* name, uint32_t min, uint32_t max,
                                          uint16_t width, uint16_t decimals = 0) {
  auto p = std::make_unique<CLabProp>();
  p->m_FieldId = id;
  p->m_Name = name;
  p->m_Min = min;
  p->m_Max = max;
  p->m_DisplayWidth = width;
  p->m_Decimals = decimals;
  p->m_Display = 1;
  return p;
}

// A stored label text of exactly `bytes` bytes: lines of ten letters in
// font 3, the last one shorter.
inline std::string TextOfLength(size_t bytes) {
  std::string text;
  for (char c = 'A'; text.size() + 12 <= bytes; c = c == 'Z' ? 'A' : char(c + 1))
    text += std::string("\x0D\x03") + std::string(10, c);
  if (bytes - text.size() >= 2) text += "\x0D\x03" + std::string(bytes - text.size() - 2, 'Q');
  return text;
}

struct DataEditFixture {
  doctest::TempDir dir;
  doctest::TestFrame frame{dir.path};
  doctest::ScriptedUi docUi;
  std::unique_ptr<CDorrickZentaDoc> doc;
  PluFieldMap fields;
  DescInsertState insert;
  fs::path path;

  explicit DataEditFixture(uint32_t plus = 300) {
    path = dir.path / "SHOP.zdb";
    doc = std::make_unique<CDorrickZentaDoc>(frame, docUi);
    EXPECT_TRUE(doc->Database().Create(path));
    EXPECT_TRUE(doc->OpenDatabase(path));
    fields.SetAt(1010, FieldDef(1010, "Unit Price", 0, 999999, 6, 2));
    fields.SetAt(1015, FieldDef(1015, "Tare", 0, 9999, 4, 3));
    fields.SetAt(1023, FieldDef(1023, "Extra Message", 0, 9999, 4));
    fields.SetAt(1026, FieldDef(1026, "Pack Time", 0, 2359, 4, 2));
    auto mode = FieldDef(1007, "Sales Mode", 0, 2, 1);
    for (uint16_t v = 0; v < 3; ++v) {
      auto pv = std::make_unique<labelmodel::CPropValue>();
      pv->m_Value = v;
      pv->m_Meaning = v == 0 ? "Weight" : v == 1 ? "Fixed Price" : "By Count";
      mode->m_Values.SetAt(v, std::move(pv));
    }
    fields.SetAt(1007, std::move(mode));
    frame.settings.SetSizeWidth(0, 60);
    frame.settings.SetSizeWidth(1, 40);
    frame.settings.SetRange(0, 1, 999999);
    frame.settings.SetSizeDescLength(0, 600);
    static const char* const kNames[] = {"APPLES", "BANANAS", "CHERRIES", "B&B JAM", "BREAD"};
    for (uint32_t i = 1; i <= plus; ++i) {
      const std::string name = i <= 5 ? kNames[i - 1] : "ITEM " + std::to_string(i * 10);
      EXPECT_TRUE(doctest::AddPlu(*doc, i * 10, 100 + i, "\x0D\x03" + name));
    }
  }

  DmEditContext Ctx() {
    DmEditContext c;
    c.doc = doc.get();
    c.fields = &fields;
    c.settings = &frame.settings;
    c.insert = &insert;
    return c;
  }

  CPluRec* Plu(uint32_t no) { return dynamic_cast<CPluRec*>(doc->Table(21)->GetRecord(no)); }

  // Closes the document and opens the file again, so that what a test
  // finds was read back from the disk.
  void Reopen() {
    doc->OnCloseDocument();
    doc = std::make_unique<CDorrickZentaDoc>(frame, docUi);
    ASSERT_TRUE(doc->OpenDatabase(path));
  }
};

// Answers the modal dialogs in the order they open, each with its step; a
// dialog a step leaves open, or one without a step, is cancelled and fails
// the test, so a broken test never hangs.
class DialogScript {
 public:
  using Step = std::function<void(framework::ui::Dialog&)>;
  explicit DialogScript(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
    framework::ui::Dialog::SetResponder([this](framework::ui::Dialog& d) {
      if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
        d.EndDialog(framework::ui::result::Cancel);
        return;
      }
      Step step = std::move(steps_.front());
      steps_.pop_front();
      ++ran_;
      // Focus moves (and the stores on leaving an edit) need an active
      // window; activation on the offscreen platform is at once, the wait
      // only a margin.
      d.activateWindow();
      (void)QTest::qWaitForWindowActive(&d, 10000);
      step(d);
      if (d.isVisible()) {
        ADD_FAILURE() << "dialog left open: " << d.windowTitle().toStdString();
        d.EndDialog(framework::ui::result::Cancel);
      }
    });
  }
  ~DialogScript() {
    framework::ui::Dialog::SetResponder({});
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog steps were not used";
  }
  int Ran() const { return ran_; }

 private:
  std::deque<Step> steps_;
  int ran_ = 0;
};

}  // namespace datamanager::ui::test
