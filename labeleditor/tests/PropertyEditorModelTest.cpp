// The property editor's page building, value forms and checks.
#include <gtest/gtest.h>

#include "labeleditor/EditTexts.h"
#include "labeleditor/PropertyEditorModel.h"
#include "labeleditor/tests/EditViewFixture.h"

namespace labeleditor::testing {
namespace {

// Checks how PropertyEditorModel turns a field's properties into the rows of a page, converts
// between typed text and stored dots, and accepts or refuses entries. The fixture supplies a label
// and its setup; most tests add a field to it, let Editor build a model for that field, find rows
// by property code and read accepted values back from the field. FakeEditorUi takes the place of
// the message boxes: it keeps the id and text of each message and question in order, and answers
// questions with a preset value.
class FakeEditorUi : public PropertyEditorUi {
 public:
  void Message(uint32_t id, const std::string& text) override {
    ids.push_back(id);
    texts.push_back(text);
    if (onMessage) onMessage();
  }
  bool Ask(uint32_t id, const std::string& text) override {
    ids.push_back(id);
    texts.push_back(text);
    return answer;
  }
  std::vector<uint32_t> ids;
  std::vector<std::string> texts;
  bool answer = true;
  // Runs inside Message after the id and text are stored, so a test can act while the message is
  // still up. Left empty, it is skipped.
  std::function<void()> onMessage;
};

class PropertyEditor : public ::testing::Test {
 protected:
  PropertyEditor() : label(fx.ctx) {
    // With 0.1 mm to a dot, the label of 500 by 400 dots below is 50 mm high and 40 mm wide; the
    // limits in the range messages follow from this.
    fx.ctx.Gen().m_DotSizeX = 0.1f;
    fx.ctx.Gen().m_DotSizeY = 0.1f;
    label.m_Height = 500;
    label.m_Width = 400;
  }
  std::unique_ptr<PropertyEditorModel> Editor(CPrintObj& f, bool dots = false, size_t start = 0) {
    const CPrintID* pid = nullptr;
    const CItemType* unit = nullptr;
    // Fills both pointers. unit is dereferenced below, so the field's unit type must exist in the
    // definition; pid is handed on as a pointer.
    f.GetDefinition(pid, unit);
    auto m = std::make_unique<PropertyEditorModel>(f, *unit, pid, label, nullptr, start, 1, dots);
    m->Build();
    return m;
  }
  // The result points into the model's own rows, so it is good only while that model lives. A
  // property that has no row on this page gives null.
  const PropertyRow* RowOf(const PropertyEditorModel& m, uint16_t code) {
    for (const auto& r : m.Rows())
      if (r.code == code) return &r;
    return nullptr;
  }
  // Must stay above label, which is built from fx.ctx.
  Fixture fx{6};
  CTovLabel label;
  FakeEditorUi ui;
};

TEST_F(PropertyEditor, RowsOfATextField) {
  CPrintObj* f = AddField(label, kUnitText, kPidIngredients, {10, 100, 200, 150});
  auto m = Editor(*f);
  // X, Y, height, width, font, font type, orientation, pitch, 12; 41 hidden.
  ASSERT_EQ(m->Rows().size(), 9u);
  EXPECT_EQ(RowOf(*m, 41), nullptr);
  const PropertyRow* font = RowOf(*m, 1);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->kind, RowKind::Combo);
  EXPECT_EQ(font->controlId, 1084);
  ASSERT_EQ(font->entries.size(), 2u);
  EXPECT_EQ(font->entries[0].text, "Small");
  EXPECT_EQ(RowOf(*m, 28)->controlId, 1054);
  EXPECT_EQ(RowOf(*m, 28)->unitLabel, "mm");
  EXPECT_EQ(RowOf(*m, 4)->unitLabel, "");
  EXPECT_EQ(m->NextPageStart(), PropertyEditorModel::kNoMore);
  EXPECT_FALSE(m->UnitCodeHeader().isList);  // text outside models 9, 11, 13
  EXPECT_FALSE(m->PrintIdHeader().isList);
  EXPECT_EQ(m->PrintIdHeader().text, "Ingredients");
}

TEST_F(PropertyEditor, SixteenEditsAPageThenMore) {
  CLabDef& def = fx.ctx.Def();
  std::vector<uint16_t> ids;
  for (uint16_t i = 0; i < 20; ++i) {
    AddProp(def, static_cast<uint16_t>(100 + i), 0);
    ids.push_back(static_cast<uint16_t>(100 + i));
  }
  auto t = std::make_unique<CItemType>();
  t->m_Code = 20, t->m_Kind = 13, t->m_Name = "Many";
  t->m_PropIDs = ids;
  def.m_ItemTypes.SetAt(20, std::move(t));
  AddPid(def, 40, 20, "Many");
  CPrintObj* f = AddField(label, 20, 40, {10, 100, 50, 130});
  auto m = Editor(*f);
  EXPECT_EQ(m->Rows().size(), 16u);
  EXPECT_EQ(m->Rows().back().controlId, 1069);
  // Of the twenty properties, 0 to 15 fill this page on controls 1054 to 1069 (1054 + 15), so the
  // next page starts at 16.
  EXPECT_EQ(m->NextPageStart(), 16u);
  auto page2 = Editor(*f, false, m->NextPageStart());
  EXPECT_EQ(page2->Rows().size(), 4u);
  // The index carries on from the first page, while the control ids start again at 1054.
  EXPECT_EQ(page2->Rows().front().index, 16u);
  EXPECT_EQ(page2->Rows().front().controlId, 1054);
}

TEST_F(PropertyEditor, SingleValueTakenAndBarCodeNote) {
  CLabProp& ocr = *fx.ctx.Def().FindProperty(20);
  // With a single value there is nothing to choose, so the property gets no row and building the
  // page puts the 7 into the field.
  ocr.m_Values.SetAt(7, std::make_unique<CPropValue>("Only", 7));
  CPrintObj* f = AddField(label, kUnitBarCode, kPidEan, {10, 100, 200, 200});
  auto m = Editor(*f);
  EXPECT_EQ(RowOf(*m, 20), nullptr);
  EXPECT_EQ(f->GetPropValue(20), 7);
  EXPECT_TRUE(m->ShowOcrNote());
  EXPECT_EQ(RowOf(*m, 15)->caption, "P15*");
}

TEST_F(PropertyEditor, MillimetresAndDots) {
  CPrintObj* f = AddField(label, kUnitLine, kPidBox, {10, 100, 200, 200});
  auto m = Editor(*f);
  const PropertyRow& y = *RowOf(*m, 27);
  const auto v = m->ParseValue(y, "12.34");
  ASSERT_TRUE(v);
  // 12.34 mm is 123.4 dots and is kept as 123, which shows as 12.3: the second decimal does not
  // survive.
  EXPECT_EQ(*v, 123);
  EXPECT_EQ(m->ShowValue(y, 123), "12.3");
  // Empty text counts as 0 in millimetres but is refused in dots, as the last check of this test
  // shows.
  EXPECT_EQ(m->ParseValue(y, ""), 0);
  auto dots = Editor(*f, true);
  EXPECT_EQ(dots->ShowValue(*RowOf(*dots, 27), 123), "123");
  for (const char* bad : {"-5", "1e3", "1.2.3", "12a"}) {
    EXPECT_FALSE(m->ParseValue(y, bad)) << bad;
    EXPECT_FALSE(dots->ParseValue(*RowOf(*dots, 27), bad)) << bad;
  }
  EXPECT_FALSE(dots->ParseValue(*RowOf(*dots, 27), ""));
}

TEST_F(PropertyEditor, RangeMessages) {
  CPrintObj* f = AddField(label, kUnitLine, kPidBox, {10, 100, 200, 200});
  auto m = Editor(*f);
  // Property 27 is held against the label's height: 501 is one dot past 500, which the message
  // gives as 50.00 mm. Property 28 is held against the width of 400 in the same way.
  EXPECT_FALSE(m->ValidateValue(*RowOf(*m, 27), 501, ui));
  ASSERT_EQ(ui.ids, std::vector<uint32_t>{kMsgOutsideLabel});
  EXPECT_EQ(ui.texts[0], EditText(kMsgOutsideLabel) + "(Min = 0.00 Max = 50.00)");
  auto dots = Editor(*f, true);
  EXPECT_FALSE(dots->ValidateValue(*RowOf(*dots, 28), 401, ui));
  EXPECT_EQ(ui.texts[1], EditText(kMsgOutsideLabel) + " (Min = 0, Max = 400)");
  // An entry too large for 16 bits is out of range, not wrapped into it.
  const PropertyRow& width = *RowOf(*m, 10);  // line width, 0..9999
  // Cut to 16 bits, 65537 would become 1 and pass the check for 0 to 9999, so the parsed value has
  // to be wider than the stored one.
  const auto big = m->ParseValue(width, "65537");
  ASSERT_TRUE(big);
  EXPECT_FALSE(m->ValidateValue(width, *big, ui));
  EXPECT_EQ(ui.ids.back(), kMsgOutOfRange);
  EXPECT_EQ(ui.texts.back(), EditText(kMsgOutOfRange) + " (Min = 0, Max = 9999)");
  // Too large even for 64 bits, yet ParseValue must still return a value, since it is dereferenced
  // here, and that value must fail the range check.
  EXPECT_FALSE(m->ValidateValue(width, *m->ParseValue(width, "99999999999999999999"), ui));
  EXPECT_TRUE(m->ValidateValue(width, 3, ui));
  // ValidateValue stores what it accepts; no OnOK is needed for the field to change.
  EXPECT_EQ(f->GetPropValue(10), 3);
}

TEST_F(PropertyEditor, FocusLossRestoresAndDoesNotReenter) {
  CPrintObj* f = AddField(label, kUnitLine, kPidBox, {10, 100, 200, 200});
  auto m = Editor(*f);
  const PropertyRow& x = *RowOf(*m, 28);
  const uint16_t stored = m->StoredValue(x);
  // While the message box is up the focus moves again: no second check.
  ui.onMessage = [&] {
    // This call comes while the outer one is still waiting in Message. It is accepted unchecked
    // even though the text is bad, so only one message id is recorded.
    auto inner = m->OnEditKillFocus(x, "abc", ui);
    EXPECT_TRUE(inner.accepted);
  };
  auto out = m->OnEditKillFocus(x, "abc", ui);
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(out.showText, m->ShowValue(x, stored));
  EXPECT_EQ(ui.ids, std::vector<uint32_t>{kMsgNonNumeric});
  ui.onMessage = nullptr;
  out = m->OnEditKillFocus(x, "2.0", ui);
  EXPECT_TRUE(out.accepted);
  EXPECT_EQ(m->StoredValue(x), 20);
}

TEST_F(PropertyEditor, OkSequence) {
  CPrintObj* f = AddField(label, kUnitLine, kPidBox, {10, 100, 200, 200});
  auto m = Editor(*f);
  PropertyEditorModel::OkInput in;
  // The input rows run parallel to the model's rows, so they need the same count and order.
  in.rows.resize(m->Rows().size());
  for (size_t r = 0; r < m->Rows().size(); ++r) {
    in.rows[r].value = m->StoredValue(m->Rows()[r]);
    in.rows[r].text = m->ShowValue(m->Rows()[r], in.rows[r].value);
  }
  auto out = m->OnOK(in, ui);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(ui.ids, std::vector<uint32_t>{kMsgNoSubLabel});
  EXPECT_FALSE(m->Closing());
  // Index 1 sets bit 1 of the mask, hence the sub-label mask of 2 checked below.
  in.subLabels[1] = true;
  size_t yRow = 0;
  while (m->Rows()[yRow].code != 27) ++yRow;
  // 60.0 mm is 600 dots on a label 500 high, so OnOK must refuse it and name this row for the
  // focus.
  in.rows[yRow].text = "60.0";
  in.rows[yRow].modified = true;
  out = m->OnOK(in, ui);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.focusRow, static_cast<int>(yRow));
  EXPECT_EQ(ui.ids.back(), kMsgOutsideLabel);
  in.rows[yRow].text = "1.5";
  out = m->OnOK(in, ui);
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(f->GetPropValue(27), 15);
  EXPECT_EQ(f->GetSubLabelMask(), 2);
  EXPECT_EQ(f->m_PrintID, kPidBox);
  // A static field linked to print ID 0 asks first; Cancel keeps it open.
  in.printId = 0;
  // The same input was accepted a moment ago, so the refusal now comes from this answer alone.
  ui.answer = false;
  out = m->OnOK(in, ui);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(ui.ids.back(), kMsgLinkDisables);
}

