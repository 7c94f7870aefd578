/*
 * Converts by way of UTF-8 in both directions: CodePage handles the byte side and QString the
 * other. The overloads without a page ask DisplayCodePage at each call, where an installed source
 * takes precedence over the stored page number.
 */
#include "framework/ui/Text.h"

#include <atomic>

namespace framework::ui {

namespace {
std::atomic<unsigned> g_page{framework::CodePage::Western};
// A function-local static is built on first use, so a source can be installed even during static
// initialization.
std::function<framework::CodePage()>& Source() {
  static std::function<framework::CodePage()> source;
  return source;
}
}  // namespace

void SetDisplayCodePage(framework::CodePage page) { g_page = page.id(); }

void SetDisplayCodePageSource(std::function<framework::CodePage()> source) { Source() = std::move(source); }

framework::CodePage DisplayCodePage() {
  if (const auto& source = Source()) return source();
  return framework::CodePage::FromNumber(g_page.load());
}

QString ToQt(std::string_view bytes) { return ToQt(bytes, DisplayCodePage()); }

QString ToQt(std::string_view bytes, framework::CodePage page) {
  const std::string utf8 = page.ToUtf8(bytes);
  // The explicit length keeps embedded zero bytes from ending the text early.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) { return FromQt(text, DisplayCodePage()); }

std::string FromQt(const QString& text, framework::CodePage page) {
  const QByteArray utf8 = text.toUtf8();
  return page.FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace framework::ui
