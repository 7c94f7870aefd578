#pragma once
// One free-text record of the message tables (extra messages, storage
// instructions, ingredients): label width, a short name for lists and the
// text in the scale's line form (0x0D, font code, characters; NUL at the end).
// Walks over the text stay inside its 1206-byte field.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

#include "recorddb/ObjDBRecord.h"

namespace datamanager {

class CMessageRec : public recorddb::CObjDBRecord {
 public:
  enum Offset : size_t { kLabelWidth = 0, kName = 2, kDesc = 64 };
  static constexpr size_t kNameSize = 40;
  static constexpr size_t kMaxNameLength = 30;
  static constexpr size_t kMaxTextLength = 1205;
  static constexpr size_t kDataSize = 1272;

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  // Back to the contents of a new record; the header stays.
  void ResetData() { data_ = CMessageRec().data_; }

  uint16_t GetLabelWidth() const { return uint16_t(data_[0] | (data_[1] << 8)); }
  void SetLabelWidth(uint16_t mm);
  std::string GetName() const;
  // Cut to 30 bytes of whole characters.
  void SetName(std::string_view name, const framework::CodePage& cp = {});
  std::string_view GetText() const;
  // Cut to 1205 bytes; NUL-terminated.
  void SetText(std::string_view text);

  // Name from the first line: the bytes after its 0x0D and font code up to
  // the first byte below 0x20, at most 30.
  void MakeNameFromText();
  // 64 + text length + 1 rounded up to 4: the size of a received record.
  size_t GetUsedSize() const;
  // "%02.2ld " (or 3..5 digits by the width of the "Extra Message" field
  // definition; numberWidth 0 when there is none) and the name.
  std::string GetListLine(uint32_t number, int numberWidth, const framework::CodePage& cp) const;
  // Lines: each 0x0D counts one, the font byte after it is skipped.
  int GetLineCount() const;
  // The line at pos: its characters (at most capacity bytes of whole
  // characters) and font code. Returns where the next line starts, 0 at
  // the end. A line cut by capacity still returns the next line's start.
  size_t GetLine(size_t pos, std::string& out, size_t capacity, uint8_t& font,
                 const framework::CodePage& cp) const;

 private:
  std::array<uint8_t, kDataSize> data_{};
};

}  // namespace datamanager
