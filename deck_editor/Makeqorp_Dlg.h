#pragma once
// The dialog "Make QORPAD File": the units of a plain deck, and for the unit chosen its
// parameters and inputs with the descriptions of its type, among which the user picks the values
// that become fields of the annotated deck's form; OK asks for the file and writes it.
#include "deck_editor/logic/Makeqorp_Generator.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qor {
struct TSetupSettings;

class TMakeQORPADDlg : public QDialog {
  Q_OBJECT
public:
  // settings: the workbench's settings, whose QORSIM directory the types and the header come
  // from and whose include defaults the check boxes take.
  explicit TMakeQORPADDlg(const TSetupSettings& settings, QWidget* parent = nullptr);

  // Reads the deck (DeckFile) and fills the lists; false, after its message, when the deck
  // does not open.
  bool MakeDeck(const std::string& deckFile);
  // FormActivate, then the modal show; the modal result.
  int Execute();

  // The check boxes from the settings.
  void FormActivate();
  void FillUnitBox();
  // The rows of the unit chosen; a row shows selected when its value is chosen.
  void FillParamInputBox();
  // The selection of the rows shown goes into the descriptions of the unit at PreviousUnit.
  void SetParamInputBox();
  void UnitBoxClick();
  // All and None act on the input list when it was entered last, else on the parameter list.
  void AllClick();
  void NoneClick();
  // A press on an input that cannot be chosen deselects it, with a beep.
  void InpBoxMouseDown(int row);
  // Asks for the annotated deck's name and writes it; the dialog then closes with OK, also
  // when the name was not given.
  void OKBtnClick();

  QLabel* Units;
  QListWidget* UnitBox;
  QGroupBox* IncludeBox;
  QCheckBox* Header;
  QCheckBox* Simulationcard;
  QLabel* Parameters;
  QListWidget* ParBox;
  QLabel* Inputs;
  QListWidget* InpBox;
  QPushButton* All;
  QPushButton* None;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // The list that had the focus last, or none.
  QListWidget* ActiveBox = nullptr;
  // The unit whose rows the value lists show.
  int PreviousUnit = 0;
  std::string DeckFile;
  // The units, the variables and the simulation line of the deck.
  TDeckGenerator Generator;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const TSetupSettings& settings_;
  TUnitInfo* ShownUnit();
  // Every selectable row (select), or every row, of the list All and None act on.
  void SelectRowsOfActiveList(bool select);
};

} // namespace qor
