// Runs with the runner and kernel of the demo installation.
#include "RunTestSupport.h"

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
  const std::string deck = copyDemoDeck("SOLAR.DCK");
  makeTable(deck, {"AREA", "VOLUME"}, {{2, 0.2L}, {8, 0.5L}});
  form->RunTable1Click();
  // Each run keeps its listing and its output file apart by the run's suffix, and the
  // collector area of each run shows in its listing's echo of the deck.
  for (const char* name : {"SOLAR.LST", "SOLAR1.LST", "SOLAR.OUT", "SOLAR1.OUT"})
    EXPECT_TRUE(home.exists(name)) << name;
  EXPECT_NE(home.read("SOLAR.LST").find("AREA=2.0000E+00"), std::string::npos);
  EXPECT_NE(home.read("SOLAR1.LST").find("AREA=8.0000E+00"), std::string::npos);
  EXPECT_NE(home.read("SOLAR1.LST").find("ASSIGN SOLAR1.OUT 7"), std::string::npos);
  EXPECT_NE(home.read("SOLAR.OUT"), home.read("SOLAR1.OUT"));
  for (const char* name : {"SOLAR.TMP", "SOLAR1.TMP"}) EXPECT_FALSE(home.exists(name)) << name;
}
