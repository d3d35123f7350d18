#include "workbench/Shared.h"

#include "workbench/DocForm.h"

namespace qor {

QPointer<TDocForm> ActiveChild;
QPointer<TDocForm> CurrentTable;
QPointer<TDocForm> LastQorpadForm;
int TableRuns = 5;
int TableParams = 3;
TMainWindowSeam* QORHUBFORM = nullptr;
std::string VersionText;

} // namespace qor
