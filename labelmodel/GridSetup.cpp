#include "labelmodel/GridSetup.h"

#include <algorithm>

namespace labelmodel {

void CGridSetup::Clamp() {
  m_GridHeight = std::clamp(m_GridHeight, kGridMin, kGridMax);
  m_GridWidth = std::clamp(m_GridWidth, kGridMin, kGridMax);
  m_ZoomH = std::clamp(m_ZoomH, kZoomMin, kZoomMax);
  m_ZoomV = std::clamp(m_ZoomV, kZoomMin, kZoomMax);
}

void CGridSetup::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(m_GridHeight);
    ar.WriteWord(m_GridWidth);
    ar.WriteWord(m_ZoomH);
    ar.WriteWord(m_ZoomV);
    ar.WriteWord(m_SnapToGrid ? 1 : 0);
    ar.WriteWord(m_DisplayGrid ? 1 : 0);
  } else {
    // Read whole before anything changes: a record cut short leaves the
    // setup as it was instead of half read and not yet clamped.
    CGridSetup g;
    g.m_GridHeight = ar.ReadWord();
    g.m_GridWidth = ar.ReadWord();
    g.m_ZoomH = ar.ReadWord();
    g.m_ZoomV = ar.ReadWord();
    g.m_SnapToGrid = ar.ReadWord() != 0;
    g.m_DisplayGrid = ar.ReadWord() != 0;
    // A file with a grid or zoom of 0 would otherwise reach the view's
    // divisions and grid loops.
    g.Clamp();
    Copy(g);
  }
}

}  // namespace labelmodel
