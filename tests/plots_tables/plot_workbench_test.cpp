// Plot windows in the workbench: opening plot files, Save, Save as, the close question through
// the main window's Save as, the menus, printing, and the Plot menu's commands.
#include "PlotTestSupport.h"
#include "tests/workbench/WorkbenchTestSupport.h"

#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Modplotu.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu.h"
#include "plots_tables/logic/Plotf_File.h"
#include "workbench/Printu.h"
#include "tests/support/PdfText.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPdfWriter>
#include <QPointer>

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>

#include <unistd.h>

using namespace qor;

namespace {

class PlotWorkbenchTest : public WorkbenchTest {
protected:
  void SetUp() override {
    start();
    wave = *EncodePlotFile("Damped wave", WavePlot());
    replaceFileAtomically(home.path("WAVE.HPL"), wave);
  }
  std::vector<TPlotForm*> plots() { return windows<TPlotForm>(TagPlot); }

  std::string wave;
};

} // namespace

TEST_F(PlotWorkbenchTest, OpeningAPlotFile) {
  form->ReadaFile(home.path("WAVE.HPL"));
  ASSERT_EQ(plots().size(), 1u);
  TPlotForm* p = plots()[0];
  EXPECT_EQ(p->windowTitle(), "Damped wave");
  EXPECT_EQ(p->FileName, home.path("WAVE.HPL"));
  p->FormActivate();
  EXPECT_TRUE(form->Item("ModifyPlot1")->isEnabled());
  EXPECT_TRUE(form->Item("OverlayPlot1")->isEnabled());
  EXPECT_TRUE(form->Item("Save1")->isEnabled());
  EXPECT_FALSE(form->Item("Find1")->isEnabled());

  // A damaged plot file gets its message and no window.
  std::string cut = wave;
  cut.resize(cut.size() - 7);
  replaceFileAtomically(home.path("CUT.HPL"), cut);
  ui.expectMessage(mrOk, "CUT.HPL cannot be opened: it ends inside the 200 points of line 1");
  form->ReadaFile(home.path("CUT.HPL"));
  EXPECT_EQ(plots().size(), 1u);
}

