/*
 * Moves values between controls and variables in the direction save_ gives, with failed_ shared by
 * all calls of one exchange. Each exchange call looks up its control, then either writes the value
 * into it and returns, or reads, parses and checks it and assigns the variable last, so a rejected
 * input leaves the variable as it was. A bad input goes to Fail, after which the remaining calls
 * return at once, while a missing or unsuitable control throws. The narrower types work on a wider
 * copy and take it back only after a successful save.
 */
#include "framework/ui/DataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>
#include <cmath>
#include <stdexcept>

#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace framework::ui {

QString DataExchange::IntRangeText(long long min, long long max) {
  return QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
}
QString DataExchange::NumberRangeText(double min, double max) {
  return QStringLiteral("Please enter a number between %1 and %2.").arg(min).arg(max);
}
QString DataExchange::IntText() { return QStringLiteral("Please enter an integer."); }
QString DataExchange::UIntText() { return QStringLiteral("Please enter a positive integer."); }
QString DataExchange::NumberText() { return QStringLiteral("Please enter a number."); }
QString DataExchange::MaxCharsText(int maxChars) {
  return QStringLiteral("Please enter no more than %1 characters.").arg(maxChars);
}

// The search includes nested children, so a control inside a group box or tab page is found too.
QWidget* DataExchange::Control(int id) const { return dialog_.findChild<QWidget*>(QString::number(id)); }

QWidget* DataExchange::Need(int id) const {
  QWidget* w = Control(id);
  // A dialog that exchanges a control it does not have is a programming
  // error; say which one rather than crash later.
  if (w == nullptr) throw std::logic_error("dialog has no control " + std::to_string(id));
  return w;
}

// The flag is set before the message is shown, so another Fail on the same exchange returns
// without a second message.
void DataExchange::Fail(int id, const QString& text) {
  if (failed_) return;
  failed_ = true;
  MessageBox::Show(text, MessageBox::Ok, MessageBox::Warning, &dialog_);
  // Control is used rather than Need: for an id the dialog lacks, the message still appears and
  // only the focus stays where it is.
  if (QWidget* w = Control(id)) {
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->selectAll();
  }
}

void DataExchange::FailId(int id, uint32_t stringId) { Fail(id, MessageBox::TextOf(stringId)); }

static QString TextOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
  if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText();
  if (auto* e = qobject_cast<QLabel*>(w)) return e->text();
  if (auto* e = qobject_cast<QAbstractSpinBox*>(w)) return e->text();
  if (auto* e = qobject_cast<QComboBox*>(w)) return e->currentText();
  if (auto* e = qobject_cast<QAbstractButton*>(w)) return e->text();
  return {};
}

// A spin box takes the text as a number: text that does not parse counts as 0, and the box then
// limits the number to its own range.
static void SetTextOf(QWidget* w, const QString& text) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
  else if (auto* e = qobject_cast<QTextEdit*>(w)) e->setPlainText(text);
  else if (auto* e = qobject_cast<QLabel*>(w)) e->setText(text);
  else if (auto* e = qobject_cast<QSpinBox*>(w)) e->setValue(text.toInt());
  else if (auto* e = qobject_cast<QDoubleSpinBox*>(w)) e->setValue(text.toDouble());
  else if (auto* e = qobject_cast<QComboBox*>(w)) e->setEditText(text);
  else if (auto* e = qobject_cast<QAbstractButton*>(w)) e->setText(text);
}

// Other kinds of control get no limit while typing; for them the length is checked only on save.
static void SetMaxLength(QWidget* w, int maxChars) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(maxChars);
}

void DataExchange::Text(int id, QString& value, int maxChars) {
  if (failed_) return;
  QWidget* w = Need(id);
  if (!save_) {
    if (maxChars > 0) SetMaxLength(w, maxChars);
    SetTextOf(w, value);
    return;
  }
  QString text = TextOf(w);
  if (maxChars > 0 && text.size() > maxChars) return Fail(id, MaxCharsText(maxChars));
  value = text;
}

void DataExchange::Text(int id, std::string& value, int maxChars) {
  if (failed_) return;
  QWidget* w = Need(id);
  if (!save_) {
    // The edit counts characters; the byte limit is checked on save.
    if (maxChars > 0) SetMaxLength(w, maxChars);
    SetTextOf(w, ToQt(value));
    return;
  }
  std::string bytes = FromQt(TextOf(w));
  // With maxChars 10, six characters of two bytes each fit the edit but make 12 bytes, and are
  // refused here.
  if (maxChars > 0 && bytes.size() > static_cast<size_t>(maxChars)) return Fail(id, MaxCharsText(maxChars));
  value = std::move(bytes);
}

bool DataExchange::ReadInt(int id, long long& value) {
  QWidget* w = Need(id);
  // A spin box is read by value because its text also holds any prefix or suffix, which would not
  // parse.
  if (auto* spin = qobject_cast<QSpinBox*>(w)) {
    value = spin->value();
    return true;
  }
  bool ok = false;
  value = TextOf(w).trimmed().toLongLong(&ok);
  // Empty text, "12x" and a number too large for long long all end here. The message has then been
  // shown, so the caller only has to return.
  if (!ok) Fail(id, IntText());
  return ok;
}

// The full int range still serves as a check: 3000000000 parses as a long long and is then refused
// with the range message instead of being cut to fit.
void DataExchange::Int(int id, int& value) { Int(id, value, INT32_MIN, INT32_MAX); }

void DataExchange::Int(int id, int& value, int min, int max) {
  long long v = value;
  Long(id, v, min, max);
  if (save_ && !failed_) value = static_cast<int>(v);
}

