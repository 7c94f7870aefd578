#pragma once
// Message boxes as the programs show them: a text (or a string id looked up
// in the program's string table and formatted with SafeFormat), buttons and
// an icon, titled with the program's name; the result is one of result::*.
// Tests install a responder that sees every request and answers it, so no
// modal box ever blocks a test run.
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "framework/StringTable.h"
#include "framework/ui/CommandIds.h"

class QWidget;

namespace framework::ui {

class MessageBox {
 public:
  enum Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
  enum Icon { NoIcon, Information, Warning, Error, Question };

  struct Request {
    QString text;
    uint32_t id = 0;          // the string id, 0 when shown by text
    Buttons buttons = Ok;
    Icon icon = Warning;
  };
  using Responder = std::function<int(const Request&)>;

  // The program's string table and the title of every box (the program's
  // name). The table must outlive every box.
  static void SetStringTable(const framework::StringTable* table);
  static const framework::StringTable* stringTable();
  static void SetTitle(const QString& title);

  static int Show(const QString& text, Buttons buttons = Ok, Icon icon = Warning, QWidget* parent = nullptr);
  // The text of id, formatted with args; a missing id shows its number.
  static int ShowId(uint32_t id, Buttons buttons = Ok, Icon icon = Warning,
                    std::initializer_list<framework::FormatArg> args = {}, QWidget* parent = nullptr);
  // A text already formatted from string id (kept in the request, so tests
  // see which message it was).
  static int ShowFormatted(uint32_t id, const QString& text, Buttons buttons = Ok, Icon icon = Warning,
                           QWidget* parent = nullptr);
  static QString TextOf(uint32_t id, std::initializer_list<framework::FormatArg> args = {});

  // Replaces the modal box (tests); an empty responder restores it.
  static void SetResponder(Responder responder);

 private:
  static int Run(const Request& request, QWidget* parent);
};

}  // namespace framework::ui
