#include "workbench/DocForm.h"

#include "platform/Interaction.h"
#include "workbench/Shared.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace qor {

TDocForm::TDocForm(int tag, QWidget* parent) : QMdiSubWindow(parent), Tag(tag) {
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { FormActivate(); });
}

QSize TDocForm::sizeHint() const {
  QSize size(680, 440);
  if (const QMdiArea* area = mdiArea()) size = size.boundedTo(area->viewport()->size());
  return size;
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
