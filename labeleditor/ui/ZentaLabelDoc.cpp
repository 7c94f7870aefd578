#include "labeleditor/ui/ZentaLabelDoc.h"

#include <QDir>
#include <QFile>

#include "framework/ui/Clipboard.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/WaitCursor.h"
#include "labeleditor/FrameTexts.h"
#include "labeleditor/ui/EditChildWnd.h"
#include "labeleditor/ui/FrameDialogs.h"
#include "labeleditor/ui/LabelMainFrame.h"

namespace labeleditor::ui {

using framework::ui::Clipboard;

CZentaLabelDoc::CZentaLabelDoc(CMainFrame& frame)
    : frame_(frame),
      model_(std::make_unique<CZentaDbDoc>(frame.Settings(), frame.Ui())),
      binding_(std::make_unique<CDocListBinding>(*model_, *this, frame.TransferDialogs())) {
  SetFileTypes(QStringLiteral("zdb"), QString::fromLatin1(kFilter));
  SetTitle(QStringLiteral("Untitled"));
  model_->SetModifiedListener([this](bool on) { SetModifiedFlag(on); });
  model_->SetViewsListener([this] { Document::UpdateAllViews(nullptr); });
  frame_.AddDocument(*this);
  OnCommand(cmd::OutputLabels, [this] { OnOutputLabels(); });
  OnCommand(cmd::CopyTextTable, [this] {
    if (!model_->LoadTextTableProperty()) return;
    frame_.Settings().ScalesSetupChanged();
    framework::ui::MessageBox::ShowId(kMsgTextTableLoaded, framework::ui::MessageBox::Ok,
                                        framework::ui::MessageBox::Information);
  });
  OnUpdate(cmd::CopyTextTable, [this](framework::ui::CommandUi& ui) { ui.Enable(model_->HasTitles()); });
  OnCommand(cmd::SaveEprom, [] {
    // The image writers take the path only; no file is written.
    framework::ui::FileDialog::GetSavePath(
        QStringLiteral("Intel HEX Files (*.hex) |*.hex|EPROM Files (*.epm)|*.epm||"), QStringLiteral("hex"),
        QStringLiteral("*.hex"));
  });
}

CZentaLabelDoc::~CZentaLabelDoc() {
  // Windows that point at the labels, maps or database go before them.
  frame_.DestroyDocWindows(*this);
  frame_.RemoveDocument(*this);
  // The binding holds the model; both go before the framework's document.
  binding_.reset();
  model_.reset();
}

void CZentaLabelDoc::TakeModelPath() {
  const auto& path = model_->Path();
  if (path.empty()) {
    SetPathName({}, false);
    SetTitle(QStringLiteral("Untitled"));
  } else if (path != pathName()) {
    SetPathName(path, true);
  }
}

bool CZentaLabelDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  auto& settings = frame_.Settings();
  bool ok = false;
  if (settings.m_bReceiveIntoNew) {
    ok = model_->NewTemporary();
    if (ok) {
      binding_->SetReceivingIntoNew(true);
      binding_->Transfers().ReceiveFromScales();
      binding_->SetReceivingIntoNew(false);
    }
  } else if (settings.m_bNewFromReceived) {
    ok = model_->NewFromRecords(settings.m_receivedRecords);
  } else {
    ok = model_->OnNewDocument();
  }
  if (!ok) return false;
  // The last database opened at start-up is not put on the recent-file list.
  if (model_->Path().empty()) {
    SetTitle(QStringLiteral("Untitled"));
  } else {
    SetPathName(model_->Path(), false);
  }
  SetModifiedFlag(model_->IsModified());
  return true;
}

bool CZentaLabelDoc::OnOpenDocument(const std::filesystem::path& path) {
  if (!Document::OnOpenDocument(path)) return false;
  framework::ui::WaitCursor wait;
  if (!model_->OnOpenDocument(path)) return false;
  TakeModelPath();
  SetModifiedFlag(false);
  return true;
}

