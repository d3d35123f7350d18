/*
 * Tests the setup dialog and the two files it keeps in the home directory: the fixed-size binary
 * settings file QORHUB.DFT and the text option file CFGSET.QOR. Each test builds the dialog over
 * the fixture's settings, which its buttons change in place, after writing the option file the
 * dialog reads when it is activated. OK and Cancel apply the fields and rewrite the option file
 * after saving a backup, and Store also writes the settings file. The byte helpers read the stored
 * file back offset by offset, so its layout is checked directly as well as through ReadDFT.
 */
#include "DocTestSupport.h"
#include "HomeFixture.h"

#include "platform/ScriptedInteraction.h"
#include "workbench/Setup.h"
#include "tests/support/AnotherUser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qor;

namespace {

// Builds an unsigned number from four bytes with the lowest first: the bytes 02 00 00 00 give 2.
std::uint32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// The byte at at holds the length and the text follows it, so a zero byte there marks an empty
// field.
std::string shortString(const std::string& b, std::size_t at) {
  return b.substr(at + 1, static_cast<unsigned char>(b[at]));
}

TSetupSettings testSettings() {
  return {.UnitSystem = 1,
          .IncludeHeader = 1,
          .IncludeSimCard = 0,
          .Use32Bit = 1,
          .CompileCommand = "f77 -c",
          .RebuildCommand = "make -f BLDQOR.DAT",
          .UserCommand = "ls -l",
          .QorsimDir = "/opt/qorsim",
          .PlanixDir = "/opt/planix/",
          .MuraxoDir = "/opt/muraxo",
          .ZevDir = "/opt/zev",
          .TidexDir = "/opt/tidex",
          .GridderDir = "/opt/gridder",
          .VeltrixMode = false};
}

// Members are built in the order they are declared, so main and settings exist before dlg is built
// over them. The buttons change settings itself, which is why the tests check it after a click.
class SetupTest : public ::testing::Test {
protected:
  // Points the main window's start paths at the fixture's home and writes the option file there
  // for FormActivate to read.
  void SetUp() override {
    main.startPaths = TStartPaths(home.exe());
    home.write("CFGSET.QOR", kCfgSet);
  }
  // A missing child records a failure but does not stop the test.
  template <class T> T* child(const char* name) {
    T* w = dlg.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  HomeFixture home;
  FakeMainWindow main;
  TSetupSettings settings = testSettings();
  TSetupDlg dlg{main, settings};
};

} // namespace

// The file is 4116 bytes: three 32-bit numbers at 0, 4 and 8, a flag byte at 12, seven zero bytes,
// then sixteen 256-byte fields from 20 to 4116, each a length byte and up to 255 characters.
// English stores the unit system as 2, and the unset fields at 788 to 2068 and at 3860 hold a zero
// length byte.
TEST_F(SetupTest, StoreWritesEveryFieldAtItsOffsetAndReadsBack) {
  qor::ScriptedInteraction ui;
  ASSERT_TRUE(dlg.FormActivate());
  child<QRadioButton>("English")->setChecked(true);
  child<QCheckBox>("Simulationcard")->setChecked(true);
  child<QCheckBox>("Header")->setChecked(false);
  child<QLineEdit>("QORSIM")->setText("/home/eng/Qorsim Runs");
  child<QLineEdit>("DOSCommand")->setText(QString(255, 'x')); // as much as a field holds
  child<QPushButton>("Store")->click();

  const std::string b = home.read("QORHUB.DFT");
  ASSERT_EQ(b.size(), 4116u);
  EXPECT_EQ(le32(b, 0), 2u);
  EXPECT_EQ(le32(b, 4), 0u);
  EXPECT_EQ(le32(b, 8), 1u);
  EXPECT_EQ(b[12], 1);
  EXPECT_EQ(b.substr(13, 7), std::string(7, '\0'));
  EXPECT_EQ(shortString(b, 20), "f77 -c");
  EXPECT_EQ(shortString(b, 276), "make -f BLDQOR.DAT");
  EXPECT_EQ(shortString(b, 532), std::string(255, 'x'));
  for (std::size_t at : {788u, 1044u, 1300u, 1556u, 1812u, 2068u, 3860u}) EXPECT_EQ(b[at], 0) << at;
  EXPECT_EQ(shortString(b, 2324), "/home/eng/Qorsim Runs");
  EXPECT_EQ(shortString(b, 2580), "/opt/planix/"); // stored as typed, trailing slash kept
  EXPECT_EQ(shortString(b, 2836), "/opt/muraxo");
  EXPECT_EQ(shortString(b, 3092), "/opt/zev");
  EXPECT_EQ(shortString(b, 3348), "/opt/tidex");
  EXPECT_EQ(shortString(b, 3604), "/opt/gridder");

  // Reading into fresh testSettings values shows that each value came from the file.
  settings = testSettings();
  EXPECT_EQ(ReadDFT(home.home(), settings), DftStatus::Read);
  EXPECT_EQ(settings.UnitSystem, 2);
  EXPECT_EQ(settings.IncludeHeader, 0);
  EXPECT_EQ(settings.IncludeSimCard, 1);
  EXPECT_EQ(settings.QorsimDir, "/home/eng/Qorsim Runs");
  EXPECT_EQ(settings.UserCommand, std::string(255, 'x'));
  EXPECT_EQ(settings.GridderDir, "/opt/gridder");
}

// Both buttons apply the fields and rewrite the option file after copying it to CFGSET.BAK, and
// neither writes QORHUB.DFT. The option file is written again on each pass, so both buttons start
// from the same text.
TEST_F(SetupTest, OkAndCancelApplyAndRewriteTheOptionsButWriteNoSettingsFile) {
  for (const char* button : {"OKBtn", "CancelBtn"}) {
    home.write("CFGSET.QOR", kCfgSet);
    ASSERT_TRUE(dlg.FormActivate());
    // y in lower case counts as yes, n as no.
    EXPECT_TRUE(child<QCheckBox>("WriteHeader")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckUnlinked")->isChecked());
    child<QCheckBox>("WriteHeader")->setChecked(false);
    child<QCheckBox>("PrintWarnings")->setChecked(true);
    child<QLineEdit>("Compile")->setText(button);
    child<QPushButton>(button)->click();
    EXPECT_EQ(settings.CompileCommand, button);
    EXPECT_EQ(home.read("CFGSET.BAK"), kCfgSet);
    EXPECT_EQ(home.read("CFGSET.QOR"),
              "QORSIM kernel options\r\n"
              "Y  Display simulation status\r\n"
              "N  Write QORSIM header\r\n"
              "N  Write printer labels\r\n"
              "Y  Write output units\r\n"
              "N  Check for unlinked subroutines\r\n"
              "Y  Check input-output connections\r\n"
              "Y  Print warning messages\r\n");
    EXPECT_FALSE(home.exists("QORHUB.DFT"));
  }
}

// With the option file gone, Store shows the message and stops before writing the settings file,
// so the dialog stays open with no result.
TEST_F(SetupTest, StoreAfterAFailedRewriteOfTheOptionFileWritesNothingMore) {
  qor::ScriptedInteraction ui;
  ASSERT_TRUE(dlg.FormActivate());
  dlg.show();
  child<QLineEdit>("Compile")->setText("g77 -c");
  QFile::remove(qor::pathToQ(home.path("CFGSET.QOR")));
  ui.expectMessage(qor::mrOk, "cannot be read; it has not been rewritten");
  child<QPushButton>("Store")->click();
  EXPECT_FALSE(home.exists("QORHUB.DFT"));
  EXPECT_FALSE(home.exists("CFGSET.QOR"));
  EXPECT_TRUE(dlg.isVisible());  // the command ended before the dialog closes
  EXPECT_EQ(dlg.result(), 0);

  // OK applies the settings for the run all the same and closes after the message.
  ui.expectMessage(qor::mrOk, "cannot be read; it has not been rewritten");
  child<QPushButton>("OKBtn")->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(settings.CompileCommand, "g77 -c");
  EXPECT_FALSE(home.exists("QORHUB.DFT"));
}

// Commands and directories are the file system's bytes: shown decoded, stored as typed.
TEST_F(SetupTest, NamesOutsideAsciiAreStoredAsTheFileSystemsBytes) {
  const std::string latin1Dir = "/opt/caf\xe9";  // not UTF-8: shown with a stand-in
  settings.QorsimDir = latin1Dir;
  qor::ScriptedInteraction ui;
  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_EQ(child<QLineEdit>("DOSCommand")->text(), "ls -l");
  child<QLineEdit>("DOSCommand")->setText(QString::fromUtf8("/opt/caf\u00e9/run -x \u20ac"));
  child<QLineEdit>("TIDEX")->setText(QString::fromUtf8("/opt/\u00fcber"));
  child<QPushButton>("Store")->click();
  EXPECT_EQ(settings.UserCommand, "/opt/caf\xc3\xa9/run -x \xe2\x82\xac");
  EXPECT_EQ(settings.TidexDir, "/opt/\xc3\xbc" "ber");
  EXPECT_EQ(settings.QorsimDir, latin1Dir);  // left as shown: its bytes stay
  const std::string b = home.read("QORHUB.DFT");
  EXPECT_EQ(shortString(b, 532), settings.UserCommand);
  EXPECT_EQ(shortString(b, 2324), latin1Dir);

  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_EQ(child<QLineEdit>("DOSCommand")->text(), QString::fromUtf8("/opt/caf\u00e9/run -x \u20ac"));
}

// The length is checked before anything is applied: one slash and 199 two-byte characters make 399
// bytes. Each button, Cancel too, refuses with the message, turns to the Directories page and
// selects the whole field.
TEST_F(SetupTest, ANameLongerThanItsFieldIsNotCutButAskedToBeShortened) {
  qor::ScriptedInteraction ui;
  ASSERT_TRUE(dlg.FormActivate());
  dlg.show();
  // 200 characters, 400 bytes.
  const QString tooLong = "/" + QString(199, QChar(0xe9));
  child<QLineEdit>("GRIDDER")->setText(tooLong);
  child<QLineEdit>("Compile")->setText("changed");
  for (const char* button : {"OKBtn", "Store", "CancelBtn"}) {
    SCOPED_TRACE(button);
    ui.expectMessage(qor::mrOk, "The field GRIDDER holds 399 bytes; a command or directory "
                                "holds at most 255.");
    child<QPushButton>(button)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(settings.GridderDir, "/opt/gridder");
    EXPECT_EQ(settings.CompileCommand, "f77 -c");  // nothing applied
    EXPECT_EQ(child<QStackedWidget>("Notebook")->currentWidget()->objectName(), "Directories");
    EXPECT_EQ(child<QLineEdit>("GRIDDER")->selectedText(), tooLong);
  }
  EXPECT_FALSE(home.exists("QORHUB.DFT"));
  EXPECT_EQ(home.read("CFGSET.QOR"), kCfgSet);
  dlg.hide();
}

TEST(CfgLines, RewriteKeepsLineOneAndEightLinesInAll) {
  const TCfgOptions on = {true, false, true, false, true, false, true};
  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"head", "N a", "Y b"}, {"head", "Y a", "N b", "", "", "", "", ""}},
      {{"head", "", "yes more", "x", "Y", "Y", "Y", "Y", "9", "10", "11", "12"},
       {"head", "", "Nes more", "Y", "N", "Y", "N", "Y"}},
      {{}, {"", "", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteCfgLines(c.in, on), c.out);
  // y and Yes read as on, and empty lines, no and N read as off, as does the missing seventh line.
  EXPECT_EQ(ReadCfgOptions({"head", "y", "", "Yes", "no", "N"}),
            (TCfgOptions{true, false, true, false, false, false, false}));
}

// As a user who may write the settings files but not the home directory that holds them, each
// file is written in place: the settings, and the option file after its backup. Without a
// backup file that user cannot make one, and the option file is not rewritten; the message
// says why.
TEST_F(SetupTest, SettingsInAFolderThatTakesNoNewFileAreWrittenInPlace) {
  // The other user may write the three files (mode 0666) but cannot create files in the home
  // directory (mode 0755).
  if (!qortest::CanActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user";
  ASSERT_TRUE(WriteDFT(home.home(), settings));
  home.write("CFGSET.BAK", "very old\r\n");
  for (const char* name : {"QORHUB.DFT", "CFGSET.QOR", "CFGSET.BAK"})
    ASSERT_EQ(::chmod(home.path(name).c_str(), 0666), 0);
  ASSERT_EQ(::chmod(home.home().c_str(), 0755), 0);
  // An inode number that does not change shows that CFGSET.QOR was rewritten in place, not
  // replaced by a new file.
  const auto inode = [this](const char* name) {
    struct stat st {};
    ::stat(home.path(name).c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode("CFGSET.QOR");
  const TCfgOptions allOn{true, true, true, true, true, true, true};
  settings.CompileCommand = "f95 -c";
  EXPECT_EQ(qortest::AsAnotherUser([&] {
              qor::ScriptedInteraction script;
              const bool written =
                  WriteDFT(home.home(), settings) && RewriteCfgFile(home.home(), allOn);
              return std::string(written ? "written" : "refused");
            }),
            "written");
  EXPECT_EQ(inode("CFGSET.QOR"), before);
  EXPECT_EQ(home.read("CFGSET.BAK"), kCfgSet);
  const std::string header = "QORSIM kernel options\r\nY  Display simulation status\r\nY  Write";
  EXPECT_EQ(home.read("CFGSET.QOR").substr(0, header.size()), header);
  settings.CompileCommand.clear();
  ASSERT_EQ(ReadDFT(home.home(), settings), DftStatus::Read);
  EXPECT_EQ(settings.CompileCommand, "f95 -c");

  // With no backup, the other user cannot create one, so the option file is left as it was and the
  // message gives the system's reason.
  QFile::remove(pathToQ(home.path("CFGSET.BAK")));
  const std::string rewritten = home.read("CFGSET.QOR");
  const std::string message = "The backup " + home.path("CFGSET.BAK") +
                              " could not be written: Permission denied. " +
                              home.path("CFGSET.QOR") + " has not been rewritten.";
  EXPECT_EQ(qortest::AsAnotherUser([&] {
              qor::ScriptedInteraction script;
              script.expectMessage(mrOk);
              RewriteCfgFile(home.home(), allOn);
              return script.records.empty() ? std::string() : fromQ(script.records[0].message.text);
            }),
            message);
  EXPECT_EQ(home.read("CFGSET.QOR"), rewritten);
  EXPECT_FALSE(home.exists("CFGSET.BAK"));
}

// The old backup gives way to the option file's current text, and the two-line file is padded to
// eight CRLF lines with a set to Y.
TEST_F(SetupTest, ExistingBackupIsReplacedByThePreviousVersion) {
  home.write("CFGSET.BAK", "very old\r\n");
  home.write("CFGSET.QOR", "head\r\nN a\r\n");
  EXPECT_TRUE(RewriteCfgFile(home.home(), {true, true, true, true, true, true, true}));
  EXPECT_EQ(home.read("CFGSET.BAK"), "head\r\nN a\r\n");
  EXPECT_EQ(home.read("CFGSET.QOR"), "head\r\nY a\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// Without the option file, Execute shows the message and returns Cancel, and creates neither the
// option file nor a backup.
TEST_F(SetupTest, DialogWithoutOptionFileShowsTheMessageAndClosesOnlyItself) {
  QFile::remove(qor::pathToQ(home.path("CFGSET.QOR")));
  qor::ScriptedInteraction ui;
  ui.expectMessage(qor::mrOk, "Please put the CFGSET.QOR file in the QORHUB directory");
  EXPECT_EQ(dlg.Execute(), qor::mrCancel);
  EXPECT_FALSE(home.exists("CFGSET.QOR"));
  EXPECT_FALSE(home.exists("CFGSET.BAK"));
}

// Unit system 1 selects SIB, Use32Bit selects B32, and Veltrix mode names the Planix field
// VELTRIX. Choosing tab 2 turns the stacked pages to Compile.
TEST_F(SetupTest, DialogShowsSettingsAndTheTabsSwitchPages) {
  settings.VeltrixMode = true;
  qor::ScriptedInteraction ui;
  ui.expectModal(
      [this](QDialog&) {
        EXPECT_EQ(child<QLineEdit>("QORSIM")->text(), "/opt/qorsim");
        EXPECT_EQ(child<QLineEdit>("PLANIXX")->text(), "/opt/planix/");
        EXPECT_EQ(child<QLabel>("PlanixLabel")->text(), "VELTRIX");
        EXPECT_TRUE(child<QRadioButton>("SIB")->isChecked());
        EXPECT_TRUE(child<QRadioButton>("B32")->isChecked());
        auto* tabs = child<QTabBar>("TabSet");
        EXPECT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(3), "Directories");
        tabs->setCurrentIndex(2);
        EXPECT_EQ(child<QStackedWidget>("Notebook")->currentWidget()->objectName(), "Compile");
        return int(qor::mrOk);
      },
      "SetupDlg");
  dlg.Execute();
}

// The fixture writes no settings file, so ReadDFT shows the message and reports Missing.
TEST_F(SetupTest, MissingSettingsFileAsksForItAndTheProgramMustEnd) {
  qor::ScriptedInteraction ui;
  ui.expectMessage(qor::mrOk, qor::pathToQ("Please copy the QORHUB.DFT file into the " +
                                           home.home() + " directory."));
  EXPECT_EQ(ReadDFT(home.home(), settings), DftStatus::Missing);
}

// A file shorter than 4116 bytes is reported with its size and read as Damaged, leaving both the
// settings and the file as they were. A longer file is read and its extra bytes are ignored.
TEST_F(SetupTest, ShortSettingsFileIsNamedWithItsSizeAndChangesNothing) {
  std::string stored = EncodeDFT(settings);
  settings.UnitSystem = 2;
  settings.QorsimDir = "/kept";
  home.write("QORHUB.DFT", stored.substr(0, 4000));
  qor::ScriptedInteraction ui;
  ui.expectMessage(qor::mrOk, qor::pathToQ(home.path("QORHUB.DFT") + " holds 4000 bytes"));
  EXPECT_EQ(ReadDFT(home.home(), settings), DftStatus::Damaged);
  EXPECT_EQ(settings.UnitSystem, 2);
  EXPECT_EQ(settings.QorsimDir, "/kept");
  EXPECT_EQ(home.read("QORHUB.DFT").size(), 4000u);

  // A longer file is read; what follows byte 4116 is ignored.
  home.write("QORHUB.DFT", stored + "trailing");
  EXPECT_EQ(ReadDFT(home.home(), settings), DftStatus::Read);
  EXPECT_EQ(settings.UnitSystem, 1);
  EXPECT_EQ(settings.QorsimDir, "/opt/qorsim");
}
