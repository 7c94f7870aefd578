#pragma once
// The base of every dialog: laid out with Qt layouts by the subclass, its
// controls named by template id, values exchanged through DoDataExchange.
// Opening runs OnInitDialog (which loads the controls); OK runs OnOK, which
// saves and validates and closes only when that succeeds; Cancel and Esc run
// OnCancel. Exec() returns result::Ok or result::Cancel (or what EndDialog
// was given). Tests install a responder that sees each dialog once it is
// initialised and may fill it and press its buttons.
#include <QDialog>
#include <functional>

#include "framework/ui/CommandIds.h"
#include "framework/ui/DataExchange.h"

class QDialogButtonBox;
class QPushButton;

namespace framework::ui {

class Dialog : public QDialog {
  Q_OBJECT
 public:
  explicit Dialog(QWidget* parent = nullptr);

  // Shows the dialog modally and returns how it ended.
  int Exec();
  // Ends a modal dialog with a result (result::Ok, result::Cancel, ...).
  void EndDialog(int result);

  // Loads (save = false) or saves and validates (save = true) the controls;
  // false when a check failed (its message was shown, its control focused).
  bool UpdateData(bool save);

  // The control of a template id, or null.
  QWidget* Control(int id) const;
  template <class T>
  T* ControlAs(int id) const { return qobject_cast<T*>(Control(id)); }

  // A button box with OK (id 1) and Cancel (id 2) wired to OnOK/OnCancel.
  QDialogButtonBox* MakeOkCancel();

  // Called with each dialog right after OnInitDialog when set (tests).
  using Responder = std::function<void(Dialog&)>;
  static void SetResponder(Responder responder);

  // Names a widget by its template id.
  static void SetId(QWidget& widget, int id);
  // The widget, named by its template id (for building layouts in one line).
  template <class W>
  static W* Named(W* widget, int id) {
    SetId(*widget, id);
    return widget;
  }

 protected:
  virtual void DoDataExchange(DataExchange& dx) { (void)dx; }
  // Runs once, before the dialog is first shown (Exec or show). Default:
  // loads the controls.
  virtual void OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  void reject() override;   // Esc and the close box go through OnCancel
  void accept() override;   // Enter goes through OnOK
  void showEvent(QShowEvent* event) override;

 private:
  void Initialise();
  bool initialised_ = false;
};

}  // namespace framework::ui
