/*
 * Runs the "Alter Table Values" dialog on one table at a time. Execute activates it on a table,
 * which fills the column list and proposes the table's stored run range, then shows it modally. A
 * press on the increment panel opens the popup menu, whose actions set FillMode and rename the
 * panel. FillTable reads and checks the fields, stores the clamped run range back in the table,
 * then fills or clears the chosen column in a copy of the column list and hands the copy back
 * through ChangeTable. OK closes the dialog only when FillTable succeeds; Apply keeps it open.
 */
#include "plots_tables/Alterval.h"

#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Named.h"
#include "platform/WaitCursor.h"
#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "plots_tables/Table.h"
#include "workbench/HelpFile.h"
#include "workbench/Utilu.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Every field FillTable refuses goes through here, so the user can type over its text at once.
void refuse(QLineEdit* field) {
  field->setFocus();
  field->selectAll();
  SoundBeep();
}

} // namespace

TAlterValuesDlg::TAlterValuesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AlterValuesDlg");
  setWindowTitle("Alter Table Values");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  Label1 = Named<QLabel>("Label1", "First Run");
  FirstRunV = Named<QLineEdit>("FirstRunV");
  Label2 = Named<QLabel>("Label2", "Last Run");
  LastRunV = Named<QLineEdit>("LastRunV");
  ListBox = Named<QListWidget>("ListBox");
  GroupBox1 = Named<QGroupBox>("GroupBox1");
  ClearValues = Named<QRadioButton>("ClearValues", "Clear Values");
  SetValues = Named<QRadioButton>("SetValues", "Set Values");
  SetValues->setChecked(true);
  auto* g1 = new QVBoxLayout(GroupBox1);
  g1->addWidget(ClearValues);
  g1->addWidget(SetValues);
  FirstValueL = Named<QLabel>("FirstValueL", "First Value");
  FirstValue = Named<QLineEdit>("FirstValue");
  // The text "Increment" matches the default FillMode of fmIncrement; SetFillMode keeps the two
  // together from then on.
  LastIncBox = Named<QLabel>("LastIncBox", "Increment");
  LastIncBox->setFrameShape(QFrame::Panel);
  LastIncBox->setFrameShadow(QFrame::Raised);
  // A QLabel gives no click signal, so eventFilter catches the press on it to open PopupMenu.
  LastIncBox->installEventFilter(this);
  IncorLast = Named<QLineEdit>("IncorLast");
  PopupMenu = Named<QMenu>("PopupMenu", this);
  LastValue1 = PopupMenu->addAction("Last Value");
  LastValue1->setObjectName("LastValue1");
  Increment1 = PopupMenu->addAction("Increment");
  Increment1->setObjectName("Increment1");
  Multiplier1 = PopupMenu->addAction("Multiplier");
  Multiplier1->setObjectName("Multiplier1");
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  ApplyBtn = Named<QPushButton>("Button1", "Apply");
  Cancel = Named<QPushButton>("Cancel", "Cancel");
  HelpBtn = Named<QPushButton>("HelpBtn", "Help");
  HelpBtn->setVisible(false);

  auto* runs = new QGridLayout;
  runs->addWidget(Label1, 0, 0);
  runs->addWidget(FirstRunV, 0, 1);
  runs->addWidget(Label2, 1, 0);
  runs->addWidget(LastRunV, 1, 1);
  runs->addWidget(GroupBox1, 2, 0, 1, 2);
  auto* values = new QGridLayout;
  values->addWidget(FirstValueL, 0, 0);
  values->addWidget(FirstValue, 0, 1);
  values->addWidget(LastIncBox, 1, 0);
  values->addWidget(IncorLast, 1, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(runs);
  middle->addWidget(ListBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, ApplyBtn, Cancel, HelpBtn}) buttons->addWidget(b);
  auto* top = new QVBoxLayout(this);
  top->addLayout(middle);
  top->addLayout(values);
  top->addLayout(buttons);

  // Each action sets the mode and shows its own text on the panel, so the panel always names what
  // IncorLast holds.
  connect(LastValue1, &QAction::triggered, this, [this] { SetFillMode(fmLastValue); });
  connect(Increment1, &QAction::triggered, this, [this] { SetFillMode(fmIncrement); });
  connect(Multiplier1, &QAction::triggered, this, [this] { SetFillMode(fmMultiplier); });
  // Both buttons run the same slot, which reads SetValues alone to decide.
  connect(ClearValues, &QRadioButton::clicked, this, &TAlterValuesDlg::ShowValueFields);
  connect(SetValues, &QRadioButton::clicked, this, &TAlterValuesDlg::ShowValueFields);
  connect(OKBtn, &QPushButton::clicked, this, &TAlterValuesDlg::OKBtnClick);
  connect(ApplyBtn, &QPushButton::clicked, this, &TAlterValuesDlg::ApplyClick);
  // Cancel only closes; what Apply has already written to the table stays.
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

