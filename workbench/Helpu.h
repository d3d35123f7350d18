#pragma once
// The field help of the deck editor windows: what the field help dialog is to show, and its
// showing.
#include <cstdint>
#include <string>

namespace qor {

// The help topic of the field that F1 was pressed on (it keeps its value when F1 is pressed
// outside a field) and the annotated deck, from whose name the help file's name is made.
struct TFieldHelpRequest {
  std::int32_t HelpTopic = 0;
  std::string FileName;
};
extern TFieldHelpRequest FieldHelp;

// Shows the field help that FieldHelp asks for. The field help dialog comes with the project's
// help texts; until then the user is told that there is none.
void ShowFieldHelp();

} // namespace qor
