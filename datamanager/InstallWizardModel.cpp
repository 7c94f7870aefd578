/*
 * Steps through the wizard's pages, with Next and Back both going through Enter, which prepares
 * the page being shown. Port choices are written straight to the shared link, so the receive that
 * Next runs on page 4 uses the port picked on page 3.
 */
#include "datamanager/InstallWizardModel.h"

#include "linkprotocol/ZentaRs232Link.h"

namespace datamanager {

InstallWizardModel::InstallWizardModel(linkprotocol::CZentaRs232Link& link, Receive receive,
                                       Show show)
    : link_(link), receive_(std::move(receive)), show_(std::move(show)) {}

int InstallWizardModel::ButtonsOf(int page) {
  switch (page) {
    case 1:
      return kNext;
    case 5:
      return kFinish;
    default:
      return kBack | kNext;
  }
}

void InstallWizardModel::ChoosePort(int index) {
  if (index < 0 || index > 3) return;
  port_ = index;
  link_.m_strPort = "COM" + std::to_string(index + 1);
}

// The port is read back from the link on each visit to page 3, so going Back from page 4 keeps the
// earlier choice.
void InstallWizardModel::Enter(int page) {
  page_ = page;
  if (page != 3) return;
  const std::string& p = link_.m_strPort;
  int index = 0;
  if (p == "COM2") index = 1;
  if (p == "COM3") index = 2;
  if (p == "COM4") index = 3;
  ChoosePort(index);
}

bool InstallWizardModel::Next() {
  if (page_ >= kPages) return false;
  if (page_ == 4) {
    // An unset receive function counts as a failed receive.
    if (!receive_ || !receive_()) {
      if (show_) show_(kReceiveFailed);
      return false;
    }
  }
  Enter(page_ + 1);
  return true;
}

bool InstallWizardModel::Back() {
  // The last page has no Back: the data is in the new database by then.
  if (page_ <= 1 || page_ == kPages) return false;
  Enter(page_ - 1);
  return true;
}

CommsPageButtons CommsButtonsFor(const CScaleSettings& s) {
  CommsPageButtons b;
  b.nutritionShown = !s.IsNzNutritionMode() && s.GetUseNutrition();
  b.storageShown = s.GetUseStorageInstructions();
  // With nutrition off and storage on, the storage button moves into the free place.
  b.storageInNutritionPlace = b.storageShown && !s.GetUseNutrition();
  return b;
}

}  // namespace datamanager
