#pragma once
// The controls that the deck editor window makes for the rows of an annotated deck: the
// caption label, the text field that checks numbers as it loses the focus, the file field that
// asks for its file in a dialog, and the drop-down list filled from a choice file.
#include "deck_editor/logic/Qorpad_Choice.h"
#include "deck_editor/logic/Qorpad_Units.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <string>

namespace qor {

// The font of the form and of every control in it (a fixed pitch, so that descriptions filled
// to one width put their fields in one column).
QFont QorpadFont();

class TDescriptor : public QLabel {
  Q_OBJECT
public:
  explicit TDescriptor(const QString& text, QWidget* parent);
  // The label counts as shown for the position of the next row and for printing.
  bool Shown = true;
};

// The field of number rows and of heading fields (Tag TagEditField).
class TInput : public QLineEdit {
  Q_OBJECT
public:
  explicit TInput(QWidget* parent);
  const int Tag;
  bool Tracked = true;
  std::int32_t HelpTopic = 0;
  bool Numeric = false;
  // Number rows: the value in SI units as the deck holds it, its limits and units, and the
  // units the field shows.
  long double Value = 0;
  TNumberField Field;
  int Units = SIUnits;

  // Shows the value in the units given; the text shown counts as unedited.
  void ShowValue(int units);
  // Sets a text that counts as unedited (heading fields).
  void ShowText(const QString& text);
  // A heading field is written back between the "|" of its annotation line as Latin-1 bytes:
  // a "|" or a character Latin-1 cannot hold, typed or pasted, is refused with a beep, as it
  // would change the annotation or be written as "?".
  void KeepToAnnotationText();
  // The user has changed the text since it was shown.
  bool Edited() const { return text() != shown_; }
  // The check of a numeric field: empty when its text is a number within the limits (si is
  // then its SI value), else the message.
  std::string Check(long double& si) const;
  // The check as the field makes it on losing the focus: ErrorCode becomes 0, or 100 after
  // the message, and then the field takes the focus back with its text selected.
  void Exit();
  // Shows a failed check's message and gives the field the focus with its text selected.
  void ReportError(const std::string& message);

protected:
  void focusOutEvent(QFocusEvent* event) override;

private:
  QString shown_;
};

// The field of file rows (Tag TagChoiceField): the file of an ASSIGN line, changed only
// through its file dialog.
class TOpenFile : public QLineEdit {
  Q_OBJECT
public:
  TOpenFile(const std::string& deckFile, QWidget* parent);
  const int Tag;
  bool Tracked = true;
  std::int32_t HelpTopic = 0;
  std::string FileName;      // the file written back, as the ASSIGN line names it
  bool IsAssign = true;
  std::int32_t LogicalUnit = 0;

  // The open dialog for the file; a confirmed choice becomes FileName (a file in the deck's
  // directory or below by its name relative to it). A path with a blank is refused with a
  // message: the ASSIGN line would not hold it.
  void ShowOpenFileDlg();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  std::string deckFile_;
};

// The field of list rows (Tag TagChoiceField).
class TFileInput : public QComboBox {
  Q_OBJECT
public:
  explicit TFileInput(QWidget* parent);
  const int Tag;
  bool Shown = true;          // the display column is above 0: the list has a row
  std::int32_t HelpTopic = 0;
  std::string ChoiceFile;     // as the annotation names it
  TChoiceFile Choices;
  std::int32_t DisplayColumn = 0;
  std::int32_t KeyColumn = 0;
  bool IsAssign = false;
  std::string Value;          // the value written back (at most 80 characters)
  std::int32_t LogicalUnit = 0;
  std::int32_t RememberedIndex = 0; // the position of the saved choice
  // The deck's value is one of the keys. When it is not, any choice of the user, even of the
  // item shown, gives the list a new value.
  bool Matched = true;
  bool ChosenUnmatched = false;

  // The list holds a choice not yet written.
  bool Changed() const;
};

} // namespace qor
