// The demo installation as the workbench opens it: each example deck brings its diagram.
#include "WorkbenchTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "workbench/Diagramf.h"
#include "workbench/Helpu.h"
#include "workbench/Indexu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <set>

#include <gtest/gtest.h>

using namespace qor;

namespace {

class DemoTest : public WorkbenchTest {
protected:
  void SetUp() override { start(); }
};

} // namespace

TEST_F(DemoTest, OpeningAnExampleDeckShowsItsDiagram) {
  const std::string demo = QOR_DEMO_DIR;
  struct Case { const char* deck; const char* diagram; };
  for (const Case c : {Case{"DEMO.DCK", "DEMO.BMP"}, Case{"LIVEPLOT.DCK", "LIVEPLOT.WMF"}}) {
    SCOPED_TRACE(c.deck);
    ui.expectFileDialog({true, qor::pathToQ(demo + "/" + c.deck), 1});
    form->Open1Click();
    EXPECT_EQ(form->FInputFileName, demo + "/" + c.deck);
    const auto shown = windows<TDiagramForm>(TagDiagram);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(form->Item("Diagram1")->text(), qor::pathToQ("Diagram " + demo + "/" + c.diagram));
    ASSERT_FALSE(shown[0]->Image->Picture.IsNull());
    const QSize size = shown[0]->PictureSize();
    EXPECT_GE(size.width(), 300);
    EXPECT_GE(size.height(), 200);
    // The bitmap's window fits its picture; the metafile's opens at the size of a new window.
    const QSize window = shown[0]->widget()->size();
    EXPECT_GE(window.width(), 300);
    EXPECT_GE(window.height(), 200);
    // A drawing, not a blank page: the boxes and lines leave dark pixels.
    const QImage image = shown[0]->Image->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 500);
  }
}

