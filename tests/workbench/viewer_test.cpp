#include "DocTestSupport.h"

#include "platform/FindDialog.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/Viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace qor;

namespace {

using Pos = TLineFile::Pos;

std::string numberedLine(int i) {
  std::string digits = std::to_string(i);
  return "Line " + std::string(7 - digits.size(), '0') + digits + " of the listing";
}

// Rows of the viewport that hold dark (text) pixels.
int darkRows(QWidget* viewport) {
  const QImage image = viewport->grab().toImage();
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 100) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

class ViewerTest : public ::testing::Test {
protected:
  QString file(const char* name, const std::string& bytes) {
    const QString p = dir.filePath(name);
    writeBytes(p.toStdString(), bytes);
    return p;
  }
  QTemporaryDir dir;
  qor::ScriptedInteraction ui;
};

} // namespace

TEST_F(ViewerTest, AMillionLinesShowAtOnceAndFindReachesTheEnd) {
  std::string bytes;
  for (int i = 1; i <= 1000000; ++i) bytes += numberedLine(i) + "\r\n";
  const QString name = file("big.LST", bytes);

  TViewForm form;
  EXPECT_EQ(form.Tag, TagListing);
  form.resize(600, 400);
  form.show();
  ASSERT_TRUE(form.Open(name.toStdString()));
  EXPECT_EQ(form.windowTitle(), name);
  TTextFileViewer& viewer = *form.Viewer;
  EXPECT_EQ(viewer.File().LineCount(), 1000000);
  EXPECT_EQ(viewer.File().Line(0), numberedLine(1));
  EXPECT_EQ(viewer.TopLine(), 0);
  EXPECT_GT(darkRows(viewer.viewport()), 20);

  form.FindDialog->SetFindText("line 0999990");
  form.Find();
  EXPECT_EQ(viewer.Anchor(), (Pos{999989, 0}));
  EXPECT_EQ(viewer.Caret(), (Pos{999989, 12}));
  EXPECT_LE(viewer.TopLine(), 999989);
  EXPECT_GT(viewer.TopLine() + viewer.VisibleLines(), 999989);
  EXPECT_GT(darkRows(viewer.viewport()), 20);

  // Upwards from there, with the case as typed.
  form.FindDialog->SetDown(false);
  form.FindDialog->SetMatchCase(true);
  form.FindDialog->SetFindText("Line 0000005 ");
  form.Find();
  EXPECT_EQ(viewer.Anchor(), (Pos{4, 0}));
  EXPECT_EQ(viewer.TopLine(), 4);
  form.FindDialog->SetFindText("line 0000003");  // wrong case
  form.Find();
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(viewer.Anchor(), (Pos{4, 0}));

  // Search Again repeats the find.
  form.FindDialog->SetFindText("Line 000000");
  form.SearchAgain(false, false);
  EXPECT_EQ(viewer.Anchor(), (Pos{3, 0}));
}

TEST_F(ViewerTest, EmptyFile) {
  TViewForm form;
  form.resize(300, 200);
  form.show();
  ASSERT_TRUE(form.Open(file("empty.LST", "").toStdString()));
  EXPECT_EQ(form.Viewer->File().LineCount(), 0);
  EXPECT_EQ(darkRows(form.Viewer->viewport()), 0);
  form.FindDialog->SetFindText("x");
  form.Find();
  EXPECT_EQ(ui.beeps, 1);
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(form.Viewer, &end);
  EXPECT_EQ(form.Viewer->Caret(), (Pos{0, 0}));
  EXPECT_TRUE(form.Viewer->SelectedText().isEmpty());
}

