// The project index dialog, the help text dialog and the field help dialog: what they show and
// which of their buttons may be pressed.
#include "DocTestSupport.h"

#include "platform/Latin1.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/Addhelp.h"
#include "workbench/Diagramf.h"
#include "workbench/Helpu.h"
#include "workbench/Indexu.h"
#include "tests/support/CrlfLines.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SparseFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace qor;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class IndexTest : public ::testing::Test {
protected:
  void SetUp() override {
    before = QDir::currentPath();
    QDir(dir.path()).mkdir("SUB");
    write("SUB/SOLAR.QPD", "*QORPAD\r\n");
    write("LAGS.QPD", "*QORPAD\r\n");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(dir.filePath("SOLAR.BMP"), "BMP");
    write("solar help.txt", Lines({"Solar water heating", "for a house.", "", " Two days."}));
    write("P.IDX", Lines({"Demo projects", "Line two", "Line three", "Solar water heating",
                         "SUB/SOLAR.QPD,SOLAR.BMP,solar help.txt", "Lags",
                         "LAGS.QPD NONE.BMP NONE.TXT", "Missing", "NONE.QPD SOLAR.BMP"}));
  }
  void TearDown() override {
    QDir::setCurrent(before);
  }
  void write(const std::string& name, const std::string& bytes) {
    writeBytes(path(name), bytes);
  }
  std::string path(const std::string& name) const {
    return pathFromQ(dir.filePath(pathToQ(name)));
  }
  // Shows the index, as the main window does after making its directory current.
  void activate(const std::string& index = "P.IDX") {
    QDir::setCurrent(dir.path());
    dlg.IndexFile = index;
    ASSERT_TRUE(dlg.FormActivate());
  }
  void choose(int row) { dlg.theList->setCurrentRow(row); }
  bool pictureShown() const { return !dlg.Image1->Picture.IsNull(); }

  QString before;
  QTemporaryDir dir;
  FakeMainWindow main;
  ScriptedInteraction ui;
  TAddHelpDlg addHelp;
  TIndexDlg dlg{main, addHelp};
};

} // namespace

TEST_F(IndexTest, ListsTheEntriesUnderTheTitleWithNothingChosen) {
  activate();
  EXPECT_EQ(dlg.windowTitle(), "Select Project");
  EXPECT_EQ(dlg.Label1->text(), "Demo projects");
  EXPECT_TRUE(dlg.Label1->font().bold());
  EXPECT_EQ(dlg.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(dlg.Label2->text(), "Line two");
  EXPECT_EQ(dlg.Label3->text(), "Line three");
  ASSERT_EQ(dlg.theList->count(), 3);
  EXPECT_EQ(dlg.theList->item(0)->text(), "Solar water heating");
  EXPECT_EQ(dlg.theList->item(2)->text(), "Missing");
  EXPECT_EQ(dlg.Image1->size(), QSize(120, 120));
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.HelpBtn->isEnabled());
  EXPECT_EQ(dlg.Chosen(), nullptr);
  // The list taking the focus chooses nothing.
  dlg.theList->setFocus();
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
}

TEST_F(IndexTest, AChoiceEnablesOKPictureAndHelpByWhatExists) {
  activate();
  struct Case {
    int row;
    bool ok, picture, help;
  } cases[] = {
      {0, true, true, true},    // all three files there
      {1, true, false, false},  // the deck alone
      {2, false, false, false}, // no deck: no picture either, though it exists
      {0, true, true, true},
  };
  for (const Case& c : cases) {
    choose(c.row);
    EXPECT_EQ(dlg.OKBtn->isEnabled(), c.ok) << c.row;
    EXPECT_EQ(pictureShown(), c.picture) << c.row;
    EXPECT_EQ(dlg.HelpBtn->isEnabled(), c.help) << c.row;
  }
  // The picture of 40 x 30 pixels is drawn stretched over the whole box of 120 x 120.
  EXPECT_EQ(dlg.Image1->Picture.Size(), QSize(40, 30));
  const QImage shown = dlg.Image1->grab().toImage();
  EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_EQ(shown.pixelColor(117, 117), QColor(Qt::blue));

  // Shown again: the list is read anew, and nothing is chosen, so no picture is shown.
  activate();
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.HelpBtn->isEnabled());
  EXPECT_FALSE(pictureShown());
}

