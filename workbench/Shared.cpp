#include "workbench/Shared.h"

#include "workbench/DocForm.h"
#include "workbench/Utilu.h"

QPointer<TDocForm> ActiveChild;
QPointer<TDocForm> CurrentTable;
QPointer<TDocForm> LastQorpadForm;
int TableRuns = 5;
int TableParams = 3;
int ErrorCode = 0;
TMainWindowSeam* QORHUBFORM = nullptr;
std::string VersionText;

std::string ExeName;
bool EditorMode = false;
std::string HomeDir;

void SetStartPaths(const std::string& exeName) {
  ExeName = exeName;
  EditorMode = UpperStr(exeName).find("QORPAD") != std::string::npos;
  const auto slash = exeName.rfind('/');
  HomeDir = slash == std::string::npos ? std::string() : exeName.substr(0, slash);
}
