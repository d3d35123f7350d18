/*
 * Reads and writes the settings file QORHUB.DFT, rewrites the option file CFGSET.QOR through the
 * codecs of SetupSettings, and builds the setup dialog, whose pages are a stacked widget switched
 * by a tab bar. Execute loads the controls from the shared settings and CFGSET.QOR before showing.
 * OK, Cancel and Store all run ApplyControls, which checks the length of every text field before
 * touching any setting. Only then does it apply units, flags and texts and rewrite CFGSET.QOR.
 * Store writes QORHUB.DFT only after that rewrite succeeded.
 */
#include "workbench/Setup.h"

#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "workbench/HelpFile.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace qor {

namespace {

std::string dftPath(const std::string& homeDir) { return homeDir + "/QORHUB.DFT"; }
std::string cfgPath(const std::string& homeDir) { return homeDir + "/CFGSET.QOR"; }
std::string cfgBackupPath(const std::string& homeDir) { return homeDir + "/CFGSET.BAK"; }

// Index i of both arrays is index i of TCfgOptions: the i-th check box shows options[i] in
// FormActivate and sets it in ApplyControls.
const std::array<const char*, CfgOptionCount> kOptionNames = {
    "SimStatus", "WriteHeader", "WriteLabels", "WriteUnits",
    "CheckUnlinked", "CheckInputOutput", "PrintWarnings"};
const std::array<const char*, CfgOptionCount> kOptionCaptions = {
    "Display Simulation Status", "Write QORSIM Header", "Write Printer Labels",
    "Write Output Units", "Check for Unlinked Subroutines", "Check Input-Output Connections",
    "Print Warning Messages"};

// The setting an edit stands for: a text left as it was shown keeps the setting's bytes.
std::string editedName(const QLineEdit* edit, const std::string& setting) {
  return edit->text() == pathToQ(setting) ? setting : pathFromQ(edit->text());
}

} // namespace

DftStatus ReadDFT(const std::string& homeDir, TSetupSettings& settings) {
  const std::string path = dftPath(homeDir);
  const QFileInfo info(pathToQ(path));
  // Only a file that does not exist gives Missing; one that exists but cannot be read counts as
  // Damaged.
  if (!info.exists()) {
    MsgBox("Please copy the QORHUB.DFT file into the " + homeDir + " directory.", 0, true);
    return DftStatus::Missing;
  }
  const auto bytes = readFileBytes(path);
  // The size comes from QFileInfo, since a failed read leaves no bytes to count.
  const std::string size = IntToShortStr(info.size());
  if (!bytes) {
    MsgBox("The settings file " + path + " (" + size +
               " bytes) cannot be read. The program goes on with its default settings; "
               "Store in File > Setup writes the file anew.",
           0, true);
    return DftStatus::Damaged;
  }
  if (!DecodeDFT(*bytes, settings)) {
    MsgBox("The settings file " + path + " holds " + IntToShortStr(bytes->size()) +
               " bytes instead of " + IntToShortStr(DftSize) +
               ". The program goes on with its default settings; "
               "Store in File > Setup writes the file anew.",
           0, true);
    return DftStatus::Damaged;
  }
  return DftStatus::Read;
}

bool WriteDFT(const std::string& homeDir, const TSetupSettings& settings) {
  const std::string path = dftPath(homeDir);
  if (replaceFileAtomically(path, EncodeDFT(settings))) return true;
  MsgBox("The settings file " + path + " could not be written: " + WriteFailureReason() + ".", 0,
         true);
  return false;
}

bool RewriteCfgFile(const std::string& homeDir, const TCfgOptions& options) {
  const std::string file = cfgPath(homeDir);
  const std::string backup = cfgBackupPath(homeDir);
  // The file is read twice: its bytes go unchanged into the backup, and its lines are what
  // RewriteCfgLines rewrites. Either read failing stops before anything is written.
  const auto old = readFileBytes(file);
  const auto lines = readTextLines(file);
  if (!old || !lines) {
    MsgBox("The option file " + file + " cannot be read; it has not been rewritten.", 0, true);
    return false;
  }
  // The backup is written before the option file, so a failed rewrite still leaves the previous
  // version in CFGSET.BAK. A failed backup stops before CFGSET.QOR is touched.
  if (!replaceFileAtomically(backup, *old)) {
    MsgBox("The backup " + backup + " could not be written: " + WriteFailureReason() + ". " +
               file + " has not been rewritten.",
           0, true);
    return false;
  }
  if (!writeTextLines(file, RewriteCfgLines(*lines, options))) {
    MsgBox("The option file " + file + " could not be written: " + WriteFailureReason() +
               ". It is unchanged.",
           0, true);
    return false;
  }
  return true;
}

