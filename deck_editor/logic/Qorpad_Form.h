#pragma once
// The deck editor's form as the user edits it: the rows of an annotated deck, each with its
// value, the text typed into its field and what the deck holds; the checks of the number
// fields, the unit switch, the changed state and the values taken for the write-back. The
// window's controls show the rows and hand the user's edits to them.
#include "deck_editor/logic/Qorpad_Deck.h"
#include "deck_editor/logic/Qorpad_WriteBack.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// A number row typed into whose text its check refuses, and the check's message.
struct TRefusedEdit {
  std::size_t Row = 0;
  std::string Message;
};

class TFormModel {
public:
  TFormModel() = default;
  // The rows as read, their values shown in units (SIUnits; any other system English units).
  TFormModel(std::vector<TLineNode> rows, int units);

  const std::vector<TLineNode>& Rows() const { return rows_; }
  const TLineNode& Row(std::size_t i) const { return rows_.at(i); }
  // The units the number fields show.
  int Units() const { return units_; }
  // The unit text a number row shows in the units shown.
  const std::string& UnitText(const TLineNode& row) const;

  // The user's edits: the text of a heading field or a number field; the item chosen in a
  // list (byUser: chosen by the user, also when it is the item shown); the file of a file row.
  void SetText(std::size_t row, std::string text);
  void Choose(std::size_t row, std::int32_t item, bool byUser);
  void SetFileName(std::size_t row, std::string fileName);
  // The height of a picture row's bitmap, known once it is loaded.
  void SetPictureHeight(std::size_t row, std::int32_t height);
  // Gives every row its height and its top: the first row at 10, each next one half a line
  // below the caption of the one before (a picture's caption is its last line), while a hidden
  // list takes no room.
  void LayOut(std::int32_t lineHeight);

  // The check of a number row's text in the units shown (CheckFieldText).
  TResult<long double> Check(const TLineNode& row) const;
  // The first number row typed into whose text fails its check, with the message; none when
  // every text typed passes.
  std::optional<TRefusedEdit> FirstRefusedEdit() const;

  // Takes the values of the fields, checked before, and gives the deck lines they change:
  // headings typed into, numbers typed into or taken before, lists chosen (each hidden list of
  // the chosen list's choice file following the entry chosen), files chosen.
  std::vector<TLineChange> TakeValues();
  // After the changes were written: the rows hold the lines written, a number the value of the
  // five significant digits written, and every value counts as the deck's.
  void Written(const std::vector<TLineChange>& changes);

  // The units a switch from oldSystem to newSystem shows, or 0 when it changes nothing here.
  int SwitchTarget(int oldSystem, int newSystem) const;
  // Switches the number fields between the unit systems (1 SI, 2 English): a value typed is
  // taken in the units it was typed in, and the fields show their values in the new units and
  // count as unedited. False when a field typed into fails its check (FirstRefusedEdit):
  // nothing switches then.
  bool ConvertUnits(int oldSystem, int newSystem);
  // Some value differs from what the deck holds.
  bool DCKChanged() const;
  // The values shown count as the deck's.
  void ClearModify();

private:
  // A list that holds a choice not yet written.
  static bool ListChanged(const TLineNode& row);
  // A number typed into whose text passes its check gives its value, to be written.
  void TakeEditedValue(TLineNode& row) const;

  std::vector<TLineNode> rows_;
  int units_ = SIUnits;
};

} // namespace qor
