/*
 * Tests the diagram window: loading a bitmap or a metafile, how each is shown on screen, the
 * message for a file that cannot be read or is too large, saving the picture back, and printing it
 * scaled to printer pixels. Each test builds its input files in a temporary directory through the
 * fixture. Expected messages are scripted on a ScriptedInteraction before the call that shows
 * them. Colours are compared loosely with near, because the picture passes through scaling and
 * drawing.
 */
#include "DocTestSupport.h"

#include "platform/ScriptedInteraction.h"
#include "resources/WmfWriter.h"
#include "workbench/Diagramf.h"
#include "workbench/Printu.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SparseFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// A tiny placeable metafile: 1 x 2/3 inch (96 x 64 screen pixels), a red field with its left
// half blue, drawn with rectangles and no outline.
std::string twoColourMetafile() {
  // The records are appended in order and build wraps them into the file. The handles 0, 1 and 2
  // given to SelectObject follow the order in which the pen and the two brushes are created here.
  WmfWriter w;
  w.record(WmfWriter::SetWindowOrg, {0, 0});
  w.record(WmfWriter::SetWindowExt, {960, 1440});        // height, width
  w.record(WmfWriter::CreatePenIndirect, {5, 0, 0, 0, 0});  // null pen
  w.record(WmfWriter::SelectObject, {0});
  w.record(WmfWriter::CreateBrushIndirect, {0, 0x00FF, 0x0000, 0});  // solid red
  w.record(WmfWriter::SelectObject, {1});
  w.record(WmfWriter::Rectangle, {960, 1440, 0, 0});    // bottom, right, top, left
  w.record(WmfWriter::CreateBrushIndirect, {0, 0x0000, 0x00FF, 0});  // solid blue
  w.record(WmfWriter::SelectObject, {2});
  // The second rectangle ends at 720 of the 1440-unit width, so it covers only the left half. The
  // quarter-width point therefore reads blue and the three-quarter point reads red.
  w.record(WmfWriter::Rectangle, {960, 720, 0, 0});
  return w.build(1440, 960, 3);
}

// Each channel may differ by up to 39. That absorbs smoothing from scaling and format conversion
// while still telling red, blue and white apart.
bool near(QRgb pixel, QRgb expected) {
  return std::abs(qRed(pixel) - qRed(expected)) < 40 &&
         std::abs(qGreen(pixel) - qGreen(expected)) < 40 &&
         std::abs(qBlue(pixel) - qBlue(expected)) < 40;
}

// ui holds the scripted answers for messages in tests that do not make their own script. dir is
// removed together with the fixture.
class DiagramTest : public ::testing::Test {
protected:
  // Writes the bytes under name in the temporary directory and returns the full path, so tests can
  // hand any content, malformed included, to LoadPicture.
  std::string file(const char* name, const std::string& bytes) {
    const std::string p = dir.filePath(name).toStdString();
    writeBytes(p, bytes);
    return p;
  }
  // Makes a red bitmap with a blue 10 x 10 square at (5,5). Points such as (9,9), and (7,6) in a
  // 12 x 8 image, fall inside the square, while (30,20) falls outside it.
  std::string bitmap(const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(5, 5, 10, 10, Qt::blue);
    const QString p = dir.filePath(name);
    image.save(p, "BMP");
    return p.toStdString();
  }
  QTemporaryDir dir;
  qor::ScriptedInteraction ui;
};

} // namespace

// The grab has exactly the bitmap's own size, which shows the image widget shows it unscaled.
TEST_F(DiagramTest, BitmapIsShownAtItsSize) {
  TDiagramForm form;
  EXPECT_EQ(form.windowTitle(), "Diagram");
  ASSERT_TRUE(form.LoadPicture(bitmap("HOUSE.BMP", {40, 30})));
  EXPECT_EQ(form.PictureSize(), QSize(40, 30));
  const QImage shown = form.Image->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(40, 30));
  EXPECT_TRUE(near(shown.pixel(30, 20), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(shown.pixel(9, 9), qRgb(0, 0, 255)));
}

