#pragma once
// The deck editor window: an annotated deck shown as a data-entry form of headings, number
// fields with units and limits, choice lists, file fields and pictures, one row per
// annotation line, whose values are checked as the user leaves a field, switch between SI
// and English units, and are written back into the deck.
#include "deck_editor/Qorpad_Controls.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "deck_editor/logic/Qorpad_WriteBack.h"
#include "workbench/DocForm.h"
#include "workbench/Helpu.h"

#include <memory>
#include <string>
#include <vector>

class QScrollArea;

namespace qor {
class TImage;

// One row of the form, in file order.
struct TLineNode {
  std::int32_t Index = 0;
  std::int32_t Height = 0;
  std::int32_t HelpTopic = 0;
  TRowKind Kind = TRowKind::Heading;
  long LineNo = 0;
  std::string DeckLine;   // the value line as it stands in the deck
  std::string Annotation; // the annotation line as it stands in the deck
  TDescriptor* Caption = nullptr;
  TDescriptor* UnitLabel = nullptr;
  TInput* Edit = nullptr;
  TFileInput* ListBox = nullptr;
  TOpenFile* FileEdit = nullptr;
  TImage* Picture = nullptr;
  std::string SIUnit;
  std::string EngUnit;
  std::string Name;       // the name of the value line, as it stands there
  TLineNode* Next = nullptr;
  TLineNode* Prev = nullptr;

  // A value taken from the fields that is not written yet: a number converted at a unit
  // switch, or a hidden list that follows a list of its choice file.
  bool Pending = false;
  std::string SavedFileName; // file rows: the file as the deck names it
};

class TQORPADForm : public TDocForm, public TFieldHelpLines {
  Q_OBJECT
public:
  explicit TQORPADForm(QWidget* parent = nullptr);
  ~TQORPADForm() override;

  QScrollArea* ScrollBox;
  bool Shown = false;
  TLineNode* Head = nullptr;
  std::int32_t LineHeight = 0; // LH: height of "g" in the form's font, plus 1
  std::int32_t CharWidth = 0;  // CW: width of "8" in that font
  std::string FileName;
  std::string BeforeCommand;
  std::string AfterCommand;

  void FormCreate();
  void Hide();
  void Show();
  // Builds the form from the annotated deck. False when the deck could not be read into a
  // form (a missing file or a malformed line, after its message, with ErrorCode 100): the
  // window then releases itself. A deck that does not open gives an empty form.
  bool ReadDeck(const std::string& fileName);

  // Writes the values under newName (the previous version kept as ".BAK" when it is FileName
  // itself). Every field is checked first: a field that fails shows its message, takes the
  // focus, and nothing is written. False when nothing was written.
  bool WriteDeck(const std::string& newName);
  // Switches the number fields between the unit systems (1 SI, 2 English), after
  // CheckUnitSwitch; false when that refused the switch and nothing switched.
  bool ConvertUnits(int oldSystem, int newSystem);
  // The check a switch makes first: the values typed and not yet checked are checked in the
  // units they were typed in (CheckEditedFields). True when the switch would change nothing.
  bool CheckUnitSwitch(int oldSystem, int newSystem);
  // The check of every number field typed into since it was shown: the first that fails
  // shows its message and takes the focus with its text selected. False after such a message.
  bool CheckEditedFields();
  // Some value differs from what the deck holds.
  bool DCKChanged() const;
  // The values shown count as written.
  void ClearModify();

  // The close question; Yes writes the deck, and the window stays when that failed.
  bool FormCloseQuery() override;
  // F1: the field help of the focused field.
  void FormKeyDown(int key);
  // The rows for the field help: a value row by its help topic, a heading by the help topic of
  // its field (so that F1 there finds the heading's caption), each with its caption.
  std::vector<THelpLine> HelpLines() const override;
  void Print() override;
  // The Edit commands act on a focused edit field (Tag TagEditField) only.
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;

  // The rows in file order.
  std::vector<TLineNode*> Nodes() const;
  // The units the number fields show.
  int Units() const { return units_; }

private:
  void BuildRows(TFormDeck& deck);
  TLineNode* AddNode(TFormRow& row);
  void FitToForm();
  TInput* FocusedEdit() const;
  // The units a switch from oldSystem to newSystem shows, or 0 when it changes nothing here.
  int SwitchTarget(int oldSystem, int newSystem) const;
  // A number field typed into whose text passes its check gives its value, to be written.
  void TakeEditedValue(TLineNode& node);
  std::vector<TLineChange> TakeValues();

  QWidget* content_;
  std::vector<std::unique_ptr<TLineNode>> nodes_;
  int units_ = SIUnits;
  // The deck as read or last written: the source of a write when the file itself is gone.
  std::string copy_;
};

} // namespace qor
