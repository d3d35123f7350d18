#pragma once
// The workbench settings: the globals that live for the whole run, the settings file
// QORHUB.DFT in the home directory, the kernel's option file CFGSET.QOR, and the setup dialog.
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

// The settings, in the order in which QORHUB.DFT holds them.
extern std::int32_t UnitSystem;     // 1 SI, 2 English
extern std::int32_t IncludeHeader;  // 0 or 1
extern std::int32_t IncludeSimCard; // 0 or 1
extern std::uint8_t Use32Bit;       // 0 or 1
extern std::string CompileCommand;
extern std::string RebuildCommand;
extern std::string UserCommand;
extern std::string QorsimDir;
extern std::string PlanixDir;
extern std::string MuraxoDir;
extern std::string ZevDir;
extern std::string TidexDir;
extern std::string GridderDir;
// Not stored: VELTRIX in place of PLANIX as the graphical pre-processor.
extern bool VeltrixMode;

constexpr std::size_t DftSize = 4116;

// The settings as the bytes of QORHUB.DFT.
std::string EncodeDFT();
// Fills the settings from the bytes of QORHUB.DFT; false (and nothing changed) when there
// are fewer than DftSize bytes. Bytes after DftSize are ignored.
bool DecodeDFT(const std::string& bytes);

enum class DftStatus { Read, Missing, Damaged };
// Fills the settings from HomeDir + "/QORHUB.DFT". Missing: the message asking for the file
// has been shown and the program must end. Damaged (unreadable or short): a message naming the
// file and its size has been shown; the settings stay as they were and the program goes on.
DftStatus ReadDFT();
// Writes the settings to HomeDir + "/QORHUB.DFT", replacing it atomically; false after a
// failure, whose message has been shown.
bool WriteDFT();

// The seven yes/no options of CFGSET.QOR, lines 2 to 8.
constexpr int CfgOptionCount = 7;
using TCfgOptions = std::array<bool, CfgOptionCount>;
// An option is set when its line begins with "Y" or "y"; a missing or empty line is not set.
TCfgOptions ReadCfgOptions(const std::vector<std::string>& lines);
// The new CFGSET.QOR: line 1 copied, lines 2 to 8 with their first character made "Y" or "N"
// (an empty or missing line stays empty), later lines dropped.
std::vector<std::string> RewriteCfgLines(const std::vector<std::string>& lines,
                                         const TCfgOptions& options);
// Rewrites HomeDir + "/CFGSET.QOR" with these options, the previous version kept in
// CFGSET.BAK. Both files are replaced atomically; false after a failure, whose message has
// been shown (CFGSET.QOR is then as it was).
bool RewriteCfgFile(const TCfgOptions& options);

// Every deck editor window converts its values from one unit system to the other and repaints.
void ConvertDeckEditorUnits(int oldSystem, int newSystem);

class TSetupDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSetupDlg(QWidget* parent = nullptr);

  // Loads the controls and shows the dialog modally. Without CFGSET.QOR only the message is
  // shown. Returns the modal result.
  int Execute();

  // Loads the controls from the settings and CFGSET.QOR; false (after the message) when
  // CFGSET.QOR cannot be read.
  bool FormActivate();
  void TabSetClick(int index);
  // OK and Cancel alike: apply the controls to the settings, rewrite CFGSET.QOR, close.
  void OKBtnClick();
  // As OK, and the settings are written to QORHUB.DFT.
  void StoreClick();

  // Cancel (and Escape): applied and rewritten like OK, only the modal result differs.
  void reject() override;

private:
  void ApplyUnitSystem();
  void ApplyControls();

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
  QLineEdit* PLANIXX;
  QLineEdit* MURAXO;
  QLineEdit* ZEV;
  QLineEdit* TIDEX;
  QLineEdit* GRIDDER;
  QRadioButton* B16;
  QRadioButton* B32;
};

extern TSetupDlg* SetupDlg;
