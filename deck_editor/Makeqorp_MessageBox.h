#pragma once
// The deck model's messages as the program shows them: each one an error box with an OK button
// (MsgBox kind 0, with its beep).

namespace qor {

// Installs the error box as the deck model's message sink.
void InstallDeckMessageBox();

} // namespace qor
