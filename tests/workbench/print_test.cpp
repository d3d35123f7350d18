#include "DocTestSupport.h"

#include "platform/ScriptedInteraction.h"
#include "tests/support/ListTexts.h"
#include "workbench/Printu.h"
#include "workbench/PrintuDlg.h"
#include "workbench/EditorU.h"
#include "workbench/Viewer.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include <QDropEvent>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// A PDF page device that counts its pages.
class CountingWriter : public QPdfWriter {
public:
  explicit CountingWriter(const QString& file, QPageLayout::Orientation orientation)
      : QPdfWriter(file) {
    setResolution(600);
    setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0)));
  }
  bool newPage() override {
    ++pages;
    return QPdfWriter::newPage();
  }
  int pages = 1;
};

CountingWriter* device = nullptr;  // of the running test, for the windows' records

struct Placed {
  QString window;
  int page;
  int y;
};

// The job's page and position as the last window printed saw them when it was done.
struct Seen {
  int pageWidth = 0, pageHeight = 0, margin = 0, pixelsPerInch = 0, left = 0, headerY = 0;
  int lineHeight = 0, y = 0;
  void record(const TPrintJob& job) {
    *this = {job.PageWidth, job.PageHeight, job.Margin, job.PixelsPerInch, job.Left,
             job.HeaderY(), job.LineHeight, job.Y};
  }
};
Seen seen;

// A text window of n numbered lines, recording where each line went.
class LinesForm : public TDocForm {
public:
  LinesForm(QString name, int lines, std::vector<Placed>& log)
      : TDocForm(TagTextEditor), name_(std::move(name)), lines_(lines), log_(log) {}
  void Print(TPrintJob& job) override {
    for (int i = 1; i <= lines_; ++i) {
      log_.push_back({name_, device ? device->pages : 0, job.Y});
      job.Text(job.Left, job.Y, name_ + " line " + QString::number(i));
      job.NextLine(1);
    }
    seen.record(job);
  }

private:
  QString name_;
  int lines_;
  std::vector<Placed>& log_;
};

// A plot of a given printed height.
class PlotForm : public TDocForm, public TPrintBlock {
public:
  PlotForm(QString name, int height, std::vector<Placed>& log)
      : TDocForm(TagPlot), name_(std::move(name)), height_(height), log_(log) {}
  int PrintHeight(const TPrintJob&) override { return height_; }
  void Print(TPrintJob& job) override {
    log_.push_back({name_, device->pages, job.Y});
    job.Text(job.Left, job.Y, name_);
    job.Y += height_;
    seen.record(job);
  }

private:
  QString name_;
  int height_;
  std::vector<Placed>& log_;
};


class PrintTest : public ::testing::Test {
protected:
  void TearDown() override {
    device = nullptr;
    seen = {};
  }
  QTemporaryDir dir;
  qor::ScriptedInteraction ui;
  std::vector<Placed> log;
};

} // namespace

TEST_F(PrintTest, PortraitPagesBreakBelowTheBodyAndContinueUnderTheMargin) {
  CountingWriter writer(dir.filePath("p.pdf"), QPageLayout::Portrait);
  device = &writer;
  LinesForm text("T", 300, log);
  ASSERT_TRUE(PrintWindows({&text}, "1.80", writer));
  EXPECT_EQ(seen.pageHeight, 6600);
  EXPECT_EQ(seen.margin, 600);
  EXPECT_EQ(seen.pixelsPerInch, 600);
  EXPECT_EQ(seen.left, 300);
  EXPECT_EQ(seen.headerY, 150);
  const int lh = seen.lineHeight;
  ASSERT_GT(lh, 10);

  ASSERT_EQ(log.size(), 300u);
  EXPECT_EQ(log[0].y, 150 + 3 * lh);
  EXPECT_EQ(log[0].page, 1);
  const int perFirstPage = (6000 - (150 + 3 * lh)) / lh + 1;
  const int perPage = (6000 - (600 + lh)) / lh + 1;
  for (std::size_t i = 1; i < log.size(); ++i) {
    EXPECT_LE(log[i].y, 6000);
    if (log[i].page == log[i - 1].page) {
      EXPECT_EQ(log[i].y, log[i - 1].y + lh);
    }
  }
  EXPECT_EQ(log[perFirstPage - 1].page, 1);
  EXPECT_EQ(log[perFirstPage].page, 2);
  EXPECT_EQ(log[perFirstPage].y, 600 + lh);
  EXPECT_EQ(log[perFirstPage + perPage].page, 3);
}

