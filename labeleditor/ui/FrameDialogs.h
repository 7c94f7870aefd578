#pragma once
// The small dialogs of the label editor's application, document and main
// frame: "About Quillet" (100), "Export Labels" (132), "Received File
// Options" (160) and the number dialogs "Specify Label Format Number" (269)
// and "Specify Field Title Number" (278). Each works on a copy of its values
// and gives them back only on OK.
#include <array>
#include <cstdint>

#include "framework/ui/Dialog.h"
#include "labeleditor/LabelTransfers.h"

class QLabel;

namespace labeleditor::ui {

class CAboutDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// "All Labels" (1061) and "Selected Label Only" (1062) each end the dialog
// with OK; all tells which was pressed. Esc or the close box cancel.
class CExportLabelsDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CExportLabelsDlg(QWidget* parent = nullptr);
  int all = 1;
};

class CReceivedFileOptionsDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  // The counters in the order of the statics 1042 to 1052: store, PLUs,
  // preset keys, extra messages, label formats, configuration, nutrition (or
  // titles), production, label print, label format numbers, storage
  // instructions.
  using Counts = std::array<uint32_t, 11>;
  enum Choice { DoNotLoad = 0, NewDatabase = 1, CurrentDatabase = 2 };

  CReceivedFileOptionsDlg(const Counts& counts, int choice, int replace, QWidget* parent = nullptr);
  int choice;   // 0 do not load, 1 new database, 2 current database
  int replace;  // 0 keep the database's, 1 take the scale's

  // "%d records", or "%d record" for one.
  static QString CountText(uint32_t n);

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  void UpdateReplaceEnabled();
};

// A number in min..max; with "Delete All" (1021) shown and ticked, OK gives 0.
class CSpecifyNumberDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Kind { LabelFormat = 269, FieldTitle = 278 };
  CSpecifyNumberDlg(Kind kind, int min, int max, int value, bool showDeleteAll, QWidget* parent = nullptr);
  int number;
  bool deleteAll;
  int result() const { return deleteAll ? 0 : number; }

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  int min_, max_;
  bool showDeleteAll_;
};

// "Received File Options" for the transfers: the counters shown, the
// proposal preset; nullopt on Cancel.
std::optional<ReceivedChoice> AskReceivedFileOptions(const ReceivedCounts& counts, ReceivedChoice preset,
                                                     QWidget* parent);

}  // namespace labeleditor::ui
