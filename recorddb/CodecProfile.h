#pragma once
// The ways in which the two programs encode scale fields differently, as one
// value per program: shared code asks the profile instead of the program.
#include "framework/Program.h"

namespace recorddb {

struct CodecProfile {
  framework::Program program = framework::Program::DataManager;
  // The label editor packs typed digit texts from the left of a BCD field,
  // the data manager right-aligns them.
  bool bcdTextLeftAligned = false;
  // Rows of the national character-set table the program knows.
  unsigned nationalSetCount = 16;
  // The label editor sends upper-case accented letters of the French and
  // Italian sets as their lower-case forms.
  bool foldUpperAccents = false;

  static CodecProfile For(framework::Program program) {
    CodecProfile p;
    p.program = program;
    if (program == framework::Program::LabelEditor) {
      p.bcdTextLeftAligned = true;
      p.nationalSetCount = 15;
      p.foldUpperAccents = true;
    }
    return p;
  }
};

}  // namespace recorddb
