/*
 * Shows the progress of a network job and ends it. DoModal stores the list and runs the window;
 * initialisation then sets the start event of each attached link, and progress comes back to
 * OnProgress through a queued call. Transfer kinds count records, end kinds detach a link, and the
 * dialog closes with Ok once no link is attached. Cancel stops the list instead, and ended_ turns
 * later progress away.
 */
#include <QDialogButtonBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "netlink/ui/NetLinkDialogs.h"

namespace netlink::ui {

namespace result = framework::ui::result;

CNetCommsDlg::CNetCommsDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Communicating with Scales"));
  status_ = new QLabel;
  SetId(*status_, kStatus);
  auto* buttons = new QDialogButtonBox(this);
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  SetId(*cancel, result::Cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  auto* top = new QVBoxLayout(this);
  top->addWidget(status_);
  top->addWidget(buttons);
  setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
}

bool CNetCommsDlg::DoModal(CIdEnqLinkList& list) {
  list_ = &list;
  return Exec() == result::Ok;
}

void CNetCommsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  status_->setText(QString::fromLatin1(kTransferredText).arg(0));
  if (list_ == nullptr) return;
  // Only the links attached to this window start and are waited for.
  for (auto& link : list_->m_Links)
    if (link->IsAttachedTo(this)) link->StartEvent().Set();
}

void CNetCommsDlg::PostLinkProgress(int kind, uint16_t linkId) {
  QMetaObject::invokeMethod(this, [this, kind, linkId] { OnProgress(kind, linkId); }, Qt::QueuedConnection);
}

void CNetCommsDlg::OnProgress(int kind, uint16_t linkId) {
  // Queued calls can still arrive after the end was decided; they must not count or end the dialog
  // twice.
  if (ended_ || list_ == nullptr) return;
  if (kind == kProgressSent || kind == kProgressReceived) {
    // Sent and received share one counter: 3 sent and 2 received show 5.
    ++counter_;
    status_->setText(QString::fromLatin1(kTransferredText).arg(counter_));
    return;
  }
  if (kind != kProgressResult && kind != kProgressSendDone && kind != kProgressReceiveDone) return;
  if (CIdEnqLink* link = list_->FindLink(linkId)) link->DetachFrom(this);
  for (auto& link : list_->m_Links)
    if (link->IsAttachedTo(this)) return;
  ended_ = true;
  EndDialog(result::Ok);
}

void CNetCommsDlg::OnCancel() {
  if (ended_) return;
  // Set before the wait, so a second Cancel or queued progress returns at once.
  ended_ = true;
  status_->setText(QString::fromLatin1(kCancellingText));
  // The workers may take a while to stop; the text is shown before the wait.
  status_->repaint();
  if (list_ != nullptr) {
    for (auto& link : list_->m_Links) link->DetachFrom(this);
    list_->StopAll();
  }
  EndDialog(result::Cancel);
}

void UseQtProgressDialog(CIdEnqLinkList& list, QWidget* parent) {
  list.SetDialogFactory([parent] { return std::make_unique<CNetCommsDlg>(parent); });
}

}  // namespace netlink::ui
