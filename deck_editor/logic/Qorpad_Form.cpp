/*
 * Holds the rows read from a deck, together with the state of the user's edits, in one unit system
 * at a time. The constructor makes each row's current state its unedited one. Edits come in
 * through SetText, Choose and SetFileName, and LayOut places the rows. FirstRefusedEdit finds a
 * number text its field refuses, and TakeValues turns the edits into new deck lines. Written takes
 * those changes back into the rows, and ClearModify makes the result the new unedited state.
 * DCKChanged compares the rows with that state, and ConvertUnits reshows number fields in the
 * other unit system.
 */
#include "deck_editor/logic/Qorpad_Form.h"

#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include <map>
#include <utility>

namespace qor {

namespace {

std::string ListLine(const TLineNode& row) {
  return row.IsAssign ? AssignLine(row.Name, row.ListValue, row.LogicalUnit)
                      : NameValueLine(row.Name, row.ListValue);
}

// A number field shows its value in the units given; the text counts as unedited.
void ShowValue(TLineNode& row, int units) {
  row.Text = row.ShownText = FieldText(row.Number, row.Value, units);
}

} // namespace

TFormModel::TFormModel(std::vector<TLineNode> rows, int units)
    : rows_(std::move(rows)), units_(units == SIUnits ? SIUnits : EnglishUnits) {
  for (TLineNode& row : rows_) {
    switch (row.Kind) {
    case TRowKind::Heading:
      row.Text = row.ShownText = row.FieldText;
      break;
    case TRowKind::Number:
      ShowValue(row, units_);
      break;
    case TRowKind::List:
      row.RememberedIndex = row.Choice;
      break;
    case TRowKind::File:
      row.SavedFileName = row.FileName;
      break;
    case TRowKind::Picture:
      break;
    }
  }
}

const std::string& TFormModel::UnitText(const TLineNode& row) const {
  return units_ == SIUnits ? row.SIUnit : row.EngUnit;
}

// at() throws std::out_of_range for a row index past the end.
void TFormModel::SetText(std::size_t row, std::string text) { rows_.at(row).Text = std::move(text); }

void TFormModel::Choose(std::size_t row, std::int32_t item, bool byUser) {
  TLineNode& list = rows_.at(row);
  list.Choice = item;
  // Only a user's choice in an unmatched list sets this, so even choosing the item already shown
  // counts as a change.
  if (byUser && !list.Matched) list.ChosenUnmatched = true;
}

void TFormModel::SetFileName(std::size_t row, std::string fileName) {
  rows_.at(row).FileName = std::move(fileName);
}

void TFormModel::SetPictureHeight(std::size_t row, std::int32_t height) {
  rows_.at(row).Height = height;
}

void TFormModel::LayOut(std::int32_t lineHeight) {
  // Each row after a shown row goes one and a half line heights below that row's caption line,
  // which for a picture is its bottom line. With lineHeight 16 and the previous row at 10, y = 10
  // + 16 + 8 = 34. A hidden list leaves y as it is, so it shares its Top with the next row.
  std::int32_t y = 10;
  const TLineNode* previous = nullptr;
  for (TLineNode& row : rows_) {
    if (previous && previous->Shown()) {
      const std::int32_t caption = previous->Kind == TRowKind::Picture
                                       ? previous->Top + previous->Height - lineHeight
                                       : previous->Top;
      y = caption + lineHeight + lineHeight / 2;
    }
    row.Top = y;
    if (row.Kind == TRowKind::Heading) row.Height = lineHeight + 4;
    else if (row.Kind != TRowKind::Picture) row.Height = lineHeight;
    previous = &row;
  }
}

TResult<long double> TFormModel::Check(const TLineNode& row) const {
  // The text is cut to 255 characters before it is checked.
  return CheckFieldText(row.Number, row.Text.substr(0, 255), units_);
}

std::optional<TRefusedEdit> TFormModel::FirstRefusedEdit() const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TLineNode& row = rows_[i];
    // Only edited number rows are checked, in row order. The first one refused is reported with
    // its position.
    if (row.Kind != TRowKind::Number || !row.Edited()) continue;
    const TResult<long double> checked = Check(row);
    if (!checked) return TRefusedEdit{i, checked.Error()};
  }
  return std::nullopt;
}

void TFormModel::TakeEditedValue(TLineNode& row) const {
  if (!row.Edited()) return;
  const TResult<long double> checked = Check(row);
  // A refused text leaves Value and Pending unchanged.
  if (!checked) return;
  row.Value = *checked;
  row.Pending = true;
}

bool TFormModel::ListChanged(const TLineNode& row) {
  // A hidden list, or one without items (Choice -1), never counts as changed.
  return row.Shown() && row.Choice >= 0 && (row.Choice != row.RememberedIndex || row.ChosenUnmatched);
}

