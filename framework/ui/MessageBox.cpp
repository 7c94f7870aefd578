/*
 * Turns a message request into a modal box and the pressed button into a result code. The public
 * calls differ in how they fill the request, and then meet in one function where an installed
 * responder answers in place of the box. The string table, title and responder are shared by the
 * whole process, so they are set before the first message that needs them; the table is a bare
 * pointer and is not owned.
 */
#include "framework/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <vector>

#include "framework/ui/FocusReturn.h"
#include "framework/ui/Text.h"

namespace framework::ui {

namespace {
const framework::StringTable* g_table = nullptr;
QString g_title;
MessageBox::Responder g_responder;
}  // namespace

void MessageBox::SetStringTable(const framework::StringTable* table) { g_table = table; }
const framework::StringTable* MessageBox::stringTable() { return g_table; }
void MessageBox::SetTitle(const QString& title) { g_title = title; }
void MessageBox::SetResponder(Responder responder) { g_responder = std::move(responder); }

QString MessageBox::TextOf(uint32_t id, std::initializer_list<framework::FormatArg> args) {
  // With no table set, or an id it lacks, the user still gets a number to report instead of an
  // empty box.
  if (g_table == nullptr || !g_table->Has(id)) return QString::number(id);
  return ToQt(framework::SafeFormat(g_table->Get(id), args));
}

int MessageBox::Show(const QString& text, Buttons buttons, Icon icon, QWidget* parent) {
  return Run({text, 0, buttons, icon}, parent);
}

int MessageBox::ShowId(uint32_t id, Buttons buttons, Icon icon, std::initializer_list<framework::FormatArg> args,
                       QWidget* parent) {
  return Run({TextOf(id, args), id, buttons, icon}, parent);
}

int MessageBox::ShowFormatted(uint32_t id, const QString& text, Buttons buttons, Icon icon, QWidget* parent) {
  return Run({text, id, buttons, icon}, parent);
}

int MessageBox::Run(const Request& request, QWidget* parent) {
  // Comes before any widget is made, and the answer goes back as it is, without a check against
  // the buttons of the request.
  if (g_responder) return g_responder(request);
  QMessageBox box(parent != nullptr ? parent : QApplication::activeWindow());
  box.setWindowTitle(g_title.isEmpty() ? QApplication::applicationName() : g_title);
  box.setText(request.text);
  switch (request.icon) {
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Error: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case NoIcon: break;
  }
  using B = QMessageBox::StandardButton;
  struct Map { B button; int result; };
  // Order counts: the first entry is the default button, and its result can also be the answer
  // when the box is closed without a choice.
  std::vector<Map> map;
  switch (request.buttons) {
    case Ok: map = {{B::Ok, result::Ok}}; break;
    case OkCancel: map = {{B::Ok, result::Ok}, {B::Cancel, result::Cancel}}; break;
    case YesNo: map = {{B::Yes, result::Yes}, {B::No, result::No}}; break;
    case YesNoCancel: map = {{B::Yes, result::Yes}, {B::No, result::No}, {B::Cancel, result::Cancel}}; break;
    case RetryCancel: map = {{B::Retry, result::Retry}, {B::Cancel, result::Cancel}}; break;
    case AbortRetryIgnore:
      map = {{B::Abort, result::Abort}, {B::Retry, result::Retry}, {B::Ignore, result::Ignore}};
      break;
  }
  QMessageBox::StandardButtons set;
  for (const auto& m : map) set |= m.button;
  box.setStandardButtons(set);
  box.setDefaultButton(map.front().button);
  int pressed = 0;
  {
    // The inner block ends focus as soon as the box has closed, before the result is worked out.
    FocusReturn focus(box.parentWidget());
    pressed = box.exec();
  }
  // exec() gives Qt's button value, which has to be translated into the program's own result code.
  for (const auto& m : map)
    if (pressed == m.button) return m.result;
  // Closed with Esc or the title bar: Cancel where there is one, else the
  // answer that does least.
  for (const auto& m : map)
    if (m.result == result::Cancel) return result::Cancel;
  // Without a Cancel button, YesNo gives No, AbortRetryIgnore gives Abort and a lone Ok gives Ok.
  return request.buttons == YesNo ? result::No : map.front().result;
}

}  // namespace framework::ui
