#include "RunTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "workbench/Compilin.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

using namespace qor;

namespace {

// Asks its close question like a plot with unsaved changes.
class FakePlot : public TDocForm {
public:
  FakePlot() : TDocForm(TagPlot) { setWidget(new QWidget); }
  bool FormCloseQuery() override {
    return AskToSaveChanges("PLOT") != qor::mrCancel;
  }
};

class RunTest : public RunTestBase {
protected:
  // A deck in a directory with a blank, its name full of shell characters.
  std::string deckPath() {
    const std::string dir = home.home() + "/my runs";
    QDir().mkpath(qor::pathToQ(dir));
    return dir + "/a b;$(touch x)&'q'.DCK";
  }
  // An annotated deck with a number field and the commands around its run, opened as a form.
  TQORPADForm* openForm(const std::string& before, const std::string& after) {
    const std::string deck = home.path("PLANT.QPD");
    qor::replaceFileAtomically(deck, "*|<BEFORE> " + before + "\r\n*|<AFTER> " + after +
                                         "\r\nAREA=  4.0000E+0000\r\n"
                                         "*|Area|m2|ft2|0|10.7639|0.1|1000.00|1\r\n"
                                         "SIMULATION 0 1 0.1\r\nEND\r\n");
    form->ReadaFile(deck);
    for (TDocForm* d : form->DocWindows())
      if (auto* q = qobject_cast<TQORPADForm*>(d)) return addWindow(q);
    return nullptr;
  }
  TEditForm* openDeck(const std::string& deck) {
    qor::replaceFileAtomically(deck, "SIMULATION 0 1 0.1\r\nEND\r\n");
    form->ReadaFile(deck);
    for (TDocForm* d : form->DocWindows())
      if (d->Tag == TagDeckText) return addWindow(qobject_cast<TEditForm*>(d));
    return nullptr;
  }
};

} // namespace

TEST_F(RunTest, ProgressWindowIsMadeAtStartUpAndShowsLinesAndRuns) {
  start();
  ASSERT_NE(form->Compiling, nullptr);
  EXPECT_EQ(form->findChild<TCompiling*>("Compiling"), form->Compiling);
  EXPECT_EQ(form->Compiling->size(), QSize(219, 58));
  EXPECT_FALSE(form->Compiling->isVisible());
  EXPECT_EQ(form->Compiling->PrefixL->text(), "Reading line ");
  EXPECT_EQ(form->Compiling->LineL->text(), "0");
  const std::tuple<int, const char*, const char*> cases[] = {
      {7, "Reading line ", "7"}, {0, "QORSIM Run ", "0"}, {-3, "QORSIM Run ", "3"}};
  // The dark columns of a label's text, in its parent's coordinates.
  auto inked = [](QLabel* label, bool last) {
    const QImage image = label->grab().toImage();
    int found = -1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128) {
          if (found < 0 || last) found = x;
          break;
        }
    return label->x() + found;
  };
  const int blank = QFontMetrics(form->Compiling->PrefixL->font()).horizontalAdvance(' ');
  for (const auto& [n, label, line] : cases) {
    form->Compiling->Update(n);
    EXPECT_EQ(form->Compiling->PrefixL->text(), label) << n;
    EXPECT_EQ(form->Compiling->LineL->text(), line) << n;
    // The blank of the label stands between its text and the number.
    EXPECT_GE(inked(form->Compiling->LineL, false) - inked(form->Compiling->PrefixL, true), blank) << n;
  }
  form->Compiling->show();
  form->Compiling->FormDeactivate();
  EXPECT_FALSE(form->Compiling->isVisible());
}

