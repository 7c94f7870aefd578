#pragma once
// Data exchange between a dialog's controls and its member values, one call
// per control, found by its template id (object name "1027"). The same
// DoDataExchange runs both ways: loading fills the controls (and sets edit
// length limits), saving reads and validates them. Hidden controls take part
// like visible ones. The first failing check shows the framework's message,
// puts the focus on the control and stops the exchange; the dialog stays
// open. Texts held as std::string are bytes in the display code page.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class QWidget;

namespace framework::ui {

class DataExchange {
 public:
  DataExchange(QWidget& dialog, bool saveAndValidate) : dialog_(dialog), save_(saveAndValidate) {}

  bool saving() const { return save_; }
  bool failed() const { return failed_; }

  // Edit (QLineEdit, QPlainTextEdit, QTextEdit) or label text; maxChars > 0
  // limits the text (characters for QString, bytes for std::string).
  void Text(int id, QString& value, int maxChars = 0);
  void Text(int id, std::string& value, int maxChars = 0);
  // Integer edits (or spin boxes) with an optional range; the framework's
  // messages when the text is not a number or out of range.
  void Int(int id, int& value);
  void Int(int id, int& value, int min, int max);
  void Long(int id, long long& value, long long min, long long max);
  void UInt(int id, unsigned& value, unsigned min, unsigned max);
  void Byte(int id, uint8_t& value, int min = 0, int max = 255);
  void Double(int id, double& value, double min, double max);
  // Check box: 0 unchecked, 1 checked, 2 indeterminate.
  void Check(int id, int& value);
  void Check(int id, bool& value);
  // A radio group given by its buttons' ids in order: the index of the
  // checked one, -1 when none is.
  void Radio(std::initializer_list<int> ids, int& index);
  // Combo box or list: selected index (-1 none), or selected text. Saving
  // the text of a drop-down list takes the current item; of an editable
  // combo, its edit text. Loading a text selects the first item that begins
  // with it (an editable combo also takes it as its text).
  void ComboIndex(int id, int& index);
  void ComboText(int id, QString& text);
  void ComboText(int id, std::string& text);

  // Reports a failure on the control of id (callers' own checks use it too):
  // shows text, focuses the control (selecting an edit's text), stops.
  void Fail(int id, const QString& text);
  // The same with a string-table id.
  void FailId(int id, uint32_t stringId);

  QWidget* Control(int id) const;

  // The framework's messages.
  static QString IntRangeText(long long min, long long max);
  static QString NumberRangeText(double min, double max);
  static QString IntText();
  static QString UIntText();
  static QString NumberText();
  static QString MaxCharsText(int maxChars);

 private:
  bool ReadInt(int id, long long& value);
  QWidget* Need(int id) const;

  QWidget& dialog_;
  bool save_;
  bool failed_ = false;
};

}  // namespace framework::ui