TEST_F(ViewerTest, LineEndsAndLatin1) {
  struct Case { const char* what; std::string bytes; std::vector<std::string> lines; };
  const Case cases[] = {
      {"mixed ends, no final end", "a\r\nbb\nccc", {"a", "bb", "ccc"}},
      {"final LF", "x\n", {"x"}},
      {"final CR LF and an empty line", "x\r\n\r\n", {"x", ""}},
      {"a lone CR stays in its line", "p\rq\n", {"p\rq"}},
      {"Latin-1 bytes", "\xE9t\xE9\t\xFF\r\n", {"\xE9t\xE9\t\xFF"}},
  };
  // Read at once, and in pieces of a byte or three with a line start kept for every line or
  // every second one, so that a CR LF falls across two pieces and lines across two groups.
  const std::pair<qint64, qint64> readings[] = {{TLineFile::kBlock, TLineFile::kGroup}, {1, 1}, {3, 2}};
  for (const Case& c : cases) {
    for (const auto& [block, group] : readings) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(block));
      TLineFile f(block, group);
      ASSERT_TRUE(f.Open(file("t.LST", c.bytes).toStdString()));
      // The last lines, found from the file's end without the index.
      for (std::size_t k = 0; k <= c.lines.size() + 1; ++k) {
        std::vector<std::string> last;
        for (const TLineFile::Span& span : f.LastLines(qint64(k))) last.push_back(f.Bytes(span));
        EXPECT_EQ(last, std::vector<std::string>(c.lines.end() - std::min(k, c.lines.size()),
                                                 c.lines.end()))
            << k;
      }
      // Asked for from the last line back, before the index is complete, then after.
      for (std::size_t i = c.lines.size(); i-- > 0;) EXPECT_EQ(f.Line(qint64(i)), c.lines[i]);
      ASSERT_EQ(f.LineCount(), qint64(c.lines.size()));
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(f.Line(qint64(i)), c.lines[i]);
        EXPECT_EQ(f.LineLength(qint64(i)), qint64(c.lines[i].size()));
      }
    }
  }
}

// The first page shows before the whole file is indexed; the index grows while the window
// waits for the user; a place far down (the scroll bar, Page Down) reads the file only up to
// that place, the last page (Ctrl+End) only the file's end, and the scroll bar knows nearly the
// whole length from the start.
TEST_F(ViewerTest, TheFirstPageComesBeforeTheWholeIndexAndAFarPlaceWaitsOnlyForItsPart) {
  std::string bytes;
  for (int i = 1; i <= 1000000; ++i) bytes += numberedLine(i) + "\r\n";
  const QString name = file("big.LST", bytes);
  TViewForm form;
  form.resize(600, 400);
  form.show();
  ASSERT_TRUE(form.Open(name.toStdString()));
  TTextFileViewer& viewer = *form.Viewer;
  const TLineFile& lines = viewer.File();
  EXPECT_GT(darkRows(viewer.viewport()), 20);
  EXPECT_FALSE(lines.Complete());
  EXPECT_LT(lines.KnownLines(), 100000);
  const int rows = viewer.VisibleLines();
  EXPECT_NEAR(viewer.verticalScrollBar()->maximum(), 1000000 - rows, 10);

  viewer.verticalScrollBar()->setValue(500000);
  EXPECT_GT(darkRows(viewer.viewport()), 20);
  EXPECT_GE(lines.KnownLines(), 500000 + rows);
  EXPECT_LT(lines.KnownLines(), 600000);
  viewer.Select({500003, 5}, {500004, 7});
  EXPECT_EQ(viewer.SelectedText(), QString::fromStdString(numberedLine(500004).substr(5) + "\n" +
                                                          numberedLine(500005).substr(0, 7)));
  QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(&viewer, &pageDown);
  EXPECT_EQ(viewer.Caret().line, 500004 + rows);

  // Left alone, the window indexes the rest by itself.
  QElapsedTimer waited;
  waited.start();
  while (!lines.Complete() && waited.elapsed() < 60000) QCoreApplication::processEvents();
  ASSERT_TRUE(lines.Complete());
  EXPECT_EQ(lines.KnownLines(), 1000000);
  EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 1000000 - rows);

  // Ctrl+End in a file just opened shows the last page before the index reaches it, as the
  // page stands once the line numbers are known; then they are known exactly.
  ASSERT_TRUE(form.Open(name.toStdString()));
  const QImage firstPage = viewer.viewport()->grab().toImage();
  const Pos end{999999, qint64(numberedLine(1000000).size())};
  QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(&viewer, &ctrlEnd);
  EXPECT_FALSE(lines.Complete());
  const QImage lastPage = viewer.viewport()->grab().toImage();
  EXPECT_NE(lastPage, firstPage);
  waited.restart();
  while (!lines.Complete() && waited.elapsed() < 60000) QCoreApplication::processEvents();
  ASSERT_TRUE(lines.Complete());
  EXPECT_EQ(viewer.Caret(), end);
  EXPECT_EQ(viewer.Anchor(), end);
  EXPECT_EQ(viewer.verticalScrollBar()->value(), 1000000 - rows);
  EXPECT_EQ(viewer.viewport()->grab().toImage(), lastPage);

  // What the user does next goes from the exact end: a key, the scroll bar, the caret asked for.
  struct Next { const char* what; std::function<void()> act; Pos caret; int top; };
  const Next nexts[] = {
      {"Up", [&] {
         QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
         QApplication::sendEvent(&viewer, &up);
       }, {999998, end.col}, 1000000 - rows},
      {"a line up on the scroll bar",
       [&] { viewer.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); },
       end, 1000000 - rows - 1},
      {"the caret asked for", [] {}, end, 1000000 - rows},
  };
  for (const Next& next : nexts) {
    SCOPED_TRACE(next.what);
    ASSERT_TRUE(form.Open(name.toStdString()));
    QApplication::sendEvent(&viewer, &ctrlEnd);
    ASSERT_FALSE(lines.Complete());
    next.act();
    EXPECT_EQ(viewer.Caret(), next.caret);
    EXPECT_EQ(viewer.TopLine(), next.top);
  }
}

