// QORPAD > Make QORPAD file: the generator dialog on the active deck text window, and the demo
// installation's decks turned into annotated decks that open as forms and run in the kernel with
// the results of the plain decks.
#include "WorkbenchTestSupport.h"

#include "deck_editor/Makeqorp_Dlg.h"
#include "deck_editor/Qorpad.h"
#include "tests/support/ListTexts.h"
#include "workbench/EditorU.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>

#include <gtest/gtest.h>

using namespace qor;

namespace {

const std::string kDeck = "SIMULATION 0 10 1\r\n"
                          "UNIT 1 TYPE 31 Lag\r\nPARAMETERS 2\r\n0.5 1\r\n"
                          "INPUTS 1\r\n0,0\r\n50\r\nDERIVATIVES 1\r\n0\r\nEND\r\n";

class MakeTest : public WorkbenchTest {
protected:
  void startOnDemo() {
    start([](TSetupSettings& s) {
      s.QorsimDir = QOR_DEMO_DIR;
      s.IncludeHeader = 1;
      s.IncludeSimCard = 1;
    });
  }
  std::string put(const std::string& name, const std::string& bytes) {
    const std::string path = home.path(name);
    replaceFileAtomically(path, bytes);
    return path;
  }
  // Opens the file and makes its window the active one, as a click on it would.
  TDocForm* openText(const std::string& path) {
    form->ReadaFile(path);
    TDocForm* window = form->DocWindows().back();
    form->mdiArea()->setActiveSubWindow(window);
    form->ActiveChild = window;
    form->UpdateMenu();
    return window;
  }
};

// In the dialog: every value that can be chosen, in every unit; the header, and the simulation
// card when asked.
int ChooseEverything(QDialog& d, bool card) {
  auto& dlg = static_cast<TMakeQORPADDlg&>(d);
  for (int u = 0; u < dlg.UnitBox->count(); ++u) {
    dlg.UnitBox->setCurrentRow(u);
    dlg.ActiveBox = dlg.ParBox;
    dlg.AllClick();
    dlg.ActiveBox = dlg.InpBox;
    dlg.AllClick();
  }
  dlg.Header->setChecked(true);
  dlg.Simulationcard->setChecked(card);
  dlg.OKBtn->click();
  return d.result();
}

struct TDriven {
  int exitCode = -1;
  QString out;
};

// The deck through the demo kernel as the runner calls it.
TDriven Drive(const std::string& deck) {
  QProcess driver;
  driver.start(QOR_BINARY_DIR "/kernel/driver/QORDRIVE", {pathToQ(deck)});
  driver.waitForFinished(120000);
  return {driver.exitCode(), QString::fromLatin1(driver.readAllStandardOutput())};
}

// What a run left in a directory, by file name, but for the decks and the listing (which echoes
// the deck).
std::map<QString, QByteArray> Results(const QString& dir) {
  std::map<QString, QByteArray> out;
  for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files)) {
    const QString ext = f.suffix().toUpper();
    if (ext == "DCK" || ext == "QPD" || ext == "LST" || ext == "BAK")
      continue;
    QFile file(f.filePath());
    file.open(QIODevice::ReadOnly);
    out[f.fileName()] = file.readAll();
  }
  return out;
}

} // namespace

// The generator reads the deck as it was saved last; the dialog holds that deck's units.
TEST_F(MakeTest, MakeShowsTheGeneratorOnTheSavedDeck) {
  startOnDemo();
  auto* text = qobject_cast<TEditForm*>(openText(put("LAG.DCK", kDeck)));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->Tag, TagDeckText);
  text->Editor->appendPlainText("UNIT 2 TYPE 31 Unsaved");
  EXPECT_TRUE(form->Item("MakeQORPADfile1")->isEnabled());
  ui.expectModal(
      [](QDialog& d) {
        auto& dlg = static_cast<TMakeQORPADDlg&>(d);
        EXPECT_EQ(texts(dlg.UnitBox), QStringList{"UNIT 1 TYPE 31 LAG"});
        EXPECT_EQ(texts(dlg.ParBox), (QStringList{" Time constant", " Gain"}));
        EXPECT_EQ(texts(dlg.InpBox), QStringList{" Driving value"});
        EXPECT_TRUE(dlg.Header->isChecked());
        EXPECT_TRUE(dlg.Simulationcard->isChecked());
        // F1 opens the help file, as in the workbench's other dialogs.
        const auto* key = dlg.findChild<QShortcut*>("HelpKey");
        EXPECT_TRUE(key && key->key() == QKeySequence(Qt::Key_F1));
        dlg.CancelBtn->click();
        return int(mrCancel);
      },
      "MakeQORPADDlg");
  form->Item("MakeQORPADfile1")->trigger();
  EXPECT_FALSE(home.exists("LAG.QPD"));
}

