#pragma once
// The text editor window: any text file (decks, annotated decks as text, sources), loaded and
// saved line by line with its bytes kept (platform/Latin1.h), with find and replace dialogs,
// overwrite mode and its save question.
#include "workbench/DocForm.h"

#include <QString>

#include <string>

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
  // The file shown (the file system's bytes); empty while the window is untitled.
  std::string FileName;

  // Loads the file; the kind becomes TagDeckText for a ".DCK" extension, else TagTextEditor.
  // False (after a message) when the file cannot be read, or when its lines end with CR alone
  // (it would show as one line); the window is then empty. Lines longer than 255 characters
  // are shown cut, which a message says once.
  bool Open(const std::string& fileName);
  // Rewrites FileName from the text; when it was not written (after a message, or when the
  // user declined a question) the text stays marked as changed. It asks first when characters
  // would be written as "?" or when the file would lose the cut part of its lines.
  TSaveOutcome WriteText();
  // WriteText, true when written.
  bool Save() override;
  // Lines of FileName that the window shows cut; File > Save passes over such a window while
  // its text is unchanged. 0 once the file holds what the window shows.
  int CutLines() const { return cutLines_; }
  void Print(TPrintJob& job) override;
  // The find event of either dialog, and the replace event of the replace dialog.
  void Find(TFindDialog* sender);
  void Replace(TFindDialog* sender);
  // Asks whether to save a changed text; false keeps the window open.
  bool FormCloseQuery() override;
  bool Modified() const;
  // Insert toggles it: typing replaces the character under the caret, shown as a block.
  bool OverwriteMode() const;
  void SetOverwriteMode(bool on);

  void Cut() override;
  void Copy() override;
  void Paste() override;
  // Empties the whole text (undoably).
  void Clear() override;
  void ShowFindDialog() override;
  void ShowReplaceDialog() override;
  void SearchAgain(bool findActive, bool replaceActive) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int cutLines_ = 0;
  std::string cutFile_;  // the file whose lines were cut
  // The file was one empty line: an empty text is then that line, not a file without lines.
  bool oneEmptyLine_ = false;
};

// The kind a text window gets for a file name: TagDeckText when the extension (from the last
// "." of the file name itself), cut to four characters and upper-cased, is ".DCK".
int TextWindowKind(const std::string& fileName);

} // namespace qor