std::vector<TLineChange> TFormModel::TakeValues() {
  std::vector<TLineChange> changes;
  // The hidden lists of each choice file, as the annotations name it: they follow the entry
  // chosen in a list shown of that file.
  std::map<std::string, std::vector<TLineNode*>> hidden;
  for (TLineNode& row : rows_)
    if (row.Kind == TRowKind::List && row.DisplayColumn == 0) hidden[row.ChoiceFile].push_back(&row);
  for (TLineNode& row : rows_) {
    switch (row.Kind) {
    case TRowKind::Heading:
      if (row.HasField && row.Edited())
        changes.push_back({row.LineNo, HeadingLine(row.Annotation, row.Caption, row.Text)});
      break;
    case TRowKind::Number:
      TakeEditedValue(row);
      if (row.Pending) changes.push_back({row.LineNo, NumberLine(row.Name, row.Value)});
      break;
    case TRowKind::List: {
      if (!ListChanged(row)) break;
      std::string key;
      int index = 0;
      // This reverse lookup finds the key from the chosen item's display text. When display texts
      // repeat, the first entry with that text is taken.
      if (!row.Choices->LookUp(row.KeyColumn, row.DisplayColumn, row.Items[std::size_t(row.Choice)],
                               0, key, index))
        break;
      row.ListValue = key.substr(0, 80);
      row.Pending = true;
      const auto followers = hidden.find(row.ChoiceFile);
      if (followers == hidden.end()) break;
      for (TLineNode* follower : followers->second) {
        std::string value;
        // Each follower takes its own key column's field from the entry whose shown list's key
        // column holds the new value.
        if (row.Choices->LookUp(follower->KeyColumn, row.KeyColumn, row.ListValue, 0, value, index)) {
          follower->ListValue = value.substr(0, 80);
          follower->Pending = true;
        }
      }
      break;
    }
    case TRowKind::File:
      if (row.FileName != row.SavedFileName)
        changes.push_back({row.LineNo, AssignLine(row.Name, row.FileName, row.LogicalUnit)});
      break;
    case TRowKind::Picture:
      break;
    }
  }
  // Lists are collected last, after every shown list has updated its followers. This way a hidden
  // list that stands above its shown list is still written.
  for (const TLineNode& row : rows_)
    if (row.Kind == TRowKind::List && row.Pending) changes.push_back({row.LineNo, ListLine(row)});
  return changes;
}

void TFormModel::Written(const std::vector<TLineChange>& changes) {
  std::map<long, const std::string*> byLine;
  // When two changes name one line, the later one wins.
  for (const TLineChange& c : changes) byLine[c.LineNo] = &c.Text;
  for (TLineNode& row : rows_) {
    const auto found = byLine.find(row.LineNo);
    // A heading's LineNo is its own line, so its annotation is replaced; other rows replace their
    // value line. Pictures have LineNo 0.
    if (found != byLine.end() && row.Kind != TRowKind::Picture)
      (row.Kind == TRowKind::Heading ? row.Annotation : row.DeckLine) = *found->second;
    // The deck holds values of five significant digits.
    if (row.Kind == TRowKind::Number && row.Pending) {
      int code = 0;
      // Value is rounded through its written text, so later comparisons see the value the deck now
      // holds.
      TextToRealDot(StandardRealText(row.Value), row.Value, code);
    }
  }
  ClearModify();
}

int TFormModel::SwitchTarget(int oldSystem, int newSystem) const {
  // 0 means there is nothing to switch: the systems are equal, or the target is already the
  // current one. For example, English to SI with units_ already SI gives 0.
  if (oldSystem == newSystem) return 0;
  const int target = newSystem == SIUnits ? SIUnits : EnglishUnits;
  return target == units_ ? 0 : target;
}

bool TFormModel::ConvertUnits(int oldSystem, int newSystem) {
  const int target = SwitchTarget(oldSystem, newSystem);
  if (target == 0) return true;
  // A value typed is taken in the units it was typed in, and only as a value its field
  // accepts: after the switch it would show as a value already checked.
  if (FirstRefusedEdit()) return false;
  for (TLineNode& row : rows_) {
    if (row.Kind != TRowKind::Number) continue;
    // Edited values are taken in the old units before the fields are reshown.
    TakeEditedValue(row);
    ShowValue(row, target);
  }
  units_ = target;
  return true;
}

bool TFormModel::DCKChanged() const {
  for (const TLineNode& row : rows_) {
    switch (row.Kind) {
    case TRowKind::Heading:
      if (row.HasField && row.Edited()) return true;
      break;
    case TRowKind::Number:
      // Pending counts even when the text is unedited, as after a unit switch has taken a typed
      // value.
      if (row.Edited() || row.Pending) return true;
      break;
    case TRowKind::List:
      if (ListChanged(row) || row.Pending) return true;
      break;
    case TRowKind::File:
      if (row.FileName != row.SavedFileName) return true;
      break;
    case TRowKind::Picture:
      break;
    }
  }
  return false;
}

void TFormModel::ClearModify() {
  for (TLineNode& row : rows_) {
    switch (row.Kind) {
    case TRowKind::Heading:
    case TRowKind::Number:
      row.ShownText = row.Text;
      break;
    case TRowKind::List:
      // A changed list now holds one of the keys, so it is matched from here on.
      if (ListChanged(row)) row.Matched = true;
      row.RememberedIndex = row.Choice;
      row.ChosenUnmatched = false;
      break;
    case TRowKind::File:
      row.SavedFileName = row.FileName;
      break;
    case TRowKind::Picture:
      break;
    }
    // Every kind of row leaves Pending cleared.
    row.Pending = false;
  }
}

} // namespace qor