TSetupDlg::TSetupDlg(TMainWindowSeam& main, TSetupSettings& settings, QWidget* parent)
    : QDialog(parent), main_(main), settings_(settings) {
  setObjectName("SetupDlg");
  setWindowTitle("QORHUB Setup");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);

  Notebook = new QStackedWidget(this);
  Notebook->setObjectName("Notebook");

  // Pages join Notebook in the order of their page() calls, and the tab bar later takes their
  // object names as tab texts. The tabs therefore read Config, QORPAD, Compile, Directories, in
  // that order.
  auto page = [this](const QString& name, const QString& groupCaption,
                     const QString& groupName) {
    auto* p = new QWidget;
    p->setObjectName(name);
    auto* l = new QVBoxLayout(p);
    auto* g = new QGroupBox(groupCaption, p);
    g->setObjectName(groupName);
    l->addWidget(g);
    Notebook->addWidget(p);
    return g;
  };

  auto* configure = page("Config", "Configure", "ConfigureGroup");
  auto* cl = new QVBoxLayout(configure);
  for (int i = 0; i < CfgOptionCount; ++i) {
    Options[i] = new QCheckBox(kOptionCaptions[i], configure);
    Options[i]->setObjectName(kOptionNames[i]);
    cl->addWidget(Options[i]);
  }

  auto* qorpad = page("QORPAD", "QORPAD", "QORPADGroup");
  auto* ql = new QVBoxLayout(qorpad);
  auto* units = new QGroupBox("Units", qorpad);
  units->setObjectName("UnitsGroup");
  auto* ul = new QVBoxLayout(units);
  SIB = new QRadioButton("SI", units);
  SIB->setObjectName("SIB");
  English = new QRadioButton("English", units);
  English->setObjectName("English");
  ul->addWidget(SIB);
  ul->addWidget(English);
  auto* defaults = new QGroupBox("Include Defaults", qorpad);
  defaults->setObjectName("IncludeDefaultsGroup");
  auto* dl = new QVBoxLayout(defaults);
  Header = new QCheckBox("Header", defaults);
  Header->setObjectName("Header");
  Simulationcard = new QCheckBox("Simulation card", defaults);
  Simulationcard->setObjectName("Simulationcard");
  dl->addWidget(Header);
  dl->addWidget(Simulationcard);
  ql->addWidget(units);
  ql->addWidget(defaults);

  auto edits = [](QGroupBox* group) { return new QGridLayout(group); };
  auto addEdit = [](QGridLayout* grid, QLabel* label, const QString& name, const QString& text) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    e->setMinimumWidth(320);
    // Each edit goes below the grid's current rows, its label in column 0 and the edit in column
    // 1.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(e, row, 1);
    return e;
  };
  auto label = [](const QString& caption, const QString& name) {
    auto* l = new QLabel(caption);
    l->setObjectName(name);
    return l;
  };

  auto* compiler = page("Compile", "Compiler", "CompilerGroup");
  auto* gl = edits(compiler);
  // These texts show only until FormActivate, which sets every edit from the settings.
  Compile = addEdit(gl, label("Compile", "CompileLabel"), "Compile", "\\F32\\BIN\\FL32.EXE /c");
  Build = addEdit(gl, label("Rebuild", "BuildLabel"), "Build",
                  "\\F32\\BIN\\MAKE.EXE /S /F BLDQOR.DAT UPDATE");
  DOSCommand = addEdit(gl, label("User Command", "DOSCommandLabel"), "DOSCommand", "");

  auto* dirs = page("Directories", "Directories", "DirectoriesGroup");
  auto* dg = edits(dirs);
  QORSIM = addEdit(dg, label("QORSIM", "QORSIMLabel"), "QORSIM", "C:\\QORSIM14");
  PlanixLabel = label("PLANIX", "PlanixLabel");
  // The edit is named "PLANIXX", so the lookup of objectName + "Label" in ApplyControls cannot
  // find this label. The label is therefore kept in PlanixLabel and given to the field table.
  // FormActivate also renames it to VELTRIX.
  PLANIX = addEdit(dg, PlanixLabel, "PLANIXX", "C:\\QORSIM14\\PLANIX");
  MURAXO = addEdit(dg, label("MURAXO", "MURAXOLabel"), "MURAXO", "C:\\QORSIM14\\ZEV");
  ZEV = addEdit(dg, label("ZEV", "ZEVLabel"), "ZEV", "C:\\QORSIM14\\ZEV");
  TIDEX = addEdit(dg, label("TIDEX", "TIDEXLabel"), "TIDEX", "C:\\QORSIM14\\TIDEX");
  GRIDDER = addEdit(dg, label("GRIDDER", "GRIDDERLabel"), "GRIDDER", "C:\\QORSIM14\\GRIDDER");

  TabSet = new QTabBar(this);
  TabSet->setObjectName("TabSet");
  TabSet->setShape(QTabBar::RoundedSouth);
  for (int i = 0; i < Notebook->count(); ++i) TabSet->addTab(Notebook->widget(i)->objectName());
  TabSet->setCurrentIndex(0);
  Notebook->setCurrentIndex(0);
  // Connected only once the tabs exist and both indices are 0, so building the bar does not call
  // TabSetClick.
  connect(TabSet, &QTabBar::currentChanged, this, &TSetupDlg::TabSetClick);

  auto* okBtn = new QPushButton("OK", this);
  okBtn->setObjectName("OKBtn");
  okBtn->setDefault(true);
  auto* store = new QPushButton("Store", this);
  store->setObjectName("Store");
  auto* cancelBtn = new QPushButton("Cancel", this);
  cancelBtn->setObjectName("CancelBtn");
  connect(okBtn, &QPushButton::clicked, this, &TSetupDlg::OKBtnClick);
  // reject is overridden, so Cancel applies the controls just as OK does.
  connect(cancelBtn, &QPushButton::clicked, this, &TSetupDlg::reject);
  connect(store, &QPushButton::clicked, this, &TSetupDlg::StoreClick);

  // Kept for the file's Use32Bit byte; the user never sees it.
  auto* version = new QGroupBox("Version", this);
  version->setObjectName("VersionGroup");
  auto* vl = new QVBoxLayout(version);
  B16 = new QRadioButton("16 bit", version);
  B16->setObjectName("B16");
  B32 = new QRadioButton("32 bit", version);
  B32->setObjectName("B32");
  vl->addWidget(B16);
  vl->addWidget(B32);
  B16->setChecked(true);
  version->setVisible(false);

  auto* left = new QVBoxLayout;
  left->addWidget(Notebook);
  left->addWidget(TabSet);
  auto* right = new QVBoxLayout;
  right->addWidget(okBtn);
  right->addWidget(store);
  right->addWidget(cancelBtn);
  right->addWidget(version);
  right->addStretch();
  auto* top = new QHBoxLayout(this);
  top->addLayout(left);
  top->addLayout(right);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

