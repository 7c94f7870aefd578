#pragma once
// The "Received File Options" dialog's choices without its window: where
// the received records go, and whether a record of the same number is
// taken from the scale. The second choice only means something when the
// records are loaded into the current database, so its radios are enabled
// only then; the value is kept either way.
#include "datamanager/DmDocumentUi.h"

namespace datamanager {

class ReceivedOptionsModel {
 public:
  // Radio ids in the order of their choice values.
  static constexpr int kLoadRadios[3] = {1123, 1121, 1122};
  static constexpr int kReplaceRadios[2] = {1124, 1125};

  explicit ReceivedOptionsModel(ReceivedChoice preset) : choice_(preset) {}

  int Load() const { return int(choice_.load); }
  void SetLoad(int value) {
    if (value >= 0 && value <= 2) choice_.load = ReceivedLoad(value);
  }
  int Replace() const { return choice_.useScaleRecords ? 1 : 0; }
  void SetReplace(int value) { choice_.useScaleRecords = value != 0; }
  bool ReplaceEnabled() const { return choice_.load == ReceivedLoad::CurrentDatabase; }
  ReceivedChoice Choice() const { return choice_; }

 private:
  ReceivedChoice choice_;
};

}  // namespace datamanager
