#pragma once
// The network link dialogs: the progress of every network job
// ("Communicating with Scales"), the link list editor ("Communication
// Links") with "Specify New Scale" and the link settings, the scale
// chooser, the FTP folder list and path, the number entry before deletes,
// the receive options and the communications status. The rules are in
// netlink/LinkDialogRules.h; these are the windows over them.
//
// Wiring, usually once by the main frame:
//   netlink::ui::UseQtProgressDialog(site, mainWindow);     // jobs show progress
//   netlink::ui::QtLinksEditor links(mainWindow);            site.EditLinks(links);
//   netlink::ui::QtScaleChooser chooser(mainWindow);         site.SelectScales(t, all, chooser);
#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "framework/ui/Dialog.h"
#include "netlink/CommsProgressDialog.h"
#include "netlink/FtpFolder.h"
#include "netlink/IdEnqLinkList.h"
#include "netlink/LinkDialogRules.h"
#include "netlink/LinkSettingsPrompt.h"

class QLabel;
class QLineEdit;
class QListView;
class QTableView;
class QTreeView;
class QPushButton;
class QStandardItemModel;

namespace netlink::ui {

// --- Communicating with Scales (139) -------------------------------------------------------

class CNetCommsDlg : public framework::ui::Dialog, public CommsProgressDialog {
  Q_OBJECT
 public:
  enum Id { kStatus = 1006 };
  static constexpr const char* kTransferredText = "%1 records transferred";  // 16394
  static constexpr const char* kCancellingText = "Cancelling. Please wait.";  // 16413

  explicit CNetCommsDlg(QWidget* parent = nullptr);

  bool DoModal(CIdEnqLinkList& list) override;
  // Worker threads: queued to the dialog's thread.
  void PostLinkProgress(int kind, uint16_t linkId) override;
  int counter() const { return counter_; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  void OnProgress(int kind, uint16_t linkId);

  CIdEnqLinkList* list_ = nullptr;
  QLabel* status_ = nullptr;
  int counter_ = 0;
  bool ended_ = false;
};

// Every job of list shows its progress in a CNetCommsDlg over parent.
void UseQtProgressDialog(CIdEnqLinkList& list, QWidget* parent = nullptr);

// --- IP address entry ------------------------------------------------------------------------

// Four number fields for the parts of an address.
class IpAddressEdit : public QWidget {
  Q_OBJECT
 public:
  explicit IpAddressEdit(QWidget* parent = nullptr);
  QLineEdit* part(int i) const { return parts_[static_cast<size_t>(i)]; }
  // Names the four parts by template ids.
  void SetPartIds(std::array<int, 4> ids);
  void SetAddress(const uint16_t ip[4]);
  // The index of the first empty part, -1 when all are filled.
  int FirstEmptyPart() const;
  void GetAddress(uint16_t ip[4]) const;

 private:
  std::array<QLineEdit*, 4> parts_{};
};

// --- Specify New Scale (146) ---------------------------------------------------------------------

class CNewScaleDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id {
    kZentaQZ = 1072, kKv620 = 1073, kRuvo = 1074, kKv620Qz = 1075, kLisk = 1076, kMabryChina = 1077,
    kMabry = 1078, kAddress = 1240,
  };
  explicit CNewScaleDlg(uint16_t model, QWidget* parent = nullptr);
  uint16_t model() const { return model_; }
  const uint16_t* ip() const { return ip_; }
  IpAddressEdit* address() const { return address_; }

 protected:
  void OnOK() override;

 private:
  uint16_t model_;
  uint16_t ip_[4] = {0, 0, 0, 0};
  IpAddressEdit* address_ = nullptr;
};

// --- Scales Comms Link (TCP/IP) (267) --------------------------------------------------------------

class CHalvexLinkDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id {
    kPort = 1238, kIp1 = 1240, kIp2 = 1243, kIp3 = 1244, kIp4 = 1245, kEnable = 1253, kLogOn = 1257,
    kChangeFile = 1258, kLogFile = 1259, kName = 1260, kScaleType = 1287, kLinkNumber = 1425, kTimeout = 1490,
  };
  // The time-out offered and accepted, in seconds (the links do not use it).
  static constexpr int kTimeoutMin = 5, kTimeoutMax = 120;

  explicit CHalvexLinkDlg(HalvexLinkSettings settings, QWidget* parent = nullptr);
  const HalvexLinkSettings& settings() const { return s_; }
  bool OnChangeFile();

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  void OnScaleType(int index);

  HalvexLinkSettings s_;
  unsigned port_ = 0;
  std::array<unsigned, 4> ip_{};
  int timeout_ = 5;
  QLabel* logFile_ = nullptr;
};

class QtLinkSettingsPrompt : public LinkSettingsPrompt {
 public:
  explicit QtLinkSettingsPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  bool Run(HalvexLinkSettings& settings) override;

 private:
  QWidget* parent_;
};

// --- Communication Links (183) -------------------------------------------------------------------------

// The link list's lines as a list model.
class LinkListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit LinkListModel(const LinksEditModel& model, QObject* parent = nullptr)
      : QAbstractListModel(parent), model_(model) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const LinksEditModel& model_;
};

class CLinksDlg : public framework::ui::Dialog, private LinksEditUi {
  Q_OBJECT
 public:
  enum Id { kAdd = 1000, kEdit = 1001, kDelete = 1002, kList = 1240, kClose = 1 };
  CLinksDlg(CIdEnqLinkList& list, std::filesystem::path logFolder, QWidget* parent = nullptr);
  bool changed() const { return model_.changed(); }
  int selectedRow() const;

