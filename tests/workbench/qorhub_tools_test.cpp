/*
 * Checks how the workbench starts its outside tools and commands: first the plain rules that build
 * a program's path, choose the start error and shorten a long deck path, then each menu item run
 * through a started form. calls() and waitForCalls(n) report the starts seen so far, each with its
 * program name, working directory and arguments, in order. Commands from the settings are split
 * into words and passed as separate arguments, not given to a shell. A program that cannot be
 * started gives one message that names it.
 */
#include "RunTestSupport.h"

#include "platform/Process.h"
#include "workbench/logic/QorhubRules.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace qor;

namespace {

class ToolsTest : public RunTestBase {};

} // namespace

// A directory with or without a trailing slash gives the same path, and an empty directory gives
// the bare name. A missing program gives ENOENT, while /tmp, which exists but is a directory,
// gives EACCES (error 13).
TEST(ToolRules, ProgramPathsAndStartFailures) {
  EXPECT_EQ(ProgramInDirectory("/opt/tidex/", "TIDEX"), "/opt/tidex/TIDEX");
  EXPECT_EQ(ProgramInDirectory("/opt/tidex", "TIDEX"), "/opt/tidex/TIDEX");
  EXPECT_EQ(ProgramInDirectory("", "TIDEX"), "TIDEX");
  EXPECT_EQ(RunnerPathIn("/opt/qorsim"), "/opt/qorsim/QORSIM32");
  EXPECT_EQ(StartFailureCode(""), ENOENT);
  EXPECT_EQ(StartFailureCode("/nonexistent/prog"), ENOENT);
  EXPECT_EQ(StartFailureCode("no-such-program-on-the-path"), ENOENT);
  EXPECT_EQ(StartFailureCode("/tmp"), EACCES);
  EXPECT_EQ(RunFailureText("/x/QORSIM32", ENOENT), "File /x/QORSIM32 was not found.");
  EXPECT_EQ(RunFailureText("/x/QORSIM32", EACCES),
            "Error 13 (Permission denied) encountered while trying to call /x/QORSIM32");
  // The message is cut to at most 255 characters: a 300-character name gives exactly 255.
  EXPECT_EQ(RunFailureText(std::string(300, 'p'), ENOENT).size(), 255u);
}

// A deck path of 80 characters or more is given by its file name, with the runner started in the
// deck's directory. deep is 70 characters, so with /HOUSE.DC the path is 79 and passes whole, and
// with /HOUSE.DCK it is 80 and is split.
TEST(RunnerDeck, APathLongerThanTheRunnerTakesIsGivenFromItsDirectory) {
  const std::string deep = "/" + std::string(69, 'd');
  struct Case {
    std::string deck, argument, dir;
  };
  // A 95-character path just under the root keeps / as its directory, and a long name with no
  // slash passes as it is, with no working directory.
  const Case cases[] = {
      {"", "", ""},
      {"/w/HOUSE.DCK", "/w/HOUSE.DCK", ""},
      {deep + "/HOUSE.DC", deep + "/HOUSE.DC", ""},      // 79 characters
      {deep + "/HOUSE.DCK", "HOUSE.DCK", deep},          // 80
      {"/" + std::string(90, 'h') + ".DCK", std::string(90, 'h') + ".DCK", "/"},
      {std::string(90, 'h') + ".DCK", std::string(90, 'h') + ".DCK", ""}, // no directory
  };
  for (const Case& c : cases) {
    const TRunnerDeck given = RunnerDeckArgument(c.deck);
    EXPECT_EQ(given.Argument, c.argument) << c.deck;
    EXPECT_EQ(given.WorkingDir, c.dir) << c.deck;
  }
}

