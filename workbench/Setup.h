#pragma once
// The workbench settings: the settings file QORHUB.DFT in the home directory, the kernel's option
// file CFGSET.QOR, and the setup dialog. The settings and the codecs of both files are in
// SetupSettings.h.
#include "workbench/logic/SetupSettings.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace qor {
class TMainWindowSeam;

enum class DftStatus { Read, Missing, Damaged };
// Fills the settings from homeDir + "/QORHUB.DFT". Missing: the message asking for the file
// has been shown and the program must end. Damaged (unreadable or short): a message naming the
// file and its size has been shown; the settings stay as they were and the program goes on.
DftStatus ReadDFT(const std::string& homeDir, TSetupSettings& settings);
// Writes the settings to homeDir + "/QORHUB.DFT", replacing it atomically; false after a
// failure, whose message has been shown.
bool WriteDFT(const std::string& homeDir, const TSetupSettings& settings);

// Rewrites homeDir + "/CFGSET.QOR" with these options, the previous version kept in
// CFGSET.BAK. Both files are replaced atomically; false after a failure, whose message has
// been shown (CFGSET.QOR is then as it was).
bool RewriteCfgFile(const std::string& homeDir, const TCfgOptions& options);

class TSetupDlg : public QDialog {
  Q_OBJECT
public:
  // main: the main window whose deck editor windows follow a switch of the unit system, and in
  // whose home directory the files lie; settings: the settings the dialog shows and changes.
  TSetupDlg(TMainWindowSeam& main, TSetupSettings& settings, QWidget* parent = nullptr);

  // Loads the controls and shows the dialog modally. Without CFGSET.QOR only the message is
  // shown. Returns the modal result.
  int Execute();

  // Loads the controls from the settings and CFGSET.QOR; false (after the message) when
  // CFGSET.QOR cannot be read.
  bool FormActivate();
  void TabSetClick(int index);
  // OK and Cancel alike: apply the controls to the settings, rewrite CFGSET.QOR, close. A
  // command or directory longer than its 255 bytes keeps the dialog open, after a message, with
  // nothing applied.
  void OKBtnClick();
  // As OK, and the settings are written to QORHUB.DFT, unless the rewrite of CFGSET.QOR
  // failed; the dialog closes only when both were written.
  void StoreClick();

  // Cancel (and Escape): applied and rewritten like OK, only the modal result differs.
  void reject() override;

private:
  TMainWindowSeam& main_;
  TSetupSettings& settings_;
  enum class TApplied { FieldTooLong, Applied, RewriteFailed };
  void ApplyUnitSystem();
  TApplied ApplyControls();

  QStackedWidget* Notebook;
  QTabBar* TabSet;
  std::array<QCheckBox*, CfgOptionCount> Options{};
  QRadioButton* SIB;
  QRadioButton* English;
  QCheckBox* Header;
  QCheckBox* Simulationcard;
  QLineEdit* Compile;
  QLineEdit* Build;
  QLineEdit* DOSCommand;
  QLineEdit* QORSIM;
  QLabel* PlanixLabel;
  QLineEdit* PLANIX;
  QLineEdit* MURAXO;
  QLineEdit* ZEV;
  QLineEdit* TIDEX;
  QLineEdit* GRIDDER;
  QRadioButton* B16;
  QRadioButton* B32;
};

} // namespace qor
