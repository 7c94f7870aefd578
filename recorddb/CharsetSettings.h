#pragma once
// The one setting that the record codecs need from a program's settings: the
// national character set that texts to and from the scale are converted with.
// Each program's main frame answers it from its own settings block; tests
// fake it.
#include "framework/CodePage.h"

namespace recorddb {

class CharsetSettings {
 public:
  virtual ~CharsetSettings() = default;
  // The set number of the character-set combo box (0 ASCII, 1 Chinese
  // Simplified, 2 Chinese Traditional, 3 Thai, 4.. the national variants).
  virtual int CharacterSet() const = 0;
};

// The PC code page that texts are kept in under a character-set setting.
inline framework::CodePage CodePageForCharacterSet(int set) {
  switch (set) {
    case 1:
      return framework::CodePage(framework::CodePage::Gb);
    case 2:
      return framework::CodePage(framework::CodePage::Big5);
    case 3:
      return framework::CodePage(framework::CodePage::Thai);
    default:
      return framework::CodePage(framework::CodePage::Western);
  }
}

}  // namespace recorddb
