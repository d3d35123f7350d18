/*
 * Shows the units that the generator reads from a deck and, for the unit picked in UnitBox, its
 * parameter and input rows, whose selection is kept in that unit's infos. PreviousUnit names the
 * unit the value lists show, so a change of unit first stores the lists into the old unit and only
 * then refills them from the new one. The event filter records which list had the focus last, and
 * All and None act on that list. OK stores the lists once more, asks for a file until one is
 * written or the file dialog is cancelled, then releases the generator and accepts.
 */
#include "deck_editor/Makeqorp_Dlg.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Named.h"
#include "workbench/HelpFile.h"
#include "workbench/Utilu.h"
#include "workbench/logic/SetupSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace qor {

namespace {

// Builds the widget through Named with any extra arguments, such as its caption, and gives it a
// parent and a fixed geometry; the parent owns it from then on.
template <class W, class... Args>
W* Placed(const char* name, QWidget* parent, int left, int top, int width, int height,
          Args&&... args) {
  W* widget = Named<W>(name, std::forward<Args>(args)...);
  widget->setParent(parent);
  widget->setGeometry(left, top, width, height);
  return widget;
}

// Both value lists sit at y 112 with the same size and differ only in their left edge;
// MultiSelection lets a click toggle a row without a modifier key.
QListWidget* ValueList(const char* name, QWidget* parent, int left) {
  auto* list = Placed<QListWidget>(name, parent, left, 112, 273, 106);
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  return list;
}

// Row i shows selected only when it is selectable and infos[i].Selected is 1, so infos needs at
// least as many entries as rows.
void FillRows(QListWidget* list, const std::vector<TValueRow>& rows,
              const std::vector<TInfoItem>& infos) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QListWidgetItem(toQ(rows[i].Text), list);
    item->setSelected(rows[i].Selectable && infos[i].Selected == 1);
  }
}

// Stops at the shorter of rows and the list; a row that cannot be selected keeps the value it had
// stored.
void StoreRows(const QListWidget* list, const std::vector<TValueRow>& rows,
               std::vector<TInfoItem>& infos) {
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(list->count()); ++i)
    if (rows[i].Selectable)
      infos[i].Selected = list->item(static_cast<int>(i))->isSelected() ? 1 : 0;
}

// Selecting touches only selectable rows, but clearing reaches every row, so None also clears a
// row that cannot be chosen.
void SelectRows(QListWidget* list, const std::vector<TValueRow>& rows, bool select) {
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(list->count()); ++i)
    if (!select || rows[i].Selectable)
      list->item(static_cast<int>(i))->setSelected(select);
}

// Every message of the generator, those it carries on past as they arise and those that end a
// step: an error box with an OK button, after a beep.
void ShowDeckMessage(const std::string& text) { MsgBox(text, 0, true); }

} // namespace