// Both limits are inclusive and apply only on save; loading shows a value outside them unchanged.
void DataExchange::Long(int id, long long& value, long long min, long long max) {
  if (failed_) return;
  QWidget* w = Need(id);
  if (!save_) {
    SetTextOf(w, QString::number(value));
    return;
  }
  long long v = 0;
  if (!ReadInt(id, v)) return;
  if (v < min || v > max) return Fail(id, IntRangeText(min, max));
  value = v;
}

void DataExchange::UInt(int id, unsigned& value, unsigned min, unsigned max) {
  if (failed_) return;
  QWidget* w = Need(id);
  if (!save_) {
    SetTextOf(w, QString::number(value));
    return;
  }
  QString text = TextOf(w).trimmed();
  bool ok = false;
  // A minus sign makes this parse fail, so "-5" gets the positive-integer message, while
  // 5000000000 parses and gets the range message.
  const qulonglong v = text.toULongLong(&ok);
  if (!ok) return Fail(id, UIntText());
  if (v < min || v > max) return Fail(id, IntRangeText(min, max));
  value = static_cast<unsigned>(v);
}

// The caller's limits must stay within 0 and 255 for the cast to keep the value; if 300 were
// allowed, it would be stored as 44.
void DataExchange::Byte(int id, uint8_t& value, int min, int max) {
  int v = value;
  Int(id, v, min, max);
  if (save_ && !failed_) value = static_cast<uint8_t>(v);
}

void DataExchange::Double(int id, double& value, double min, double max) {
  if (failed_) return;
  QWidget* w = Need(id);
  if (!save_) {
    // Fifteen significant digits show 0.1 as "0.1", where seventeen would give
    // 0.10000000000000001.
    SetTextOf(w, QString::number(value, 'g', 15));
    return;
  }
  bool ok = false;
  const double v = TextOf(w).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return Fail(id, NumberText());
  if (v < min || v > max) return Fail(id, NumberRangeText(min, max));
  value = v;
}

void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  auto* button = qobject_cast<QAbstractButton*>(Need(id));
  if (button == nullptr) throw std::logic_error("control " + std::to_string(id) + " is not a button");
  auto* box = qobject_cast<QCheckBox*>(button);
  if (!save_) {
    // Only a check box has the third state. On another button 2 shows as checked and is saved back
    // as 1.
    if (box != nullptr && value == 2) {
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      button->setChecked(value != 0);
    }
    return;
  }
  if (box != nullptr && box->checkState() == Qt::PartiallyChecked)
    value = 2;
  else
    value = button->isChecked() ? 1 : 0;
}

// An indeterminate box saves as 2 in the int overload and so becomes true here.
void DataExchange::Check(int id, bool& value) {
  int v = value ? 1 : 0;
  Check(id, v);
  if (save_ && !failed_) value = v != 0;
}

void DataExchange::Radio(std::initializer_list<int> ids, int& index) {
  if (failed_) return;
  std::vector<QAbstractButton*> buttons;
  // The whole group is looked up before a button changes, so a wrong id throws with the group
  // untouched.
  for (int id : ids) {
    auto* b = qobject_cast<QAbstractButton*>(Need(id));
    if (b == nullptr) throw std::logic_error("control " + std::to_string(id) + " is not a button");
    buttons.push_back(b);
  }
  if (!save_) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      // Buttons of one group may be auto-exclusive: clearing the checked one
      // needs exclusivity off for a moment.
      const bool exclusive = buttons[i]->autoExclusive();
      buttons[i]->setAutoExclusive(false);
      // An index outside the group, such as -1, matches no button and clears them all.
      buttons[i]->setChecked(static_cast<int>(i) == index);
      buttons[i]->setAutoExclusive(exclusive);
    }
    return;
  }
  index = -1;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) {
      index = static_cast<int>(i);
      break;
    }
}

// An index outside the list clears the selection instead of being clamped, and saving then returns
// -1.
void DataExchange::ComboIndex(int id, int& index) {
  if (failed_) return;
  QWidget* w = Need(id);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (!save_)
      combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    else
      index = combo->currentIndex();
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    if (!save_)
      list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    else
      index = list->currentRow();
  } else {
    throw std::logic_error("control " + std::to_string(id) + " is not a list");
  }
}

void DataExchange::ComboText(int id, QString& text) {
  if (failed_) return;
  QWidget* w = Need(id);
  auto* combo = qobject_cast<QComboBox*>(w);
  if (combo == nullptr) {
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      if (save_) {
        text = list->currentItem() != nullptr ? list->currentItem()->text() : QString();
      } else {
        int found = -1;
        // Case is ignored and the first match wins: with Red, Redwood and Blue, "redw" selects row
        // 1, "re" row 0, and "green" leaves -1, which clears the selection.
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            found = i;
            break;
          }
        list->setCurrentRow(found);
      }
      return;
    }
    throw std::logic_error("control " + std::to_string(id) + " is not a list");
  }
  if (save_) {
    text = combo->isEditable() ? combo->currentText() : (combo->currentIndex() >= 0 ? combo->currentText() : QString());
    return;
  }
  int found = -1;
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
      found = i;
      break;
    }
  combo->setCurrentIndex(found);
  // Selecting an item also replaces the edit text, so the given text is written afterwards: "re"
  // may select Red, but the edit still shows "re".
  if (combo->isEditable()) combo->setEditText(text);
}

void DataExchange::ComboText(int id, std::string& text) {
  QString q = ToQt(text);
  ComboText(id, q);
  if (save_ && !failed_) text = FromQt(q);
}

}  // namespace framework::ui
