/*
 * Defines the shared globals: two window pointers, null once their window is freed, and the
 * version text.
 */
#include "workbench/Shared.h"

#include "workbench/DocForm.h"

namespace qor {

QPointer<TDocForm> ActiveChild;
QPointer<TDocForm> LastQorpadForm;
std::string VersionText;

} // namespace qor