TEST_F(RunTest, CalculatePassesTheDeckAsOneArgumentAndLooksUpItsResults) {
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_RESULTS", "1");
  const std::string deck = deckPath();
  openDeck(deck);
  EXPECT_FALSE(form->Item("Listing1")->isEnabled());
  const QString before = QDir::currentPath();

  ASSERT_TRUE(form->Item("Calculate1")->isEnabled());
  form->Item("Calculate1")->trigger();

  const auto c = calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].prog, "QORSIM32");
  EXPECT_EQ(c[0].args, Args{deck});
  EXPECT_EQ(c[0].cwd, qor::pathFromQ(before));
  const std::string base = home.home() + "/my runs/a b;$(touch x)&'q'";
  EXPECT_TRUE(form->Item("Listing1")->isEnabled());
  EXPECT_EQ(form->Item("Listing1")->text(),
            qor::pathToQ("Listing " + base + ".LST").replace("&", "&&"));
  const auto outputs = form->Menu("Output1")->actions();
  ASSERT_EQ(outputs.size(), 1);
  EXPECT_EQ(outputs[0]->data().toString(), qor::pathToQ(base + ".O7"));
  EXPECT_TRUE(form->Item("Output1")->isEnabled());
  EXPECT_FALSE(QFile::exists(home.dir.path() + "/my runs/x")); // no shell ran
}

TEST_F(RunTest, WithoutADeckTheRunnerGetsNoArgument) {
  start();
  install(home.home(), "QORSIM32");
  form->Calculate1Click(); // no document window
  qor::replaceFileAtomically(home.path("PRE.DEK"), "deck of the pre-processor\r\n");
  form->ReadaFile(home.path("PRE.DEK")); // a text window: no deck either
  addWindow(form->DocWindows().back());
  form->Calculate1Click();
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_TRUE(c[0].args.empty());
  EXPECT_TRUE(c[1].args.empty());
}

TEST_F(RunTest, SaveQuestionOfAChangedDeck) {
  start();
  install(home.home(), "QORSIM32");
  const std::string deck = deckPath();
  TEditForm* e = openDeck(deck);
  const std::string question = "Do you wish to save file " + deck + " before calling QORSIM?";

  e->Editor->appendPlainText("* first change");
  ui.expectMessage(qor::mrNo, qor::pathToQ(question));
  form->Calculate1Click();
  EXPECT_EQ(qor::readFileBytes(deck).value_or(""), "SIMULATION 0 1 0.1\r\nEND\r\n");
  EXPECT_TRUE(e->Modified());

  ui.expectMessage(qor::mrYes, qor::pathToQ(question));
  form->Calculate1Click();
  EXPECT_NE(qor::readFileBytes(deck).value_or("").find("* first change"), std::string::npos);
  EXPECT_FALSE(e->Modified());

  form->Calculate1Click(); // saved: no question
  EXPECT_EQ(calls().size(), 3u);
  ASSERT_FALSE(ui.records.empty());
  const auto& asked = ui.records.back();
  EXPECT_EQ(asked.message.text, qor::pathToQ(question));
  EXPECT_EQ(asked.message.type, qor::MsgType::Warning);
  EXPECT_EQ(asked.message.buttons, unsigned(qor::mbYes | qor::mbNo));
}

TEST_F(RunTest, BeforeAndAfterCommandsOfADeckEditorWindow) {
  start();
  const std::string tools = home.home() + "/tools";
  install(home.home(), "QORSIM32");
  for (const char* name : {"ab", "abc", "cmd"}) install(tools, name);
  struct Case {
    const char* before;
    const char* after;
    std::vector<std::pair<std::string, Args>> expected; // program and arguments, in order
  } cases[] = {
      {"./ab", "./ab", {{"QORSIM32", {}}}}, // four characters: not run
      {"./abc", "./abc after", {{"abc", {}}, {"QORSIM32", {}}, {"abc", {"after"}}}},
      {"./cmd \"two words\" x", "", {{"cmd", {"two words", "x"}}, {"QORSIM32", {}}}},
  };
  const std::string plant = home.path("PLANT.QPD");
  for (auto& c : cases) {
    QFile::remove(qor::pathToQ(record));
    QDir::setCurrent(qor::pathToQ(tools));
    TQORPADForm* deck = openForm(c.before, c.after);
    ASSERT_NE(deck, nullptr);
    deck->Controls(0).Edit->setText("5");
    ui.expectMessage(qor::mrYes, qor::pathToQ(plant));
    form->Calculate1Click();
    // Saved before the run.
    EXPECT_NE(qor::readFileBytes(plant).value_or("").find("AREA=  5.0000E+0000"), std::string::npos);
    EXPECT_FALSE(deck->DCKChanged());
    for (auto& e : c.expected)
      if (e.first == "QORSIM32") e.second = {plant};
    const auto got = calls();
    ASSERT_EQ(got.size(), c.expected.size()) << c.before;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].prog, c.expected[i].first) << c.before << " " << i;
      EXPECT_EQ(got[i].args, c.expected[i].second) << c.before << " " << i;
      EXPECT_EQ(got[i].cwd, tools);
    }
  }
}

