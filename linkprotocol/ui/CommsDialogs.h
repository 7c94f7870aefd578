#pragma once
// The dialogs around a serial transfer session: the link's settings
// ("Scales Comms Link"), the add-or-overwrite question ("Send to Zenta"), the
// steps to take on the scale ("Start Comms on Scale") and the modal progress
// that relays the worker's messages to the link ("Communicating with
// Scales"). QtSessionUi (QtSessionUi.h) puts them behind the link's
// LinkSessionUi; QtSerialSettingsEditor behind CZentaRs232Link::EditSettings.
#include <QString>
#include <cstdint>
#include <string>

#include "framework/Program.h"
#include "framework/ui/Dialog.h"
#include "linkprotocol/LinkSessionUi.h"
#include "linkprotocol/SerialLinkSettings.h"

class QLabel;
class QProgressBar;

namespace linkprotocol::ui {

// "Scales Comms Link" (template 111) on a copy of a serial link's settings.
class CCommsLinkDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 111;
  enum Id {
    kParity = 1023, kDataBits = 1024, kStopBits = 1025, kBaudRate = 1026, kPort = 1027,
    kLogOn = 1257, kChangeFile = 1258, kLogFile = 1259, kDeletion = 1260, kScaleType = 1390,
  };
  explicit CCommsLinkDlg(SerialLinkSettings settings, QWidget* parent = nullptr);

  const SerialLinkSettings& settings() const { return s_; }

  // "Change File...": a Save-type choice of the log file; a new file is
  // created empty. False when cancelled.
  bool OnChangeFile();

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  void OnLogToggled(bool on);
  void ShowLogFile();

  SerialLinkSettings s_;
  int scaleType_ = 0;
  QLabel* logFile_ = nullptr;
};

// "Send to Zenta" (template 242): add to or overwrite the scale's data.
class CSendModeDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 242;
  enum Id { kAdd = 1062, kOverwrite = 1063 };
  CSendModeDlg(framework::Program program, bool addMode, QWidget* parent = nullptr);
  bool addMode() const { return addMode_; }

 private:
  bool addMode_;
};

// "Start Comms on Scale" (template 239; the label editor's 274 for scale
// model 6): what to do on the scale before pressing OK.
class CStartCommsDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CStartCommsDlg(framework::Program program, int templateId, QWidget* parent = nullptr);
  int templateId() const { return template_; }

 private:
  int template_;
};

// What the data manager's receive shows about production totals: the hint
// appears when the settings use production totals; its text depends on
// whether the scale type is USA/Mexico.
struct ProgressOptions {
  bool productionTotals = false;
  bool usaMexico = false;
};

// The modal progress of a session (template 155 send; 238 receive; the
// label editor's 275 receive for scale model 6). It attaches to the link
// when run and sets the start event on initialisation; the worker's
// messages arrive through a queued call on the dialog's thread.
class CCommsProgressDlg : public framework::ui::Dialog, public LinkProgressSink {
  Q_OBJECT
 public:
  enum Id {
    kCounter = 1006, kStep1 = 1051, kStep2 = 1052, kSteps = 1054, kProductionHint = 1055,
    kReceiving = 1056, kStep3 = 1057, kAnimation = 1070,
  };
  static constexpr const char* kSentText = "Sent %1 records";          // string 16385
  static constexpr const char* kReceivedText = "Received %1 records";  // string 16384
  static constexpr const char* kTotalsUsa =                            // string 16445
      "(To send production totals, press ENTER twice, scroll down to TOTAL DATA <P10-01-09>, then press "
      "ENTER again.)";
  static constexpr const char* kTotalsOther =
      "(To send production totals, press ENTER twice, scroll down to TOTAL DATA <P10-01-08>, then press "
      "ENTER again.)";

  CCommsProgressDlg(CZentaLink& link, int templateId, ProgressOptions options = {}, QWidget* parent = nullptr);
  ~CCommsProgressDlg() override;

  // Attaches to the link, runs until the worker is done (true) or Cancel
  // (false), and is detached when it returns.
  bool Run();

  bool isReceive() const { return template_ != 155; }
  int counter() const { return counter_; }

  // Worker thread: queued to the dialog's thread.
  void PostProgress(uint32_t message, int code, uint16_t linkId) override;

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  void OnProgress(int code);
  void FirstRecord();

  CZentaLink& link_;
  int template_;
  framework::Program program_;
  int counter_ = 0;
  bool ended_ = false;
  QLabel* counterText_ = nullptr;
  QProgressBar* animation_ = nullptr;
};

}  // namespace linkprotocol::ui