// Opening an input frees the plot windows of the one before, each after its close question, so
// that a plot not yet saved is not lost without a word.
TEST_F(PlotWorkbenchTest, AnInputOpenedAsksThePlotsThatItFrees) {
  replaceFileAtomically(home.path("A.DCK"), "SIMULATION 0 1 1\r\nEND\r\n");
  form->ReadaFile(home.path("WAVE.HPL"));
  ASSERT_EQ(plots().size(), 1u);
  QPointer<TPlotForm> plot = plots()[0];
  const QString question = pathToQ(home.path("WAVE.HPL")) + " has been changed.  Save it?";
  ui.expectMessage(mrCancel, question);
  form->ReadaFile(home.path("A.DCK"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(plot.isNull());

  ui.expectMessage(mrNo, question);
  form->ReadaFile(home.path("A.DCK"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(plot.isNull());
  EXPECT_EQ(windows(TagDeckText).size(), 1u);
}

TEST_F(PlotWorkbenchTest, SaveWritesNamedPlotsAndAsksANameForNewOnes) {
  form->ReadaFile(home.path("WAVE.HPL"));
  PlotTemplate = WavePlot(5);
  auto* fresh = new TPlotForm;
  form->AddDocument(fresh);
  fresh->show();
  replaceFileAtomically(home.path("WAVE.HPL"), "overwritten");
  ui.expectFileDialog({true, pathToQ(home.path("NEW.HPL")), 6});
  form->Save1Click();
  const FileDialogRequest& asked = ui.records.back().file;
  EXPECT_EQ(asked.caption, "Saving window PlotForm");
  EXPECT_EQ(asked.fileName, "*.HPL");
  EXPECT_EQ(readFileBytes(home.path("WAVE.HPL")), wave); // written again, changed or not
  EXPECT_EQ(fresh->windowTitle(), pathToQ(home.path("NEW.HPL")));
  EXPECT_EQ(fresh->FileName, home.path("NEW.HPL"));
  const TResult<TPlotFileImage> back =
      DecodePlotFile(*readFileBytes(home.path("NEW.HPL")), "NEW");
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back->Caption, home.path("NEW.HPL")); // the caption is the new name
  EXPECT_EQ(back->Def.Lines[0].PointCount(), 5);
}

TEST_F(PlotWorkbenchTest, SaveAsOfAPlotProposesItsOwnFileNeverTheInputDeck) {
  replaceFileAtomically(home.path("HEAT.DCK"), "SIMULATION 0 1 0.1\r\nEND\r\n");
  form->ReadaFile(home.path("HEAT.DCK"));
  form->ReadaFile(home.path("WAVE.HPL"));
  TPlotForm* p = plots()[0];
  p->FormActivate();
  ui.expectFileDialog({true, pathToQ(home.path("COPY.HPL")), 5});
  form->Saveas1Click();
  const FileDialogRequest& asked = ui.records.back().file;
  EXPECT_EQ(asked.fileName, pathToQ(home.path("WAVE.HPL")));
  EXPECT_EQ(asked.filterIndex, 5); // "QORHUB Plot files|*.HPL"
  EXPECT_EQ(asked.defaultExt, "HPL");
  EXPECT_EQ(p->windowTitle(), pathToQ(home.path("COPY.HPL")));
  EXPECT_EQ(p->FileName, home.path("COPY.HPL"));
  EXPECT_TRUE(FileReadable(home.path("COPY.HPL")));
  EXPECT_EQ(readFileBytes(home.path("WAVE.HPL")), wave);

  // A plot never saved is proposed as a plot file, to be named.
  PlotTemplate = WavePlot(5);
  auto* fresh = new TPlotForm;
  form->AddDocument(fresh);
  fresh->show();
  fresh->FormActivate();
  ui.expectFileDialogCancel();
  form->Saveas1Click();
  EXPECT_EQ(ui.records.back().file.fileName, "*.HPL");
  EXPECT_EQ(ui.records.back().file.filterIndex, 5);
  EXPECT_EQ(readFileBytes(home.path("HEAT.DCK")), "SIMULATION 0 1 0.1\r\nEND\r\n");
}

TEST_F(PlotWorkbenchTest, CloseQuestionOfANewPlotSavesThroughSaveAs) {
  PlotTemplate = WavePlot(5);
  auto* fresh = new TPlotForm;
  form->AddDocument(fresh);
  fresh->show();
  QPointer<TPlotForm> alive(fresh);
  // Yes, then a cancelled dialog: the plot stays.
  ui.expectMessage(mrYes, "This plot has been changed.  Save it?");
  ui.expectFileDialogCancel();
  fresh->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(alive);
  EXPECT_EQ(ui.records.back().file.fileName, "*.HPL");
  // Yes and a name: saved and closed.
  ui.expectMessage(mrYes, "This plot has been changed.  Save it?");
  ui.expectFileDialog({true, pathToQ(home.path("KEPT.HPL")), 6});
  fresh->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(FileReadable(home.path("KEPT.HPL")));
}

TEST_F(PlotWorkbenchTest, DemoPlotFilesOpenSaveAgainAndPrint) {
  std::vector<TDocForm*> printed;
  for (const char* name : {"DEMO.HPL", "FILTER.HPL"}) {
    const std::string demo = std::string(QOR_DEMO_DIR) + "/" + name;
    form->ReadaFile(demo);
    TPlotForm* p = plots().back();
    EXPECT_EQ(p->FileName, demo);
    ASSERT_TRUE(p->Save(home.path(name)));
    EXPECT_EQ(readFileBytes(home.path(name)), readFileBytes(demo)) << name;
    printed.push_back(p);
  }
  const QString pdf = pathToQ(home.path("plots.pdf"));
  QPdfWriter writer(pdf);
  writer.setResolution(1200);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(10, 10, 10, 10)));
  ASSERT_TRUE(
      PrintWindows(QList<TDocForm*>(printed.begin(), printed.end()), form->VersionText(), writer));
  const QString out = pdfText(pdf);
  const QStringList pages = out.split('\f');
  ASSERT_EQ(pages.size(), 3); // each plot on a page of its own, and no page after the last
  EXPECT_TRUE(pages[0].contains("Solar water heating")) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains("OUTLET"));
  EXPECT_TRUE(pages[1].contains("Low-pass")) << pages[1].toStdString();
  EXPECT_TRUE(pages[1].contains("Frequency (Hz)"));
  EXPECT_TRUE(pages[1].contains("Page 2"));
  EXPECT_TRUE(pages[2].trimmed().isEmpty());
}

namespace {

// A result file of two rows, TIME against X.
const char kResult[] = "TIME X\r\nh m\r\n0 1\r\n1 3\r\n";

} // namespace

TEST_F(PlotWorkbenchTest, NewPlotShowsThePlotSetupOnTheResultFile) {
  replaceFileAtomically(home.path("RUN.PLT"), kResult);
  form->FPlotFileName = home.path("RUN.PLT");
  ui.expectModal(
      [&](QDialog& d) {
        auto& setup = static_cast<TPlotSetup&>(d);
        EXPECT_EQ(setup.FileName, home.path("RUN.PLT"));
        EXPECT_FALSE(setup.Overlay);
        EXPECT_EQ(setup.ListBoxX->count(), 2);
        setup.OKBtnClick();
        return setup.result();
      },
      "PlotSetup");
  form->UpdateMenu();
  form->Item("NewPlot1")->trigger();
  ASSERT_EQ(plots().size(), 1u);
  EXPECT_EQ(plots()[0]->windowTitle(), "Plot from " + pathToQ(home.path("RUN.PLT")));
  EXPECT_EQ(plots()[0]->Plot.Lines[0].PointCount(), 2);
}

