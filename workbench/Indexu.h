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

  // FormActivate on the index file, then the modal show; mrCancel without a show when the
  // index cannot be read.
  int Execute(const std::string& indexFile);
  // Reads IndexFile into the labels and the list; nothing is chosen then. False, after a
  // message, when the file cannot be read.
  bool FormActivate();
  void theListClick();
  void OKBtnClick();
  void HelpBtnClick();

  // The chosen entry; null while none is chosen.
  const TIndexEntry* Chosen() const;

private:
  TMainWindowSeam& main_;
  TAddHelpDlg& addHelp_;
  std::vector<TIndexEntry> entries_; // by list row
  int textWidth_ = 0;                 // of the three lines above the list
};

} // namespace qor
