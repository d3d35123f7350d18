#include "workbench/HelpFile.h"

#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/DocForm.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include <string>

namespace qor {

namespace {

// The dialogs of the main window are its children, and its document windows know it: the help
// key of any of them, made before it knows its main window, finds it when it is pressed.
const TMainWindowSeam* mainWindowOf(const QWidget& window) {
  for (const QWidget* w = &window; w; w = w->parentWidget()) {
    if (const auto* doc = qobject_cast<const TDocForm*>(w)) return doc->MainWindow();
    if (const auto* main = dynamic_cast<const TMainWindowSeam*>(w)) return main;
  }
  return nullptr;
}

} // namespace

void OpenHelpFile(const std::string& homeDir, const char* name) {
  OpenHelpViewer(homeDir + "/" + name);
}

void OpenHelpViewer(const std::string& path) {
  if (!FileReadable(path)) {
    MsgBox("The help file " + path + " does not exist.", 0, true);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pathToQ(path))))
    MsgBox("No viewer could be started for the help file " + path + ".", 0, true);
}

void OpenProgramHelp(const QWidget& window) {
  const TMainWindowSeam* main = mainWindowOf(window);
  OpenHelpFile(main ? main->StartPaths().HomeDir : TStartPaths().HomeDir, QorhubHelpFile);
}

void AddHelpKey(QWidget& window) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  key->setObjectName("HelpKey");
  QObject::connect(key, &QShortcut::activated, &window,
                   [&window] { OpenProgramHelp(window); });
}

} // namespace qor
