/*
 * Installs a sink that shows each deck message as an error box and drops the sink it replaces.
 */
#include "deck_editor/Makeqorp_MessageBox.h"

#include "deck_editor/logic/Makeqorp_Message.h"
#include "workbench/Utilu.h"

namespace qor {

void InstallDeckMessageBox() {
  SetDeckMessageSink([](const std::string& text) { MsgBox(text, 0, true); });
}

} // namespace qor
