#include "framework/ui/EditLimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <memory>

namespace framework::ui {

namespace {

constexpr const char* kName = "typingLimit";

// Stops what the user types or pastes before it reaches the edit, so that
// a text set by the program (which this never sees) stays as it is.
class TypingLimit final : public QObject {
 public:
  TypingLimit(QLineEdit& edit, int chars, QString accepted)
      : QObject(&edit), edit_(edit), chars_(chars), accepted_(std::move(accepted)) {
    setObjectName(QString::fromLatin1(kName));
    edit.installEventFilter(this);
    // A drop would bypass the checks.
    edit.setAcceptDrops(false);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &edit_) return false;
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Paste)) {
        Paste();
        return true;
      }
      const QString text = key->text();
      if (!text.isEmpty() && text.at(0).isPrint() && !Fits(text)) return true;
    } else if (event->type() == QEvent::ContextMenu) {
      ContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    return false;
  }

 private:
  qsizetype Room() const {
    const QString text = edit_.text();
    const qsizetype kept = text.size() - edit_.selectedText().size();
    return chars_ - kept;
  }

  bool Accepted(QChar c) const { return accepted_.isEmpty() || accepted_.contains(c); }

  bool Fits(const QString& typed) const {
    if (!std::all_of(typed.begin(), typed.end(), [this](QChar c) { return Accepted(c); })) return false;
    return typed.size() <= Room();
  }

  // The clipboard's text without what may not be typed, cut to the room left.
  void Paste() {
    if (edit_.isReadOnly()) return;
    QString text;
    for (QChar c : QGuiApplication::clipboard()->text())
      if (c.isPrint() && Accepted(c)) text += c;
    const qsizetype room = Room();
    if (room <= 0) return;
    text.truncate(room);
    if (!text.isEmpty()) edit_.insert(text);
  }

  void ContextMenu(const QPoint& at) {
    std::unique_ptr<QMenu> menu(edit_.createStandardContextMenu());
    // The standard menu's Paste: known by its (translated) text.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions()) {
      if (a->text().section(QLatin1Char('\t'), 0, 0) != paste) continue;
      a->disconnect();
      connect(a, &QAction::triggered, this, [this] { Paste(); });
    }
    menu->exec(at);
  }

  QLineEdit& edit_;
  int chars_;
  QString accepted_;
};

}  // namespace

void LimitTyping(QLineEdit& edit, int chars, const QString& accepted) {
  for (QObject* old : edit.findChildren<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
    delete old;
  // No maximum length: it would cut what the program sets.
  edit.setMaxLength(32767);
  new TypingLimit(edit, std::max(chars, 1), accepted);
}

}  // namespace framework::ui