int TSetupDlg::Execute() {
  // Without a readable CFGSET.QOR the dialog is never shown and the result is mrCancel.
  if (!FormActivate()) return mrCancel;
  return ui().showModal(*this);
}

bool TSetupDlg::FormActivate() {
  const TSetupSettings& s = settings_;
  (s.UnitSystem == 1 ? SIB : English)->setChecked(true);
  (s.Use32Bit == 1 ? B32 : B16)->setChecked(true);
  Header->setChecked(s.IncludeHeader == 1);
  Simulationcard->setChecked(s.IncludeSimCard == 1);
  Compile->setText(pathToQ(s.CompileCommand));
  Build->setText(pathToQ(s.RebuildCommand));
  DOSCommand->setText(pathToQ(s.UserCommand));
  QORSIM->setText(pathToQ(s.QorsimDir));
  PLANIX->setText(pathToQ(s.PlanixDir));
  MURAXO->setText(pathToQ(s.MuraxoDir));
  TIDEX->setText(pathToQ(s.TidexDir));
  ZEV->setText(pathToQ(s.ZevDir));
  GRIDDER->setText(pathToQ(s.GridderDir));
  PlanixLabel->setText(s.VeltrixMode ? "VELTRIX" : "PLANIX");
  const std::string cfg = cfgPath(main_.StartPaths().HomeDir);
  // FileReadable is checked first; either it or the read failing gives nullopt and the message.
  const auto lines = FileReadable(cfg) ? readTextLines(cfg) : std::nullopt;
  if (!lines) {
    MsgBox("Please put the CFGSET.QOR file in the QORHUB directory", 1, true);
    return false;
  }
  const TCfgOptions options = ReadCfgOptions(*lines);
  for (int i = 0; i < CfgOptionCount; ++i) Options[i]->setChecked(options[i]);
  return true;
}

