// The deck editor window's write-back, unit switch, changed state, close question, field help
// key and Edit commands.
#include "deck_editor/Qorpad.h"

#include "deck_editor/logic/Qorpad_WriteBack.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include <QScrollArea>

#include <utility>

namespace qor {

namespace {

std::string ListLine(const TLineNode& n) {
  const TFileInput& list = *n.ListBox;
  return list.IsAssign ? AssignLine(n.Name, list.Value, list.LogicalUnit)
                       : NameValueLine(n.Name, list.Value);
}

} // namespace

void TQORPADForm::TakeEditedValue(TLineNode& n) {
  long double si = 0;
  if (!n.Edit->Edited() || !n.Edit->Check(si).empty()) return;
  n.Edit->Value = si;
  n.Pending = true;
}

bool TQORPADForm::CheckEditedFields() {
  for (TLineNode* n : Nodes()) {
    if (n->Kind != TRowKind::Number || !n->Edit->Edited()) continue;
    long double si = 0;
    const std::string message = n->Edit->Check(si);
    if (message.empty()) continue;
    ScrollBox->ensureWidgetVisible(n->Edit);
    n->Edit->ReportError(message);
    return false;
  }
  return true;
}

std::vector<TLineChange> TQORPADForm::TakeValues() {
  std::vector<TLineChange> changes;
  for (TLineNode* n : Nodes()) {
    switch (n->Kind) {
    case TRowKind::Heading:
      if (n->Edit && n->Edit->Edited())
        changes.push_back({n->LineNo, HeadingLine(n->Annotation, fromQ(n->Caption->text()),
                                                  fromQ(n->Edit->text()))});
      break;
    case TRowKind::Number:
      TakeEditedValue(*n);
      if (n->Pending) changes.push_back({n->LineNo, NumberLine(n->Name, n->Edit->Value)});
      break;
    case TRowKind::List: {
      TFileInput& list = *n->ListBox;
      if (!list.Changed()) break;
      std::string key;
      int index = 0;
      if (!list.Choices.LookUp(list.KeyColumn, list.DisplayColumn, fromQ(list.currentText()), 0,
                               key, index))
        break;
      list.Value = key.substr(0, 80);
      n->Pending = true;
      // The hidden lists of the same choice file follow the entry chosen here.
      for (TLineNode* m : Nodes()) {
        if (!m->ListBox || m->ListBox->DisplayColumn != 0 || m->ListBox->ChoiceFile != list.ChoiceFile)
          continue;
        std::string value;
        if (list.Choices.LookUp(m->ListBox->KeyColumn, list.KeyColumn, list.Value, 0, value, index)) {
          m->ListBox->Value = value.substr(0, 80);
          m->Pending = true;
        }
      }
      break;
    }
    case TRowKind::File:
      if (n->FileEdit->FileName != n->SavedFileName)
        changes.push_back({n->LineNo, AssignLine(n->Name, n->FileEdit->FileName,
                                                 n->FileEdit->LogicalUnit)});
      break;
    case TRowKind::Picture:
      break;
    }
  }
  for (TLineNode* n : Nodes())
    if (n->Kind == TRowKind::List && n->Pending) changes.push_back({n->LineNo, ListLine(*n)});
  return changes;
}

bool TQORPADForm::WriteDeck(const std::string& newName) {
  if (!CheckEditedFields()) return false;
  const std::vector<TLineChange> changes = TakeValues();
  if (!WriteAnnotatedDeck(FileName, newName, changes, copy_)) return false;
  FileName = newName;
  for (const TLineChange& c : changes) {
    for (TLineNode* n : Nodes()) {
      if (n->LineNo != c.LineNo) continue;
      (n->Kind == TRowKind::Heading ? n->Annotation : n->DeckLine) = c.Text;
    }
  }
  // The deck holds values of five significant digits.
  for (TLineNode* n : Nodes()) {
    if (n->Kind != TRowKind::Number || !n->Pending) continue;
    int code = 0;
    TextToRealDot(StandardRealText(n->Edit->Value), n->Edit->Value, code);
  }
  ClearModify();
  return true;
}

int TQORPADForm::SwitchTarget(int oldSystem, int newSystem) const {
  if (oldSystem == newSystem) return 0;
  const int target = newSystem == SIUnits ? SIUnits : EnglishUnits;
  return target == units_ ? 0 : target;
}

// A value typed is taken in the units it was typed in, and only as a value its field accepts:
// after the switch it would show as a value already checked.
bool TQORPADForm::CheckUnitSwitch(int oldSystem, int newSystem) {
  return SwitchTarget(oldSystem, newSystem) == 0 || CheckEditedFields();
}

bool TQORPADForm::ConvertUnits(int oldSystem, int newSystem) {
  const int target = SwitchTarget(oldSystem, newSystem);
  if (target == 0) return true;
  if (!CheckEditedFields()) return false;
  for (TLineNode* n : Nodes()) {
    if (n->Kind != TRowKind::Number) continue;
    n->UnitLabel->setText(toQ(target == SIUnits ? n->SIUnit : n->EngUnit));
    n->UnitLabel->adjustSize();
    n->UnitLabel->resize(n->UnitLabel->width(), LineHeight);
    TakeEditedValue(*n);
    n->Edit->ShowValue(target);
  }
  units_ = target;
  update();
  return true;
}

bool TQORPADForm::DCKChanged() const {
  for (TLineNode* n : Nodes()) {
    switch (n->Kind) {
    case TRowKind::Heading:
      if (n->Edit && n->Edit->Edited()) return true;
      break;
    case TRowKind::Number:
      if (n->Edit->Edited() || n->Pending) return true;
      break;
    case TRowKind::List:
      if (n->ListBox->Changed() || n->Pending) return true;
      break;
    case TRowKind::File:
      if (n->FileEdit->FileName != n->SavedFileName) return true;
      break;
    case TRowKind::Picture:
      break;
    }
  }
  return false;
}

void TQORPADForm::ClearModify() {
  for (TLineNode* n : Nodes()) {
    if (n->Edit) n->Edit->ShowText(n->Edit->text());
    if (n->ListBox) {
      TFileInput& list = *n->ListBox;
      if (list.Changed()) list.Matched = true;
      list.RememberedIndex = list.currentIndex();
      list.ChosenUnmatched = false;
    }
    if (n->FileEdit) n->SavedFileName = n->FileEdit->FileName;
    n->Pending = false;
  }
}

bool TQORPADForm::FormCloseQuery() {
  if (!DCKChanged()) return true;
  switch (AskToSaveChanges(pathToQ(FileName))) {
  case mrYes:
    return WriteDeck(FileName);
  case mrNo:
    return true;
  default:
    return false;
  }
}

void TQORPADForm::FormKeyDown(int key) {
  if (key != Qt::Key_F1 || !HelpDlg) return;
  QWidget* focused = focusWidget();
  if (auto* edit = qobject_cast<TInput*>(focused))
    HelpDlg->HelpTopic = edit->HelpTopic;
  else if (auto* list = qobject_cast<TFileInput*>(focused))
    HelpDlg->HelpTopic = list->HelpTopic;
  else if (auto* file = qobject_cast<TOpenFile*>(focused))
    HelpDlg->HelpTopic = file->HelpTopic;
  HelpDlg->FileName = FileName;
  HelpDlg->Execute();
}

std::vector<THelpLine> TQORPADForm::HelpLines() const {
  std::vector<THelpLine> lines;
  for (const auto& n : nodes_) {
    const bool headingField = n->Kind == TRowKind::Heading && n->Edit;
    lines.push_back({headingField ? n->Edit->HelpTopic : n->HelpTopic,
                     n->Caption ? n->Caption->text() : QString()});
  }
  return lines;
}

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
