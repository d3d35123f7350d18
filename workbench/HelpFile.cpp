#include "workbench/HelpFile.h"

#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include <string>

namespace qor {

void OpenHelpFile(const char* name) { OpenHelpViewer(HomeDir + "/" + name); }

void OpenHelpViewer(const std::string& path) {
  if (!FileReadable(path)) {
    MsgBox("The help file " + path + " does not exist.", 0, true);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pathToQ(path))))
    MsgBox("No viewer could be started for the help file " + path + ".", 0, true);
}

void AddHelpKey(QWidget& window) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  key->setObjectName("HelpKey");
  QObject::connect(key, &QShortcut::activated, &window, [] { OpenHelpFile(QorhubHelpFile); });
}

} // namespace qor
