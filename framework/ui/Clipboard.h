#pragma once
// The programs' private clipboard formats. Each format is a MIME type
// "application/x-<program>-<format>" (program "quillet" or "brimvale",
// format in lower case with runs of other characters as '-':
// "Tovane Label Zenta" -> "application/x-quillet-tovane-label-zenta")
// holding the Part's bytes as they are. Paste refuses data larger than the
// caller's limit (or shorter than its minimum), so no length from outside is
// used before it is checked. Text and bitmaps use Qt's own formats.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "framework/Program.h"

class QImage;

namespace framework::ui {

class Clipboard {
 public:
  static QString MimeType(framework::Program program, std::string_view format);

  // Replaces the clipboard's contents with bytes in the private format.
  static void SetPrivate(framework::Program program, std::string_view format, std::span<const uint8_t> bytes);
  // The private bytes and a plain-text form at once (one clipboard change).
  static void SetPrivateWithText(framework::Program program, std::string_view format,
                                 std::span<const uint8_t> bytes, const QString& text);
  static bool HasPrivate(framework::Program program, std::string_view format);
  // The bytes of the private format; nullopt when absent or when their size
  // lies outside minBytes..maxBytes.
  static std::optional<std::vector<uint8_t>> GetPrivate(framework::Program program, std::string_view format,
                                                        size_t maxBytes, size_t minBytes = 0);

  static void SetText(const QString& text);
  static QString Text();
  static void SetImage(const QImage& image);
  static bool HasImage();
  static QImage Image();
};

}  // namespace framework::ui