// Lays out a fixed 577 by 273 dialog with the unit list on top, the two value lists below it and
// four buttons along the bottom, then centres it on the primary screen.
TMakeQORPADDlg::TMakeQORPADDlg(const TSetupSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName("MakeQORPADDlg");
  setWindowTitle("Make QORPAD File");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font("DejaVu Sans", 8);
  font.setBold(true);
  setFont(font);
  setFixedSize(577, 273);

  Units = Placed<QLabel>("Units", this, 132, 8, 30, 13, "&Units");
  UnitBox = Placed<QListWidget>("UnitBox", this, 11, 24, 273, 67);
  Units->setBuddy(UnitBox);
  IncludeBox = Placed<QGroupBox>("IncludeBox", this, 318, 22, 139, 65, "Include");
  Header = Placed<QCheckBox>("Header", IncludeBox, 22, 18, 97, 17, "Header");
  Simulationcard = Placed<QCheckBox>("Simulationcard", IncludeBox, 22, 40, 115, 17,
                                     "Simulation card");
  Parameters = Placed<QLabel>("Parameters", this, 115, 96, 64, 13, "&Parameters");
  ParBox = ValueList("ParBox", this, 11);
  Parameters->setBuddy(ParBox);
  Inputs = Placed<QLabel>("Inputs", this, 408, 96, 36, 13, "&Inputs");
  InpBox = ValueList("InpBox", this, 296);
  Inputs->setBuddy(InpBox);
  // Labels and check boxes take the width of their text: the font is wider than the old one.
  for (QLabel* label : {Units, Parameters, Inputs})
    label->resize(label->sizeHint().width(), label->height());
  // Each check box grows to the width of its text, and the group box grows with it so that the
  // box's right edge keeps a 6 px margin; a box at x 22 that is 115 wide needs a group box at
  // least 143 wide, more than 139.
  for (QCheckBox* box : {Header, Simulationcard}) {
    box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    IncludeBox->resize(std::max(IncludeBox->width(), box->x() + box->width() + 6),
                       IncludeBox->height());
  }
  All = Placed<QPushButton>("All", this, 37, 232, 77, 27, "&All");
  None = Placed<QPushButton>("None", this, 180, 232, 77, 27, "&None");
  OKBtn = Placed<QPushButton>("OKBtn", this, 322, 232, 77, 27, "OK");
  CancelBtn = Placed<QPushButton>("CancelBtn", this, 465, 232, 77, 27, "Cancel");
  OKBtn->setDefault(true);
  OKBtn->setFocus();
  AddHelpKey(*this);

  // Their FocusIn events reach eventFilter, which sets ActiveBox for All and None.
  for (QListWidget* list : {UnitBox, ParBox, InpBox})
    list->installEventFilter(this);
  // FillUnitBox blocks this signal while it refills, so its own setCurrentRow does not store rows
  // into a unit that was already reset.
  connect(UnitBox, &QListWidget::currentRowChanged, this, &TMakeQORPADDlg::UnitBoxClick);
  // Runs after the list has handled the press, so InpBoxMouseDown can take back a selection that
  // the click just made.
  connect(InpBox, &QListWidget::pressed, this,
          [this](const QModelIndex& index) { InpBoxMouseDown(index.row()); });
  connect(All, &QPushButton::clicked, this, &TMakeQORPADDlg::AllClick);
  connect(None, &QPushButton::clicked, this, &TMakeQORPADDlg::NoneClick);
  connect(OKBtn, &QPushButton::clicked, this, &TMakeQORPADDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // Moves the dialog so that its centre lands on the centre of the screen.
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

// Only records the focused list; the event still goes on through the base filter.
bool TMakeQORPADDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (QListWidget* list : {UnitBox, ParBox, InpBox})
      if (watched == list)
        ActiveBox = list;
  return QDialog::eventFilter(watched, event);
}

bool TMakeQORPADDlg::MakeDeck(const std::string& deckFile) {
  // Set before the deck is read, so OKBtnClick proposes a name from it even when reading fails.
  DeckFile = deckFile;
  if (const TResult<> made = Generator.MakeDeck(deckFile, settings_.QorsimDir, ShowDeckMessage);
      !made) {
    ShowDeckMessage(made.Error());
    return false;
  }
  FillUnitBox();
  return true;
}

int TMakeQORPADDlg::Execute() {
  // The check boxes follow the settings when the dialog shows, not at every activation: a
  // choice made in it holds while it is open.
  FormActivate();
  return ui().showModal(*this);
}

void TMakeQORPADDlg::FormActivate() {
  Header->setChecked(settings_.IncludeHeader > 0);
  Simulationcard->setChecked(settings_.IncludeSimCard > 0);
}

// Uses PreviousUnit rather than the current row: when currentRowChanged fires, the row has already
// moved, but the lists still show the earlier unit.
TUnitInfo* TMakeQORPADDlg::ShownUnit() {
  const int row = PreviousUnit;
  if (row < 0 || static_cast<std::size_t>(row) >= Generator.UnitList.size())
    return nullptr;
  return &Generator.UnitList[static_cast<std::size_t>(row)];
}

// Clears the choices of every unit, so each deck starts with nothing selected; with no units,
// PreviousUnit is 0 but ShownUnit returns null.
void TMakeQORPADDlg::FillUnitBox() {
  const QSignalBlocker quiet(UnitBox);
  UnitBox->clear();
  for (TUnitInfo& unit : Generator.UnitList) {
    UnitBox->addItem(toQ(unit.DisplayText));
    for (TInfoItem& info : unit.ParamInfos)
      info.Selected = 0;
    for (TInfoItem& info : unit.InputInfos)
      info.Selected = 0;
  }
  if (UnitBox->count() > 0)
    UnitBox->setCurrentRow(0);
  PreviousUnit = 0;
  FillParamInputBox();
}

void TMakeQORPADDlg::FillParamInputBox() {
  ParBox->clear();
  InpBox->clear();
  // Reads the current row, unlike ShownUnit, because this fills the lists for the unit that has
  // just been chosen.
  const int row = UnitBox->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= Generator.UnitList.size())
    return;
  const TUnitInfo& unit = Generator.UnitList[static_cast<std::size_t>(row)];
  FillRows(ParBox, ParameterRows(unit), unit.ParamInfos);
  FillRows(InpBox, InputRows(unit), unit.InputInfos);
}

