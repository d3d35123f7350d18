#pragma once
// The text editor window: any text file (decks, annotated decks as text, sources), loaded and
// saved line by line with its bytes kept, with find and replace dialogs and its save question.
#include "workbench/DocForm.h"

#include <QString>

class QPlainTextEdit;

namespace qor {
class TFindDialog;

class TEditForm : public TDocForm {
  Q_OBJECT
public:
  // An untitled window: caption "Untitled.DCK", kind TagTextEditor.
  explicit TEditForm(QWidget* parent = nullptr);

  QPlainTextEdit* Editor;
  TFindDialog* FindDialog;
  TFindDialog* ReplaceDialog;
  // The file shown; empty while the window is untitled.
  QString FileName;

  // Loads the file; the kind becomes TagDeckText for a ".DCK" extension, else TagTextEditor.
  // False (after a message) when the file cannot be read; the window is then empty.
  bool Open(const QString& fileName);
  // Rewrites FileName from the text; false (after a message) when it could not be written,
  // and the text stays marked as changed.
  bool Save() override;
  void Print() override;
  // The find event of either dialog, and the replace event of the replace dialog.
  void Find(TFindDialog* sender);
  void Replace(TFindDialog* sender);
  // Asks whether to save a changed text; false keeps the window open.
  bool FormCloseQuery() override;
  bool Modified() const;

  void Cut() override;
  void Copy() override;
  void Paste() override;
  // Empties the whole text (undoably).
  void Clear() override;
  void ShowFindDialog() override;
  void ShowReplaceDialog() override;
  void SearchAgain(bool findActive, bool replaceActive) override;
};

// The kind a text window gets for a file name: TagDeckText when the extension (from the last
// "." of the file name itself), cut to four characters and upper-cased, is ".DCK".
int TextWindowKind(const QString& fileName);

} // namespace qor