TEST_F(PropertyEditor, ShownAndReadOnlyRules) {
  struct Case {
    uint16_t model, unit, pid, code;
    bool shown;
  };
  const Case cases[] = {
      {6, kUnitText, kPidIngredients, 45, false}, {6, kUnitText, kPidIngredients, 44, true},
      {6, kUnitText, kPidProductName, 5, false},  {6, kUnitLogo, kPidLogo, 14, false},
      {6, kUnitBarCode, kPidEan, 58, false},      {6, kUnitLine, kPidBox, 47, true},
      {9, kUnitLine, kPidBox, 46, false},         {9, kUnitLogo, kPidLogo, 2, false},
      {9, kUnitText, kPidIngredients, 44, true},  {6, kUnitText, kPidIngredients, 31, false},
  };
  for (const auto& c : cases) {
    // Each case needs a fixture of its own, because what is shown depends on the model as well as
    // on the unit type and the code.
    Fixture f2(c.model);
    CTovLabel lab(f2.ctx);
    CPrintObj* f = AddField(lab, c.unit, c.pid, {10, 100, 200, 200});
    const CPrintID* pid = nullptr;
    const CItemType* unit = nullptr;
    f->GetDefinition(pid, unit);
    PropertyEditorModel m(*f, *unit, pid, lab, nullptr, 0, 1, false);
    // IsPropertyShown is asked directly with a property that has only its code set, so no page has
    // to be built.
    CLabProp p;
    p.m_PropCode = c.code;
    EXPECT_EQ(m.IsPropertyShown(p), c.shown) << c.model << " " << c.unit << " " << c.code;
  }
  CPrintObj* store = label.AddSpecialField(kSpecialStoreName, nullptr);
  auto m = Editor(*store);
  // On the store name field Y is locked while X can still be edited.
  EXPECT_TRUE(RowOf(*m, 27)->readOnly);
  EXPECT_TRUE(RowOf(*m, 29)->readOnly);
  EXPECT_FALSE(RowOf(*m, 28)->readOnly);
}

}  // namespace
}  // namespace labeleditor::testing