// Each tool item starts its program with no arguments, in the tool's directory from the settings
// with any trailing slash dropped, and leaves the workbench's own current directory as it was.
// ZEV1 runs ZEVOLT and DEBUG1 runs Gridder.
TEST_F(ToolsTest, EachToolStartsFromItsDirectory) {
  const std::string base = home.home() + "/tools";
  start([&](TSetupSettings& s) {
    s.PlanixDir = base + "/planix";
    s.MuraxoDir = base + "/muraxo";
    s.ZevDir = base + "/zev";
    s.TidexDir = base + "/tidex/"; // a trailing slash
    s.GridderDir = base + "/gridder";
  });
  struct Case {
    const char* item;
    std::string dir;
    const char* program;
  } cases[] = {{"PLANIX1", base + "/planix", "PLANIX"},
               {"MURAXO", base + "/muraxo", "MURAXO"},
               {"ZEV1", base + "/zev", "ZEVOLT"},
               {"TIDEX1", base + "/tidex", "TIDEX"},
               {"DEBUG1", base + "/gridder", "Gridder"}};
  for (const auto& c : cases) install(c.dir, c.program);
  const QString before = QDir::currentPath();
  std::size_t n = 0;
  for (const auto& c : cases) {
    form->Item(c.item)->trigger();
    // Each trigger must add exactly one start, so a start that does not come fails at the item
    // that caused it.
    ASSERT_TRUE(waitForCalls(++n)) << c.item;
    const RecordedCall got = calls()[n - 1];
    EXPECT_EQ(got.prog, c.program);
    EXPECT_EQ(got.cwd, c.dir);
    EXPECT_TRUE(got.args.empty());
    EXPECT_EQ(QDir::currentPath(), before) << c.item;
  }
}

// In Veltrix mode the PLANIX item runs Glint from the Planix directory, but its error message
// names VELTRIX. The first click fails with error 2 because Glint is not there yet.
TEST_F(ToolsTest, VeltrixModeStartsGlintAndNamesVeltrix) {
  const std::string dir = home.home() + "/planix";
  start([&](TSetupSettings& s) { s.PlanixDir = dir; });
  // Not in the settings file: the installation sets it.
  form->Settings.VeltrixMode = true;
  QDir().mkpath(qor::pathToQ(dir));
  ui.expectMessage(qor::mrOk, "Error 2 (No such file or directory) encountered while trying to call VELTRIX");
  form->PLANIX1Click();
  install(dir, "Glint");
  form->PLANIX1Click();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(calls()[0].prog, "Glint");
}

// A tool directory that does not exist makes the item ask for one. Cancel keeps the setting, and a
// chosen directory, here one with a space in its name, becomes both the setting and the working
// directory.
TEST_F(ToolsTest, AMissingToolDirectoryIsAskedFor) {
  start([](TSetupSettings& s) { s.GridderDir = "/nonexistent/gridder"; });
  ui.expectDirectoryCancel();
  form->GRIDDER1Click();
  EXPECT_EQ(form->Settings.GridderDir, "/nonexistent/gridder");

  const std::string chosen = home.home() + "/grid tools";
  install(chosen, "Gridder");
  ui.expectDirectory(qor::pathToQ(chosen));
  form->GRIDDER1Click();
  EXPECT_EQ(form->Settings.GridderDir, chosen);
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(calls()[0].cwd, chosen);
  // The choice holds: no question the next time, and Store writes it.
  form->GRIDDER1Click();
  ASSERT_TRUE(waitForCalls(2));
  ASSERT_TRUE(WriteDFT(homeDir(), form->Settings));
  form->Settings.GridderDir.clear();
  ASSERT_EQ(ReadDFT(homeDir(), form->Settings), DftStatus::Read);
  EXPECT_EQ(form->Settings.GridderDir, chosen);
}

// The compile command's own words are split, and the open source's path is added whole as one more
// argument, even though it holds a space, $(...), ; and &.
TEST_F(ToolsTest, CompileModulePassesTheFileNameAsOneArgument) {
  const std::string compiler = home.home() + "/bin/fc";
  start([&](TSetupSettings& s) { s.CompileCommand = compiler + " -c -O2"; });
  install(home.home() + "/bin", "fc");
  const std::string source = home.home() + "/src dir/heat $(rm -rf x);&.FOR";
  QDir().mkpath(home.dir.path() + "/src dir");
  qor::replaceFileAtomically(source, "      END\r\n");
  form->ReadaFile(source);
  addWindow(form->DocWindows().back());
  form->UpdateMenu();
  EXPECT_TRUE(form->Item("CompileModule1")->isEnabled());
  form->Item("CompileModule1")->trigger();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(calls()[0].args, (Args{"-c", "-O2", source}));

  // A compiler that cannot be started: the message names the source.
  form->Settings.CompileCommand = "/nonexistent/fc -c";
  // When the compiler cannot be started, the message ends with the source's path.
  ui.expectMessage(qor::mrOk,
                   qor::pathToQ("Error 2 (No such file or directory) encountered while trying to compile " + source));
  form->CompileModule1Click();
}