// While the dialog is open, the list is read again each time it is activated from another
// window of the program (a message, the help text): nothing is chosen then. Not when it comes
// back from another program, nor while the chosen entry is being opened; an index gone
// meanwhile is said and closes the dialog.
TEST_F(IndexTest, TheListIsReadAgainWhenTheDialogIsActivatedFromTheProgram) {
  activate();
  dlg.show();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&dlg);
  const auto comeBackFrom = [this](QWidget* from) {
    QApplication::setActiveWindow(from);
    QApplication::setActiveWindow(&dlg);
  };
  const auto addEntry = [this](const std::string& text) {
    write("P.IDX", readBytes(path("P.IDX")) + Lines({text, "LAGS.QPD"}));
  };
  choose(0);
  ASSERT_TRUE(pictureShown());
  addEntry("Read again");
  comeBackFrom(&other);
  ASSERT_EQ(dlg.theList->count(), 4);
  EXPECT_EQ(dlg.theList->item(3)->text(), "Read again");
  EXPECT_EQ(dlg.Chosen(), nullptr);
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(pictureShown());

  choose(1);
  addEntry("From another program");
  comeBackFrom(nullptr);
  EXPECT_EQ(dlg.theList->count(), 4);
  EXPECT_NE(dlg.Chosen(), nullptr);

  main.whileOpening = [&] {
    EXPECT_TRUE(dlg.Busy);
    comeBackFrom(&other); // the close question of a window that the opening frees
    EXPECT_EQ(dlg.theList->count(), 4);
  };
  dlg.OKBtnClick();
  EXPECT_FALSE(dlg.Busy);
  EXPECT_EQ(main.opened, std::vector<std::string>{path("LAGS.QPD")});
  main.whileOpening = nullptr;

  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QFile::remove(dir.filePath("P.IDX"));
  ui.expectMessage(mrOk, "The index file P.IDX cannot be read.");
  comeBackFrom(&other);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(IndexTest, AnIndexOfThreeLinesListsOneEmptyEntryThatCannotBeOpened) {
  write("THREE.IDX", Lines({"Title", "Two", "Three"}));
  activate("THREE.IDX");
  ASSERT_EQ(dlg.theList->count(), 1);
  EXPECT_EQ(dlg.theList->item(0)->text(), "");
  choose(0);
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.HelpBtn->isEnabled());
}

