/*
 * Answers model and dot-pitch questions from the general setup, and passes a context along with an
 * archive. AttachSetupContext must run before the archive helpers can give anything but 0 or
 * false.
 */
#include "labelmodel/SetupContext.h"

#include "labelmodel/GenSetup.h"
#include "labelmodel/ModelTests.h"

namespace labelmodel {

bool SetupContext::IsModel9_11_13() const {
  // The namespace prefix is needed: inside the class the plain name finds this member, not the
  // free function.
  return labelmodel::IsModel9_11_13(GetGenSetup().m_ModelCode);
}
bool SetupContext::IsModel9_10_11_13_15() const {
  return labelmodel::IsModel9_10_11_13_15(GetGenSetup().m_ModelCode);
}
bool SetupContext::IsModel10_15() const {
  return labelmodel::IsModel10_15(GetGenSetup().m_ModelCode);
}
float SetupContext::GetMmPerDotX() const {
  return MmPerDotX(GetGenSetup());
}
float SetupContext::GetMmPerDotY() const {
  return MmPerDotY(GetGenSetup());
}

const SetupContext* SetupContextOf(const framework::Archive& ar) {
  // The cast is unchecked, so the archive's context must be a SetupContext or null.
  return static_cast<const SetupContext*>(ar.GetContext());
}

uint16_t ArchiveSetupLoadVersion(const framework::Archive& ar) {
  const SetupContext* ctx = SetupContextOf(ar);
  return ctx ? ctx->SetupLoadVersion() : 0;
}

bool ArchiveIsExportForm(const framework::Archive& ar) {
  const SetupContext* ctx = SetupContextOf(ar);
  return ctx && ctx->IsExportForm();
}

void AttachSetupContext(framework::Archive& ar, const SetupContext* ctx) {
  // SetContext takes a non-const pointer; SetupContextOf hands it back as const.
  ar.SetContext(const_cast<SetupContext*>(ctx));
}

}  // namespace labelmodel
