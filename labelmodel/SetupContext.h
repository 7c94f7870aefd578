#pragma once
// The program-wide questions that the label model asks of the label editor's
// main frame: the model-family tests, the millimetres per printer dot, the
// version of the scales setup being loaded and whether a setup export is being
// written. The main frame implements this; toolkit-free callers and tests get
// one passed in (BasicSetupContext). Archives that hold label-model objects
// carry a SetupContext* as their context (framework::Archive::SetContext), so
// that the value classes can pick their older layouts and the export form.
#include <cstdint>

#include "framework/Archive.h"

namespace labelmodel {

class CGenSetup;

class SetupContext {
 public:
  virtual ~SetupContext() = default;

  // The general parameters the answers below are taken from.
  virtual const CGenSetup& GetGenSetup() const = 0;
  // Version (200..203) of the scales setup being read, 0 when none is.
  virtual uint16_t SetupLoadVersion() const = 0;
  // True only while a setup export is being written.
  virtual bool IsExportForm() const = 0;

  // Family tests and dot pitch of the general setup's model code (ModelTests.h).
  virtual bool IsModel9_11_13() const;
  virtual bool IsModel9_10_11_13_15() const;
  virtual bool IsModel10_15() const;
  // Millimetres per dot across (X) and along (Y) the label, as single-precision
  // constants; convert with DotsToTenthsMm so that every caller rounds alike.
  virtual float GetMmPerDotX() const;
  virtual float GetMmPerDotY() const;
};

// The context of an archive, or null when it carries none.
const SetupContext* SetupContextOf(const framework::Archive& ar);
// Load version of the archive's context (0 without one).
uint16_t ArchiveSetupLoadVersion(const framework::Archive& ar);
// Export flag of the archive's context (false without one).
bool ArchiveIsExportForm(const framework::Archive& ar);
// Attaches ctx to ar (the context must outlive the archive's use).
void AttachSetupContext(framework::Archive& ar, const SetupContext* ctx);

}  // namespace labelmodel