// Each annotated deck of the demo opens as its form; a value changed there passes its check,
// goes through both unit systems, is saved with a backup and is there when the deck is opened
// again.
TEST_F(DemoTest, EachAnnotatedDeckOpensAsAFormAndKeepsWhatIsSaved) {
  const QDir demo(QOR_DEMO_DIR);
  for (const QString& f : demo.entryList({"*.QPD", "*.CHO", "*PIC.BMP", "*.OCL"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(demo.filePath(f), home.dir.filePath(f))) << f.toStdString();
  std::set<TRowKind> kinds;
  bool commands = false;
  for (const char* name : {"SOLAR.QPD", "LAGS.QPD"}) {
    SCOPED_TRACE(name);
    const std::string deck = home.path(name);
    const std::string original = home.read(name);
    ui.expectFileDialog({true, qor::pathToQ(deck), 2});
    form->Open1Click();
    auto* q = qobject_cast<TQORPADForm*>(form->ActiveChild.data());
    ASSERT_NE(q, nullptr);
    commands = commands || !q->BeforeCommand.empty() || !q->AfterCommand.empty();
    std::size_t number = q->Model().Rows().size();
    for (std::size_t i = 0; i < q->Model().Rows().size(); ++i) {
      kinds.insert(q->Model().Row(i).Kind);
      if (number == q->Model().Rows().size() && q->Model().Row(i).Kind == TRowKind::Number) number = i;
    }
    ASSERT_LT(number, q->Model().Rows().size());
    const TLineNode& row = q->Model().Row(number);
    TInput* edit = q->Controls(number).Edit;
    const QString typed = qor::toQ(FieldText(row.Number, row.Number.Maximum, 1));
    edit->setText(typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    form->ConvertDeckEditorUnits(1, 2);
    EXPECT_EQ(q->Controls(number).UnitLabel->text(), qor::toQ(row.EngUnit));
    form->ConvertDeckEditorUnits(2, 1);
    EXPECT_EQ(edit->text(), typed);
    form->Save1Click();
    EXPECT_EQ(home.read(qor::pathFromQ(QFileInfo(qor::pathToQ(deck)).completeBaseName()) + ".BAK"),
              original);
    EXPECT_FALSE(q->DCKChanged());
    const long line = row.LineNo;
    // The new form may take the freed form's address: the old one is watched, not compared.
    const QPointer<TQORPADForm> before(q);
    form->ReadaFile(deck); // frees the form of the deck first
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    auto* again = qobject_cast<TQORPADForm*>(form->DocWindows().back());
    ASSERT_NE(again, nullptr);
    bool found = false;
    for (std::size_t i = 0; i < again->Model().Rows().size(); ++i)
      if (again->Model().Row(i).LineNo == line)
        found = again->Controls(i).Edit && again->Controls(i).Edit->text() == typed;
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(kinds.size(), 5u); // headings, numbers, lists, files and pictures
  EXPECT_TRUE(commands);
}

// The project index of the demo installation lists its forms, each with its picture and help
// text; OK opens the form, and every field of it finds its own section in the deck's help file.
TEST_F(DemoTest, TheProjectIndexOpensEachFormAndEveryFieldHasItsHelp) {
  const std::string demo = QOR_DEMO_DIR;
  form->IndexDlg->IndexFile = demo + "/PROJECTS.IDX";
  ASSERT_TRUE(form->IndexDlg->FormActivate());
  EXPECT_EQ(form->IndexDlg->Label1->text(), "QORPAD demonstration projects");
  ASSERT_EQ(form->IndexDlg->theList->count(), 2);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(form->IndexDlg->FormActivate());
    form->IndexDlg->theList->setCurrentRow(row);
    EXPECT_TRUE(form->IndexDlg->OKBtn->isEnabled());
    EXPECT_TRUE(form->IndexDlg->HelpBtn->isEnabled());
    EXPECT_EQ(form->IndexDlg->Image1->Picture.Size(), QSize(120, 120));
    const std::string deck = form->IndexDlg->Chosen()->Files.FileName;
    form->IndexDlg->OKBtnClick();
    auto* q = qobject_cast<TQORPADForm*>(form->ActiveChild.data());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->FileName, deck);
    int topics = 0;
    for (const THelpLine& line : q->HelpLines()) {
      if (line.HelpTopic <= 0) continue; // pictures, and rows without help
      SCOPED_TRACE(line.HelpTopic);
      ++topics;
      form->HelpDlg->HelpTopic = line.HelpTopic;
      form->HelpDlg->FileName = deck;
      form->HelpDlg->FormActivate();
      EXPECT_EQ(form->HelpDlg->windowTitle(), line.Caption);
      const QString text = form->HelpDlg->Info1->toPlainText();
      EXPECT_FALSE(text.startsWith("Help is not available")) << text.toStdString();
      EXPECT_FALSE(text.startsWith("File ")) << text.toStdString();
    }
    EXPECT_GE(topics, 5);
  }
}

// A copied or moved installation runs its own runner and tools: the settings file names no
// directory of the build tree, and no directory of a tool the installation does not have.
TEST(DemoSettings, NameNoDirectoryOfTheBuildTree) {
  const auto bytes = qor::readFileBytes(std::string(QOR_DEMO_DIR) + "/QORHUB.DFT");
  ASSERT_TRUE(bytes);
  TSetupSettings settings;
  ASSERT_TRUE(DecodeDFT(*bytes, settings));
  EXPECT_EQ(settings.QorsimDir, "");
  for (const std::string* dir : {&settings.PlanixDir, &settings.MuraxoDir, &settings.ZevDir,
                                 &settings.TidexDir, &settings.GridderDir})
    EXPECT_EQ(*dir, "");
  EXPECT_EQ(bytes->find(QOR_DEMO_DIR), std::string::npos);
  settings.UseHomeDirForMissingQorsimDir("/moved/qorsim");
  EXPECT_EQ(settings.QorsimDir, "/moved/qorsim");
}

// Nor does the demo's table: it names its deck without a directory, found beside the table.
TEST(DemoSettings, TheTableNamesItsDeckWithoutADirectory) {
  const auto bytes = qor::readFileBytes(std::string(QOR_DEMO_DIR) + "/HEATING.TBL");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->find(QOR_DEMO_DIR), std::string::npos);
  EXPECT_EQ(bytes->substr(0, 12), std::string("\x0bHEATING.DCK"));
}
