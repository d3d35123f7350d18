#pragma once
// The help files of the installation, opened with the desktop's viewer. The viewer takes no
// help context, so a Help button or F1 in a dialog or window opens the program's help file
// whole, as Help > QORHUB Index does.
#include <string>

class QWidget;

namespace qor {

// The program's help file, in the home directory.
inline constexpr const char* QorhubHelpFile = "QORSIM.Hlp";

// Opens the help file of that name in the home directory with the desktop's viewer; a missing
// file, or one no viewer takes, gets a message.
void OpenHelpFile(const std::string& homeDir, const char* name);
// The same for a help file anywhere (a project's help file for the viewer).
void OpenHelpViewer(const std::string& path);
// Opens the program's help file of the main window that the window belongs to: the one that
// made the dialog, or that holds the document window. A window of no main window has the
// root as its home directory.
void OpenProgramHelp(const QWidget& window);
// F1 in the dialog, or in the document window while it holds the focus, opens the program's
// help file.
void AddHelpKey(QWidget& window);

} // namespace qor
