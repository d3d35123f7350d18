// Runs with the runner and kernel of the demo installation.
#include "RunTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "platform/MoveList.h"
#include "plots_tables/Modplotu.h"
#include "plots_tables/Newtable.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu.h"
#include "plots_tables/Table_Grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

using namespace qor;

namespace {

class DemoRunTest : public RunTestBase {
protected:
  std::string copyDemoDeck(const std::string& name) {
    const std::string deck = home.path(name);
    EXPECT_TRUE(QFile::copy(QString(QOR_DEMO_DIR) + "/" + qor::pathToQ(name), qor::pathToQ(deck)));
    return deck;
  }
};

} // namespace

TEST_F(DemoRunTest, CalculateOnADemoDeckAddsItsListingAndOutputToTheWindowsMenu) {
  // The demo runner, ended by itself: the recorder in the runner's place hands the deck on
  // with "/N", as an unattended run.
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_FORWARD", QOR_DEMO_DIR "/QORSIM32");
  const std::string deck = copyDemoDeck("DEMO.DCK");
  form->ReadaFile(deck);
  addWindow(form->DocWindows().back());
  form->Item("Calculate1")->trigger();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + home.path("DEMO.LST")));
  const auto outputs = form->Menu("Output1")->actions();
  ASSERT_EQ(outputs.size(), 1);
  EXPECT_EQ(outputs[0]->text(), "DEMO.O7");
  EXPECT_NE(qor::readFileBytes(home.path("DEMO.O7")).value_or("").size(), 0u);
}

TEST_F(DemoRunTest, RunTableRunsTheDemoRunnerOnEachRunDeck) {
  start([](TSetupSettings& s) { s.QorsimDir = QOR_DEMO_DIR; });
  const std::string deck = copyDemoDeck("HEATING.DCK");
  makeTable(deck, {"AREA", "VOLUME"}, {{2, 0.2L}, {8, 0.5L}});
  form->RunTable1Click();
  // Each run keeps its listing and its output file apart by the run's suffix, and the
  // collector area of each run shows in its listing's echo of the deck.
  for (const char* name : {"HEATING.LST", "HEATING1.LST", "HEATING.OUT", "HEATING1.OUT"})
    EXPECT_TRUE(home.exists(name)) << name;
  EXPECT_NE(home.read("HEATING.LST").find("AREA=2.0000E+00"), std::string::npos);
  EXPECT_NE(home.read("HEATING1.LST").find("AREA=8.0000E+00"), std::string::npos);
  EXPECT_NE(home.read("HEATING1.LST").find("ASSIGN HEATING1.OUT 7"), std::string::npos);
  EXPECT_NE(home.read("HEATING.OUT"), home.read("HEATING1.OUT"));
  for (const char* name : {"HEATING.TMP", "HEATING1.TMP"})
    EXPECT_FALSE(home.exists(name)) << name;
}

// A deck line longer than 255 characters reaches the kernel whole through Calculate and
// through every run of the deck's table, so that both give the same results; an ASSIGN line
// behind blanks gives each run an output file of its own.
TEST_F(DemoRunTest, ALineLongerThan255CharactersGivesTheSameResultsThroughCalculateAndTheTable) {
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_FORWARD", QOR_DEMO_DIR "/QORSIM32");
  std::string text = *qor::readFileBytes(QOR_DEMO_DIR "/HEATING.DCK");
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // The ambient temperature's last term stands past the 255th character of its line.
  const std::string ambient = "TAMB = 10 + 8*SIN(2*PI*(TIME-9)/24)";
  std::string longer = ambient + std::string(305 - ambient.size() - 3, ' ') + "- 5";
  ASSERT_EQ(longer.size(), 305u);
  replace(ambient, longer);
  replace("ASSIGN HEATING.OUT 7", "  ASSIGN HEATING.OUT 7");
  const std::string deck = home.path("HEATING.DCK");
  home.write("HEATING.DCK", text);
  ui.expectMessage(mrOk, "has 1 line longer than 255 characters");
  form->ReadaFile(deck);
  addWindow(form->DocWindows().back());
  form->Item("Calculate1")->trigger();
  // The values, below the head line of the printer's labels, which the run decks upper-case.
  const auto values = [this](const char* name) {
    const std::string out = home.read(name);
    return out.substr(std::min(out.find('\n'), out.size()));
  };
  const std::string calculated = values("HEATING.OUT");
  ASSERT_GT(calculated.size(), 100u);

  makeTable(deck, {"AREA"}, {{4}, {4}});
  form->RunTable1Click();
  EXPECT_EQ(values("HEATING.OUT"), calculated);
  EXPECT_EQ(values("HEATING1.OUT"), calculated);
}

