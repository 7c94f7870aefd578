#pragma once
// The "Edit Store Name and Address" dialog without its window: the working
// texts and font choices, the edit limits by scale type, and the OK rule
// that turns ASCII in a Chinese store text into full-width characters
// (message 62064, the dialog stays open) before anything is stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/StoreRec.h"

namespace datamanager {

struct ScaleFontChoice {
  std::string name;
  uint8_t code = 0;
};

// The full-width form of one single-byte character of the Chinese scale
// fonts (GB for character set 1, Big5 for 2); other bytes stay one byte.
std::string FullWidthChar(uint8_t c, uint16_t charSet);

class StoreEditModel {
 public:
  static constexpr uint32_t kAsciiConvertedMessage = 62064;

  StoreEditModel(const CStoreRec& rec, uint16_t scaleType, uint16_t charSet,
                 std::vector<ScaleFontChoice> fonts);

  // Characters the two edits accept: 96, or 46 on Thai scales.
  size_t MaxChars() const { return maxChars_; }
  const std::vector<ScaleFontChoice>& Fonts() const { return fonts_; }

  void SetName(std::string_view t);
  void SetAddress(std::string_view t);
  const std::string& Name() const { return name_; }
  const std::string& Address() const { return address_; }
  int nameFont = 0;  // selected combo entries
  int addrFont = 0;

  enum class OkResult { Accepted, ConvertedKeepOpen };
  // Accepted: the texts and fonts may be stored (ApplyTo). ConvertedKeepOpen:
  // message 62064 is due and the converted texts are shown again.
  OkResult OnOK();
  void ApplyTo(CStoreRec& rec) const;

 private:
  size_t Fit(std::string_view t) const;
  bool HasAscii(std::string_view t) const;
  std::string ToFullWidth(std::string_view t) const;

  uint16_t charSet_;
  size_t maxChars_;
  std::vector<ScaleFontChoice> fonts_;
  std::string name_, address_;
};

}  // namespace datamanager
