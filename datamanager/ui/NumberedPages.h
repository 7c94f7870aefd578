#pragma once
// The pages of the numbered tables: extra messages or storage instructions
// (one class, told its table at creation) and nutrition. Each lists the
// records in key order through NumberedPageModel and offers Add, Edit,
// Delete and Delete Range; the records are edited in Edit Extra Message or
// Nutrition.
#include <QWidget>
#include <functional>
#include <memory>

#include "datamanager/NumberedPageModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"

class QListView;
class QStringListModel;

namespace datamanager::ui {

class NumberedPage : public QWidget {
  Q_OBJECT
 public:
  // kind: ExtraMessages, StorageInstructions or Nutrition.
  NumberedPage(const DmEditContext& ctx, NumberedKind kind, QWidget* parent = nullptr);
  ~NumberedPage() override;

  NumberedPageModel& Model() { return *model_; }
  QListView& List() { return *list_; }
  // Re-reads the table, selecting the record of number (the first line
  // when none has it).
  void FillList(uint32_t number = 0);

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteRange();

  std::function<void()> onViewsUpdate;

 private:
  std::optional<uint32_t> EditRecord(uint32_t number, bool isNew);
  void SyncSelection();
  void EnableButtons();
  void Changed();

  DmEditContext ctx_;
  NumberedKind kind_;
  QtDmEditUi ui_;
  std::unique_ptr<NumberedPageModel> model_;
  QStringListModel* lines_;
  QListView* list_;
};

// The message page on extra messages (22) or storage instructions (48).
class CZentaMsgView : public NumberedPage {
  Q_OBJECT
 public:
  CZentaMsgView(const DmEditContext& ctx, bool storage, QWidget* parent = nullptr)
      : NumberedPage(ctx, storage ? NumberedKind::StorageInstructions : NumberedKind::ExtraMessages, parent) {}
};

class CZentaNutrView : public NumberedPage {
  Q_OBJECT
 public:
  explicit CZentaNutrView(const DmEditContext& ctx, QWidget* parent = nullptr)
      : NumberedPage(ctx, NumberedKind::Nutrition, parent) {}
};

}  // namespace datamanager::ui
