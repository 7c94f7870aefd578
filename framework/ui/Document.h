#pragma once
// The base of the programs' documents: a path and title, the modified flag,
// the views that show it, and the framework's file commands (Save, Save As,
// Close) with the question before changes are lost. Closing the last view
// closes the document; closing the document closes the frames of all its
// views. Subclasses override the On* steps, as the Parts name them.
#include <QObject>
#include <QString>
#include <filesystem>
#include <vector>

#include "framework/ui/CommandTarget.h"

namespace framework::ui {

class View;

class Document : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  explicit Document(QObject* parent = nullptr);
  ~Document() override;

  const std::filesystem::path& pathName() const { return path_; }
  // Sets the path and the title (its file name); addToRecent puts it on the
  // application's recent-file list.
  virtual void SetPathName(const std::filesystem::path& path, bool addToRecent = true);
  const QString& title() const { return title_; }
  void SetTitle(const QString& title);
  bool isModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true);

  // The file dialog of Save As: default extension and filter string.
  void SetFileTypes(const QString& defaultExt, const QString& filter);

  // The framework's steps.
  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::filesystem::path& path);
  virtual bool OnSaveDocument(const std::filesystem::path& path);
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // Asks "Save changes to <title>?" when modified: Yes saves (false when
  // that fails), No goes on, Cancel stops. True when it may go on.
  virtual bool SaveModified();
  // The text of that question (%1 is the title).
  void SetSaveModifiedText(const QString& format) { saveText_ = format; }
  bool DoFileSave();
  // Saves to path, or asks for one (Save As) when path is empty.
  bool DoSave(const std::filesystem::path& path, bool replace = true);

  // Views.
  void AddView(View& view);
  void RemoveView(View& view);
  const std::vector<View*>& views() const { return views_; }
  void UpdateAllViews(View* sender, int hint = 0, const void* object = nullptr);

  // Whether the document deletes itself (deleteLater) when closed; on by
  // default, off for documents owned elsewhere.
  void SetAutoDelete(bool on) { autoDelete_ = on; }
  bool isClosing() const { return closing_; }

 signals:
  void titleChanged(const QString& title);
  void modifiedChanged(bool modified);
  void closed();

 private:
  std::filesystem::path path_;
  QString title_;
  QString saveText_ = QStringLiteral("Save changes to %1?");
  QString defaultExt_;
  QString filter_;
  bool modified_ = false;
  bool autoDelete_ = true;
  bool closing_ = false;
  std::vector<View*> views_;
};

}  // namespace framework::ui