bool CZentaLabelDoc::OnSaveDocument(const std::filesystem::path& path) {
  framework::ui::WaitCursor wait;
  if (!model_->OnSaveDocument(path)) {
    // The database said why; the document stays modified and on its old file.
    SetModifiedFlag(true);
    return false;
  }
  Document::OnSaveDocument(path);
  return true;
}

void CZentaLabelDoc::DeleteContents() {
  // A new or opened database replaces the old one itself. A closing document
  // keeps its labels, maps and database until it is destroyed: its windows,
  // which point at them, are deleted before it.
}

void CZentaLabelDoc::OnOutputLabels() {
  // The dialog starts in the scales-data folder; the current folder is left alone.
  framework::ui::FileDialog::Request r;
  r.mode = framework::ui::FileDialog::SaveAs;
  r.defaultExt = QStringLiteral("00?");
  r.fileName = QString::fromStdString((frame_.Settings().ScalesDataDir() / "FOMT.*").string());
  r.filter = QStringLiteral("QX35 Label (FOMT.*) |FOMT.*|All Files (*.*)|*.*||");
  r.mustExist = false;
  framework::ui::FileDialog files(r);
  if (!files.Exec(&frame_)) return;
  CExportLabelsDlg choice(&frame_);
  // Closing the question without an answer writes nothing.
  if (choice.Exec() != framework::ui::result::Ok) return;
  const uint32_t message = model_->WriteLabelOutput(files.fsPath(), choice.all != 0);
  if (message != 0) framework::ui::MessageBox::ShowId(message);
}

labelmodel::LabelUi& CZentaLabelDoc::LabelDialogs() { return frame_.LabelDialogs(); }

void CZentaLabelDoc::OpenLabelWindow(int slot) { frame_.OpenEditWindow(*this, slot); }

void CZentaLabelDoc::CloseLabelWindows(int slot) { frame_.CloseEditWindows(*this, slot); }

void CZentaLabelDoc::LabelChanged(int slot) { frame_.RetitleEditWindows(*this, slot); }

bool CZentaLabelDoc::ViewUnitList(int slot) {
  auto* label = model_->GetLabel(slot);
  return label != nullptr && frame_.GetFactories().unitList && frame_.GetFactories().unitList(*label, model_.get(), &frame_);
}

void CZentaLabelDoc::OpenLogoList() { frame_.OpenLogoWindow(*this); }

void CZentaLabelDoc::PutLabelClipboard(const std::vector<uint8_t>& block) {
  Clipboard::SetPrivate(framework::Program::LabelEditor, kLabelFormat, block);
}

bool CZentaLabelDoc::HasLabelClipboard() const {
  return Clipboard::HasPrivate(framework::Program::LabelEditor, kLabelFormat);
}

std::optional<std::vector<uint8_t>> CZentaLabelDoc::GetLabelClipboard() {
  auto bytes = Clipboard::GetPrivate(framework::Program::LabelEditor, kLabelFormat, kMaxLabelBlock);
  if (!bytes) {
    framework::ui::MessageBox::ShowId(kMsgInvalidLabelData);
    return std::nullopt;
  }
  return bytes;
}

linkprotocol::CZentaLink* CZentaLabelDoc::SerialLink() { return &frame_.Settings().SerialLink(); }

netlink::CIdEnqLinkList* CZentaLabelDoc::LinkList() { return &frame_.Settings().LinkList(); }

std::vector<netlink::CFtpFolder> CZentaLabelDoc::FtpFolders() const {
  std::vector<netlink::CFtpFolder> out;
  for (const auto& f : frame_.Settings().FtpFolders()) out.push_back(*f);
  return out;
}

void CZentaLabelDoc::OpenNewDocumentWith(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) {
  frame_.NewDocumentFromRecords(records);
}

}  // namespace labeleditor::ui