TEST_F(PrintTest, LandscapeMarginsComeFromTheWidth) {
  CountingWriter writer(dir.filePath("l.pdf"), QPageLayout::Landscape);
  device = &writer;
  LinesForm text("T", 200, log);
  ASSERT_TRUE(PrintWindows({&text}, "1.80", writer));
  EXPECT_EQ(seen.pageWidth, 6600);
  EXPECT_EQ(seen.pageHeight, 5100);
  EXPECT_EQ(seen.margin, 600);
  EXPECT_EQ(seen.left, 300);
  for (const Placed& p : log) EXPECT_LE(p.y, 5100 - 600);
  EXPECT_GT(writer.pages, 1);
}

TEST_F(PrintTest, PlotsStandOnPagesOfTheirOwn) {
  CountingWriter writer(dir.filePath("plots.pdf"), QPageLayout::Portrait);
  device = &writer;
  LinesForm before("A", 5, log), after("B", 1, log);
  PlotForm fits("fits", 1000, log), tall("tall", 5800, log), second("second", 1000, log);
  ASSERT_TRUE(PrintWindows({&before, &fits, &second, &after}, "1.80", writer));
  const int lh = seen.lineHeight;
  ASSERT_EQ(log.size(), 8u);
  // A plot that fits below the text stays on its page, two lines below it.
  EXPECT_EQ(log[5].window, "fits");
  EXPECT_EQ(log[5].page, 1);
  EXPECT_EQ(log[5].y, 150 + 3 * lh + 5 * lh + 2 * lh);
  // Every plot ends its page.
  EXPECT_EQ(log[6].window, "second");
  EXPECT_EQ(log[6].page, 2);
  EXPECT_EQ(log[6].y, 600 + lh);
  EXPECT_EQ(log[7].window, "B");
  EXPECT_EQ(log[7].page, 3);
  EXPECT_EQ(log[7].y, 600 + lh);

  // A plot that does not fit below the text starts a new page first.
  log.clear();
  CountingWriter writer2(dir.filePath("tall.pdf"), QPageLayout::Portrait);
  device = &writer2;
  ASSERT_TRUE(PrintWindows({&before, &tall}, "1.80", writer2));
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[5].page, 2);
  EXPECT_EQ(log[5].y, 600 + lh);
}