TEST_F(RunTest, AWindowFreedDuringTheRunIsNotUsedAfterIt) {
  start();
  install(home.home(), "QORSIM32");
  const std::string after = install(home.home() + "/tools", "after");
  TQORPADForm* deck = openForm("", after);
  ASSERT_NE(deck, nullptr);
  QPointer<TQORPADForm> watch = deck;
  duringRun(1, [&] { delete deck; });
  form->Calculate1Click();
  EXPECT_TRUE(watch.isNull());
  const auto c = calls();
  ASSERT_EQ(c.size(), 1u); // the runner, not the freed window's after-command
  EXPECT_EQ(c[0].prog, "QORSIM32");
}

TEST_F(RunTest, PlotWindowsAreAskedBeforeTheRun) {
  start();
  install(home.home(), "QORSIM32");
  QPointer<FakePlot> plot = addWindow(new FakePlot);
  ui.expectMessage(qor::mrCancel, "Save it?");
  form->Calculate1Click();
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(plot.isNull());

  ui.expectMessage(qor::mrNo, "Save it?"); // asked once, not again when the plot is freed
  form->Calculate1Click();
  EXPECT_EQ(calls().size(), 1u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(plot.isNull());
}

TEST_F(RunTest, AnEmptyRunnerDirectoryIsTheHomeDirectory) {
  // As an installation stores it: the runner beside the workbench, wherever it was moved.
  start([](TSetupSettings& s) { s.QorsimDir.clear(); });
  install(home.home(), "QORSIM32");
  form->Calculate1Click();
  EXPECT_EQ(form->Settings.QorsimDir, homeDir());
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(RunTest, RunnerDirectoryFallsBackToHomeThenIsAskedFor) {
  start([](TSetupSettings& s) { s.QorsimDir = "/nonexistent/qorsim"; });
  // Found in the home directory.
  install(home.home(), "QORSIM32");
  form->Calculate1Click();
  EXPECT_EQ(form->Settings.QorsimDir, homeDir());
  EXPECT_EQ(calls().size(), 1u);

  // Missing there too: the directory is asked for; Cancel runs nothing.
  QFile::remove(home.dir.path() + "/QORSIM32");
  ui.expectDirectoryCancel();
  form->Calculate1Click();
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(form->Settings.QorsimDir, homeDir());

  const std::string chosen = home.home() + "/bin";
  install(chosen, "QORSIM32");
  ui.expectDirectory(qor::pathToQ(chosen));
  form->Calculate1Click();
  EXPECT_EQ(form->Settings.QorsimDir, chosen);
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(RunTest, TheCurrentDirectoryIsRestoredAfterTheRun) {
  start();
  install(home.home(), "QORSIM32");
  const QString before = home.dir.path() + "/start";
  QDir().mkpath(before);
  QDir::setCurrent(before);
  // The user opens a file elsewhere while the run goes on.
  duringRun(1, [] { QDir::setCurrent(QDir::rootPath()); });
  form->Calculate1Click();
  EXPECT_EQ(QDir::currentPath(), before);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].cwd, qor::pathFromQ(before));
}

TEST_F(RunTest, AProgramThatCannotBeStartedIsReported) {
  start();
  // The runner is there but cannot be run.
  home.write("QORSIM32", "not a program");
  ui.expectMessage(qor::mrOk,
                   qor::pathToQ("Error 13 (Permission denied) encountered while trying to call " +
                                homeDir() + "/QORSIM32"));
  form->Calculate1Click();

  install(home.home(), "QORSIM32");
  ASSERT_NE(openForm("./nothing-here arg", ""), nullptr);
  ui.expectMessage(qor::mrOk, "File ./nothing-here was not found.");
  form->Calculate1Click(); // the run goes on after the message
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(ui.beeps, 2);
}

TEST_F(RunTest, ASecondCalculateDuringARunIsOnlyStarted) {
  start();
  install(home.home(), "QORSIM32");
  qputenv("QOR_RECORD_RESULTS", "1");
  const std::string deck = home.path("HOUSE.DCK");
  openDeck(deck);
  bool secondReturned = false;
  std::size_t windowsDuringRun = 0;
  duringRun(1, [&] {
    form->Item("New1")->trigger(); // the menus answer while the runner runs
    windowsDuringRun = form->DocWindows().size();
    addWindow(form->DocWindows().front());
    form->Calculate1Click();
    // It returned while the first runner still runs (held until this action ends).
    secondReturned = true;
  });
  form->Calculate1Click();
  EXPECT_TRUE(secondReturned);
  EXPECT_EQ(windowsDuringRun, 2u);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(calls()[1].args, Args{deck});
  // The first run's results were looked up.
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + home.path("HOUSE.LST")));
}