void TMakeQORPADDlg::SetParamInputBox() {
  TUnitInfo* unit = ShownUnit();
  if (!unit)
    return;
  StoreRows(ParBox, ParameterRows(*unit), unit->ParamInfos);
  StoreRows(InpBox, InputRows(*unit), unit->InputInfos);
}

// The order matters: storing after the refill would write the new unit's rows into the old unit.
void TMakeQORPADDlg::UnitBoxClick() {
  SetParamInputBox();
  FillParamInputBox();
  PreviousUnit = UnitBox->currentRow();
}

void TMakeQORPADDlg::AllClick() { SelectRowsOfActiveList(true); }

void TMakeQORPADDlg::NoneClick() { SelectRowsOfActiveList(false); }

void TMakeQORPADDlg::SelectRowsOfActiveList(bool select) {
  const TUnitInfo* unit = ShownUnit();
  if (!unit)
    return;
  if (ActiveBox == InpBox)
    SelectRows(InpBox, InputRows(*unit), select);
  else
    SelectRows(ParBox, ParameterRows(*unit), select);
}

void TMakeQORPADDlg::InpBoxMouseDown(int row) {
  const TUnitInfo* unit = ShownUnit();
  // A row beyond the list, or one with no matching value row, is left alone.
  if (!unit || row < 0 || row >= InpBox->count())
    return;
  const std::vector<TValueRow> rows = InputRows(*unit);
  if (static_cast<std::size_t>(row) < rows.size() && !rows[static_cast<std::size_t>(row)].Selectable) {
    InpBox->item(row)->setSelected(false);
    SoundBeep();
  }
}

void TMakeQORPADDlg::OKBtnClick() {
  // The choices still shown in the lists go into the unit before the deck is written.
  SetParamInputBox();
  FileDialogRequest request;
  request.save = true;
  request.filter = "QORPAD File|*.QPD";
  request.defaultExt = "QPD";
  request.fileName = pathToQ(ProposedQpdName(DeckFile));
  // A file that cannot be written (read-only, in a folder that is not there) is asked for
  // again after its message, with the choices kept; only Cancel gives them up.
  for (;;) {
    const FileDialogResult chosen = fileDialog(request);
    if (!chosen.accepted)
      break;
    const TResult<> written =
        Generator.WriteAnnotatedDeck(pathFromQ(chosen.fileName), Header->isChecked(),
                                     Simulationcard->isChecked(), settings_.QorsimDir,
                                     ShowDeckMessage);
    if (written)
      break;
    ShowDeckMessage(written.Error());
    // The name that failed becomes the dialog's default for the next try.
    request.fileName = chosen.fileName;
  }
  // Reached both after a write and after Cancel, so the dialog accepts either way.
  Generator.Release();
  accept();
}

} // namespace qor