// No job ends with a page that holds only its header, nor has one in the middle: the page
// break after a plot and the two lines after a window are made only when a window follows, and
// a plot that does not fit goes to a new page only from a page that holds something.
TEST_F(PrintTest, NoPageHoldsOnlyItsHeader) {
  int lh = 0;
  {
    CountingWriter probe(dir.filePath("probe.pdf"), QPageLayout::Portrait);
    device = &probe;
    LinesForm one("P", 1, log);
    ASSERT_TRUE(PrintWindows({&one}, "1.80", probe));
    lh = seen.lineHeight;
    log.clear();
  }
  ASSERT_GT(lh, 10);
  // Lines that end the first page's body with the line after them: the two lines after them
  // would break the page.
  const int filling = (6000 - (150 + 3 * lh)) / lh;
  LinesForm a("A", 5, log), full("F", filling, log);
  PlotForm plot("plot", 1000, log), tall("tall", 5800, log), other("other", 1000, log);
  struct Case {
    const char* what;
    QList<TDocForm*> windows;
    int pages;
  };
  const Case cases[] = {
      {"a plot", {&plot}, 1},
      {"text and a plot", {&a, &plot}, 1},
      {"two plots", {&plot, &other}, 2},
      {"a plot and text", {&plot, &a}, 2},
      {"a page of text", {&full}, 1},
      {"a page of text and a tall plot", {&full, &tall}, 2},
      {"a tall plot first", {&tall}, 1},
      {"a tall plot after a plot", {&plot, &tall, &a}, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString file = dir.filePath(QString("job%1.pdf").arg(++n));
    {
      CountingWriter writer(file, QPageLayout::Portrait);
      device = &writer;
      ASSERT_TRUE(PrintWindows(c.windows, "1.80", writer)) << c.what;
      EXPECT_EQ(writer.pages, c.pages) << c.what;
    }
    const QStringList pages = pdfText(file).split('\f');
    ASSERT_EQ(pages.size(), c.pages + 1) << c.what; // a form feed ends every page
    for (int p = 0; p < c.pages; ++p) {
      QStringList lines = pages[p].split('\n', Qt::SkipEmptyParts);
      lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
      ASSERT_FALSE(lines.isEmpty()) << c.what;
      EXPECT_TRUE(lines[0].contains(p == 0 ? "QORHUB Ver." : "Page " + QString::number(p + 1)))
          << c.what << ": " << lines[0].toStdString();
      EXPECT_GT(lines.size(), 1) << c.what << ": page " << p + 1 << " holds only its header";
    }
  }
}

TEST_F(PrintTest, ThePrinterWritesHeadersOnEveryPage) {
  QPrinter& printer = Printer(dir.path().toStdString());
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("job.pdf"));
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  LinesForm text("Deck", 150, log);
  ui.expectMessage(qor::mrOk, "The print job was written to " + dir.filePath("job.pdf") + ".");
  ASSERT_TRUE(PrintWindows({&text}, "1.80", printer));
  int pages = 1;
  for (std::size_t i = 1; i < log.size(); ++i)
    if (log[i].y < log[i - 1].y) ++pages;
  ASSERT_GE(pages, 2);

  const QString pdf = pdfText(dir.filePath("job.pdf"));
  const QStringList pageTexts = pdf.split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(pageTexts.size(), pages);
  EXPECT_EQ(pdf.count('\f'), pages);
  EXPECT_TRUE(pageTexts[0].trimmed().startsWith("QORHUB Ver. 1.80")) << pageTexts[0].toStdString();
  EXPECT_TRUE(pageTexts[0].contains("Deck line 1\n"));
  for (int p = 2; p <= pages; ++p) {
    EXPECT_TRUE(pageTexts[p - 1].trimmed().startsWith("Page " + QString::number(p)));
    EXPECT_FALSE(pageTexts[p - 1].contains("QORHUB Ver."));
  }
  EXPECT_TRUE(pageTexts[pages - 1].contains("Deck line 150"));
}

