/*
 * Runs the "Insert or Delete Table Runs" dialog. The radio buttons only record InsertRows and
 * Where. These members outlast the dialog's closing, so FormActivate checks the matching buttons
 * again and refills both edits from AfterRowValue and RowsValue. On OK the edits are judged by
 * ReadRunsRequest against the table's run count. OK then refuses a field, closes the table when
 * every run would be deleted, or applies InsertDeleteRuns to a copy of the columns and hands it to
 * the table.
 */
#include "plots_tables/Insertru.h"

#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Named.h"
#include "platform/WaitCursor.h"
#include "platform/text/ShortText.h"
#include "plots_tables/Table.h"
#include "workbench/HelpFile.h"
#include "workbench/Utilu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor {

TInsertRunsDlg::TInsertRunsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("InsertRunsDlg");
  setWindowTitle("Insert or Delete Table Runs");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  GroupBox1 = Named<QGroupBox>("GroupBox1");
  InsertButton = Named<QRadioButton>("InsertButton", "Insert Rows");
  DeleteButton = Named<QRadioButton>("DeleteButton", "Delete Rows");
  Label1 = Named<QLabel>("Label1", "No. of Rows");
  RowsEdit = Named<QLineEdit>("RowsEdit");
  auto* g1 = new QGridLayout(GroupBox1);
  g1->addWidget(InsertButton, 0, 0);
  g1->addWidget(DeleteButton, 1, 0);
  g1->addWidget(Label1, 2, 0);
  g1->addWidget(RowsEdit, 2, 1);
  GroupBox2 = Named<QGroupBox>("GroupBox2");
  Attop = Named<QRadioButton>("Attop", "At top");
  Atbottom = Named<QRadioButton>("Atbottom", "At bottom");
  AfterRow = Named<QRadioButton>("AfterRow", "After row");
  AfterRowEdit = Named<QLineEdit>("AfterRowEdit");
  auto* g2 = new QGridLayout(GroupBox2);
  g2->addWidget(Attop, 0, 0);
  g2->addWidget(Atbottom, 1, 0);
  g2->addWidget(AfterRow, 2, 0);
  g2->addWidget(AfterRowEdit, 2, 1);
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");
  auto* groups = new QHBoxLayout;
  groups->addWidget(GroupBox1);
  groups->addWidget(GroupBox2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* top = new QVBoxLayout(this);
  top->addLayout(groups);
  top->addLayout(buttons);

  // Clicks only record the choice; nothing is read or changed until OK.
  connect(InsertButton, &QRadioButton::clicked, this, [this] { InsertRows = true; });
  connect(DeleteButton, &QRadioButton::clicked, this, [this] { InsertRows = false; });
  connect(Attop, &QRadioButton::clicked, this, [this] { SetWhere(TRunsWhere::AtTop); });
  connect(Atbottom, &QRadioButton::clicked, this, [this] { SetWhere(TRunsWhere::AtBottom); });
  connect(AfterRow, &QRadioButton::clicked, this, [this] { SetWhere(TRunsWhere::AfterRow); });
  connect(OKBtn, &QPushButton::clicked, this, &TInsertRunsDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

int TInsertRunsDlg::Execute(TTableForm* table) {
  FormActivate(table);
  return ui().showModal(*this);
}

void TInsertRunsDlg::SetWhere(TRunsWhere where) {
  Where = where;
  // The row edit can be typed in only while "After row" is chosen.
  AfterRowEdit->setEnabled(where == TRunsWhere::AfterRow);
}

void TInsertRunsDlg::FormActivate(TTableForm* table) {
  // A QPointer, so a table closed while the dialog is open reads as null in OKBtnClick.
  table_ = table;
  (InsertRows ? InsertButton : DeleteButton)->setChecked(true);
  (Where == TRunsWhere::AtTop      ? Attop
   : Where == TRunsWhere::AtBottom ? Atbottom
                                   : AfterRow)
      ->setChecked(true);
  // OKBtnClick does not store the typed numbers in these members, so each opening proposes the
  // same values again.
  AfterRowEdit->setText(toQ(IntToShortStr(AfterRowValue)));
  RowsEdit->setText(toQ(IntToShortStr(RowsValue)));
  // setChecked does not emit clicked, so the enabled state of AfterRowEdit has to be set here to
  // match the restored Where.
  SetWhere(Where);
}

void TInsertRunsDlg::OKBtnClick() {
  TTableForm* table = table_.data();
  // With no table there is nothing to change; the dialog closes as if cancelled.
  if (!table) {
    reject();
    return;
  }
  const int runs = table->Runs();
  // The run count lets ReadRunsRequest judge the count and the position against the table as it is
  // now.
  const TRunsRequest request = ReadRunsRequest(InsertRows, Where, fromQ(RowsEdit->text()),
                                               fromQ(AfterRowEdit->text()), runs);
  if (request.Refused != TRunsField::None) {
    // The field is focused with its text selected, after the message of its problem if it
    // has one; the dialog stays open.
    if (!request.Problem.empty()) MsgBox(request.Problem, 0, true);
    // Any refused field other than Rows is the row edit.
    QLineEdit* field = request.Refused == TRunsField::Rows ? RowsEdit : AfterRowEdit;
    field->setFocus();
    field->selectAll();
    return;
  }
  if (request.DeletesAll) {
    // Deleting every run closes the table, after its close question.
    table->close();
    // The dialog is accepted whether or not the table's close question lets it close.
    accept();
    return;
  }
  // The wait cursor lasts until the method returns, so it covers the copy, the change and the
  // hand-over.
  const TWaitCursor hourglass;
  TTableColumnList columns = table->TableColumns();
  // The copy is changed in place; the returned run count is what the table takes as its new number
  // of runs.
  const int newRuns = InsertDeleteRuns(columns, runs, request.Count, request.Position);
  // The alter dialog proposes the runs up to the new last one.
  table->ChangeTable({.Columns = std::move(columns),
                      .Runs = newRuns,
                      .AlterLastRun = newRuns,
                      .Modifies = request.Count != 0});
  accept();
}

} // namespace qor