void TSetupDlg::TabSetClick(int index) { Notebook->setCurrentIndex(index); }

// A switch that a deck editor field refuses (its message shown) leaves the units as they were;
// the other settings apply all the same, so that the dialog closes and the field can be mended.
void TSetupDlg::ApplyUnitSystem() {
  const int wanted = SIB->isChecked() ? 1 : 2;
  // The old system is passed as well, and UnitSystem changes only when every deck editor
  // converted.
  if (main_.ConvertDeckEditorUnits(settings_.UnitSystem, wanted)) settings_.UnitSystem = wanted;
}

TSetupDlg::TApplied TSetupDlg::ApplyControls() {
  struct Field {
    QLineEdit* edit;
    std::string* setting;
    QLabel* label;
  };
  TSetupSettings& s = settings_;
  // The table is walked twice: once to check every length before anything is applied, then to
  // store the texts. The first pass returns at the first field that is too long, so no setting has
  // changed.
  const Field fields[] = {
      {Compile, &s.CompileCommand, nullptr}, {Build, &s.RebuildCommand, nullptr},
      {DOSCommand, &s.UserCommand, nullptr}, {QORSIM, &s.QorsimDir, nullptr},
      {PLANIX, &s.PlanixDir, PlanixLabel},   {MURAXO, &s.MuraxoDir, nullptr},
      {TIDEX, &s.TidexDir, nullptr},         {ZEV, &s.ZevDir, nullptr},
      {GRIDDER, &s.GridderDir, nullptr}};
  // A name that does not fit its short string is not cut behind the user's back: nothing is
  // applied, and the field is shown to be shortened.
  for (const Field& f : fields) {
    const std::string name = editedName(f.edit, *f.setting);
    // A field of 300 bytes, for example, fails here and the message reports "holds 300 bytes".
    if (name.size() <= kShortStringMax) continue;
    // The label is found by name, "QORSIM" giving "QORSIMLabel"; PLANIX's label comes from the
    // table. When no label is found, the edit's object name stands in the message.
    const QLabel* label = f.label ? f.label : findChild<QLabel*>(f.edit->objectName() + "Label");
    MsgBox("The field " + pathFromQ(label ? label->text() : f.edit->objectName()) + " holds " +
               IntToShortStr(static_cast<long long>(name.size())) +
               " bytes; a command or directory holds at most 255. Please shorten it.",
           0, true);
    // Setting the tab index fires currentChanged, whose TabSetClick also switches Notebook to the
    // page holding the field.
    for (int page = 0; page < Notebook->count(); ++page)
      if (Notebook->widget(page)->isAncestorOf(f.edit)) TabSet->setCurrentIndex(page);
    f.edit->setFocus();
    f.edit->selectAll();
    return TApplied::FieldTooLong;
  }
  ApplyUnitSystem();
  // B16 and B32 are hidden, so the Use32Bit value that FormActivate loaded is written back as it
  // was.
  s.Use32Bit = B16->isChecked() ? 0 : 1;
  s.IncludeHeader = Header->isChecked() ? 1 : 0;
  s.IncludeSimCard = Simulationcard->isChecked() ? 1 : 0;
  for (const Field& f : fields) *f.setting = editedName(f.edit, *f.setting);
  TCfgOptions options{};
  for (int i = 0; i < CfgOptionCount; ++i) options[i] = Options[i]->isChecked();
  // CFGSET.QOR is rewritten on every apply, even when no option changed.
  return RewriteCfgFile(main_.StartPaths().HomeDir, options) ? TApplied::Applied
                                                              : TApplied::RewriteFailed;
}

// OK and Cancel close also after a failed rewrite of the option file, whose message has been
// shown: the settings hold for the run all the same, and a dialog that could not be left while
// the file stays unwritable would hold the user.
void TSetupDlg::OKBtnClick() {
  // RewriteFailed closes with mrOk too; only a field that is too long keeps the dialog open.
  if (ApplyControls() != TApplied::FieldTooLong) done(mrOk);
}

void TSetupDlg::StoreClick() {
  // A failed rewrite ends the command: the settings file is not written, and the dialog stays
  // open to show that nothing was stored.
  if (ApplyControls() == TApplied::Applied && WriteDFT(main_.StartPaths().HomeDir, settings_))
    done(mrOk);
}

void TSetupDlg::reject() {
  // Escape reaches QDialog::reject, so it also applies the controls before closing with mrCancel.
  if (ApplyControls() != TApplied::FieldTooLong) done(mrCancel);
}

} // namespace qor
