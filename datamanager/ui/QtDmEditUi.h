#pragma once
// The data-editing models' messages and questions as message boxes, each
// keeping its string id so that tests can tell them apart.
#include "datamanager/DmEditUi.h"

class QWidget;

namespace datamanager::ui {

class QtDmEditUi : public DmEditUi {
 public:
  explicit QtDmEditUi(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Message(uint32_t id, const std::string& text) override;
  bool YesNo(uint32_t id, const std::string& text) override;
  bool OkCancel(uint32_t id, const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace datamanager::ui