TEST_F(ViewerTest, CaseFoldingCoversLatin1Letters) {
  TLineFile f;
  ASSERT_TRUE(f.Open(file("t.LST", "first\r\nCAF\xC9 au lait\r\n").toStdString()));
  EXPECT_EQ(f.Find("caf\xe9", {0, 0}, true, false), (Pos{1, 0}));
  EXPECT_EQ(f.Find("caf\xe9", {0, 0}, true, true), std::nullopt);
  // The folding is the toolkit's upper case wherever that stays inside Latin-1.
  for (int c = 0; c < 256; ++c) {
    const char16_t upper = QChar(char16_t(c)).toUpper().unicode();
    EXPECT_EQ(static_cast<unsigned char>(Latin1Upper(char(c))), upper < 256 ? upper : c) << c;
  }
}

TEST_F(ViewerTest, MatchesAcrossReadBlocksAreFound) {
  // The pieces read while searching are 4 MiB; put a match across the first boundary.
  const qint64 boundary = qint64(4) << 20;
  std::string bytes;
  while (qint64(bytes.size()) < boundary - 40) bytes += std::string(70, '.') + "\r\n";
  bytes += std::string(boundary - 3 - bytes.size(), '-');
  bytes += "NEEDLE\r\n";
  bytes += std::string(100, '.') + "\r\n";
  TLineFile f;
  ASSERT_TRUE(f.Open(file("blocks.LST", bytes).toStdString()));
  const qint64 needleLine = f.LineCount() - 2;
  const auto forward = f.Find("NEEDLE", {0, 0}, true, true);
  ASSERT_TRUE(forward);
  EXPECT_EQ(forward->line, needleLine);
  EXPECT_EQ(f.Line(forward->line).substr(forward->col, 6), "NEEDLE");
  EXPECT_EQ(f.Find("needle", {f.LineCount() - 1, 50}, false, false), forward);
  // Upwards from the match itself finds nothing before it.
  EXPECT_EQ(f.Find("NEEDLE", *forward, false, true), std::nullopt);

  // Upwards, the piece nearest the start begins in the middle of the match: the search from
  // offset 4 MiB + 8 reads [13, 4 MiB + 13) first, and the match stands at 10.
  std::string upwards = "0123456789NEEDLE\r\n";  // 18 bytes, then lines of 72
  while (upwards.size() < std::size_t(boundary) + 200) upwards += std::string(70, '.') + "\r\n";
  ASSERT_TRUE(f.Open(file("up.LST", upwards).toStdString()));
  const qint64 from = boundary + 8 - 18;
  EXPECT_EQ(f.Find("NEEDLE", {from / 72 + 1, from % 72}, false, true), (Pos{0, 10}));
}

TEST_F(ViewerTest, SelectionIsCopiedToTheClipboard) {
  TViewForm form;
  form.resize(400, 300);
  form.show();
  ASSERT_TRUE(form.Open(file("sel.LST", "a\r\nbc\r\ndef\r\n").toStdString()));
  form.Viewer->Select({0, 0}, {2, 2});
  form.Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "a\nbc\nde");

  // The keyboard extends the selection: Shift+End takes the rest of the line.
  form.Viewer->Select({1, 1}, {1, 1});
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
  QApplication::sendEvent(form.Viewer, &end);
  EXPECT_EQ(form.Viewer->SelectedText(), "c");
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(form.Viewer, &copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "c");
}

TEST_F(ViewerTest, AMissingFileGetsAMessage) {
  TViewForm form;
  ui.expectMessage(qor::mrOk, "cannot be read");
  EXPECT_FALSE(form.Open(dir.filePath("gone.LST").toStdString()));
  EXPECT_EQ(form.Viewer->File().LineCount(), 0);
  EXPECT_TRUE(form.windowTitle().isEmpty()); // no name over a text it did not read
}
