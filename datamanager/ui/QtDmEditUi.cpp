/*
 * Puts the editors' messages and questions to the user as modal message boxes over the parent
 * widget, with the text filled into the message that the id names.
 */
#include "datamanager/ui/QtDmEditUi.h"

#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::MessageBox;
namespace result = framework::ui::result;

void QtDmEditUi::Message(uint32_t id, const std::string& text) {
  MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::Ok, MessageBox::Warning, parent_);
}

// Just the Yes button gives true; any other result counts as no.
bool QtDmEditUi::YesNo(uint32_t id, const std::string& text) {
  return MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::YesNo, MessageBox::Question,
                                   parent_) == result::Yes;
}

bool QtDmEditUi::OkCancel(uint32_t id, const std::string& text) {
  return MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::OkCancel, MessageBox::Question,
                                   parent_) == result::Ok;
}

}  // namespace datamanager::ui
