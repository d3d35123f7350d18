#pragma once
// The dialog "Select Windows to Print", which moves open document windows between the list of
// windows not to print and the print list, and the progress form shown while a job prints.
#include "platform/MoveList.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QPushButton;

namespace qor {
class TDocForm;
class TMainWindowSeam;

class TPrintDlg : public QDialog, public TListPair {
  Q_OBJECT
public:
  // main: the main window whose document windows the lists offer.
  explicit TPrintDlg(TMainWindowSeam& main, QWidget* parent = nullptr);

  // SrcList "Windows:", sorted by text; DstList "Print:", in the order of printing.
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  // Fills the lists from the main window's document windows and shows the dialog modally
  // (ui().showModal); OK prints the print list.
  int Execute();

  // Rebuilds both lists: every document window but the main window's ActiveChild in SrcList,
  // ActiveChild in DstList.
  void FormActivate();
  void IncludeBtnClick();
  void ExcludeBtnClick();
  void IncAllBtnClick();
  void ExcAllBtnClick();
  void SrcListDragDrop(QObject* source);
  void DstListDragDrop(QObject* source);
  // The print job on the program's printer; nothing when the print list is empty.
  void OKBtnClick();

  // The windows of the print list, in order.
  QList<TDocForm*> PrintList() const;

private:
  void SetItem(TMoveList* list, int index);
  void SetButtons();

  TMainWindowSeam& main_;
  std::vector<QPointer<TDocForm>> windows_;  // what the entries stand for
};

class TPrintProgress : public QDialog {
  Q_OBJECT
public:
  explicit TPrintProgress(QWidget* parent = nullptr);
};

} // namespace qor
