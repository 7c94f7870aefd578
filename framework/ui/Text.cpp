#include "framework/ui/Text.h"

#include <atomic>

namespace framework::ui {

static std::atomic<unsigned> g_page{framework::CodePage::Western};

void SetDisplayCodePage(framework::CodePage page) { g_page = page.id(); }

framework::CodePage DisplayCodePage() { return framework::CodePage::FromNumber(g_page.load()); }

QString ToQt(std::string_view bytes) { return ToQt(bytes, DisplayCodePage()); }

QString ToQt(std::string_view bytes, framework::CodePage page) {
  const std::string utf8 = page.ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) { return FromQt(text, DisplayCodePage()); }

std::string FromQt(const QString& text, framework::CodePage page) {
  const QByteArray utf8 = text.toUtf8();
  return page.FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace framework::ui
