// The deck editor window's write-back, unit switch, changed state, close question, field help
// key and Edit commands.
#include "deck_editor/Qorpad.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "workbench/Utilu.h"

#include <QScrollArea>

namespace qor {

// Asks the model for the first edit it refuses; when there is one, its row's edit is scrolled into
// view and shows the message, and false stops the caller. True when the model refuses nothing.
bool TQORPADForm::CheckEditedFields() {
  const std::optional<TRefusedEdit> refused = model_.FirstRefusedEdit();
  if (!refused) return true;
  TInput* edit = Controls(refused->Row).Edit;
  ScrollBox->ensureWidgetVisible(edit);
  edit->ReportError(refused->Message);
  return false;
}

bool TQORPADForm::WriteDeck(const std::string& newName) {
  // The check comes before TakeValues, so a refused field stops the write before any values are
  // taken from the model.
  if (!CheckEditedFields()) return false;
  const std::vector<TLineChange> changes = model_.TakeValues();
  TResult<std::string> written = WriteAnnotatedDeck(FileName, newName, changes, copy_);
  if (!written) {
    MsgBox(written.Error(), 0, true);
    return false;
  }
  // Only a successful write replaces the kept copy and the file name and tells the model which
  // changes were written. On failure the message box shows and all three stay as they were.
  copy_ = std::move(*written);
  FileName = newName;
  model_.Written(changes);
  return true;
}

bool TQORPADForm::CheckUnitSwitch(int oldSystem, int newSystem) {
  // When SwitchTarget gives 0, the switch goes ahead without looking at the fields; any other
  // result depends on CheckEditedFields.
  return model_.SwitchTarget(oldSystem, newSystem) == 0 || CheckEditedFields();
}

bool TQORPADForm::ConvertUnits(int oldSystem, int newSystem) {
  if (!CheckUnitSwitch(oldSystem, newSystem)) return false;
  if (!model_.ConvertUnits(oldSystem, newSystem)) return false;
  // The rows without controls show the model's values once they are built.
  for (const std::size_t i : builtRows_) {
    // Only built number rows have a unit to show, so only they are refreshed: their edit text and
    // then their unit.
    if (model_.Row(i).Kind != TRowKind::Number) continue;
    controls_[i].Edit->Refresh();
    ShowUnit(i);
  }
  update();
  return true;
}

bool TQORPADForm::DCKChanged() const { return model_.DCKChanged(); }

void TQORPADForm::ClearModify() { model_.ClearModify(); }

bool TQORPADForm::FormCloseQuery() {
  // An unchanged deck closes at once. Yes closes only if writing under the same name succeeds; any
  // answer other than Yes or No keeps the form open.
  if (!DCKChanged()) return true;
  // The deck may be open as text as well, under the same title: the caption says the form asks.
  switch (AskToSaveChanges(pathToQ(FileName), "Deck form")) {
  case mrYes:
    return WriteDeck(FileName);
  case mrNo:
    return true;
  default:
    return false;
  }
}

void TQORPADForm::FormKeyDown(int key) {
  if (key != Qt::Key_F1 || !help_) return;
  // A focused widget of none of these three types leaves the previous help topic in place.
  QWidget* focused = focusWidget();
  if (auto* edit = qobject_cast<TInput*>(focused))
    help_->HelpTopic = edit->HelpTopic;
  else if (auto* list = qobject_cast<TFileInput*>(focused))
    help_->HelpTopic = list->HelpTopic;
  else if (auto* file = qobject_cast<TOpenFile*>(focused))
    help_->HelpTopic = file->HelpTopic;
  help_->FileName = FileName;
  help_->Execute();
}

std::vector<THelpLine> TQORPADForm::HelpLines() const {
  std::vector<THelpLine> lines;
  // One help line per model row, in row order.
  for (const TLineNode& row : model_.Rows()) lines.push_back({row.HelpTopic, toQ(row.Caption)});
  return lines;
}

// Null when the focus is on anything but a TInput, so the Edit commands below then do nothing.
TInput* TQORPADForm::FocusedEdit() const { return qobject_cast<TInput*>(focusWidget()); }

void TQORPADForm::Cut() {
  if (TInput* e = FocusedEdit()) e->cut();
}

void TQORPADForm::Copy() {
  if (TInput* e = FocusedEdit()) e->copy();
}

void TQORPADForm::Paste() {
  if (TInput* e = FocusedEdit()) e->paste();
}

void TQORPADForm::Clear() {
  if (TInput* e = FocusedEdit()) e->insert(QString());
}

} // namespace qor
