// The demo installation as the workbench opens it: each example deck brings its diagram.
#include "WorkbenchTestSupport.h"

#include "workbench/Diagramf.h"

#include <QAction>
#include <QImage>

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
    // A drawing, not a blank page: the boxes and lines leave dark pixels.
    const QImage image = shown[0]->Image->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 500);
  }
}
