#include "workbench/DocForm.h"

#include "platform/Interaction.h"
#include "workbench/Shared.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace qor {

TDocForm::TDocForm(int tag, QWidget* parent) : QMdiSubWindow(parent), Tag(tag) {
  connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { FormActivate(); });
}

QSize TDocForm::sizeHint() const {
  QSize size(680, 440);
  if (const QMdiArea* area = mdiArea()) size = size.boundedTo(area->viewport()->size());
  return size;
}

void TDocForm::FormActivate() {
  if (!main_) return;
  main_->DocumentActivated(this);
  main_->UpdateMenu();
}

int TDocForm::AskToSaveChanges(const QString& name, const QString& caption) {
  return ask(MsgType::Warning, name + " has been changed.  Save it?", mbYes | mbNo | mbCancel,
             caption);
}

void TDocForm::closeEvent(QCloseEvent* event) {
  // The release has taken the window away and frees it; the close itself only reports it.
  // A window that no main window owns (a test's, alone) belongs to its maker and only closes.
  event->setAccepted(main_ ? main_->ReleaseDocument(this) : FormCloseQuery());
}

} // namespace qor
