/*
 * Derives the home directory and the editor mode from the executable path given at start-up.
 */
#include "workbench/logic/StartPaths.h"

#include "platform/text/ShortText.h"

namespace qor {

TStartPaths::TStartPaths(const std::string& exeName)
    : ExeName(exeName), EditorMode(UpperStr(exeName).find("QORPAD") != std::string::npos) {
  const auto slash = exeName.rfind('/');
  // A path without '/' gives an empty home directory.
  HomeDir = slash == std::string::npos ? std::string() : exeName.substr(0, slash);
}

} // namespace qor