// Without a printer the job goes to the file that Print Setup shows, QORHUB.pdf in the home
// directory to begin with; it is written whole or not at all, and a message says where it went.
TEST_F(PrintTest, APrintFileIsNamedReplacedWholeAndReported) {
  const std::string home = dir.path().toStdString();
  QPrinter& printer = Printer(home);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString());
  EXPECT_EQ(Printer(home).outputFileName(), dir.filePath("QORHUB.pdf"));
  writeBytes(dir.filePath("QORHUB.pdf").toStdString(), "an earlier job");
  LinesForm text("Deck", 3, log);
  ui.expectMessage(qor::mrOk, "The print job was written to " + dir.filePath("QORHUB.pdf") +
                                  ", which replaced the earlier file of that name.");
  ASSERT_TRUE(PrintWindows({&text}, "1.80", printer));
  EXPECT_EQ(ui.records.back().message.type, qor::MsgType::Information);
  EXPECT_TRUE(pdfText(dir.filePath("QORHUB.pdf")).contains("Deck line 3"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QORHUB.pdf"});

  // A file that cannot be written: the message says so, and nothing is left behind.
  printer.setOutputFileName(dir.filePath("missing-dir/QORHUB.pdf"));
  ui.expectMessage(qor::mrOk, "The print file " + dir.filePath("missing-dir/QORHUB.pdf") +
                                  " could not be written: No such file or directory.");
  EXPECT_FALSE(PrintWindows({&text}, "1.80", printer));
  EXPECT_FALSE(QDir(dir.filePath("missing-dir")).exists());
}

TEST_F(PrintTest, TextWindowsPrintTheirLines) {
  writeBytes(dir.filePath("HOUSE.LST").toStdString(), "LISTING LINE 1\r\nLISTING LINE 2\r\n");
  TViewForm viewer;
  ASSERT_TRUE(viewer.Open(dir.filePath("HOUSE.LST").toStdString()));
  TEditForm editor;
  editor.Editor->setPlainText("UNIT 1 TYPE 3\nEND");
  CountingWriter writer(dir.filePath("text.pdf"), QPageLayout::Portrait);
  LinesForm last("last", 0, log);  // sees where the job stands after the two
  ASSERT_TRUE(PrintWindows({&editor, &viewer, &last}, "1.80", writer));
  const QString text = pdfText(dir.filePath("text.pdf"));
  EXPECT_LT(text.indexOf("UNIT 1 TYPE 3"), text.indexOf("END"));
  EXPECT_LT(text.indexOf("END"), text.indexOf("LISTING LINE 1"));
  EXPECT_LT(text.indexOf("LISTING LINE 1"), text.indexOf("LISTING LINE 2"));
  // Two lines each, and a gap of two lines after each window.
  EXPECT_EQ(seen.y, 150 + 3 * seen.lineHeight + 8 * seen.lineHeight);
}

TEST_F(PrintTest, APrinterThatCannotStartLeavesNoJobBehind) {
  CountingWriter writer(dir.filePath("missing-dir/x.pdf"), QPageLayout::Portrait);
  LinesForm text("T", 3, log);
  ui.expectMessage(qor::mrOk, "printer");
  EXPECT_FALSE(PrintWindows({&text}, "1.80", writer));
  EXPECT_TRUE(log.empty());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_NE(w->objectName(), "PrintProgress");
  EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(PrintTest, LinesAreCutAndTabsExpanded) {
  EXPECT_EQ(PrintableLine("a\tb"), "a       b");
  EXPECT_EQ(PrintableLine("\t").size(), 8);
  EXPECT_EQ(PrintableLine(QString(300, 'x')).size(), 255);
  EXPECT_EQ(PrintableLine(QString(250, 'x') + "\tend").size(), 255);
}

TEST_F(PrintTest, NextLineOutsideAJobOnlyAdvances) {
  TPrintJob job;
  job.LineHeight = 50;
  job.Y = 100;
  job.PageHeight = 200;
  job.Margin = 10;
  job.NextLine(3);
  EXPECT_EQ(job.Y, 250);
}

// ---- the selection dialog

namespace {

class PrintDlgTest : public PrintTest {
protected:
  void SetUp() override {
    for (const char* caption : {"/runs/HOUSE.DCK", "/runs/HOUSE.LST", "notes.txt", "/x/b.HPL",
                                "/x/A.TBL"}) {
      auto* w = new LinesForm(caption, 1, log);
      w->setWindowTitle(caption);
      main.AddDocument(w);
      windows.push_back(w);
    }
    main.activeChild = windows[0];
    dlg.FormActivate();
  }
  void selectSrc(const QStringList& names) {
    dlg.SrcList->clearSelection();
    for (int i = 0; i < dlg.SrcList->count(); ++i)
      if (names.contains(dlg.SrcList->item(i)->text())) dlg.SrcList->item(i)->setSelected(true);
  }
  FakeMainWindow main;
  std::vector<TDocForm*> windows;
  TPrintDlg dlg{main};
};

} // namespace

TEST_F(PrintDlgTest, ListsStartWithTheActiveWindowChosen) {
  EXPECT_EQ(dlg.windowTitle(), "Select Windows to Print");
  EXPECT_EQ(texts(dlg.SrcList), (QStringList{"A.TBL", "b.HPL", "HOUSE.LST", "notes.txt"}));
  EXPECT_EQ(texts(dlg.DstList), QStringList{"HOUSE.DCK"});
  EXPECT_TRUE(dlg.OKBtn->isEnabled());
  EXPECT_TRUE(dlg.IncludeBtn->isEnabled());
}

TEST_F(PrintDlgTest, MovingEntriesBetweenTheLists) {
  selectSrc({"A.TBL", "HOUSE.LST", "notes.txt"});
  dlg.IncludeBtn->click();
  // Taken from the last to the first, so they arrive in reverse order.
  EXPECT_EQ(texts(dlg.DstList), (QStringList{"HOUSE.DCK", "notes.txt", "HOUSE.LST", "A.TBL"}));
  EXPECT_EQ(texts(dlg.SrcList), QStringList{"b.HPL"});
  EXPECT_TRUE(dlg.SrcList->item(0)->isSelected());  // the remembered index, moved into range

  dlg.ExAllBtn->click();
  EXPECT_EQ(dlg.DstList->count(), 0);
  EXPECT_EQ(texts(dlg.SrcList),
            (QStringList{"A.TBL", "b.HPL", "HOUSE.DCK", "HOUSE.LST", "notes.txt"}));
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.ExcludeBtn->isEnabled());
  EXPECT_FALSE(dlg.ExAllBtn->isEnabled());
  dlg.OKBtnClick();  // nothing to print
  EXPECT_TRUE(log.empty());

  dlg.IncAllBtn->click();
  EXPECT_EQ(texts(dlg.DstList),
            (QStringList{"A.TBL", "b.HPL", "HOUSE.DCK", "HOUSE.LST", "notes.txt"}));
  EXPECT_FALSE(dlg.IncludeBtn->isEnabled());
  EXPECT_FALSE(dlg.IncAllBtn->isEnabled());

  // A drop on a list runs its button ("<" on "Windows:", ">" on "Print:"), whatever list the
  // drag came from.
  dlg.DstList->clearSelection();
  dlg.DstList->item(1)->setSelected(true);
  dlg.DstListDragDrop(dlg.DstList);
  EXPECT_EQ(dlg.DstList->count(), 5);
  dlg.SrcListDragDrop(dlg.DstList);
  EXPECT_EQ(texts(dlg.SrcList), QStringList{"b.HPL"});
  selectSrc({"b.HPL"});
  dlg.DstListDragDrop(dlg.SrcList);
  EXPECT_EQ(dlg.DstList->item(4)->text(), "b.HPL");
  // Dropped on the list where the drag started: the list's button all the same.
  dlg.DstList->clearSelection();
  dlg.DstList->item(0)->setSelected(true);
  dlg.SrcListDragDrop(dlg.SrcList);
  EXPECT_EQ(texts(dlg.SrcList), QStringList{"A.TBL"});
  selectSrc({"A.TBL"});
  dlg.DstListDragDrop(dlg.DstList);
  EXPECT_EQ(dlg.DstList->count(), 5);
  EXPECT_EQ(dlg.DstList->item(4)->text(), "A.TBL");
}

// Both lists take every drag, and a drop reaches the dialog with the list the drag came from.
TEST_F(PrintDlgTest, ADropOnAListRunsItsButton) {
  selectSrc({"notes.txt"});
  dlg.show();
  QMimeData data;
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dlg.DstList->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dlg.DstList->viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(texts(dlg.DstList), (QStringList{"HOUSE.DCK", "notes.txt"}));
  dlg.hide();
}

// OK prints the list in its order, under the version the main window's about box set.
TEST_F(PrintDlgTest, OkPrintsTheListInItsOrder) {
  main.versionText = "1.80";
  QPrinter& printer = Printer(main.startPaths.HomeDir);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("dlg.pdf"));
  ui.expectModal([](QDialog& d) {
    auto& print = static_cast<TPrintDlg&>(d);
    print.SrcList->item(3)->setSelected(true);  // notes.txt
    print.IncludeBtn->click();
    print.OKBtn->click();
    return d.result() == QDialog::Accepted ? int(qor::mrOk) : int(qor::mrCancel);
  }, "PrintDlg");
  ui.expectMessage(qor::mrOk, "The print job was written to " + dir.filePath("dlg.pdf"));
  EXPECT_EQ(dlg.Execute(), qor::mrOk);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].window, "/runs/HOUSE.DCK");
  EXPECT_EQ(log[1].window, "notes.txt");
  EXPECT_TRUE(pdfText(dir.filePath("dlg.pdf")).trimmed().startsWith("QORHUB Ver. 1.80"));
}