// The double quotes put BLD QOR.DAT into one argument and are dropped; ; and $HOME reach the
// program just as written.
TEST_F(ToolsTest, RebuildAndUserCommandsAreSplitNotShelled) {
  const std::string bin = home.home() + "/bin";
  start([&](TSetupSettings& s) {
    s.RebuildCommand = bin + "/mk -f \"BLD QOR.DAT\" UPDATE";
    s.UserCommand = bin + "/user a;b $HOME";
  });
  install(bin, "mk");
  install(bin, "user");
  form->Item("RebuildQORSIM1")->trigger();
  ASSERT_TRUE(waitForCalls(1));
  form->Item("ExecuteCommand1")->trigger();
  ASSERT_TRUE(waitForCalls(2));
  const auto c = calls();
  EXPECT_EQ(c[0].args, (Args{"-f", "BLD QOR.DAT", "UPDATE"}));
  EXPECT_EQ(c[1].args, (Args{"a;b", "$HOME"}));

  form->Settings.RebuildCommand = "/nonexistent/make UPDATE";
  ui.expectMessage(qor::mrOk,
                   "Error 2 (No such file or directory) encountered while trying to execute /nonexistent/make UPDATE");
  form->RebuildQORSIM1Click();
}

// With start()'s second argument set, the User Command item asks for the command each time and
// offers the stored one. Cancel starts nothing, and an answer is run and replaces the stored
// command.
TEST_F(ToolsTest, UserCommandInEditorModeIsAskedFor) {
  const std::string bin = home.home() + "/bin";
  start([&](TSetupSettings& s) { s.UserCommand = bin + "/user first"; }, true);
  install(bin, "user");
  QAction* item = form->Item("UserCommand");
  ASSERT_NE(item, nullptr);

  ui.expectInputCancel();
  item->trigger();
  ui.expectInput(qor::pathToQ(bin + "/user second"));
  item->trigger();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(calls()[0].args, Args{"second"});
  EXPECT_EQ(form->Settings.UserCommand, bin + "/user second");
  ASSERT_GE(ui.records.size(), 2u);
  const auto& asked = ui.records[ui.records.size() - 2];
  EXPECT_EQ(asked.caption, "User Command");
  EXPECT_EQ(asked.text, "Execute User Command");
  EXPECT_EQ(asked.value, qor::pathToQ(bin + "/user first"));

  // An empty command starts nothing and says so.
  ui.expectInput("");
  // The empty answer still replaces the stored command, and the message has nothing after execute.
  ui.expectMessage(qor::mrOk, "Error 2 (No such file or directory) encountered while trying to execute ");
  item->trigger();
  EXPECT_EQ(form->Settings.UserCommand, "");
}

// A command typed in the setup dialog starts as typed, whatever its characters.
TEST_F(ToolsTest, ACommandOutsideAsciiStartsAsTypedInTheSetupDialog) {
  // Both the directory and the typed argument hold non-ASCII bytes, and these must reach the
  // setting and the started program unchanged.
  const std::string bin = home.home() + "/caf\xc3\xa9";
  start();
  home.write("CFGSET.QOR", kCfgSet);
  install(bin, "run");
  ui.expectModal(
      [&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("DOSCommand")
            ->setText(qor::pathToQ(bin) + QString::fromUtf8("/run -x \xc3\xbc"));
        dialog.findChild<QPushButton*>("OKBtn")->click();
        return dialog.result();
      },
      "SetupDlg");
  form->Setup1Click();
  EXPECT_EQ(form->Settings.UserCommand, bin + "/run -x \xc3\xbc");
  form->ExecuteCommand1Click();
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(calls()[0].args, (Args{"-x", "\xc3\xbc"}));
}
