#pragma once
// The dialog "New Parametric Table": the constants of a deck are moved between the list of
// those in the file and the list of the table's columns, and OK makes the table window with
// the chosen number of runs; in modify mode it changes the columns of the current table and
// keeps the values of the columns that stay.
#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/MoveList.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;

namespace qor {
class TMainWindowSeam;
class TTableForm;

class TNewTableDlg : public QDialog, public TListPair {
  Q_OBJECT
public:
  // main: the main window that takes the table window made here and frees the one before.
  explicit TNewTableDlg(TMainWindowSeam& main, QWidget* parent = nullptr);

  // The deck whose constants a new table chooses from, those constants, and whether the dialog
  // changes the columns of the current table instead: given by Execute.
  std::string DeckFileName;
  TDeckItemList DeckConstants;
  bool ModifyColumns = false;

  // SrcList: the constants not chosen, sorted by name; DstList: the table's columns, in
  // column order.
  QLabel* RunL;
  QLineEdit* Runs;
  QLabel* Label1; // the unit group of the constant last pressed
  QLabel* Label2; // its description
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  // FormActivate, then the modal show; the modal result. A new table chooses from
  // deckConstants, the constants of deckFileName, and becomes current in place of the one
  // before; modifyColumns changes the current table's columns.
  int Execute(QPointer<TTableForm>& current, bool modifyColumns,
              const std::string& deckFileName = {}, TDeckItemList deckConstants = {});

  // The dialog works on current, the main window's current table, until it is activated again.
  void FormActivate(QPointer<TTableForm>& current);
  void SetButtons();
  void IncludeBtnClick();
  void ExcludeBtnClick();
  void IncAllBtnClick();
  void ExcAllBtnClick();
  void SrcListDragDrop();
  void DstListDragDrop();
  // A press on an entry shows its constant's unit group and description.
  void ListMouseDown(QListWidgetItem* entry);
  // New Table: the number of runs is judged, the current table is asked its close question,
  // and the new table takes its place; modify mode changes the current table's columns.
  void OKBtnClick();

private:
  TMainWindowSeam& main_;
  QPointer<TTableForm>* current_ = nullptr;
  // Moves the selected entries and selects the entry at the first moved position, at most the
  // last but one of those left.
  void MoveSelected(TMoveList& from, TMoveList& to);
  // Empties both lists and the constant shown.
  void ClearLists();
  // Fills the lists from a table that they do not show: its columns, and its deck's other
  // constants.
  void FillFromTable(TTableForm& table);
  std::vector<std::string> ChosenNames() const;
  void NewTableOK(int runs);
  void ModifyColumnsOK(TTableForm& table);

  // What the entries stand for: copies of the constants (a later scan of a deck does not
  // take them away).
  std::vector<TDeckItem> Items_;
  // The table whose columns DstList shows, if any.
  QPointer<TTableForm> ListsTable_;
};

} // namespace qor