// Without an installation directory of its own the generator takes the home directory's, as
// Calculate does.
TEST_F(MakeTest, WithoutAnInstallationTheHomeDirectoryHoldsTheTypeFiles) {
  start([](TSetupSettings& s) { s.QorsimDir.clear(); });
  QDir().mkpath(pathToQ(home.path("INFO")));
  ASSERT_TRUE(QFile::copy(QOR_DEMO_DIR "/INFO/TYPE31.INF", pathToQ(home.path("INFO/TYPE31.INF"))));
  openText(put("LAG.DCK", kDeck));
  ui.expectModal(
      [](QDialog& d) {
        auto& dlg = static_cast<TMakeQORPADDlg&>(d);
        EXPECT_EQ(texts(dlg.ParBox), (QStringList{" Time constant", " Gain"}));
        dlg.CancelBtn->click();
        return int(mrCancel);
      },
      "MakeQORPADDlg");
  form->Item("MakeQORPADfile1")->trigger();
  EXPECT_EQ(form->Settings.QorsimDir, homeDir());
}

// Only a deck text window has a deck for the generator: another text window whose name enables
// the item gets nothing, and neither does a deck editor window.
TEST_F(MakeTest, MakeActsOnDeckTextWindowsOnly) {
  startOnDemo();
  openText(put("LAG.DEK", kDeck));
  EXPECT_TRUE(form->Item("MakeQORPADfile1")->isEnabled());
  form->MakeQORPADfile1Click();
  form->ReadaFile(put("A.QPD", "*QORPAD\r\nT0=20\r\n*|Start |C|F|17.7778|1.8|-50|200.0|\r\nEND\r\n"));
  ASSERT_NE(form->LastQorpadForm.data(), nullptr);
  EXPECT_FALSE(form->Item("MakeQORPADfile1")->isEnabled());
  form->MakeQORPADfile1Click();
}

TEST_F(MakeTest, ADeckThatIsGoneIsReported) {
  startOnDemo();
  const std::string deck = put("LAG.DCK", kDeck);
  openText(deck);
  QFile::remove(pathToQ(deck));
  ui.expectMessage(mrOk, pathToQ("Error 2 (No such file or directory) while reading file " + deck));
  form->Item("MakeQORPADfile1")->trigger();
}

// Every deck of the demo installation, with every value that can be chosen made a field: the
// annotated deck opens as a form, and the kernel gives it the results of the plain deck (a deck
// with errors the same count of errors, a failing run the same failure).
TEST_F(MakeTest, EveryDemoDeckBecomesAFormThatRunsAsThePlainDeck) {
  startOnDemo();
  const QDir demo(QOR_DEMO_DIR);
  const QStringList decks = demo.entryList({"*.DCK"}, QDir::Files);
  ASSERT_GE(decks.size(), 5);
  for (const QString& name : decks) {
    SCOPED_TRACE(name.toStdString());
    const QString plainDir = pathToQ(home.path("plain-" + name.toStdString()));
    const QString madeDir = pathToQ(home.path("made-" + name.toStdString()));
    QDir().mkpath(plainDir);
    QDir().mkpath(madeDir);
    ASSERT_TRUE(QFile::copy(demo.filePath(name), plainDir + "/" + name));
    ASSERT_TRUE(QFile::copy(demo.filePath(name), madeDir + "/" + name));
    const QString qpd = madeDir + "/" + QFileInfo(name).completeBaseName() + ".QPD";

    openText(pathFromQ(madeDir + "/" + name));
    if (name == "ERRORS.DCK")
      ui.expectMessage(mrOk, "TYPE99.INF"); // a type without its file
    ui.expectModal([](QDialog& d) { return ChooseEverything(d, false); }, "MakeQORPADDlg");
    ui.expectFileDialog({true, qpd, 1});
    form->Item("MakeQORPADfile1")->trigger();
    ASSERT_TRUE(QFile::exists(qpd));

    form->ReadaFile(pathFromQ(qpd));
    auto* made = qobject_cast<TQORPADForm*>(form->LastQorpadForm.data());
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->Model().Rows().empty());

    const TDriven plain = Drive(pathFromQ(plainDir + "/" + name));
    const TDriven annotated = Drive(pathFromQ(qpd));
    EXPECT_EQ(annotated.exitCode, plain.exitCode);
    EXPECT_EQ(annotated.out, plain.out);
    const auto results = Results(plainDir);
    EXPECT_EQ(Results(madeDir), results);
    if (name != "ERRORS.DCK") {
      EXPECT_FALSE(results.empty());
    }
  }
}

