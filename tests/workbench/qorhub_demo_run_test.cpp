// Runs with the runner and kernel of the demo installation.
#include "RunTestSupport.h"

#include "deck_editor/Qorpad.h"

#include <QAction>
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

// A table window stand-in: the run decks are copies of a demo deck.
class DemoTable : public TDocForm {
public:
  DemoTable() : TDocForm(TagTable) { setWidget(new QWidget); }
  bool WriteTableDeck() override {
    for (const std::string& d : decks)
      if (!qor::replaceFileAtomically(d, text)) return false;
    return true;
  }
  int TableRowCount() const override { return static_cast<int>(decks.size()) + 1; }
  std::string RunDeckName(int run) const override { return decks.at(run - 1); }
  std::vector<std::string> decks;
  std::string text;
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
  start([] { QorsimDir = QOR_DEMO_DIR; });
  auto* table = addWindow(new DemoTable);
  CurrentTable = table;
  table->text = qor::readFileBytes(QOR_DEMO_DIR "/SLOW.DCK").value_or("");
  table->decks = {home.path("SLOW.TMP"), home.path("SLOW1.TMP")};
  form->RunTable1Click();
  for (const char* listing : {"SLOW.LST", "SLOW1.LST"}) EXPECT_TRUE(home.exists(listing)) << listing;
  for (const std::string& d : table->decks) EXPECT_FALSE(QFile::exists(qor::pathToQ(d))) << d;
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
  for (TLineNode* n : q->Nodes())
    if (n->ListBox && n->ListBox->Shown && n->ListBox->ChoiceFile == "LENGTH.CHO")
      n->ListBox->setCurrentIndex(0); // one day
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
