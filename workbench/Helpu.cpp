#include "workbench/Helpu.h"

#include "platform/text/ShortText.h"
#include "workbench/Utilu.h"

namespace qor {

TFieldHelpRequest FieldHelp;

void ShowFieldHelp() {
  MsgBox("Field help (topic " + IntToShortStr(FieldHelp.HelpTopic) + " of " + FieldHelp.FileName +
             ") is not available in this version.",
         1, true);
}

} // namespace qor