// The live plot deck with plotter labels that begin like a simulation, an ASSIGN and an END
// line: the labels are the plotter's in the annotated deck too, which runs as the plain deck and
// writes the same results, labels and all.
TEST_F(MakeTest, APlottersLabelsStayItsLabelsAndTheDeckRunsTheSame) {
  startOnDemo();
  std::string text = readFileBytes(QOR_DEMO_DIR "/LIVEPLOT.DCK").value_or("");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\r\nSquare\r\n", "\r\nSimulated sine\r\n"},
                                 {"\r\nTau 0.25\r\n", "\r\nAssumed scale\r\n"},
                                 {"\r\nSlope 1\r\n", "\r\nEnding slope\r\n"}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  QDir().mkpath(pathToQ(home.path("plain")));
  QDir().mkpath(pathToQ(home.path("made")));
  const std::string plainDeck = put("plain/LABELS.DCK", text);
  const std::string deck = put("made/LABELS.DCK", text);
  const QString qpd = pathToQ(home.path("made/LABELS.QPD"));
  openText(deck);
  ui.expectModal([](QDialog& d) { return ChooseEverything(d, false); }, "MakeQORPADDlg");
  ui.expectFileDialog({true, qpd, 1});
  form->Item("MakeQORPADfile1")->trigger();
  ASSERT_TRUE(QFile::exists(qpd));

  const TDriven plain = Drive(plainDeck);
  const TDriven annotated = Drive(pathFromQ(qpd));
  EXPECT_EQ(plain.exitCode, 0) << plain.out.toStdString();
  EXPECT_EQ(annotated.exitCode, plain.exitCode) << annotated.out.toStdString();
  EXPECT_EQ(annotated.out, plain.out);
  const auto results = Results(pathToQ(home.path("plain")));
  ASSERT_EQ(results.count("LABELS.PLT"), 1u);
  EXPECT_TRUE(results.at("LABELS.PLT").contains("TIME Simulated_sine Assumed_scale "));
  EXPECT_EQ(Results(pathToQ(home.path("made"))), results);
}

// With the simulation card the deck runs the card's 28 days of hourly steps: its START, STOP and
// STEP take the place of the deck's own simulation line.
TEST_F(MakeTest, TheSimulationCardRunsItsOwnPeriod) {
  startOnDemo();
  const std::string deck = home.path("DEMO.DCK");
  ASSERT_TRUE(QFile::copy(QOR_DEMO_DIR "/DEMO.DCK", pathToQ(deck)));
  const QString qpd = pathToQ(home.path("DEMO.QPD"));
  openText(deck);
  ui.expectModal([](QDialog& d) { return ChooseEverything(d, true); }, "MakeQORPADDlg");
  ui.expectFileDialog({true, qpd, 1});
  form->Item("MakeQORPADfile1")->trigger();
  form->ReadaFile(pathFromQ(qpd));
  ASSERT_NE(qobject_cast<TQORPADForm*>(form->LastQorpadForm.data()), nullptr);
  const TDriven run = Drive(pathFromQ(qpd));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains("672 steps")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("result 0")) << run.out.toStdString();
}