// The metafile is drawn, not stored as pixels. Its screen size must be within one pixel of 96 x
// 64, and mid-height samples at a quarter and three quarters of the width find the blue and red
// halves.
TEST_F(DiagramTest, MetafileIsShownThroughItsDrawing) {
  TDiagramForm form;
  ASSERT_TRUE(form.LoadPicture(file("HOUSE.WMF", twoColourMetafile())));
  const QSize size = form.PictureSize();
  EXPECT_NEAR(size.width(), 96, 1);
  EXPECT_NEAR(size.height(), 64, 1);
  const QImage shown = form.Image->grab().toImage();
  EXPECT_TRUE(near(shown.pixel(size.width() / 4, size.height() / 2), qRgb(0, 0, 255)));
  EXPECT_TRUE(near(shown.pixel(size.width() * 3 / 4, size.height() / 2), qRgb(255, 0, 0)));

  // Printing stretches the drawing, not a copy of the screen pixels.
  QImage stretched(4 * size, QImage::Format_RGB32);
  stretched.fill(Qt::white);
  QPainter painter(&stretched);
  // Draw renders the picture into the given rectangle. At four times the size, x = width lies in
  // the blue left quarter and x = 3 * width in the red half. A pixel two in from the far corner
  // shows the red field reaches the edge.
  form.Image->Picture.Draw(painter, stretched.rect());
  painter.end();
  EXPECT_TRUE(near(stretched.pixel(size.width(), 2 * size.height()), qRgb(0, 0, 255)));
  EXPECT_TRUE(near(stretched.pixel(3 * size.width(), 2 * size.height()), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(stretched.pixel(4 * size.width() - 2, 4 * size.height() - 2), qRgb(255, 0, 0)));
}

// Every case must fail LoadPicture with a "cannot be shown" message and leave Picture null. The
// cases are plain text, a metafile cut to 30 bytes, an empty file, a bitmap header without body,
// and valid metafile bytes under a .GIF name.
TEST_F(DiagramTest, UnreadablePicturesGetAClearMessage) {
  const std::string good = twoColourMetafile();
  struct Case { const char* name; std::string bytes; };
  const Case cases[] = {
      {"text.WMF", "this is not a metafile at all, only some text\r\n"},
      {"cut.WMF", good.substr(0, 30)},
      {"empty.WMF", ""},
      {"bad.BMP", "BM not really a bitmap"},
      {"HOUSE.GIF", good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each iteration gets a fresh script so its expected message is consumed within that
    // iteration.
    qor::ScriptedInteraction script;
    script.expectMessage(qor::mrOk, "cannot be shown");
    TDiagramForm form;
    EXPECT_FALSE(form.LoadPicture(file(c.name, c.bytes)));
    EXPECT_TRUE(form.Image->Picture.IsNull());
  }
}

// The room for a picture is taken from its file's size before it is read: one far larger than
// memory is refused at once, with its message.
TEST_F(DiagramTest, APictureFarLargerThanMemoryIsRefused) {
  for (const char* name : {"huge.BMP", "huge.WMF"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(name);
    ASSERT_TRUE(qortest::WriteSparseFile(path.toStdString(), name, qortest::kHugeFileSize));
    ui.expectMessage(qor::mrOk, "Insufficient memory available for the picture " + path + ".");
    // fail stays alive until the end of the iteration, covering both the construction of the form
    // and LoadPicture. The expected message quotes the full path and ends with a period.
    const qortest::FailAllocationsFrom fail(std::size_t{1} << 30);
    TDiagramForm form;
    EXPECT_FALSE(form.LoadPicture(path.toStdString()));
    EXPECT_TRUE(form.Image->Picture.IsNull());
  }
}

// A loaded metafile is saved byte for byte, and a bitmap is saved as a bitmap that reads back at
// 12 x 8 with blue at (7,6). A missing directory gives the system's reason in the message and a
// false result.
TEST_F(DiagramTest, SaveAsWritesThePictureInItsOwnFormat) {
  TDiagramForm form;
  const std::string wmf = twoColourMetafile();
  ASSERT_TRUE(form.LoadPicture(file("a.WMF", wmf)));
  ASSERT_TRUE(form.SavePicture(dir.filePath("copy.WMF")));
  EXPECT_EQ(readBytes(dir.filePath("copy.WMF").toStdString()), wmf);

  ASSERT_TRUE(form.LoadPicture(bitmap("b.BMP", {12, 8})));
  ASSERT_TRUE(form.SavePicture(dir.filePath("copy.BMP")));
  QImage back(dir.filePath("copy.BMP"), "BMP");
  EXPECT_EQ(back.size(), QSize(12, 8));
  EXPECT_TRUE(near(back.pixel(7, 6), qRgb(0, 0, 255)));

  ui.expectMessage(qor::mrOk, "The file " + dir.filePath("none/copy.BMP") +
                                  " cannot be written: No such file or directory.");
  EXPECT_FALSE(form.SavePicture(dir.filePath("none/copy.BMP")));
}

TEST_F(DiagramTest, PrintStretchesByPrinterPixelsPerScreenPixel) {
  TDiagramForm form;
  ASSERT_TRUE(form.LoadPicture(bitmap("big.BMP", {500, 300})));
  const double screen = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  // Printing scales by printer over screen pixels per inch. At 96 and 600 this gives 500 * 600 /
  // 96 = 3125 by 300 * 600 / 96 = 1875.
  const int width = int(std::nearbyint(500 * 600 / screen));
  const int height = int(std::nearbyint(300 * 600 / screen));
  if (screen == 96) {
    EXPECT_EQ(width, 3125);
    EXPECT_EQ(height, 1875);
  }
  QImage page(width + 200, height + 200, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  TPrintJob job;
  job.Canvas = &painter;
  job.PixelsPerInch = 600;
  job.Left = 100;
  job.Y = 50;
  job.LineHeight = 100;
  form.Print(job);
  painter.end();
  // Y advances by whole lines of LineHeight. At 96 dpi that is 1875 / 100 * 100 = 1800, so Y ends
  // at 1850.
  EXPECT_EQ(job.Y, 50 + height / 100 * 100);
  // The last row and last column of the picture are red, while the pixels just past each edge, and
  // the one left of Left, stay white. So the picture sits exactly at (Left, Y) with the computed
  // width and height.
  EXPECT_TRUE(near(page.pixel(100, 50 + height - 1), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(page.pixel(100 + width - 1, 50), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(page.pixel(100 + width, 50 + height / 2), qRgb(255, 255, 255)));
  EXPECT_TRUE(near(page.pixel(100 + width / 2, 50 + height), qRgb(255, 255, 255)));
  EXPECT_TRUE(near(page.pixel(99, 50 + height / 2), qRgb(255, 255, 255)));
}
