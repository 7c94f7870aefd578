#pragma once
// Limits on what the user may type into a line edit, which leave a text set
// by the program whole. QLineEdit::setMaxLength cuts the text it holds, so
// a stored value wider than the typing limit (a PLU number of five digits
// in an edit that takes four) would be shown, and then stored, cut short.
//
// With LimitTyping what the user types or pastes cannot make the text
// longer than `chars` characters: a key that would is refused, a paste is
// cut to the room left; a longer text set by the program can be deleted
// from, not added to. When `accepted` is not
// empty, only its characters can be typed or pasted (a paste loses the
// others); characters of a text set by the program stay until the user
// deletes them. Drops on the edit are refused.
#include <QString>

class QLineEdit;

namespace framework::ui {

void LimitTyping(QLineEdit& edit, int chars, const QString& accepted = {});

}  // namespace framework::ui
