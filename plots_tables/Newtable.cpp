#include "plots_tables/Newtable.h"

#include "deck_editor/logic/Makeqorp_Constants.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/MoveList.h"
#include "platform/text/NumberReading.h"
#include "plots_tables/Table.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "workbench/Shared.h"
#include "workbench/logic/QorhubRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

TNewTableDlg* NewTableDlg = nullptr;

TNewTableDlg::TNewTableDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("NewTableDlg");
  setWindowTitle("New Parametric Table");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto label = [](const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
  };
  auto button = [](const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
  };
  SrcList = new TMoveList(true);
  SrcList->setObjectName("SrcList");
  DstList = new TMoveList(false);
  DstList->setObjectName("DstList");
  SrcLabel = label("SrcLabel", "Parameters in File");
  DstLabel = label("DstLabel", "Parameters in Table");
  IncludeBtn = button("IncludeBtn", ">");
  IncAllBtn = button("IncAllBtn", ">>");
  ExcludeBtn = button("ExcludeBtn", "<");
  ExAllBtn = button("ExAllBtn", "<<");
  RunL = label("RunL", "No. of Runs");
  Runs = new QLineEdit("10");
  Runs->setObjectName("Runs");
  Label1 = label("Label1", QString());
  Label2 = label("Label2", QString());
  OKBtn = button("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = button("CancelBtn", "Cancel");
  HelpBtn = button("HelpBtn", "Help");
  HelpBtn->setVisible(false);

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) moves->addWidget(b);
  moves->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(SrcLabel, 0, 0);
  lists->addWidget(DstLabel, 0, 2);
  lists->addWidget(SrcList, 1, 0);
  lists->addLayout(moves, 1, 1);
  lists->addWidget(DstList, 1, 2);
  auto* panel = new QFrame;
  panel->setObjectName("Panel1");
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
  top->addLayout(lists);
  top->addWidget(panel);
  top->addLayout(runs);
  resize(347, 277);

  connect(IncludeBtn, &QPushButton::clicked, this, &TNewTableDlg::IncludeBtnClick);
  connect(ExcludeBtn, &QPushButton::clicked, this, &TNewTableDlg::ExcludeBtnClick);
  connect(IncAllBtn, &QPushButton::clicked, this, &TNewTableDlg::IncAllBtnClick);
  connect(ExAllBtn, &QPushButton::clicked, this, &TNewTableDlg::ExcAllBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TNewTableDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SrcList, &TMoveList::dropped, this, &TNewTableDlg::SrcListDragDrop);
  connect(DstList, &TMoveList::dropped, this, &TNewTableDlg::DstListDragDrop);
  connect(SrcList, &QListWidget::itemPressed, this, &TNewTableDlg::ListMouseDown);
  connect(DstList, &QListWidget::itemPressed, this, &TNewTableDlg::ListMouseDown);
}

int TNewTableDlg::Execute() {
  FormActivate();
  return ui().showModal(*this);
}

void TNewTableDlg::FormActivate() {
  if (!ModifyColumns) {
    SrcList->clear();
    DstList->clear();
    Items_.clear();
    ListsTable_ = nullptr;
    if (DeckConstants) {
      for (const TDeckItem& item : *DeckConstants) {
        Items_.push_back(item);
        SrcList->AddEntry(toQ(item.GetName()), static_cast<int>(Items_.size()) - 1);
      }
    }
  } else if (CurrentTable && ListsTable_ != CurrentTable) {
    FillFromTable(*CurrentTable);
  }
  SetButtons();
}

void TNewTableDlg::FillFromTable(TTableForm& table) {
  SrcList->clear();
  DstList->clear();
  Items_.clear();
  ScanDeckConstants(table.DeckFileName);
  TDeckItemList none;
  TDeckItemList& constants = DeckConstants ? *DeckConstants : none;
  for (const TTableColumn& column : table.TableColumns) {
    const TDeckItem* item = FindItem(column.Name, constants);
    Items_.push_back(item ? *item
                          : TDeckItem(column.Name, "No description available", " ", "", 0));
    DstList->AddEntry(toQ(column.Name), static_cast<int>(Items_.size()) - 1);
  }
  for (const TDeckItem& item : constants) {
    const bool chosen =
        std::any_of(table.TableColumns.begin(), table.TableColumns.end(),
                    [&](const TTableColumn& c) { return c.Name == item.GetName(); });
    if (chosen) continue;
    Items_.push_back(item);
    SrcList->AddEntry(toQ(item.GetName()), static_cast<int>(Items_.size()) - 1);
  }
  ListsTable_ = &table;
}

void TNewTableDlg::SetButtons() {
  const bool src = SrcList->count() > 0;
  const bool dst = DstList->count() > 0;
  IncludeBtn->setEnabled(src);
  IncAllBtn->setEnabled(src);
  ExcludeBtn->setEnabled(dst);
  ExAllBtn->setEnabled(dst);
  OKBtn->setEnabled(dst);
}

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
  if (DstList->count() == 0) return;
  if (ModifyColumns) {
    if (CurrentTable) ModifyColumnsOK(*CurrentTable);
    accept();
    return;
  }
  // The number of runs is judged before the current table goes.
  std::int32_t runs = 0;
  if (!TextToInt(fromQ(Runs->text()), runs) || runs < 1 || runs > kMaxTableRuns) {
    Runs->setFocus();
    Runs->selectAll();
    return;
  }
  NewTableOK(runs);
  accept();
}

void TNewTableDlg::NewTableOK(int runs) {
  delete CurrentTable.data();
  TableRuns = runs;
  TableParams = DstList->count();
  TTableColumnList columns = NewTableColumns(ChosenNames(), TableRuns);
  auto* table = new TTableForm;
  table->TableColumns = std::move(columns);
  CurrentTable = table;
  table->DeckFileName = DeckFileName;
  table->TableFileName = CompanionName(DeckFileName, ".TBL");
  table->setWindowTitle(pathToQ(table->TableFileName));
  if (QORHUBFORM && QORHUBFORM->mdiArea()) QORHUBFORM->mdiArea()->addSubWindow(table);
  table->show();
  ListsTable_ = table;
}

void TNewTableDlg::ModifyColumnsOK(TTableForm& table) {
  TableParams = DstList->count();
  TableRuns = table.Runs();
  ModifyTableColumns(table.TableColumns, ChosenNames(), TableRuns);
  table.SetGridCounts(TableParams + 1, table.TableRowCount());
  table.FormResize();
  table.RepaintGrid();
  table.Modified = true;
  ListsTable_ = &table;
}

} // namespace qor
