#pragma once
// The paths the workbench is started with: fixed once at start-up from the path the program was
// started by, read everywhere the home directory or the editor mode matters.
#include <string>

namespace qor {

extern std::string ExeName;  // absolute path of the executable, links not resolved, real case
extern bool EditorMode;      // the upper-cased ExeName contains "QORPAD", directories included
extern std::string HomeDir;  // the directory of ExeName without its trailing "/" ("" for "/")
void SetStartPaths(const std::string& exeName);

} // namespace qor
