#pragma once
// Grid and zoom of the label editing view. Every label gets a copy. Values read
// from a file are clamped to their ranges, so that the view never divides by a
// zero grid or zoom.
#include <cstdint>

#include "framework/Archive.h"

namespace labelmodel {

class CGridSetup : public framework::ArchiveObject {
 public:
  static constexpr uint16_t kGridMin = 5, kGridMax = 100;   // 0.1 mm
  static constexpr uint16_t kZoomMin = 20, kZoomMax = 500;  // percent

  const char* ClassName() const override { return "CGridSetup"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CGridSetup& other) { *this = other; }
  // Brings every member into its range (used after loading and by dialogs).
  void Clamp();

  uint16_t m_GridHeight = 10;
  uint16_t m_GridWidth = 10;
  bool m_SnapToGrid = false;
  bool m_DisplayGrid = false;
  uint16_t m_ZoomH = 100;
  uint16_t m_ZoomV = 100;
};

}  // namespace labelmodel