TEST_F(RunTest, RunTableRunsEachRunDeckUnattendedAndDeletesThem) {
  start();
  install(home.home(), "QORSIM32");
  // A deck in a directory with a blank: each run deck is one argument.
  QDir().mkpath(home.dir.path() + "/my runs");
  const std::string deck = home.home() + "/my runs/HOUSE.DCK";
  qor::replaceFileAtomically(deck, "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  auto* table = makeTable(deck, {"A"}, {{1}, {2}, {3}});
  const Args decks = {home.home() + "/my runs/HOUSE.TMP", home.home() + "/my runs/HOUSE1.TMP",
                      home.home() + "/my runs/HOUSE2.TMP"};
  std::vector<QString> shown;
  duringRun(1, [&] {
    shown.push_back(form->Compiling->PrefixL->text() + form->Compiling->LineL->text());
    shown.push_back(form->Compiling->isVisible() ? "shown" : "hidden");
  });
  form->RunTable1Click();
  const auto c = calls();
  ASSERT_EQ(c.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c[i].args, (Args{decks[i], "/N"})) << i;
    EXPECT_FALSE(QFile::exists(qor::pathToQ(decks[i]))) << i;
  }
  EXPECT_EQ(shown, (std::vector<QString>{"QORSIM Run 1", "shown"}));
  EXPECT_EQ(form->Compiling->LineL->text(), "3");
  EXPECT_EQ(form->Compiling->y(), 120);
  EXPECT_FALSE(form->Compiling->isVisible());

  // A run without a value: its message, and nothing runs.
  QFile::remove(qor::pathToQ(record));
  TTableColumnList columns = table->TableColumns();
  columns[0].Values[2] = NotEnteredValue;
  table->ChangeTable({.Columns = std::move(columns)});
  ui.expectMessage(qor::mrOk, "Parameter in the col #1, run #2 isn't defined");
  form->RunTable1Click();
  EXPECT_TRUE(calls().empty());
}

