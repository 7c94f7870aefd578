#pragma once
// The selection dialogs of the data-editing pages: Select PLU (a PLU list
// control and its number box), Select PLUs (a From/To range by data kind,
// each end with its own chooser) and the record list of "Select Extra
// Message" / "Select Nurition" (one line per record, optionally with an Edit
// button that opens the record's editor).
#include <QString>
#include <functional>
#include <optional>

#include "datamanager/NumberedPageModel.h"
#include "datamanager/SelectRecordModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"
#include "framework/ui/Dialog.h"

class QListView;
class QStringListModel;
class QLineEdit;

namespace datamanager::ui {

class CPluListCtrl;

// The highest PLU number of the settings (999999 when unset).
uint32_t MaxPluNumber(const DmEditContext& ctx);
// Decimals of field 1010 "Unit Price" (2 when it is not defined).
int PriceDecimals(const DmEditContext& ctx);

class CSelectPluDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CSelectPluDlg(const DmEditContext& ctx, uint32_t initial, QWidget* parent = nullptr);
  uint32_t Number() const { return number_; }
  CPluListCtrl& List() { return *list_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  CPluListCtrl* list_;
  uint32_t initial_;
  uint32_t number_ = 0;
};

// Runs Select PLU; the chosen number or nothing on Cancel.
std::optional<uint32_t> RunSelectPlu(const DmEditContext& ctx, uint32_t initial, QWidget* parent);

class SelectRecordDialog : public framework::ui::Dialog {
  Q_OBJECT
 public:
  // edit: opens the editor of the record with the number; returns the
  // number it was saved under, or nothing when it was cancelled.
  using EditFn = std::function<std::optional<uint32_t>(uint32_t)>;
  SelectRecordDialog(const QString& caption, recorddb::CObjDBTable& table, SelectRecordModel::LineOf lineOf,
                     uint32_t current, EditFn edit = {}, QWidget* parent = nullptr);
  uint32_t Number() const { return model_.Current(); }
  SelectRecordModel& Model() { return model_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  SelectRecordModel model_;
  EditFn edit_;
  QStringListModel* lines_;
  QListView* list_;
};

// "Select Extra Message" over the extra-message or the storage-instruction
// table.
class CSelectExMsgDlg : public SelectRecordDialog {
  Q_OBJECT
 public:
  CSelectExMsgDlg(const DmEditContext& ctx, NumberedKind kind, recorddb::CObjDBTable& table, uint32_t current,
                  EditFn edit = {}, QWidget* parent = nullptr);
};

// "Select Nurition" over the nutrition table.
class CSelectNutritionDlg : public SelectRecordDialog {
  Q_OBJECT
 public:
  CSelectNutritionDlg(const DmEditContext& ctx, recorddb::CObjDBTable& table, uint32_t current, EditFn edit = {},
                      QWidget* parent = nullptr);
};

// The list line function and caption of a numbered table (22 extra
// messages, 48 storage instructions, 24 nutrition).
SelectRecordModel::LineOf RecordLineOf(const DmEditContext& ctx, NumberedKind kind);
QString SelectCaption(NumberedKind kind);
// Runs the record chooser of a table; edit as for SelectRecordDialog.
std::optional<uint32_t> RunSelectRecord(const DmEditContext& ctx, NumberedKind kind, uint32_t current,
                                        QWidget* parent, SelectRecordDialog::EditFn edit = {});

class CSelectPluRangeDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CSelectPluRangeDlg(const DmEditContext& ctx, NumberedKind kind, uint32_t from, uint32_t to, uint32_t highest,
                    QWidget* parent = nullptr);
  uint32_t From() const { return model_.From(); }
  uint32_t To() const { return model_.To(); }

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void Choose(int editId);
  DmEditContext ctx_;
  QtDmEditUi ui_;
  SelectRangeModel model_;
  unsigned from_ = 0, to_ = 0;
};

}  // namespace datamanager::ui