// A deck line longer than 255 characters would be read cut (an equation of 303 characters
// summing to 150 would give another result): Make refuses the deck with a message naming the
// file and the line, shows no dialog and writes nothing.
TEST_F(MakeTest, ADeckWithALineTooLongIsRefusedAndNothingIsWritten) {
  startOnDemo();
  std::string sum = "X = 0";
  for (int i = 0; i < 75; ++i) sum += " + 2";
  ASSERT_EQ(sum.size(), 305u);
  std::string deck = kDeck;
  deck.insert(0, "EQUATIONS 1\r\n" + sum + "\r\n");
  const std::string path = put("LONG.DCK", deck);
  ui.expectMessage(mrOk, pathToQ(path + " has 1 line longer than 255 characters"));
  openText(path);
  ui.expectMessage(mrOk, pathToQ("The line holds 305 characters, and a deck line holds at most "
                                 "255: the annotated deck would compute with the line cut."));
  form->Item("MakeQORPADfile1")->trigger();
  EXPECT_TRUE(ui.records.back().message.text.endsWith(pathToQ("\nFile " + path + ", line 2")));
  EXPECT_FALSE(home.exists("LONG.QPD"));
  EXPECT_EQ(home.read("LONG.DCK"), deck);
}

// The simulation card names its choice files in the installation's folder of them, from the
// installation's top: the annotated deck opens in a copied installation with that
// installation's files, and names none of the installation it was made in. Without the files
// the form says which file it misses. A deck that names them by a whole path, as decks made
// before did, still opens.
TEST_F(MakeTest, TheSimulationCardsChoiceFilesAreThoseOfTheInstallationInUse) {
  startOnDemo();
  const std::string deck = home.path("LAG.DCK");
  put("LAG.DCK", kDeck);
  const QString qpd = pathToQ(home.path("LAG.QPD"));
  openText(deck);
  ui.expectModal([](QDialog& d) { return ChooseEverything(d, true); }, "MakeQORPADDlg");
  ui.expectFileDialog({true, qpd, 1});
  form->Item("MakeQORPADfile1")->trigger();
  const std::string made = home.read("LAG.QPD");
  EXPECT_NE(made.find("|/QORBOX/Month1.dat|1|2|0\r\n"), std::string::npos) << made;
  EXPECT_NE(made.find("|/QORBOX/Length.dat|2|1|0\r\n"), std::string::npos) << made;
  EXPECT_EQ(made.find(QOR_DEMO_DIR), std::string::npos) << made;

  auto monthItems = [&]() -> QStringList {
    auto* f = qobject_cast<TQORPADForm*>(form->LastQorpadForm.data());
    if (!f) return {};
    for (std::size_t row = 0; row < f->Model().Rows().size(); ++row) {
      const TFileInput* list = f->Controls(row).ListBox;
      if (!list || f->Model().Row(row).Name != "MONTH") continue;
      QStringList items;
      for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
      return items;
    }
    return {};
  };
  form->ReadaFile(pathFromQ(qpd));
  EXPECT_EQ(monthItems().value(1), "February");

  // A copy of the installation, whose month list is its own.
  const std::string copy = home.path("copy");
  QDir().mkpath(pathToQ(copy + "/QORBOX"));
  replaceFileAtomically(copy + "/QORBOX/Month1.dat", "2\r\nJanvier,0\r\nFevrier,744\r\n");
  ASSERT_TRUE(QFile::copy(QOR_DEMO_DIR "/QORBOX/Length.dat", pathToQ(copy + "/QORBOX/Length.dat")));
  form->Settings.QorsimDir = copy;
  form->ReadaFile(pathFromQ(qpd));
  EXPECT_EQ(monthItems(), (QStringList{"Janvier", "Fevrier"}));

  const std::string bare = home.path("bare");
  QDir().mkpath(pathToQ(bare));
  form->Settings.QorsimDir = bare;
  ui.expectMessage(mrOk, pathToQ(bare + "/QORBOX/Month1.dat was not found"));
  form->ReadaFile(pathFromQ(qpd));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form->LastQorpadForm.isNull());

  // Made before: the whole path of the installation it was made in.
  std::string old = made;
  for (const char* name : {"/QORBOX/Month1.dat", "/QORBOX/Length.dat"})
    old.replace(old.find(name), std::string(name).size(), std::string(QOR_DEMO_DIR) + name);
  form->ReadaFile(put("OLD.QPD", old));
  EXPECT_EQ(monthItems().value(1), "February");
}
