// The Parametrics menu: New Table on the active deck, and the dialogs of the current table.
#include "qorhub/Qorhub.h"

#include "deck_editor/Qorpad.h"
#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "plots_tables/Alterval.h"
#include "plots_tables/Insertru.h"
#include "plots_tables/Newtable.h"
#include "plots_tables/Table.h"
#include "workbench/DocForm.h"
#include "workbench/EditorU.h"

namespace qor {

void TQORHUBFORM::NewTable1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  std::string deck;
  if (doc->Tag == TagDeckText || doc->Tag == TagQorpadText)
    deck = TextFileNameOf(doc);
  else if (auto* qorpad = qobject_cast<TQORPADForm*>(doc))
    deck = qorpad->FileName;
  else
    return;
  TResult<TDeckItemList> constants = ScanDeckConstants(deck);
  if (!constants) {
    // The deck's name as the file system gives it; the rest of the text is plain ASCII.
    tell(MsgType::Warning, pathToQ(constants.Error()));
  } else {
    const QPointer<TTableForm> before = CurrentTable;
    NewTableDlg->Execute(CurrentTable, false, deck, std::move(*constants));
    if (CurrentTable && CurrentTable != before)
      SetItem("Table1", "Table " + CurrentTable->TableFileName());
  }
  UpdateMenu();
}

void TQORHUBFORM::AlterTable1Click() {
  AlterValuesDlg->Execute(CurrentTable);
  UpdateMenu();
}

void TQORHUBFORM::InsertDeleteRuns1Click() {
  InsertRunsDlg->Execute(CurrentTable);
  UpdateMenu();
}

void TQORHUBFORM::InsertDeleteVars1Click() {
  NewTableDlg->Execute(CurrentTable, true);
  UpdateMenu();
}

} // namespace qor
