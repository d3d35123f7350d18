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

class TIndexDlg : public QDialog {
  Q_OBJECT
public:
  explicit TIndexDlg(QWidget* parent = nullptr);

  QLabel* Label1; // the title, centred in red bold type
  QLabel* Label2;
  QLabel* Label3;
  QListWidget* theList;
  TImage* Image1; // 120 x 120, the picture stretched
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  // The index file, set by the main window before the dialog is shown.
  std::string IndexFile;

  // FormActivate, then the modal show; mrCancel without a show when the index cannot be read.
  int Execute();
  // Reads IndexFile into the labels and the list; nothing is chosen then. False, after a
  // message, when the file cannot be read.
  bool FormActivate();
  void theListClick();
  void OKBtnClick();
  void HelpBtnClick();

  // The chosen entry; null while none is chosen.
  const TIndexEntry* Chosen() const;

private:
  std::vector<TIndexEntry> entries_; // by list row
  int textWidth_ = 0;                 // of the three lines above the list
};

extern TIndexDlg* IndexDlg;

} // namespace qor