// Lines as long as a line can be read (a damaged index) are cut with an ellipsis: the dialog
// keeps the width of a short index, and each cut line is whole in its tool tip.
TEST_F(IndexTest, LongLinesAreCutSoThatTheDialogKeepsItsWidth) {
  activate();
  const int width = dlg.sizeHint().width();
  const std::string title(255, 'W');
  const std::string words = "A description of many words " + std::string(200, 'x');
  write("LONG.IDX", Lines({title, words, "Three", std::string(255, 'e'), "LAGS.QPD"}));
  activate("LONG.IDX");
  EXPECT_EQ(dlg.sizeHint().width(), width);
  for (QLabel* label : {dlg.Label1, dlg.Label2}) {
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->objectName().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
  EXPECT_EQ(dlg.Label1->toolTip(), QString::fromStdString(title));
  EXPECT_EQ(dlg.Label2->toolTip(), QString::fromStdString(words));
  EXPECT_EQ(dlg.Label3->text(), "Three");
  EXPECT_EQ(dlg.Label3->toolTip(), "");
}

TEST_F(IndexTest, AnIndexThatCannotBeReadIsReportedAndNotShown) {
  QDir::setCurrent(dir.path());
  ui.expectMessage(mrOk, "The index file NONE.IDX cannot be read.");
  EXPECT_EQ(dlg.Execute("NONE.IDX"), mrCancel);
}

// The entry is opened by its full name from its own directory, which is made current first: a
// relative name is not looked for again from there.
TEST_F(IndexTest, OKOpensTheEntryFromItsDirectoryThroughTheMainWindow) {
  activate();
  choose(0);
  QDir::setCurrent(QDir::tempPath());
  dlg.OKBtnClick();
  ASSERT_EQ(main.opened.size(), 1u);
  EXPECT_EQ(main.opened[0], path("SUB/SOLAR.QPD"));
  EXPECT_EQ(QDir::currentPath(), dir.filePath("SUB"));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The choice is made when OK is pressed: the dialog closes also when a close question of the
// opening was answered with Cancel and nothing was opened.
TEST_F(IndexTest, OKWithACancelledCloseQuestionClosesTheChoice) {
  activate();
  choose(1);
  dlg.setResult(QDialog::Rejected);
  main.openAnswer = false;
  dlg.OKBtnClick();
  EXPECT_EQ(main.opened, std::vector<std::string>{path("LAGS.QPD")});
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(IndexTest, OKOnAnEntryWhoseFileWentAwayKeepsTheDialog) {
  activate();
  choose(1);
  QFile::remove(dir.filePath("LAGS.QPD"));
  ui.expectMessage(mrOk, pathToQ("File " + path("LAGS.QPD") + " was not found"));
  dlg.OKBtnClick();
  EXPECT_TRUE(main.opened.empty());
  EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
}

TEST_F(IndexTest, HelpShowsTheEntrysTextReflowedAndCopyFollowsTheSelection) {
  activate();
  choose(0);
  ui.expectModal(
      [](QDialog& d) {
        auto* memo = d.findChild<QPlainTextEdit*>("HelpMemo");
        auto* copy = d.findChild<QPushButton*>("CopyB");
        EXPECT_EQ(d.windowTitle(), "Help for Solar water heating");
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->toPlainText(), "Solar water heating for a house.  \n\n\n Two days.  ");
        EXPECT_FALSE(copy->isEnabled());
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        EXPECT_TRUE(copy->isEnabled());
        copy->click();
        EXPECT_EQ(QApplication::clipboard()->text(), "water");
        cursor.clearSelection();
        memo->setTextCursor(cursor);
        EXPECT_FALSE(copy->isEnabled());
        return int(mrOk);
      },
      "AddHelpDlg");
  dlg.HelpBtnClick();
  EXPECT_FALSE(addHelp.ShownByWinHelp);
}

// A help text over the limit does not leave the previous entry's text under its caption.
TEST_F(IndexTest, AHelpTextOverTheLimitShowsThatThereIsNone) {
  activate();
  choose(0);
  ui.expectModal([](QDialog&) { return int(mrOk); }, "AddHelpDlg");
  dlg.HelpBtnClick();
  ASSERT_TRUE(addHelp.HelpMemo->toPlainText().startsWith("Solar water heating"));

  write("solar help.txt", std::string(60001, 'x'));
  ui.expectMessage(mrOk, "This file contains 60001 characters.  The maximum is 60000 "
                         "characters.  Sorry...");
  QString shown;
  ui.expectModal(
      [&shown](QDialog& d) {
        shown = d.findChild<QPlainTextEdit*>("HelpMemo")->toPlainText();
        return int(mrOk);
      },
      "AddHelpDlg");
  dlg.HelpBtnClick();
  EXPECT_EQ(shown, "Help is not available for this subject");
  EXPECT_EQ(ui.records[ui.records.size() - 2].message.type, MsgType::Information);
}

namespace {

// A deck editor window as the field help reads it: rows with their topics and captions.
class FakeDeckWindow : public TDocForm, public TFieldHelpLines {
public:
  FakeDeckWindow() : TDocForm(TagQorpadForm) {}
  std::vector<THelpLine> HelpLines() const override { return lines; }
  std::vector<THelpLine> lines;
};

class FieldHelpTest : public ::testing::Test {
protected:
  void SetUp() override {
    deck.lines = {{0, "SOLAR"}, {11, "Collector area"}, {1, "Project"}, {12, "Model"}};
    main.lastQorpadForm = &deck;
  }
  // F1 for a topic: the caption and the text of the dialog.
  std::pair<QString, QString> show(std::int32_t topic) {
    help.HelpTopic = topic;
    help.FileName = pathFromQ(dir.filePath("SOLAR.QPD"));
    help.FormActivate();
    return {help.windowTitle(), help.Info1->toPlainText()};
  }
  QTemporaryDir dir;
  FakeDeckWindow deck;
  FakeMainWindow main;
  THelpDlg help{main};
};

} // namespace

TEST_F(FieldHelpTest, ShowsTheTopicsSectionUnderTheCaptionOfItsRow) {
  writeBytes(pathFromQ(dir.filePath("SOLAR.HLP")),
             Lines({".TOPIC=12", "Collector models.", ".TOPIC=1", "The project", "name.",
                   ".TOPIC=11", "Area."}));
  EXPECT_EQ(show(1), std::make_pair(QString("Project"), QString("The project name.")));
  EXPECT_EQ(help.FileName, pathFromQ(dir.filePath("SOLAR.HLP")));
  EXPECT_EQ(show(11), std::make_pair(QString("Collector area"), QString("Area.")));
  // A topic no row has keeps the caption; one without a section says so.
  EXPECT_EQ(show(5), std::make_pair(QString("Collector area"),
                                    QString("Help is not available for this topic")));
  EXPECT_EQ(show(0), std::make_pair(QString("SOLAR"),
                                    QString("Help is not available for this entry.")));
}

// Enter in the help text is OK and leaves the text as it was; the dialog has nothing to type.
TEST_F(FieldHelpTest, EnterInTheTextIsOK) {
  writeBytes(pathFromQ(dir.filePath("SOLAR.HLP")), Lines({".TOPIC=11", "Area."}));
  show(11);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    help.setResult(QDialog::Rejected);
    help.show();
    help.Info1->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(help.Info1, &press);
    EXPECT_EQ(help.result(), QDialog::Accepted) << key;
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(help.Info1->toPlainText(), "Area.");
  }
}

// A help file far larger than memory, read while no allocation of 1 GiB or more succeeds,
// gets a message in the dialog.
TEST_F(FieldHelpTest, AHelpFileFarLargerThanMemoryIsReported) {
  const std::string file = pathFromQ(dir.filePath("SOLAR.HLP"));
  ASSERT_TRUE(qortest::WriteSparseFile(file, ".TOPIC=12\r\n", qortest::kHugeFileSize));
  qortest::FailAllocationsFrom fail(std::size_t{1} << 30);
  EXPECT_EQ(show(12).second,
            pathToQ("Insufficient memory available for the help file " + file + "."));
}

TEST_F(FieldHelpTest, AMissingHelpFileIsNamedAndAShortOneIsReadWhole) {
  EXPECT_EQ(show(12).second,
            pathToQ("File " + pathFromQ(dir.filePath("SOLAR.HLP")) + " was not found."));
  writeBytes(pathFromQ(dir.filePath("SOLAR.HLP")), ".TOPIC=12\r\nShort.");
  EXPECT_EQ(show(12), std::make_pair(QString("Model"), QString("Short.")));
  // Without a deck editor window the caption stays as it was.
  main.lastQorpadForm = nullptr;
  EXPECT_EQ(show(12).first, "Model");
}
