#include "workbench/DocForm.h"

#include "platform/Interaction.h"
#include "workbench/Shared.h"

#include <QCloseEvent>

namespace qor {

TDocForm::TDocForm(int tag, QWidget* parent) : QMdiSubWindow(parent), Tag(tag) {
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { FormActivate(); });
}

void TDocForm::FormActivate() {
  ActiveChild = this;
  if (QORHUBFORM) QORHUBFORM->UpdateMenu();
}

int TDocForm::AskToSaveChanges(const QString& name) {
  MessagePrompt prompt;
  prompt.type = MsgType::Warning;
  prompt.text = name + " has been changed.  Save it?";
  prompt.buttons = mbYes | mbNo | mbCancel;
  return ui().message(prompt);
}

void TDocForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

} // namespace qor