namespace {

// The memory the process holds in pages of its own, in bytes.
std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A result file of a million rows of four columns, as a long run leaves it.
std::string millionRows() {
  std::string text = "TIME A B C\r\ns m K W\r\n";
  char number[24];
  for (int r = 0; r < 1000000; ++r) {
    for (const double v : {r * 0.01, (r % 977) * 0.5, 273.15 + r % 100, double(r % 13)}) {
      text.append(number, std::to_chars(number, number + sizeof number, v).ptr);
      text += ' ';
    }
    text += "\r\n";
  }
  return text;
}

} // namespace

// Plots of a result file of a million rows, made with New Plot and closed again ten times: once
// a plot is closed, the process holds no more than a tenth more memory than before the first
// was made, and after the tenth no more than after the first, so a session of runs and plots
// neither keeps what a closed plot took nor makes the program grow.
TEST_F(PlotWorkbenchTest, PlotsOfALargeResultFileOpenedAndClosedGiveTheirMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory back on purpose";
#endif
  replaceFileAtomically(home.path("BIG.PLT"), millionRows());
  form->FPlotFileName = home.path("BIG.PLT");
  form->UpdateMenu();
  const std::size_t before = residentBytes();
  std::size_t first = 0;
  for (int cycle = 1; cycle <= 10; ++cycle) {
    ui.expectModal(
        [](QDialog& d) {
          auto& setup = static_cast<TPlotSetup&>(d);
          setup.ListBoxY->item(2)->setSelected(true);
          setup.OKBtnClick();
          return setup.result();
        },
        "PlotSetup");
    form->Item("NewPlot1")->trigger();
    ASSERT_EQ(plots().size(), 1u);
    ASSERT_EQ(plots()[0]->Plot.Lines[1].PointCount(), 1000000);
    ui.expectMessage(mrNo, "This plot has been changed.  Save it?");
    plots()[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (cycle == 1) first = residentBytes();
  }
  const std::size_t last = residentBytes();
  const auto kib = [](std::size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; };
  EXPECT_LE(first, before + before / 10) << "before " << kib(before) << ", after the first "
                                         << kib(first);
  EXPECT_LE(last, first + first / 10) << "after the first " << kib(first) << ", after the tenth "
                                      << kib(last);
}

TEST_F(PlotWorkbenchTest, OverlayExtendsTheLastPlotWindowAndBeepsWhenThereAreSeveral) {
  replaceFileAtomically(home.path("RUN.PLT"), kResult);
  form->FPlotFileName = home.path("RUN.PLT");
  // Without a plot window: nothing at all (a dialog would fail the script).
  form->OverlayPlot1Click();
  EXPECT_EQ(ui.beeps, 0);

  // One plot: no beep.
  form->ReadaFile(home.path("WAVE.HPL"));
  ui.expectModal([](QDialog&) { return int(mrCancel); }, "PlotSetup");
  form->OverlayPlot1Click();
  EXPECT_EQ(ui.beeps, 0);

  PlotTemplate = WavePlot(5);
  auto* second = new TPlotForm;
  form->AddDocument(second);
  second->show();
  ui.expectModal(
      [&](QDialog& d) {
        auto& setup = static_cast<TPlotSetup&>(d);
        EXPECT_TRUE(setup.Overlay);
        EXPECT_EQ(setup.TargetPlot, plots().back());
        setup.OKBtnClick();
        return setup.result();
      },
      "PlotSetup");
  form->OverlayPlot1Click();
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(plots().back()->Plot.LineCount(), 2);
  EXPECT_EQ(plots().front()->Plot.LineCount(), 1);
}

TEST_F(PlotWorkbenchTest, ModifyPlotActsOnTheActivePlotOnly) {
  form->ReadaFile(home.path("WAVE.HPL"));
  TPlotForm* p = plots()[0];
  p->FormActivate();
  ui.expectModal(
      [&](QDialog& d) {
        auto& mod = static_cast<TModPlot&>(d);
        EXPECT_EQ(mod.TargetPlot, p);
        EXPECT_EQ(mod.windowTitle(), "Modify Damped wave");
        mod.XGridlines->setChecked(true);
        mod.OKBtnClick();
        return mod.result();
      },
      "ModPlot");
  form->Item("ModifyPlot1")->trigger();
  EXPECT_TRUE(p->Plot.XGrid);
  // A double click on the plot shows the same dialog for it.
  ui.expectModal([](QDialog&) { return int(mrCancel); }, "ModPlot");
  p->FormDblClick();

  // Another kind of window active: nothing.
  form->ActiveChild = nullptr;
  form->ModifyPlot1Click();
}
