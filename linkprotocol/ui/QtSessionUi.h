#pragma once
// The windows of a serial or socket transfer session: LinkSessionUi with the
// program's message boxes and the dialogs of CommsDialogs.h, and the
// settings editor that CZentaRs232Link::EditSettings opens.
//
//   linkprotocol::ui::QtSessionUi ui(framework::Program::LabelEditor, mainWindow);
//   link.SetSessionUi(&ui);
//   linkprotocol::ui::QtSerialSettingsEditor editor(mainWindow);
//   linkprotocol::CZentaRs232Link::SetDefaultSettingsEditor(&editor);
#include <functional>

#include "framework/Program.h"
#include "linkprotocol/LinkSessionUi.h"
#include "linkprotocol/SerialLinkSettings.h"
#include "linkprotocol/ui/CommsDialogs.h"

class QWidget;

namespace linkprotocol::ui {

class QtSessionUi : public LinkSessionUi {
 public:
  explicit QtSessionUi(framework::Program program, QWidget* parent = nullptr);

  void SetParent(QWidget* parent) { parent_ = parent; }
  // The data manager's settings as the receive progress needs them (asked
  // each time a progress dialog opens).
  void SetProgressOptions(std::function<ProgressOptions()> options) { options_ = std::move(options); }

  bool AskOkCancel(int messageId, const std::string& text) override;
  bool AskSendMode(bool& addMode) override;
  bool ConfirmStartComms(int templateId) override;
  void ShowMessage(int messageId, const std::string& text) override;
  bool RunProgress(CZentaLink& link, int templateId) override;

 private:
  framework::Program program_;
  QWidget* parent_;
  std::function<ProgressOptions()> options_;
};

// "Scales Comms Link" for CZentaRs232Link::EditSettings.
class QtSerialSettingsEditor : public SerialSettingsEditor {
 public:
  explicit QtSerialSettingsEditor(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  bool EditSerialSettings(SerialLinkSettings& settings) override;

 private:
  QWidget* parent_;
};

}  // namespace linkprotocol::ui
