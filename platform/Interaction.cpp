/*
 * Routes every message box and file dialog through the installed Interaction, or through a
 * QtInteraction made on first use.
 */
#include "platform/Interaction.h"

#include "platform/QtInteraction.h"

#include <QDir>
#include <QFileInfo>

namespace qor {

namespace {

// Null means the Qt interaction is in use.
Interaction* installed = nullptr;

Interaction& qtInteraction() {
  static QtInteraction instance;
  return instance;
}

} // namespace

Interaction& ui() { return installed ? *installed : qtInteraction(); }

Interaction* setInteraction(Interaction* interaction) {
  // Taken through ui(), so with nothing installed the Qt instance is returned, never null.
  Interaction* previous = &ui();
  installed = interaction;
  return previous;
}

int ask(MsgType type, const QString& text, unsigned buttons, const QString& caption) {
  MessagePrompt prompt;
  prompt.type = type;
  prompt.caption = caption;
  prompt.text = text;
  prompt.buttons = buttons;
  return ui().message(prompt);
}

void tell(MsgType type, const QString& text, const QString& caption) {
  ask(type, text, mbOK, caption);
}

FileDialogResult fileDialog(const FileDialogRequest& request) {
  FileDialogResult result = ui().fileDialog(request);
  // Only an accepted dialog changes the current directory, to the chosen file's folder.
  if (result.accepted)
    QDir::setCurrent(QFileInfo(result.fileName).absolutePath());
  return result;
}

} // namespace qor
