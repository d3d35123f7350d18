#include "workbench/DocForm.h"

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

void TDocForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

} // namespace qor
