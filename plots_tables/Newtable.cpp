/*
 * Runs the "New Parametric Table" dialog in two modes: a new table from a deck's constants, or new
 * columns for the current table. Items_ holds one TDeckItem per entry, and each list entry carries
 * its index in Items_. Moving entries between the two lists therefore keeps their annotation and
 * description reachable. OK either rewrites the current table's columns, or checks the run count,
 * releases the current table and creates a new TTableForm from the chosen names. ListsTable_
 * records which table the lists were built from, so a later opening in modify mode can keep them.
 */
#include "plots_tables/Newtable.h"

#include "deck_editor/logic/Makeqorp_Constants.h"
#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/MoveList.h"
#include "platform/Named.h"
#include "plots_tables/Table.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "workbench/HelpFile.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"
#include "workbench/logic/QorhubRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

TNewTableDlg::TNewTableDlg(TMainWindowSeam& main, QWidget* parent)
    : QDialog(parent), TListPair("Parameters in File", "Parameters in Table"), main_(main) {
  setObjectName("NewTableDlg");
  setWindowTitle("New Parametric Table");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  RunL = Named<QLabel>("RunL", "No. of Runs");
  // Ten runs are proposed until the user types another count.
  Runs = Named<QLineEdit>("Runs", "10");
  Label1 = Named<QLabel>("Label1");
  Label2 = Named<QLabel>("Label2");
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");
  HelpBtn = Named<QPushButton>("HelpBtn", "Help");
  HelpBtn->setVisible(false);

  auto* panel = Named<QFrame>("Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(Label1);
  panelLayout->addWidget(Label2);
  auto* runs = new QHBoxLayout;
  runs->addWidget(RunL);
  runs->addWidget(Runs);
  runs->addStretch();
  runs->addWidget(OKBtn);
  runs->addWidget(CancelBtn);
  runs->addWidget(HelpBtn);
  auto* top = new QVBoxLayout(this);
  top->addLayout(Layout);
  top->addWidget(panel);
  top->addLayout(runs);

  connect(IncludeBtn, &QPushButton::clicked, this, &TNewTableDlg::IncludeBtnClick);
  connect(ExcludeBtn, &QPushButton::clicked, this, &TNewTableDlg::ExcludeBtnClick);
  connect(IncAllBtn, &QPushButton::clicked, this, &TNewTableDlg::IncAllBtnClick);
  connect(ExAllBtn, &QPushButton::clicked, this, &TNewTableDlg::ExcAllBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TNewTableDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SrcList, &TMoveList::dropped, this, &TNewTableDlg::SrcListDragDrop);
  connect(DstList, &TMoveList::dropped, this, &TNewTableDlg::DstListDragDrop);
  // A press on an entry in either list shows that entry's annotation and description in the panel.
  connect(SrcList, &QListWidget::itemPressed, this, &TNewTableDlg::ListMouseDown);
  connect(DstList, &QListWidget::itemPressed, this, &TNewTableDlg::ListMouseDown);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

int TNewTableDlg::Execute(QPointer<TTableForm>& current, bool modifyColumns,
                          const std::string& deckFileName, TDeckItemList deckConstants) {
  // In modify mode the deck file and constants of the last new table are kept.
  ModifyColumns = modifyColumns;
  if (!modifyColumns) {
    DeckFileName = deckFileName;
    DeckConstants = std::move(deckConstants);
  }
  FormActivate(current);
  return ui().showModal(*this);
}

void TNewTableDlg::FormActivate(QPointer<TTableForm>& current) {
  // The caller's QPointer is kept by address, so OK can make it point to the new table; that
  // pointer has to outlive the dialog's use of it.
  current_ = &current;
  if (!ModifyColumns) {
    // In new-table mode the lists are rebuilt from the constants at each opening. ListsTable_ is
    // cleared, so a later modify opening refills them from its table.
    ClearLists();
    ListsTable_ = nullptr;
    for (const TDeckItem& item : DeckConstants) {
      Items_.push_back(item);
      SrcList->AddEntry(toQ(item.GetName()), static_cast<int>(Items_.size()) - 1);
    }
  } else if (current && ListsTable_ != current) {
    FillFromTable(*current);
  }
  SetButtons();
}

void TNewTableDlg::ClearLists() {
  SrcList->clear();
  DstList->clear();
  Items_.clear();
  // The constant they showed is gone with its list.
  Label1->clear();
  Label2->clear();
}

void TNewTableDlg::FillFromTable(TTableForm& table) {
  ClearLists();
  // A deck without constants leaves only the table's columns.
  TResult<TDeckItemList> scanned = ScanDeckConstants(table.DeckFileName());
  TDeckItemList none;
  // A failed scan counts as a deck without constants.
  TDeckItemList& constants = scanned ? *scanned : none;
  for (const TTableColumn& column : table.TableColumns()) {
    const TDeckItem* item = FindItem(column.Name, constants);
    // A column with no matching constant gets an item that says so, so every entry still has text
    // to show.
    Items_.push_back(item ? *item
                          : TDeckItem(column.Name, "No description available", " ", "", 0));
    DstList->AddEntry(toQ(column.Name), static_cast<int>(Items_.size()) - 1);
  }
  for (const TDeckItem& item : constants) {
    const bool chosen =
        std::any_of(table.TableColumns().begin(), table.TableColumns().end(),
                    [&](const TTableColumn& c) { return c.Name == item.GetName(); });
    // Constants that are already columns are left out, so each name shows in one list only.
    if (chosen) continue;
    Items_.push_back(item);
    SrcList->AddEntry(toQ(item.GetName()), static_cast<int>(Items_.size()) - 1);
  }
  // Lets the next modify opening on this table keep these lists.
  ListsTable_ = &table;
}

void TNewTableDlg::SetButtons() { TListPair::SetButtons(OKBtn); }

void TNewTableDlg::MoveSelected(TMoveList& from, TMoveList& to) {
  const int first = from.FirstSelection();
  from.MoveSelected(to);
  from.SelectEntry(first < 0 ? 0 : std::min(first, from.count() - 2));
  SetButtons();
}

void TNewTableDlg::IncludeBtnClick() { MoveSelected(*SrcList, *DstList); }

void TNewTableDlg::ExcludeBtnClick() { MoveSelected(*DstList, *SrcList); }

void TNewTableDlg::IncAllBtnClick() {
  SrcList->MoveAll(*DstList);
  SrcList->setFocus();
  SetButtons();
}

void TNewTableDlg::ExcAllBtnClick() {
  DstList->MoveAll(*SrcList);
  DstList->setFocus();
  SetButtons();
}

// A drop moves the selected entries of the other list, whatever was dragged.
void TNewTableDlg::SrcListDragDrop() { ExcludeBtnClick(); }

void TNewTableDlg::DstListDragDrop() { IncludeBtnClick(); }

void TNewTableDlg::ListMouseDown(QListWidgetItem* entry) {
  if (!entry) return;
  const int index = entry->data(Qt::UserRole).toInt();
  // An index outside Items_ shows nothing, and the panel keeps its old text.
  if (index < 0 || index >= static_cast<int>(Items_.size())) return;
  Label1->setText(toQ(Items_[static_cast<std::size_t>(index)].GetAnnotation()));
  Label2->setText(toQ(Items_[static_cast<std::size_t>(index)].GetDescription()));
}

std::vector<std::string> TNewTableDlg::ChosenNames() const {
  std::vector<std::string> names;
  for (const int index : DstList->EntryData())
    names.push_back(Items_[static_cast<std::size_t>(index)].GetName().substr(0, kColumnNameMax));
  return names;
}

void TNewTableDlg::OKBtnClick() {
  // With no chosen names OK does nothing, and the dialog stays open.
  if (DstList->count() == 0 || !current_) return;
  QPointer<TTableForm>& current = *current_;
  if (ModifyColumns) {
    // A table closed in the meantime leaves nothing to modify; the dialog still closes.
    if (current) ModifyColumnsOK(*current);
    accept();
    return;
  }
  // The number of runs is judged before the current table goes.
  const TResult<std::int32_t> runs = ReadRunCount(fromQ(Runs->text()));
  if (!runs) {
    MsgBox(runs.Error(), 0, true);
    Runs->setFocus();
    Runs->selectAll();
    return;
  }
  // The table it replaces is asked its close question first; Cancel ends the command and
  // keeps that table with its values.
  if (current && !main_.ReleaseDocument(current)) {
    reject();
    return;
  }
  NewTableOK(*runs);
  accept();
}

void TNewTableDlg::NewTableOK(int runs) {
  // The table is made with the run count and the number of chosen names before its columns are
  // handed to it.
  auto* table = new TTableForm(runs, DstList->count());
  table->ChangeTable({.Columns = NewTableColumns(ChosenNames(), runs)});
  *current_ = table;
  table->SetDeckFileName(DeckFileName);
  // The table file is named after the deck file, with the extension .TBL.
  table->SetTableFileName(CompanionName(DeckFileName, ".TBL"));
  table->setWindowTitle(pathToQ(table->TableFileName()));
  main_.AddDocument(table);
  table->show();
  // A modify opening on this new table will keep the lists as they stand.
  ListsTable_ = table;
}

void TNewTableDlg::ModifyColumnsOK(TTableForm& table) {
  TTableColumnList columns = table.TableColumns();
  // The columns are changed for the table's current run count, and that count is passed on
  // unchanged.
  ModifyTableColumns(columns, ChosenNames(), table.Runs());
  // The table is marked modified even when the chosen names equal its old columns.
  table.ChangeTable({.Columns = std::move(columns), .Runs = table.Runs(), .Modifies = true});
  ListsTable_ = &table;
}

} // namespace qor