int TAlterValuesDlg::Execute(TTableForm* table) {
  FormActivate(table);
  return ui().showModal(*this);
}

void TAlterValuesDlg::FormActivate(TTableForm* table) {
  table_ = table;
  // The list is rebuilt at each activation, and FillTable turns a list row into a column number,
  // so the rows must keep the table's column order.
  ListBox->clear();
  if (table_)
    for (const TTableColumn& column : table_->TableColumns())
      ListBox->addItem(toQ(column.Name));
  // The first column is selected, so FillTable finds a selection unless the table has no columns.
  if (ListBox->count() > 0) ListBox->setCurrentRow(0);
  // Without a table the run fields keep whatever they showed before.
  if (table_) {
    FirstRunV->setText(toQ(IntToShortStr(table_->AlterFirstRun())));
    LastRunV->setText(toQ(IntToShortStr(table_->AlterLastRun())));
  }
  ShowValueFields();
}

void TAlterValuesDlg::SetFillMode(TFillMode mode) {
  FillMode = mode;
  // fmLastValue picks LastValue1, fmIncrement picks Increment1, and any other mode picks
  // Multiplier1.
  const QAction* item = mode == fmLastValue ? LastValue1 : mode == fmIncrement ? Increment1
                                                                               : Multiplier1;
  LastIncBox->setText(item->text());
}

void TAlterValuesDlg::ShowValueFields() {
  const bool set = SetValues->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(FirstValueL), static_cast<QWidget*>(FirstValue),
                     static_cast<QWidget*>(LastIncBox), static_cast<QWidget*>(IncorLast)})
    w->setVisible(set);
}

bool TAlterValuesDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LastIncBox && event->type() == QEvent::MouseButtonPress) {
    // At the dialog's origin, its frame included, plus the panel's place in the dialog.
    PopupMenu->popup(frameGeometry().topLeft() + LastIncBox->mapTo(this, QPoint(0, 0)));
    // The press is consumed, so the label does nothing more with it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TAlterValuesDlg::FillTable() {
  // table_ is a QPointer, so a table closed while the dialog was open reads as null, and nothing
  // is filled.
  TTableForm* table = table_.data();
  if (!table) return false;
  const int runs = table->Runs();
  std::int32_t first = 0;
  // A first run past the table would reach beyond its values.
  if (!TextToInt(fromQ(FirstRunV->text()), first) || first > runs) {
    refuse(FirstRunV);
    return false;
  }
  std::int32_t last = 0;
  // No upper check is made here, because last is clamped to the run count below.
  if (!TextToInt(fromQ(LastRunV->text()), last)) {
    refuse(LastRunV);
    return false;
  }
  // Worked example: with 20 runs, first 0 and last 50 give from 1 and to 20; first 15 and last 3
  // give from 15 and to 15, so only one run is altered.
  const int from = std::max(first, 1);
  const int to = std::max(std::min(last, runs), from);
  // Proposed at the next opening even when a field below is refused.
  table->ChangeTable({.AlterFirstRun = from, .AlterLastRun = to});
  const bool set = SetValues->isChecked();
  long double v = 0;
  long double a = 0;
  if (set) {
    bool ok = false;
    v = TextToRealInf(fromQ(FirstValue->text()), ok);
    if (!ok) {
      refuse(FirstValue);
      return false;
    }
    // IncorLast is read the same way whichever of last value, increment or multiplier FillMode
    // says it holds.
    a = TextToRealInf(fromQ(IncorLast->text()), ok);
    if (!ok) {
      refuse(IncorLast);
      return false;
    }
  }
  const QList<QListWidgetItem*> selected = ListBox->selectedItems();
  // An empty selection only beeps, with no field focused, and returns false, so OK leaves the
  // dialog open.
  if (selected.isEmpty()) {
    SoundBeep();
    return false;
  }
  // List row 0 stands for column 1, so the row is passed on plus one.
  const int col = ListBox->row(selected.first()) + 1;
  const TWaitCursor hourglass;
  // The fill works on a copy; the table itself changes only through ChangeTable.
  TTableColumnList columns = table->TableColumns();
  TTableColumn* column = FindColumn(columns, col);
  const bool found = column != nullptr;
  // A column that is not found beeps but still returns true, and the copy is handed back unchanged
  // with Modifies false.
  if (!found)
    SoundBeep();
  else if (set)
    FillRunRange(*column, from, to, FillMode, v, a);
  else
    ClearRunRange(*column, from, to);
  table->ChangeTable({.Columns = std::move(columns), .Modifies = found});
  return true;
}

void TAlterValuesDlg::OKBtnClick() {
  // A refused field keeps the dialog open for a correction.
  if (FillTable()) accept();
}

// The result is ignored: the dialog stays open either way, so several columns can be altered in
// one session.
void TAlterValuesDlg::ApplyClick() { FillTable(); }

} // namespace qor
