#pragma once
// The fixed dialog frame of the old forms. Qt's hint for it acts on Windows only; elsewhere a
// dialog is kept at its laid-out size, which window managers take as "not resizable".
class QDialog;

namespace qor {

// Keeps the dialog at the size its layout asks for, without a maximize button.
void SetFixedDialogFrame(QDialog& dialog);

} // namespace qor