// The demo's table file in a copied installation: opened, it finds the copy's deck beside it;
// its four runs run through the demo runner; saved, it still names its deck without a
// directory, so that a further copy runs its own deck again.
TEST_F(DemoRunTest, TheDemoTableOfACopiedInstallationRunsItsOwnDeck) {
  start([](TSetupSettings& s) { s.QorsimDir = QOR_DEMO_DIR; });
  const std::string deck = copyDemoDeck("HEATING.DCK");
  const std::string tableFile = copyDemoDeck("HEATING.TBL");
  form->ReadaFile(tableFile);
  TTableForm* table = form->CurrentTable.data();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->DeckFileName(), deck);
  EXPECT_EQ(table->Runs(), 4);
  addWindow(table);
  form->Item("RunTable1")->trigger();
  for (const char* name : {"HEATING.OUT", "HEATING1.OUT", "HEATING2.OUT", "HEATING3.OUT"})
    EXPECT_TRUE(home.exists(name)) << name;
  EXPECT_NE(home.read("HEATING3.LST").find("AREA=8.0000E+00"), std::string::npos);
  EXPECT_NE(home.read("HEATING3.LST").find("Deck errors        0"), std::string::npos);
  for (const char* name : {"HEATING.TMP", "HEATING1.TMP", "HEATING2.TMP", "HEATING3.TMP"})
    EXPECT_FALSE(home.exists(name)) << name;
  form->Item("Save1")->trigger();
  EXPECT_EQ(home.read("HEATING.TBL").substr(0, 12), std::string("\x0bHEATING.DCK"));
}

// The whole way of a table on the demo deck: New Table, values pasted and typed, saved, closed,
// opened again, and run; each run writes its own files and no run deck is left.
TEST_F(DemoRunTest, ATableOfTheDemoDeckIsMadeSavedReopenedAndRun) {
  start([](TSetupSettings& s) { s.QorsimDir = QOR_DEMO_DIR; });
  const std::string deck = copyDemoDeck("HEATING.DCK");
  form->ReadaFile(deck);
  addWindow(form->DocWindows().back());
  ui.expectModal(
      [](QDialog& d) {
        auto& dlg = static_cast<TNewTableDlg&>(d);
        for (int i = 0; i < dlg.SrcList->count(); ++i)
          dlg.SrcList->item(i)->setSelected(dlg.SrcList->item(i)->text() == "AREA");
        dlg.IncludeBtnClick();
        for (int i = 0; i < dlg.SrcList->count(); ++i)
          dlg.SrcList->item(i)->setSelected(dlg.SrcList->item(i)->text() == "SETPOINT");
        dlg.IncludeBtnClick();
        dlg.Runs->setText("3");
        dlg.OKBtnClick();
        return dlg.result();
      },
      "NewTableDlg");
  form->Item("NewTable1")->trigger();
  TTableForm* table = form->CurrentTable.data();
  ASSERT_NE(table, nullptr);
  addWindow(table);
  QApplication::clipboard()->setText("2\t50\r\n4\t55\r\n");
  table->Grid->SetCurrentCell(1, 1);
  form->Item("Paste1")->trigger();
  table->GridSetEditText(1, 3, "6");
  table->GridSetEditText(2, 3, "60");
  form->Item("Save1")->trigger();
  ASSERT_TRUE(home.exists("HEATING.TBL"));
  ASSERT_TRUE(table->close());
  QApplication::processEvents();

  form->Item("Table1")->trigger();
  table = form->CurrentTable.data();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetS(1, 3), "6.000");
  EXPECT_EQ(table->GetS(2, 2), "55.00");
  addWindow(table);
  form->Item("RunTable1")->trigger();
  for (const char* name : {"HEATING.LST", "HEATING1.LST", "HEATING2.LST", "HEATING.OUT",
                           "HEATING1.OUT", "HEATING2.OUT"})
    EXPECT_TRUE(home.exists(name)) << name;
  EXPECT_NE(home.read("HEATING2.LST").find("SETPOINT=6.0000E+01"), std::string::npos);
  for (const char* name : {"HEATING.TMP", "HEATING1.TMP", "HEATING2.TMP"})
    EXPECT_FALSE(home.exists(name)) << name;
}

