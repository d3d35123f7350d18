#pragma once
// The controls that the deck editor window makes for the rows of an annotated deck: the
// caption label, the text field that checks numbers as it loses the focus, the file field that
// asks for its file in a dialog, and the drop-down list filled from a choice file.
#include "deck_editor/logic/Qorpad_Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cstddef>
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
};

// The controls of the fields show one row of a form model and hand the user's edits to it.
// A control bound to no model shows what it showed and hands on nothing.
class TRowControl {
public:
  // Shows row of form (whose rows stay where they are while the control lives).
  void Bind(TFormModel* form, std::size_t row);
  std::size_t Row() const { return row_; }

protected:
  ~TRowControl() = default;
  virtual void Refresh() = 0;
  TFormModel* form_ = nullptr;
  std::size_t row_ = 0;
};

// The field of number rows and of heading fields (Tag TagEditField): the row's text.
class TInput : public QLineEdit, public TRowControl {
  Q_OBJECT
public:
  explicit TInput(QWidget* parent);
  const int Tag;
  bool Tracked = true;
  std::int32_t HelpTopic = 0;
  bool Numeric = false;

  // Shows the row's text, the cursor at its start.
  void Refresh() override;
  // A heading field is written back between the "|" of its annotation line as Latin-1 bytes:
  // a "|" or a character Latin-1 cannot hold, typed or pasted, is refused with a beep, as it
  // would change the annotation or be written as "?".
  void KeepToAnnotationText();
  // The check as a numeric field makes it on losing the focus: false after the message, and
  // then the field takes the focus back with its text selected.
  bool Exit();
  // Shows a failed check's message and gives the field the focus with its text selected.
  void ReportError(const std::string& message);

protected:
  void focusOutEvent(QFocusEvent* event) override;
};

// The field of file rows (Tag TagChoiceField): the file of an ASSIGN line, changed only
// through its file dialog.
class TOpenFile : public QLineEdit, public TRowControl {
  Q_OBJECT
public:
  TOpenFile(const std::string& deckFile, QWidget* parent);
  const int Tag;
  bool Tracked = true;
  std::int32_t HelpTopic = 0;

  // Shows the row's file, from its start.
  void Refresh() override;
  // The open dialog for the file; a confirmed choice becomes the row's file (a file in the
  // deck's directory or below by its name relative to it). A path with a blank is refused
  // with a message: the ASSIGN line would not hold it.
  void ShowOpenFileDlg();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  std::string deckFile_;
};

// The field of list rows shown (Tag TagChoiceField): the row's items and its choice.
class TFileInput : public QComboBox, public TRowControl {
  Q_OBJECT
public:
  explicit TFileInput(QWidget* parent);
  const int Tag;
  std::int32_t HelpTopic = 0;

  // Shows the row's items with its choice.
  void Refresh() override;
};

} // namespace qor
