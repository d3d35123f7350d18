#pragma once
// The paths the workbench is started with: fixed once at start-up from the path the program was
// started by, and read everywhere the home directory or the editor mode matters.
#include <string>

namespace qor {

struct TStartPaths {
  // No executable: the root as the home directory, the workbench's mode.
  TStartPaths() = default;
  explicit TStartPaths(const std::string& exeName);

  std::string ExeName;     // absolute path of the executable, links not resolved, real case
  bool EditorMode = false; // the upper-cased ExeName contains "QORPAD", directories included
  std::string HomeDir;     // the directory of ExeName without its trailing "/" ("" for "/")
};

} // namespace qor