// The demo's annotated deck, changed in its form and saved, runs in the demo kernel, with the
// commands that it names before and after the run.
TEST_F(DemoRunTest, CalculateRunsASavedAnnotatedDeckWithItsCommands) {
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_FORWARD", QOR_DEMO_DIR "/QORSIM32");
  for (const char* f : {"COLLECT.CHO", "LENGTH.CHO", "LOGFILES.CHO", "SOLAR.OCL", "SOLARPIC.BMP"})
    copyDemoDeck(f);
  const std::string deck = copyDemoDeck("SOLAR.QPD");
  QDir::setCurrent(home.dir.path());
  home.write("SOLAR.OUT", "the previous run\r\n");
  form->ReadaFile(deck);
  auto* q = qobject_cast<TQORPADForm*>(form->DocWindows().back());
  ASSERT_NE(q, nullptr);
  addWindow(q);
  for (std::size_t i = 0; i < q->Model().Rows().size(); ++i)
    if (q->Controls(i).ListBox && q->Model().Row(i).ChoiceFile == "LENGTH.CHO")
      q->Controls(i).ListBox->setCurrentIndex(0); // one day
  ui.expectMessage(qor::mrYes, qor::pathToQ("Do you wish to save file " + deck));
  form->Item("Calculate1")->trigger();
  EXPECT_NE(home.read("SOLAR.QPD").find("\r\nDAYS= 1\r\n"), std::string::npos);
  ASSERT_EQ(calls().size(), 1u);
  const std::string listing = home.read("SOLAR.LST");
  EXPECT_NE(listing.find("Deck errors        0"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Stop time          24 h"), std::string::npos) << listing;
  EXPECT_EQ(home.read("SOLAR.PRV"), "the previous run\r\n"); // the command before the run
  EXPECT_EQ(home.read("SOLAR.LOG"), listing);                  // and after it
  EXPECT_NE(home.read("SOLAR.OCL").find("Outlet"), std::string::npos);
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + home.path("SOLAR.LST")));
}

