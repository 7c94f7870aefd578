// The label-text editor control as it paints and pastes: each character
// inside the cells the engine measured for it (where the caret and the
// selection stand), and a private clipboard block pasted without its
// control bytes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "datamanager/DescClipboard.h"
#include "datamanager/ui/DescFieldEditor.h"
#include "datamanager/ui/tests/DataEditFixture.h"
#include "framework/Program.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/testsupport/Screenshot.h"

namespace datamanager::ui::test {
namespace {

using framework::ui::test::SaveScreenshot;

// The leftmost and rightmost columns with ink (a dark pixel) in the rows
// top..bottom of the image; {-1, -1} when there is none.
std::pair<int, int> InkColumns(const QImage& image, int left, int right, int top, int bottom) {
  int first = -1, last = -1;
  for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
      if (qGray(image.pixel(x, y)) < 160) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// A Thai line whose characters carry marks, and an NZ nutrition line in the
// 7-dot font (drawn enlarged): the glyphs fill the cells from the line's
// first caret position to its last, never past them.
TEST(DescEditorDraw, GlyphsStayInTheirMeasuredCells) {
  struct Case {
    const char* what;
    uint16_t charSet, scaleType;
    bool nutrition;
    std::string text;
  } cases[] = {
      {"Thai", 3, 0, false, std::string("\x0D\xE7") + "\xA1\xD5\xA1\xD5\xA1\xD5\xA1\xD5\xA1\xD5\xA1\xD5"},
      {"NZ", 0, 10, true, std::string("\x0D\x01") + "WWWWWWWW"},
  };
  for (const Case& c : cases) {
    DataEditFixture f(0);
    f.frame.settings.SetCharSet(c.charSet);
    f.frame.settings.SetScaleType(c.scaleType);
    f.frame.settings.SetUseNutrition(c.nutrition);
    DescEditor engine(f.Ctx().Env(), nullptr, &f.insert);
    ASSERT_TRUE(engine.SetText(c.text, 60)) << c.what;
    CDescFieldEditor editor(engine);
    editor.resize(editor.sizeHint());
    editor.show();
    const QImage image = editor.grab().toImage();
    SaveScreenshot(editor, QStringLiteral("brimvale_LabelTextEditor_%1").arg(c.what));

    const CDescLine& line = engine.Line(0);
    const DescEnv& env = engine.Env();
    const int from = line.XOf(env, 0), to = line.XOf(env, line.Length());
    ASSERT_GT(to - from, 20) << c.what;
    // Inside the sunken edge (3 pixels) and left of the scroll bar.
    const auto [first, last] = InkColumns(image, 4, editor.width() - 24, line.box.top, line.box.top + 20);
    ASSERT_GE(first, 0) << c.what << ": nothing drawn";
    EXPECT_GE(first, from - 1) << c.what;
    EXPECT_LE(last, to + 1) << c.what << ": drawn up to " << last << ", measured up to " << to;
    EXPECT_GE(last, to - 4) << c.what << ": the last cell is empty";
  }
}

// A block from another program's private clipboard with a CR and other
// control bytes inside a run pastes as the text alone: the stored line
// stays one line in its font.
TEST(DescEditorDraw, PastedPrivateBlockDropsControlBytes) {
  DataEditFixture f(0);
  DescEditor engine(f.Ctx().Env(), nullptr, &f.insert);
  engine.SetText("", 60);
  CDescFieldEditor editor(engine);
  editor.resize(editor.sizeHint());
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor, 10000));
  editor.setFocus();

  std::vector<DescClipLine> lines(1);
  lines[0].fontIndex = engine.CaretFontIndex();
  lines[0].runs.push_back({std::string("A\rB\x01\x1F" "C")});
  framework::ui::Clipboard::SetPrivate(framework::Program::DataManager, kDescFieldFormat,
                                       WriteDescClipboard(lines).privateBlock);
  QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
  const uint8_t font = engine.Env().FontAt(engine.CaretFontIndex()).code;
  EXPECT_EQ(engine.SavedText(1204), std::string("\x0D") + char(font) + "ABC");
}

}  // namespace
}  // namespace datamanager::ui::test
