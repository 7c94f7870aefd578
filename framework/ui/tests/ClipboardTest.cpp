/*
 * Checks the private clipboard formats: their names, a round trip of bytes, the size limits on
 * reading and their loss when text is set.
 */
#include <gtest/gtest.h>

#include "framework/ui/Clipboard.h"

using framework::Program;
using framework::ui::Clipboard;

TEST(Clipboard, PrivateFormatRoundTripWithSizeChecks) {
  // Letters become lower case and spaces become hyphens, after a prefix that differs by program.
  EXPECT_EQ(Clipboard::MimeType(Program::LabelEditor, "Tovane Label Zenta"), "application/x-quillet-tovane-label-zenta");
  EXPECT_EQ(Clipboard::MimeType(Program::DataManager, "CZentaPluRec"), "application/x-brimvale-czentaplurec");

  // Zeros and 0xFF would be cut or changed if the bytes passed through text on the way.
  const std::vector<uint8_t> bytes = {0x00, 0x01, 0xFF, 0x7F, 0x00, 0x0D};
  Clipboard::SetPrivate(Program::DataManager, "CZentaKey", bytes);
  EXPECT_TRUE(Clipboard::HasPrivate(Program::DataManager, "CZentaKey"));
  EXPECT_FALSE(Clipboard::HasPrivate(Program::LabelEditor, "CZentaKey")) << "each program its own formats";
  // Six bytes pass a maximum of exactly 6, but fail a maximum of 5 and a minimum of 7.
  EXPECT_EQ(Clipboard::GetPrivate(Program::DataManager, "CZentaKey", 6), bytes);
  EXPECT_FALSE(Clipboard::GetPrivate(Program::DataManager, "CZentaKey", 5)) << "too large";
  EXPECT_FALSE(Clipboard::GetPrivate(Program::DataManager, "CZentaKey", 100, 7)) << "too short";
  EXPECT_FALSE(Clipboard::GetPrivate(Program::DataManager, "CZentaPluRec", 100));

  // Setting text replaces the whole clipboard content, private format included.
  Clipboard::SetText("plain");
  EXPECT_FALSE(Clipboard::HasPrivate(Program::DataManager, "CZentaKey"));
  EXPECT_EQ(Clipboard::Text(), "plain");
}