TEST_F(RunTest, ClosingTheTableDuringItsRunsStopsThemAndDeletesTheDecks) {
  start();
  install(home.home(), "QORSIM32");
  const std::string deck = home.path("HOUSE.DCK");
  qor::replaceFileAtomically(deck, "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  auto* table = makeTable(deck, {"A"}, {{1}, {2}, {3}});
  const Args decks = {home.path("HOUSE.TMP"), home.path("HOUSE1.TMP"), home.path("HOUSE2.TMP")};
  duringRun(1, [&] { delete table; });
  form->RunTable1Click();
  EXPECT_EQ(calls().size(), 1u);
  for (const std::string& d : decks) EXPECT_FALSE(QFile::exists(qor::pathToQ(d))) << d;
}

// Runs inserted while the table runs, and name slots from a table file of elsewhere, name any
// file: only the run decks that this command wrote are run and deleted.
TEST_F(RunTest, RunTableRunsAndDeletesOnlyTheDecksItWrote) {
  start();
  install(home.home(), "QORSIM32");
  const std::string deck = home.path("HOUSE.DCK");
  qor::replaceFileAtomically(deck, "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  auto* table = makeTable(deck, {"A"}, {{1}, {2}});
  const std::string other = home.path("OTHER.DCK");
  qor::replaceFileAtomically(other, "the user's own deck\r\n");
  table->SetRunDeckName(3, other);
  // A run inserted at the bottom during the first run.
  duringRun(1, [&] {
    TTableColumnList columns = table->TableColumns();
    columns[0].Values.push_back(3);
    table->ChangeTable({.Columns = std::move(columns), .Runs = 3});
  });
  form->RunTable1Click();
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].args, (Args{home.path("HOUSE.TMP"), "/N"}));
  EXPECT_EQ(c[1].args, (Args{home.path("HOUSE1.TMP"), "/N"}));
  EXPECT_EQ(qor::readFileBytes(other), "the user's own deck\r\n");
  EXPECT_FALSE(home.exists("HOUSE.TMP"));
  EXPECT_FALSE(home.exists("HOUSE1.TMP"));
}

// The table file's slots hold 96 characters; the runs take the run decks' whole names. A name
// longer than the runner takes (79 characters) is given as the deck's file name to a runner
// started in the deck's directory.
TEST_F(RunTest, RunTableRunsDecksWhoseNamesAreLongerThanTheSlots) {
  start();
  install(home.home(), "QORSIM32");
  const std::string dir = home.home() + "/" + std::string(100, 'w');
  QDir().mkpath(qor::pathToQ(dir));
  const std::string deck = dir + "/HOUSE.DCK";
  qor::replaceFileAtomically(deck, "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  makeTable(deck, {"A"}, {{1}, {2}});
  form->RunTable1Click();
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].args, (Args{"HOUSE.TMP", "/N"}));
  EXPECT_EQ(c[1].args, (Args{"HOUSE1.TMP", "/N"}));
  EXPECT_EQ(c[1].cwd, dir);
  EXPECT_FALSE(QFile::exists(qor::pathToQ(dir + "/HOUSE1.TMP")));
}

// Calculate gives a deck of a deep folder in the same way; the workbench's own directory is
// kept, and the run's files are looked up under the deck's whole path.
TEST_F(RunTest, CalculateGivesADeckPathLongerThanTheRunnerTakesFromItsDirectory) {
  start();
  install(home.home(), "QORSIM32");
  const std::string dir = home.home() + "/" + std::string(80, 'd');
  QDir().mkpath(qor::pathToQ(dir));
  const std::string deck = dir + "/house.DCK";
  qor::replaceFileAtomically(deck, "* house\r\n");
  qor::replaceFileAtomically(dir + "/house.LST", "listing\r\n");
  openDeck(deck);
  const QString before = QDir::currentPath();
  form->Calculate1Click();
  const auto c = calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].args, Args{"house.DCK"});
  EXPECT_EQ(c[0].cwd, dir);
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + dir + "/house.LST"));
}

// While the workbench waits for a run, Exit asks whether to leave the run going on by itself;
// Cancel keeps waiting, and the run's results and its after-command follow as ever.
TEST_F(RunTest, ExitDuringARunAsksAndCancelKeepsWaitingForIt) {
  start();
  install(home.home(), "QORSIM32");
  const std::string after = install(home.home() + "/tools", "after");
  qputenv("QOR_RECORD_RESULTS", "1");
  ASSERT_NE(openForm("", after), nullptr);
  bool shownAfterCancel = false;
  duringRun(1, [&] {
    ui.expectMessage(qor::mrCancel, kLeaveQuestion);
    form->Exit1Click();
    shownAfterCancel = form->isVisible();
  });
  form->Calculate1Click();
  EXPECT_TRUE(shownAfterCancel);
  EXPECT_TRUE(form->isVisible());
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].prog, "after");
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + home.path("PLANT.LST")));
  const auto& asked = ui.records.back().message;
  EXPECT_EQ(asked.type, qor::MsgType::Warning);
  EXPECT_EQ(asked.buttons, unsigned(qor::mbOK | qor::mbCancel));
  EXPECT_EQ(ui.beeps, 0);

  // Without a run, Exit asks nothing of the kind.
  form->Exit1Click();
  EXPECT_FALSE(form->isVisible());
}

