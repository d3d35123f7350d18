#pragma once
// The help text dialog of the project index: an entry's help text reflowed into paragraphs, or
// a file of the help viewer handed to that viewer.
#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace qor {

class TAddHelpDlg : public QDialog {
  Q_OBJECT
public:
  explicit TAddHelpDlg(QWidget* parent = nullptr);

  QPlainTextEdit* HelpMemo;
  QPushButton* OKBtn;
  QPushButton* CopyB;
  std::string HelpFile;
  std::string Topic; // the entry's text, for the caption
  // The help file went to the help viewer: the caller does not show the dialog.
  bool ShownByWinHelp = false;

  // Loads HelpFile into the memo (or hands it to the help viewer); the caller shows the dialog
  // modally afterwards unless ShownByWinHelp.
  void SetupWindow();
  // Copies the memo's selection to the clipboard.
  void CopyBClick();
  // Copy is enabled exactly while some text of the memo is selected, however it was selected.
  void HelpMemoSelectionChanged();
};

} // namespace qor
