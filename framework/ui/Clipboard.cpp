/*
 * Wraps the Qt clipboard for the programs' private byte formats, plain text and images. The
 * private calls build their type name through MimeType, so a reader finds data only when it passes
 * the same program and an equivalent format name as the writer. Nothing is kept here between
 * calls; the clipboard itself is the only state.
 */
#include "framework/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cctype>

namespace framework::ui {

// Formats that differ only in case or in the characters between words share one type: both "A B"
// and "a--b" end in "a-b".
QString Clipboard::MimeType(framework::Program program, std::string_view format) {
  std::string name = program == framework::Program::LabelEditor ? "application/x-quillet-" : "application/x-brimvale-";
  bool dash = false;
  bool any = false;
  for (char c : format) {
    const auto u = static_cast<unsigned char>(c);
    // The cast to unsigned char is needed because isalnum is undefined for negative values; the
    // 0x80 limit keeps the result ASCII whatever the locale.
    if (std::isalnum(u) != 0 && u < 0x80) {
      // A dash is written only when a further letter or digit follows, so runs shrink to one '-'
      // and leading or trailing ones vanish: " A, B!" gives "a-b".
      if (dash && any) name.push_back('-');
      name.push_back(static_cast<char>(std::tolower(u)));
      dash = false;
      any = true;
    } else {
      dash = true;
    }
  }
  return QString::fromStdString(name);
}

void Clipboard::SetPrivate(framework::Program program, std::string_view format, std::span<const uint8_t> bytes) {
  auto* data = new QMimeData;
  data->setData(MimeType(program, format),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

void Clipboard::SetPrivateWithText(framework::Program program, std::string_view format,
                                   std::span<const uint8_t> bytes, const QString& text) {
  auto* data = new QMimeData;
  data->setData(MimeType(program, format),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  data->setText(text);
  QGuiApplication::clipboard()->setMimeData(data);
}

bool Clipboard::HasPrivate(framework::Program program, std::string_view format) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasFormat(MimeType(program, format));
}

std::optional<std::vector<uint8_t>> Clipboard::GetPrivate(framework::Program program, std::string_view format,
                                                          size_t maxBytes, size_t minBytes) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return std::nullopt;
  const QString type = MimeType(program, format);
  if (!data->hasFormat(type)) return std::nullopt;
  const QByteArray bytes = data->data(type);
  const auto size = static_cast<size_t>(bytes.size());
  // Both limits are inclusive. The test comes before the copy into the vector, so data of a
  // refused size is never copied there.
  if (size > maxBytes || size < minBytes) return std::nullopt;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void Clipboard::SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString Clipboard::Text() { return QGuiApplication::clipboard()->text(); }

void Clipboard::SetImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

bool Clipboard::HasImage() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasImage();
}

QImage Clipboard::Image() { return QGuiApplication::clipboard()->image(); }

}  // namespace framework::ui
