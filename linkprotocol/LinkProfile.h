#pragma once
// The per-program values of the scale link: letter tables, overwrite set,
// remaps, time-out rules, archive schema, defaults and message texts. Both
// programs run the same session and frame code over one of these.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Program.h"

namespace linkprotocol {

// Answers the program-dependent remaps of received letters need (settings
// that live in the main frame).
class LinkRemapSettings {
 public:
  virtual ~LinkRemapSettings() = default;
  // Data manager: NZ nutrition mode ("N" means index 13).
  virtual bool IsNzNutritionMode() const { return false; }
  // Data manager: label-data option ("R" means index 11 when off).
  // Label editor: "supports LABEL DATA && LABEL DATA #2" ("R" means 14 when off).
  virtual bool LabelDataOption() const { return true; }
  // Label editor: general parameters' scale model code ("K" means 13 when 7).
  virtual int ScaleModelCode() const { return 0; }
};

struct LinkProfile {
  framework::Program program;
  std::string letters;  // index -> letter; the last entry is "none" ('0')
  std::vector<int> overwriteIndices;
  int noneIndex;  // also the size of the real table (end of the table)
  int endIndex;
  uint32_t schema;
  uint16_t defaultScaleTypeIndex;
  bool hasDeletionFlag;        // archive and NAK-reason handling of the data manager
  bool sendEmptyRecordFrame;   // a record of 0 bytes goes out as one empty frame
  bool ackTimeoutByReadCount;  // label editor: 500 incomplete reads
  bool forceLogOnAfterLoad;    // label editor
  uint32_t progressMessage;    // 0x0401 / 0x0478

  static const LinkProfile& For(framework::Program p);

  bool IsOverwriteCommand(int index) const;
  // The wire letter of index in the given mode; 0 for an index out of range.
  char LetterFor(int index, bool addMode) const;
  // Looks up a received letter (upper-cased first, first match) and applies
  // the program's remaps; -1 when unknown.
  int IndexOfReceived(uint8_t letter, const LinkRemapSettings* settings) const;
  // The text of one of the link's message ids (62006 ... 62061).
  std::string MessageText(int id) const;
};

// Time-outs of the link; the defaults are the product's, tests shorten them.
struct LinkTimeouts {
  std::chrono::milliseconds ackTimeout{5000};        // data manager wall-clock rule
  int readLimit = 500;                               // label editor read-count rule
  std::chrono::milliseconds readLimitTime{5000};     // ... and its wall-clock bound
  std::chrono::milliseconds handshakeTimeout{5000};  // record ready / stored
  std::chrono::milliseconds closeWait{5000};         // worker end on Close
  std::chrono::milliseconds serialReadInterval{10};
  std::chrono::milliseconds serialWriteTimeout{2000};
  std::chrono::milliseconds socketConnectTimeout{5000};
};

}  // namespace linkprotocol
