/*
 * Locks a dialog to its layout's size and removes the maximize button and size grip; without a
 * layout, only those two changes apply.
 */
#include "platform/FixedDialog.h"

#include <QDialog>
#include <QLayout>

namespace qor {

void SetFixedDialogFrame(QDialog& dialog) {
  if (QLayout* layout = dialog.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
  dialog.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  dialog.setSizeGripEnabled(false);
}

} // namespace qor
