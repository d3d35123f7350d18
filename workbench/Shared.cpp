#include "workbench/Shared.h"

#include "workbench/DocForm.h"

QPointer<TDocForm> ActiveChild;
QPointer<TDocForm> CurrentTable;
QPointer<TDocForm> LastQorpadForm;
int TableRuns = 5;
int TableParams = 3;
int ErrorCode = 0;
TMainWindowSeam* QORHUBFORM = nullptr;
std::string VersionText;
