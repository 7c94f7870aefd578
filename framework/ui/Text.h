#pragma once
// Text at the window boundary. The core keeps texts as bytes in the scale's
// code page; windows show QStrings. ToQt/FromQt convert between the two
// through framework::CodePage (iconv), with the program's display code page
// unless one is given. Characters the page cannot hold become '?'.
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

namespace framework::ui {

// The code page the program's texts are in: Western until set. A program
// whose settings choose the page installs a source instead, asked at every
// conversion, so a changed setting holds for every window at once; an
// empty source goes back to the page set. Set and used on the UI thread.
void SetDisplayCodePage(framework::CodePage page);
void SetDisplayCodePageSource(std::function<framework::CodePage()> source);
framework::CodePage DisplayCodePage();

QString ToQt(std::string_view bytes);
QString ToQt(std::string_view bytes, framework::CodePage page);
std::string FromQt(const QString& text);
std::string FromQt(const QString& text, framework::CodePage page);

}  // namespace framework::ui