 protected:
  void OnCancel() override;

 private:
  std::optional<NewScale> SpecifyNewScale(uint16_t model) override;
  LinkSettingsPrompt& SettingsPrompt() override { return prompt_; }
  void Message(uint32_t id) override;
  bool AskOkCancel(uint32_t id) override;

  void Select(std::optional<size_t> row);
  void Refresh();
  void OnAdd();
  void OnEdit();
  void OnDelete();

  QtLinkSettingsPrompt prompt_;
  LinksEditModel model_;
  LinkListModel* rows_ = nullptr;
  QListView* view_ = nullptr;
  QPushButton* close_ = nullptr;
};

class QtLinksEditor : public LinksEditor {
 public:
  explicit QtLinksEditor(QWidget* parent = nullptr) : parent_(parent) {}
  // Where new links' logs go (the current directory unless set).
  void SetLogFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  bool Edit(CIdEnqLinkList& list) override;

 private:
  QWidget* parent_;
  std::filesystem::path folder_;
};

// --- Select Scale (264) --------------------------------------------------------------------------------

class CSelectScaleDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id { kList = 1001, kSelect = 1 };
  CSelectScaleDlg(std::vector<ScaleLine> lines, QWidget* parent = nullptr);
  // The scale id of the selected line.
  std::optional<uint16_t> chosen() const { return chosen_; }

 protected:
  void OnOK() override;

 private:
  std::vector<ScaleLine> lines_;
  QListView* view_ = nullptr;
  std::optional<uint16_t> chosen_;
};

class QtScaleChooser : public ScaleChooser {
 public:
  explicit QtScaleChooser(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<uint16_t> Choose(const CIdEnqLinkList& list, bool allAllowed) override;

 private:
  QWidget* parent_;
};

// --- Select FTP Folder (279) and Specify FTP Folder Path (281) --------------------------------------------

class FtpFolderModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit FtpFolderModel(std::vector<CFtpFolder>& folders, QObject* parent = nullptr)
      : QAbstractTableModel(parent), folders_(folders) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  std::vector<CFtpFolder>& folders_;
};

class CFtpFolderPathDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id { kName = 1004, kPath = 1034, kSelect = 102 };
  explicit CFtpFolderPathDlg(CFtpFolder folder, QWidget* parent = nullptr);
  const CFtpFolder& folder() const { return folder_; }
  // "Select...": the folder of any file chosen in it.
  bool OnSelect();

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  CFtpFolder folder_;
};

class CFtpFoldersDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id { kList = 1016, kAdd = 1000, kEdit = 1001, kDelete = 1002 };
  // Edits folders in place; single or multiple selection; preselected row.
  CFtpFoldersDlg(std::vector<CFtpFolder>& folders, bool single, size_t preselected, QWidget* parent = nullptr);
  std::vector<size_t> selectedRows() const;

 protected:
  void OnOK() override;

 private:
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void SelectRow(int row);

  std::vector<CFtpFolder>& folders_;
  FtpFolderModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  std::vector<size_t> selected_;
};

// Runs the folder list; on OK the chosen rows (and remembered holds the
// first of them for the next time); nullopt on Cancel.
std::optional<std::vector<size_t>> ChooseFtpFolders(std::vector<CFtpFolder>& folders, bool single,
                                                    size_t& remembered, QWidget* parent = nullptr);

// --- Specify Label Format / Field Title Number (269, 278) ---------------------------------------------------

class CNumberEntryDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id { kNumber = 1014, kDeleteAll = 1021 };
  enum Kind { LabelFormat = 269, FieldTitle = 278 };
  CNumberEntryDlg(Kind kind, NumberRange range, bool showDeleteAll, QWidget* parent = nullptr);
  // The number, 0 for "Delete All".
  uint32_t number() const { return deleteAll_ ? 0 : number_; }
  unsigned m_Number = 0;

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  void UpdateEnables();
  NumberRange range_;
  bool showDeleteAll_;
  bool deleteAll_ = false;
  uint32_t number_ = 0;
};

// --- Recieve Data from Scale (268) -------------------------------------------------------------------------

class CReceiveDataDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id {
    kFormats = 1007, kLogos = 1008, kTitles = 1009, kAllFormats = 1010, kAllLogos = 1012, kAllTitles = 1013,
    kFormatNo = 1014, kLogoNo = 1015, kTitleNo = 1016,
  };
  CReceiveDataDlg(ReceiveOptions options, uint16_t model, NumberRange formatRange, QWidget* parent = nullptr);
  const ReceiveOptions& options() const { return o_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  void ApplyRules();
  ReceiveOptions o_;
  uint16_t model_;
  NumberRange formatRange_;
  unsigned formatNo_ = 0, logoNo_ = 0, titleNo_ = 0;
};

// --- Scale Communications Status (270) ------------------------------------------------------------------------

class CCommsStatusDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id { kList = 1016, kTest = 102, kEnable = 103, kDisable = 104, kClose = 1 };
  CCommsStatusDlg(CIdEnqLinkList& list, NetLinkDocument* doc, QWidget* parent = nullptr);
  const std::vector<StatusRow>& rows() const { return rows_; }
  void SelectRows(const std::vector<int>& rows);

 protected:
  void OnInitDialog() override;

 private:
  std::vector<StatusRow> SelectedRows() const;
  void Refresh();
  void OnTest();
  void OnEnable(bool enable);

  CIdEnqLinkList& list_;
  NetLinkDocument* doc_;
  std::vector<StatusRow> rows_;
  QStandardItemModel* model_ = nullptr;
  QTreeView* view_ = nullptr;
};

}  // namespace netlink::ui