// After a run of the demo deck with the online plotter: Plot > New on its result file, an
// overlay of two more columns, and Modify Plot on the plot.
TEST_F(DemoRunTest, APlotOfTheDemoRunsResultFileIsMadeOverlaidAndModified) {
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_FORWARD", QOR_DEMO_DIR "/QORSIM32");
  const std::string deck = copyDemoDeck("LIVEPLOT.DCK");
  form->ReadaFile(deck);
  addWindow(form->DocWindows().back());
  form->Item("Calculate1")->trigger();
  ASSERT_EQ(form->FPlotFileName, home.path("LIVEPLOT.PLT"));
  ASSERT_TRUE(form->Item("NewPlot1")->isEnabled());

  auto choose = [](QListWidget* list, const QStringList& entries) {
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setSelected(entries.contains(list->item(i)->text()));
  };
  ui.expectModal(
      [&](QDialog& d) {
        auto& setup = static_cast<TPlotSetup&>(d);
        EXPECT_EQ(setup.ListBoxX->item(0)->text(), "TIME");
        EXPECT_EQ(setup.ListBoxY->count(), 13);
        EXPECT_EQ(setup.ToRowV->text(), "961");
        // TIME from 0 to 48 in steps of 0.05.
        EXPECT_EQ(setup.MinXV->text(), "0.0");
        EXPECT_EQ(setup.MaxXV->text(), "50");
        choose(setup.ListBoxY, {"Square", "Tau_1"});
        setup.LegendBox->setChecked(true);
        setup.OKBtnClick();
        return setup.result();
      },
      "PlotSetup");
  form->Item("NewPlot1")->trigger();
  const std::vector<TDocForm*> docs = form->DocWindows();
  auto* plot = qobject_cast<TPlotForm*>(docs.back());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->windowTitle(), "Plot from " + qor::pathToQ(home.path("LIVEPLOT.PLT")));
  ASSERT_EQ(plot->Plot.LineCount(), 2);
  EXPECT_EQ(plot->Plot.Lines[1].YName, "Tau_1");
  EXPECT_EQ(plot->Plot.Lines[1].PointCount(), 961);
  EXPECT_EQ(plot->Plot.XTitle, "TIME h");
  EXPECT_EQ(plot->Plot.YMin, 0);
  EXPECT_EQ(plot->Plot.YMax, 100);
  const QImage before = plot->Picture();

  ui.expectModal(
      [&](QDialog& d) {
        auto& setup = static_cast<TPlotSetup&>(d);
        choose(setup.ListBoxY, {"Tau_4", "Tau_6"});
        setup.ListBoxYClick();
        setup.OKBtnClick();
        return setup.result();
      },
      "PlotSetup");
  form->Item("OverlayPlot1")->trigger();
  ASSERT_EQ(plot->Plot.LineCount(), 4);
  EXPECT_EQ(plot->Plot.Lines[3].YName, "Tau_6");
  EXPECT_NE(plot->Picture(), before);

  plot->FormActivate();
  ui.expectModal(
      [&](QDialog& d) {
        auto& mod = static_cast<TModPlot&>(d);
        EXPECT_EQ(mod.PlotLineBox->itemText(3), "Tau_6 vs. TIME");
        mod.YAxisLabel->setText("Lags of a square wave");
        mod.MaxXV->setText("24");
        mod.OKBtnClick();
        return mod.result();
      },
      "ModPlot");
  form->Item("ModifyPlot1")->trigger();
  EXPECT_EQ(plot->Plot.YTitle, "Lags of a square wave");
  EXPECT_EQ(plot->Plot.XMax, 24);
}

// Calculate on the demo's slow deck, then Exit during its run: Cancel keeps waiting, and the
// run ends as ever; leaving it ends the workbench at once, and the runner, going on by itself,
// writes its whole output file.
TEST_F(DemoRunTest, ExitDuringASlowRunCancelledThenLeftLetsTheRunEndByItself) {
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_FORWARD", QOR_DEMO_DIR "/QORSIM32");
  const std::string deck = copyDemoDeck("SLOW.DCK");
  form->ReadaFile(deck);
  addWindow(form->DocWindows().back());

  duringRun(1, [&] {
    ui.expectMessage(qor::mrCancel, kLeaveQuestion);
    form->Item("Exit1")->trigger();
  });
  form->Item("Calculate1")->trigger();
  ASSERT_TRUE(form->isVisible());
  const std::string whole = home.read("SLOW.O7");
  ASSERT_NE(whole.find("\r\n"), std::string::npos);
  ASSERT_EQ(form->Menu("Output1")->actions().size(), 1);
  ASSERT_TRUE(QFile::remove(qor::pathToQ(home.path("SLOW.O7"))));

  duringRun(1, [&] {
    ui.expectMessage(qor::mrOk, kLeaveQuestion);
    form->Item("Exit1")->trigger();
  });
  form->Item("Calculate1")->trigger();
  EXPECT_FALSE(form->isVisible());
  EXPECT_NE(home.read("SLOW.O7"), whole); // the run takes seconds
  QElapsedTimer clock;
  clock.start();
  while (home.read("SLOW.O7") != whole && clock.elapsed() < 60000) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_EQ(home.read("SLOW.O7"), whole);
}
