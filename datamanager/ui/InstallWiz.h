#pragma once
// The install wizard ("Welcome to Brimvale"): five pages over
// InstallWizardModel. Page 3 chooses the serial port COM1..COM4 and, on
// this system, the device that port stands for (a serial device or a
// pseudo-terminal path), kept as a program setting under "Ports".
#include <QStringList>

#include "datamanager/InstallWizardModel.h"
#include "framework/ui/Dialog.h"

class QStackedWidget;
class QPushButton;
class QLineEdit;

namespace datamanager {
class CDorrickZentaDoc;
class DmFrameModel;
}  // namespace datamanager

namespace datamanager::ui {

class CInstallWiz : public framework::ui::Dialog {
  Q_OBJECT
 public:
  // The wizard buttons' ids.
  static constexpr int kBackId = 12323, kNextId = 12324, kFinishId = 12325;

  CInstallWiz(DmFrameModel& frame, CDorrickZentaDoc& doc, QWidget* parent = nullptr);

  InstallWizardModel& Model() { return model_; }
  int CurrentPage() const { return model_.Page(); }
  QWidget* PageWidget(int page) const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowPage();
  void Next();
  void Back();
  void DeviceEdited();

  DmFrameModel& frame_;
  InstallWizardModel model_;
  QStackedWidget* stack_ = nullptr;
  QPushButton *back_ = nullptr, *next_ = nullptr, *finish_ = nullptr;
  QLineEdit* device_ = nullptr;
};

// Runs the wizard modally; true when it ended with Finish.
bool RunInstallWizard(QWidget* parent, DmFrameModel& frame, CDorrickZentaDoc& doc);

}  // namespace datamanager::ui
