#pragma once
// The install wizard's five pages and the comms page's buttons without
// their windows. Page 3 forces the serial link's port to COM1..COM4 and
// applies a choice at once; Next on page 4 receives everything from the
// scale into a new database and stays on page 4 (62043) when that fails.
#include <cstdint>
#include <functional>
#include <string>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace linkprotocol {
class CZentaRs232Link;
}

namespace datamanager {

class InstallWizardModel {
 public:
  static constexpr int kPages = 5;
  static constexpr int kFirstTemplate = 233;  // pages 1..5 are templates 233..237
  static constexpr uint32_t kReceiveFailed = 62043;
  enum Button : int { kBack = 1, kNext = 2, kFinish = 4 };
  static constexpr int kPortRadios[4] = {1050, 1051, 1052, 1053};

  using Receive = std::function<bool()>;
  using Show = std::function<void(uint32_t id)>;
  // receive runs the document's receive for the wizard; show shows a message.
  InstallWizardModel(linkprotocol::CZentaRs232Link& link, Receive receive, Show show);

  int Page() const { return page_; }
  // The wizard buttons of a page (Cancel is always there).
  static int ButtonsOf(int page);
  int Buttons() const { return ButtonsOf(page_); }

  // Page 3's port: the radio index 0..3 of the link's port. Showing page 3
  // makes any other port "COM1".
  int PortIndex() const { return port_; }
  void ChoosePort(int index);

  // Next: false when the wizard stays on the page.
  bool Next();
  bool Back();
  // True on the last page: the wizard ends with Finish.
  bool Finish() const { return page_ == kPages; }

 private:
  void Enter(int page);

  linkprotocol::CZentaRs232Link& link_;
  Receive receive_;
  Show show_;
  int page_ = 1;
  int port_ = 0;
};

// The comms page's buttons that depend on the options.
struct CommsPageButtons {
  bool nutritionShown = false;
  bool storageShown = false;
  // Storage Instructions sits where Send Nutrition would be.
  bool storageInNutritionPlace = false;
};
CommsPageButtons CommsButtonsFor(const CScaleSettings& settings);

}  // namespace datamanager
