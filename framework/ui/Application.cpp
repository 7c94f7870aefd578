/*
 * Sets up the process-wide names, signal handling and message box texts, and ties the recent-file
 * commands to OpenDocumentFile. The constructor loads the recent list before it registers the
 * command range, because the range is computed from the list's size.
 */
#include "framework/ui/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <csignal>

#include "framework/ui/CommandIds.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/MessageBox.h"

namespace framework::ui {

namespace {
Application* g_instance = nullptr;
}

void Application::Prepare(framework::Program program) {
  std::signal(SIGPIPE, SIG_IGN);
  const QString name = QString::fromLatin1(framework::ProgramName(program));
  QCoreApplication::setOrganizationName(name);
  QCoreApplication::setApplicationName(name);
  MessageBox::SetTitle(name);
}

Application::Application(framework::Program program, const framework::StringTable& strings, QObject* parent)
    : QObject(parent), program_(program), strings_(strings) {
  Prepare(program);
  MessageBox::SetStringTable(&strings_);
  // The object built last becomes the instance.
  g_instance = this;
  recent_.Load();
  // With a size of 4 the range runs from 57616 to 57619; subtracting FileMruFirst from a command
  // gives its index in the list.
  OnCommandRange(id::FileMruFirst, id::FileMruFirst + static_cast<uint32_t>(recent_.size()) - 1, [this](uint32_t cmd) {
    const QString path = recent_.PathOf(cmd);
    if (path.isEmpty()) return;
    const QByteArray bytes = QFile::encodeName(path);
    if (!OpenDocumentFile(std::filesystem::path(bytes.toStdString())))
      recent_.Remove(static_cast<int>(cmd - id::FileMruFirst));
  });
  OnUpdateRange(id::FileMruFirst, id::FileMruFirst + static_cast<uint32_t>(recent_.size()) - 1, [this](CommandUi& ui) {
    ui.Enable(!recent_.PathOf(ui.id).isEmpty());
  });
}

Application::~Application() {
  if (g_instance == this) g_instance = nullptr;
  // Cleared only while it still points at this object's table, so a table set later by someone
  // else stays in place.
  if (MessageBox::stringTable() == &strings_) MessageBox::SetStringTable(nullptr);
}

Application* Application::instance() { return g_instance; }

QString Application::name() const { return QString::fromLatin1(framework::ProgramName(program_)); }

void Application::AttachRouter(CommandRouter& router) {
  // The hook captures this object, so it must outlive the router's use of its menus.
  router.AddMenuHook([this, &router](QMenu& menu) { recent_.UpdateMenu(menu, router); });
}

bool Application::OpenDocumentFile(const std::filesystem::path&) { return false; }

}  // namespace framework::ui
