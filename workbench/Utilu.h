#pragma once
// Free routines of the workbench that need windows: the beep, message boxes by kind, and the
// check of a numeric edit field. The window-free routines (file test, upper-casing, trimming,
// number texts and their reading) are in platform/text.
#include "platform/text/Result.h"

#include <QString>

#include <string>

class QLineEdit;

namespace qor {

void SoundBeep();
// Optional beep, then the message dialog of the kind; the modal result (OK 1, Cancel 2,
// Yes 6, No 7), or 0 without a dialog for a kind outside 0..6.
int MsgBox(const std::string& text, int kind, bool beep);
// The MsgBox kind that shows a failure of the logic: an error box with OK, or a warning box
// with OK and Cancel.
int FailureMsgKind(TFailureKind kind);
// A text of the installation or the user as a memo shows it: UTF-8 sequences as their
// characters, other bytes as Latin-1, and every line end (CR LF, CR or LF) as a line break.
QString MemoText(const std::string& bytes);
void CheckEditValue(QLineEdit* edit, long double& value, bool& ok, int kind,
                    long double min, long double max);

} // namespace qor
