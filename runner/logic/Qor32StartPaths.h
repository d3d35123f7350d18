#pragma once
// The paths and arguments of the runner's start-up, judged without a window: the runner's own
// path, its home directory, the unattended option, the deck's directory.
#include <QString>

#include <optional>

namespace qor {

// The path the runner was started by: argv[0] made absolute without resolving links, so a link
// in another directory runs the kernel beside the link; the real executable when argv[0] holds
// no "/" (found through PATH).
QString RunnerPath(const char* argv0);
// The part of an executable path before its final "/QORSIM32" (letter case aside); none when
// the path does not end so.
std::optional<QString> HomeDirOf(const QString& exePath);
// Argument 2 asks for an unattended run when it holds "/N" anywhere, in either case.
bool IsUnattendedOption(const QString& argument);
// The directory part of a deck path, without the last "/"; "/" for a deck in the root; empty
// when the path has no directory part.
QString DeckDirectoryOf(const QString& deckPath);

} // namespace qor
