/*
 * Holds a document's path, title and modified flag, and keeps the links between it and its views
 * in step on both sides. Saving runs from the commands through DoSave to OnSaveDocument, which
 * here touches no file and only clears the modified flag, as OnOpenDocument only resets the
 * contents and the flag. Closing starts from the close command or when the last view leaves, and
 * closing_ keeps one from setting off the other.
 */
#include "framework/ui/Document.h"

#include <QFile>
#include <QWidget>
#include <algorithm>

#include "framework/ui/Application.h"
#include "framework/ui/ChildFrame.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/View.h"

namespace framework::ui {

static QString ToQPath(const std::filesystem::path& p) { return QFile::decodeName(QByteArray::fromStdString(p.string())); }

Document::Document(QObject* parent) : QObject(parent) {
  OnCommand(id::FileSave, [this] { DoFileSave(); });
  OnCommand(id::FileSaveAs, [this] { DoSave({}); });
  OnCommand(id::FileClose, [this] {
    if (SaveModified()) OnCloseDocument();
  });
}

Document::~Document() {
  // Views still attached must not keep a pointer to a document that is gone.
  for (View* v : views_) v->document_ = nullptr;
}

void Document::SetPathName(const std::filesystem::path& path, bool addToRecent) {
  path_ = path;
  SetTitle(ToQPath(path.filename()));
  if (addToRecent && !path.empty())
    if (Application* app = Application::instance()) app->recentFiles().Add(ToQPath(path));
}

void Document::SetTitle(const QString& title) {
  if (title_ == title) return;
  title_ = title;
  emit titleChanged(title_);
}

void Document::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit modifiedChanged(modified_);
}

void Document::SetFileTypes(const QString& defaultExt, const QString& filter) {
  defaultExt_ = defaultExt;
  filter_ = filter;
}

bool Document::OnNewDocument() {
  DeleteContents();
  path_.clear();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnOpenDocument(const std::filesystem::path&) {
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnSaveDocument(const std::filesystem::path&) {
  SetModifiedFlag(false);
  return true;
}

void Document::OnCloseDocument() {
  if (closing_) return;
  closing_ = true;
  // Close the frames (or bare widgets) of every view; their destructors
  // detach the views, which no longer closes us again. They are hidden at
  // once, so that nothing activates, focuses or paints them until they go.
  const std::vector<View*> views = views_;
  // A view with no frame whose widget is not a window of its own is left alone here.
  for (View* v : views) {
    if (ChildFrame* frame = v->frame()) {
      frame->hide();
      frame->deleteLater();
    } else if (v->widget().isWindow()) {
      v->widget().hide();
      v->widget().deleteLater();
    }
  }
  DeleteContents();
  emit closed();
  if (autoDelete_) deleteLater();
}

bool Document::SaveModified() {
  if (!modified_) return true;
  const QString name = title_.isEmpty() ? QStringLiteral("Untitled") : title_;
  // True tells the caller to go on. Yes on a document without a path opens the file dialog, and
  // cancelling that, like a failed save, returns false and keeps the document open.
  switch (MessageBox::Show(saveText_.arg(name), MessageBox::YesNoCancel, MessageBox::Warning)) {
    case result::Yes: return DoFileSave();
    case result::No: return true;
    default: return false;
  }
}

bool Document::DoFileSave() { return DoSave(path_); }

// An empty path means ask the user, which is how Save As and the first save of a new document
// reach the dialog. With replace false the document keeps its present path and title.
bool Document::DoSave(const std::filesystem::path& path, bool replace) {
  std::filesystem::path target = path;
  if (target.empty()) {
    FileDialog::Request r;
    r.mode = FileDialog::SaveAs;
    r.defaultExt = defaultExt_;
    r.filter = filter_;
    r.fileName = ToQPath(path_.empty() ? std::filesystem::path(title_.toStdString()) : path_);
    FileDialog dialog(r);
    if (!dialog.Exec()) return false;
    target = dialog.fsPath();
  }
  if (!OnSaveDocument(target)) return false;
  // The new path is taken only after the save succeeded, so a failure leaves the document under
  // its old name.
  if (replace) SetPathName(target);
  return true;
}

void Document::AddView(View& view) {
  if (view.document_ == this) return;
  // A view has one document at a time. Taking away the old document's last view also closes that
  // document.
  if (view.document_ != nullptr) view.document_->RemoveView(view);
  views_.push_back(&view);
  view.document_ = this;
}

void Document::RemoveView(View& view) {
  auto it = std::find(views_.begin(), views_.end(), &view);
  if (it == views_.end()) return;
  views_.erase(it);
  view.document_ = nullptr;
  if (views_.empty() && !closing_) OnCloseDocument();
}

void Document::UpdateAllViews(View* sender, int hint, const void* object) {
  // The copy lets an OnUpdate add or remove views without upsetting the loop; one added now gets
  // no call this round. The copied views must stay alive until it ends.
  const std::vector<View*> views = views_;
  for (View* v : views)
    if (v != sender) v->OnUpdate(sender, hint, object);
}

}  // namespace framework::ui
