#pragma once
// The project index dialog "Select Project": the projects of an index file, each with a
// preview picture and a help text, and the opening of the chosen project's file in the
// workbench.
#include "workbench/logic/Indexu_File.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace qor {
class TImage;
class TAddHelpDlg;
class TMainWindowSeam;

class TIndexDlg : public QDialog {
  Q_OBJECT
public:
  // main: the main window that opens the file chosen; addHelp: the dialog that shows an
  // entry's help text.
  TIndexDlg(TMainWindowSeam& main, TAddHelpDlg& addHelp, QWidget* parent = nullptr);

  QLabel* Label1; // the title, centred in red bold type
  QLabel* Label2;
  QLabel* Label3;
  QListWidget* theList;
  TImage* Image1; // 120 x 120, the picture stretched
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  // The index file: given by Execute.
  std::string IndexFile;
  // The chosen entry is being opened: the dialog is not filled again meanwhile.
  bool Busy = false;

  // FormActivate on the index file, then the modal show; mrCancel without a show when the
  // index cannot be read.
  int Execute(const std::string& indexFile);
  // Reads IndexFile into the labels and the list; nothing is chosen then and no picture shown.
  // False, after a message, when the file cannot be read. It runs again each time the dialog is
  // activated again from another window of the program (a message, the help text), so that the
  // list shows the index as it is then; an index that cannot be read then closes the dialog.
  bool FormActivate();
  void theListClick();
  void OKBtnClick();
  void HelpBtnClick();

  // The chosen entry; null while none is chosen.
  const TIndexEntry* Chosen() const;

protected:
  void changeEvent(QEvent* event) override;

private:
  TMainWindowSeam& main_;
  TAddHelpDlg& addHelp_;
  std::vector<TIndexEntry> entries_; // by list row
  int textWidth_ = 0;                 // of the three lines above the list
  // The dialog lost the activation to another window of the program (not to another program).
  bool lostToOwnWindow_ = false;
};

} // namespace qor