// Leaving the run, by Exit or by closing the main window, while the runner or the
// before-command runs: the workbench goes at once, starts nothing further and looks nothing
// up, and the program it left goes on to its own end.
TEST_F(RunTest, LeavingARunEndsTheWorkbenchAndTheRunGoesOnByItself) {
  start();
  install(home.home(), "QORSIM32");
  const std::string tools = home.home() + "/tools";
  const std::string before = install(tools, "before");
  const std::string after = install(tools, "after");
  qputenv("QOR_RECORD_RESULTS", "1");
  const struct {
    bool exit;        // File > Exit, else the main window's close
    bool withBefore;  // the before-command is what runs
    const char* prog; // the one program started
  } cases[] = {{true, false, "QORSIM32"}, {false, false, "QORSIM32"}, {true, true, "before"}};
  for (const auto& c : cases) {
    const std::string what = std::string(c.exit ? "Exit" : "close") + " " + c.prog;
    QFile::remove(qor::pathToQ(record));
    form->show();
    QFile::remove(qor::pathToQ(home.path("PLANT.LST")));
    ASSERT_NE(openForm(c.withBefore ? before + " " + home.path("PLANT.QPD") : "", after), nullptr);
    duringRun(1, [&] {
      ui.expectMessage(qor::mrOk, kLeaveQuestion);
      if (c.exit)
        form->Exit1Click();
      else
        form->close();
    }, false);
    form->Calculate1Click();
    // Returned while the program is still held.
    EXPECT_FALSE(form->isVisible()) << what;
    EXPECT_FALSE(home.exists("PLANT.LST")) << what;
    EXPECT_FALSE(form->Item("Listing1")->isEnabled()) << what;
    release();
    // Its results, written after the workbench went: it was not killed.
    EXPECT_TRUE(waitForFile(home.path("PLANT.LST"))) << what;
    const auto got = calls();
    ASSERT_EQ(got.size(), 1u) << what;
    EXPECT_EQ(got[0].prog, c.prog) << what;
  }
}

// A table's run left this way starts no further runs; the run deck of the run left going on
// stays for it, the others are deleted.
TEST_F(RunTest, LeavingATableRunStartsNoFurtherRunsAndDeletesTheDecksNotRun) {
  start();
  install(home.home(), "QORSIM32");
  const std::string deck = home.path("HOUSE.DCK");
  qor::replaceFileAtomically(deck, "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  makeTable(deck, {"A"}, {{1}, {2}, {3}});
  // The first run ends by itself; the second is held until the workbench has gone.
  const std::string second = home.path("second");
  duringRun(1, [&] { qputenv("QOR_RECORD_HOLD", QFile::encodeName(qor::pathToQ(second))); });
  auto* leave = new QTimer;
  leave->setInterval(5);
  QObject::connect(leave, &QTimer::timeout, [&] {
    if (calls().size() < 2) return;
    leave->stop();
    ui.expectMessage(qor::mrOk, kLeaveQuestion);
    form->Exit1Click();
  });
  leave->start();
  form->RunTable1Click();
  delete leave;
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Compiling->isVisible());
  EXPECT_FALSE(home.exists("HOUSE.TMP"));  // run
  EXPECT_TRUE(home.exists("HOUSE1.TMP"));  // still being run
  EXPECT_FALSE(home.exists("HOUSE2.TMP")); // never run
  home.write("second", "");
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].args, (Args{home.path("HOUSE1.TMP"), "/N"}));
}
