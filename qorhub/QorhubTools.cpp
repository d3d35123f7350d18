// The outside tools of the Utilities menu and the compile, rebuild and user commands, started
// without waiting. Command lines are split into program and arguments, never given to a shell.
#include "qorhub/Qorhub.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Process.h"
#include "workbench/DocForm.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/Setup.h"
#include "workbench/Utilu.h"
#include "platform/text/ShortText.h"

#include <QDir>
#include <QFileInfo>

namespace qor {

namespace {

// Starts a command line without waiting, the file argument (when not empty) appended as one
// argument; the failure code, or 0 when it started.
int startCommand(const std::string& commandLine, const std::string& file = {}) {
  QStringList parts = splitCommandLine(pathToQ(commandLine.substr(0, 255)));
  if (!file.empty()) parts << pathToQ(file);
  if (parts.isEmpty()) return StartFailureCode({});
  const QString program = parts.takeFirst();
  if (startDetached(program, parts, QString())) return 0;
  return StartFailureCode(pathFromQ(program));
}

} // namespace

void TQORHUBFORM::StartTool(const char* item) {
  const TToolDef tool = ToolOf(item, Settings);
  const QString remembered = QDir::currentPath();
  if (!QFileInfo(pathToQ(*tool.dir)).isDir()) {
    QString chosen;
    if (!ui().selectDirectory(QString("Directory of ") + tool.name, QString(), chosen))
      return;
    *tool.dir = pathFromQ(chosen);
  }
  // The tool inherits its directory as its current one.
  if (!QDir::setCurrent(pathToQ(*tool.dir))) {
    MsgBox("The directory " + *tool.dir + " cannot be made current.", 0, true);
    return;
  }
  const std::string program = ProgramInDirectory(*tool.dir, tool.program);
  if (!startDetached(pathToQ(program), {}, QString()))
    MsgBox("Error " + SystemErrorNumber(StartFailureCode(program)) +
               " encountered while trying to call " + tool.name,
           0, true);
  UpdateMenu();
  QDir::setCurrent(remembered);
}

void TQORHUBFORM::PLANIX1Click() { StartTool("PLANIX1"); }
void TQORHUBFORM::MURAXO1Click() { StartTool("MURAXO"); }
void TQORHUBFORM::ZEV1Click() { StartTool("ZEV1"); }
void TQORHUBFORM::TIDEX1Click() { StartTool("TIDEX1"); }
void TQORHUBFORM::GRIDDER1Click() { StartTool("DEBUG1"); }

void TQORHUBFORM::CompileModule1Click() {
  const std::string file = ActiveChild ? TextFileNameOf(ActiveChild.data()) : std::string();
  if (const int code = startCommand(Settings.CompileCommand, file))
    MsgBox("Error " + SystemErrorNumber(code) + " encountered while trying to compile " + file,
           0, true);
  UpdateMenu();
}

void TQORHUBFORM::RebuildQORSIM1Click() {
  if (const int code = startCommand(Settings.RebuildCommand))
    MsgBox("Error " + SystemErrorNumber(code) + " encountered while trying to execute " +
               Settings.RebuildCommand,
           0, true);
  UpdateMenu();
}

void TQORHUBFORM::ExecuteCommand1Click() {
  std::string& userCommand = Settings.UserCommand;
  if (startPaths_.EditorMode) {
    QString command = pathToQ(userCommand);
    if (!ui().inputQuery("User Command", "Execute User Command", command)) return;
    // A command confirmed as shown keeps its bytes; a longer one than the setting holds is
    // not cut into another command.
    const std::string typed = command == pathToQ(userCommand) ? userCommand : pathFromQ(command);
    if (typed.size() > 255) {
      MsgBox("The command holds " + IntToShortStr(static_cast<long long>(typed.size())) +
                 " bytes; a command holds at most 255. It has not been started.",
             0, true);
      UpdateMenu();
      return;
    }
    userCommand = typed;
  }
  if (const int code = startCommand(userCommand))
    MsgBox("Error " + SystemErrorNumber(code) + " encountered while trying to execute " +
               userCommand,
           0, true);
  UpdateMenu();
}

} // namespace qor
