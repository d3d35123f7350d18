// The plot window with a fake kernel: run states, page questions, stop and resume, the mouse,
// and the drawing checked at computed pixels.
#include "platform/ScriptedInteraction.h"
#include "runner/About.h"
#include "runner/logic/Prog32U.h"
#include "runner/Qor32.h"
#include "runner/Qor32Paint.h"
#include "runner/Zoomu.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace qor;

namespace {

struct FakeKernel {
  double params[20] = {};
  int steps = 0;
  int failAt = 0;
  std::function<double(int k, int step)> value = [](int, int) { return 50.0; };
  std::function<void(int step)> afterStep;
};
FakeKernel fake;

void FakeQorsim(std::int32_t* info, double* rp, double* pv, char* pl, char* at, char*) {
  if (*info == kInfoInitialise) {
    std::copy(fake.params, fake.params + 20, rp);
    std::memset(pl, ' ', kPlotLabelsSize);
    for (int k = 0; k < 20; ++k) {
      const std::string label = "VAR" + std::to_string(k + 1);
      std::memcpy(pl + 8 * k, label.data(), label.size());
    }
    std::memset(at, ' ', kAxisTitlesSize);
    std::memcpy(at, "LEFT TITLE", 10);
    std::memcpy(at + 50, "RIGHT TITLE", 11);
    for (int k = 0; k < 20; ++k) pv[k] = fake.value(k, 0);
    *info = 0;
    return;
  }
  ++fake.steps;
  for (int k = 0; k < 20; ++k) pv[k] = fake.value(k, fake.steps);
  *info = fake.steps == fake.failAt ? 7 : 0;
  if (fake.afterStep) fake.afterStep(fake.steps);
}

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGrey = 0xC0C0C0;

class LivePlotWindow : public testing::Test {
protected:
  // Also called again by tests that run several cases, each with a runner of its own.
  void SetUp() override {
    window.reset();  // before the runner it uses
    runner.emplace(ExitMode::RecordCode);
    fake = FakeKernel{};
    double* p = fake.params;
    p[1] = 9;      // start 0, stop 9, step 1: ten step calls
    p[2] = 1;
    p[5] = 1;      // one curve on each axis
    p[6] = 1;
    p[7] = 0;
    p[8] = 100;
    p[9] = -10;
    p[10] = 10;
    p[14] = 1;
    p[15] = 5;
  }
  void Open(int w = 800, int h = 600) {
    runner->KernelProc = &FakeQorsim;
    runner->KernelInit();
    ASSERT_EQ(runner->InitError, 0);
    ASSERT_TRUE(runner->RunParamsFault.empty()) << runner->RunParamsFault;
    window = std::make_unique<TOnlineWindow>(*runner);
    window->PumpIntervalNs = 0;  // events before every step, so queued clicks act at once
    window->InitQorsim();
    window->Canvas()->resize(w, h);
    window->RepaintAll();
  }
  void Later(std::function<void()> f) {
    QMetaObject::invokeMethod(window.get(), std::move(f), Qt::QueuedConnection);
  }
  // Runs to the end and keeps the window (No to the completion question).
  void RunAndKeep(ScriptedInteraction& script) {
    script.expectMessage(mrNo, "Calculations completed!   Exit the program?");
    window->Resume1Click();
    ASSERT_FALSE(runner->Ended());
  }

  std::optional<TRunner> runner;
  std::unique_ptr<TOnlineWindow> window;
};

TEST_F(LivePlotWindow, PageQuestionsThenCompletionQuestionAgainOnF8) {
  struct Case {
    double stop, pages;
    int questions, lastPage;
  };
  // 10 steps in 4 pages: 2 steps a page, page ends after 2, 4, 6 and 8; 9 and 10 share page 5.
  // 11 steps in 5 pages: the fifth page holds steps 9, 10 and 11.
  for (const Case c : {Case{9, 4, 4, 5}, Case{10, 5, 4, 5}, Case{9, 1, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stop << ", pages " << c.pages);
    SetUp();
    fake.params[1] = c.stop;
    fake.params[14] = c.pages;
    fake.params[16] = 1;
    Open();
    ScriptedInteraction script;
    for (int q = 0; q < c.questions; ++q) script.expectMessage(mrYes, "Continue calculations?");
    script.expectMessage(mrNo, "Calculations completed!   Exit the program?");
    window->Resume1Click();
    EXPECT_EQ(fake.steps, static_cast<int>(c.stop) + 1);
    EXPECT_EQ(window->Plot.PageNo, c.lastPage);
    EXPECT_TRUE(runner->RunFinished);
    EXPECT_TRUE(runner->StopRequested);
    EXPECT_FALSE(runner->Ended());
    EXPECT_FALSE(window->Resume1->isEnabled());
    EXPECT_FALSE(window->Stop1->isEnabled());
    ASSERT_FALSE(script.records.empty());
    const MessagePrompt& last = script.records.back().message;
    EXPECT_EQ(last.caption, "QORSIM");
    EXPECT_EQ(last.type, MsgType::Information);
    EXPECT_EQ(last.buttons, mbYes | mbNo);
    if (c.questions > 0) {
      EXPECT_EQ(script.records.front().message.type, MsgType::Confirmation);
      EXPECT_EQ(script.records.front().message.caption, "QORSIM");
    }

    // F8 after the last step makes no step and asks again; Yes ends with exit code 0.
    script.expectMessage(mrYes, "Calculations completed!");
    window->FormKeyDown(Qt::Key_F8);
    EXPECT_EQ(runner->ExitCode(), 0);
    EXPECT_EQ(fake.steps, static_cast<int>(c.stop) + 1);
    EXPECT_TRUE(script.scriptDone());
  }
}

TEST_F(LivePlotWindow, NoAtPageEndThenResumeStartsTheNextPageFirst) {
  fake.params[14] = 4;
  fake.params[16] = 1;
  Open();
  ScriptedInteraction script;
  script.expectMessage(mrNo, "Continue calculations?");
  window->Resume1Click();
  EXPECT_EQ(fake.steps, 2);
  EXPECT_EQ(window->Plot.PageNo, 1);
  EXPECT_EQ(window->Plot.PointIndex, 3);  // the full page stays on screen
  EXPECT_TRUE(runner->StopRequested);
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(window->Resume1->isEnabled());
  EXPECT_FALSE(window->Stop1->isEnabled());

  int pageAtStep3 = 0, pointAtStep3 = 0;
  fake.afterStep = [&](int step) {
    if (step == 3) {
      pageAtStep3 = window->Plot.PageNo;
      pointAtStep3 = window->Plot.PointIndex;
    }
  };
  for (int q = 0; q < 3; ++q) script.expectMessage(mrYes, "Continue calculations?");
  script.expectMessage(mrYes, "Calculations completed!");
  window->Resume1Click();
  EXPECT_EQ(pageAtStep3, 2);
  EXPECT_EQ(pointAtStep3, 1);
  EXPECT_EQ(fake.steps, 10);
  EXPECT_EQ(runner->ExitCode(), 0);
}

TEST_F(LivePlotWindow, StopThenResumeNeverReentersAndLosesNoStep) {
  fake.params[1] = 99;
  Open();
  bool resumeEnabledInRun = true, stopEnabledInRun = false;
  int stepsAfterReentry = -1;
  fake.afterStep = [&](int step) {
    if (step == 5)
      for (int n = 0; n < 3; ++n) Later([&] { window->Stop1Click(); });
    if (step == 7) {
      resumeEnabledInRun = window->Resume1->isEnabled();
      stopEnabledInRun = window->Stop1->isEnabled();
      window->Resume1Click();            // Resume while the loop runs
      window->FormKeyDown(Qt::Key_F8);   // and its key
      stepsAfterReentry = fake.steps;
    }
  };
  window->Resume1Click();
  EXPECT_EQ(fake.steps, 5);
  EXPECT_TRUE(window->Resume1->isEnabled());
  window->Stop1Click();
  window->Stop1Click();
  ScriptedInteraction script;
  RunAndKeep(script);
  EXPECT_FALSE(resumeEnabledInRun);
  EXPECT_TRUE(stopEnabledInRun);
  EXPECT_EQ(stepsAfterReentry, 7);
  EXPECT_EQ(fake.steps, 100);
  EXPECT_EQ(window->Plot.NextStep, 102);  // the loop would go on at step 101
}

TEST_F(LivePlotWindow, UnattendedRunAsksNothingAndEnds) {
  fake.params[14] = 4;
  fake.params[16] = 1;
  runner->Interactive = false;
  Open();
  ScriptedInteraction script;
  window->Resume1Click();
  EXPECT_EQ(fake.steps, 10);
  EXPECT_EQ(runner->ExitCode(), 0);
  EXPECT_TRUE(script.records.empty());
}

TEST_F(LivePlotWindow, KernelErrorEndsWithCodeOne) {
  fake.failAt = 3;
  Open();
  ScriptedInteraction script;
  script.expectMessage(mrOk, "Check the listing file for more information!");
  window->Resume1Click();
  EXPECT_EQ(fake.steps, 3);
  EXPECT_EQ(runner->ExitCode(), 1);
}

TEST_F(LivePlotWindow, ExitInTheMiddleOfARun) {
  fake.params[1] = 99;
  Open();
  fake.afterStep = [&](int step) {
    if (step == 4) Later([&] { window->Exit1Click(); });
  };
  ScriptedInteraction script;
  window->Resume1Click();
  EXPECT_EQ(fake.steps, 4);
  EXPECT_EQ(runner->ExitCode(), 0);
  EXPECT_TRUE(script.records.empty());
}

TEST_F(LivePlotWindow, AboutDuringARunPausesAndWhileStoppedShowsTheBox) {
  fake.params[1] = 99;
  Open();
  // Both exist before the first run, so F1 and a drag inside it find them.
  ASSERT_NE(window->AboutBox, nullptr);
  ASSERT_NE(window->ZoomWindow, nullptr);
  fake.afterStep = [&](int step) {
    if (step == 2) Later([&] { window->About1Click(); });
  };
  ScriptedInteraction script;
  window->Resume1Click();
  EXPECT_EQ(fake.steps, 2);
  EXPECT_TRUE(runner->StopRequested);
  EXPECT_TRUE(script.records.empty());
  // F1, the help key of the workbench's dialogs, is the about box's key here.
  EXPECT_EQ(window->About1->shortcut(), QKeySequence(Qt::Key_F1));
  script.expectModal([](QDialog&) { return mrOk; }, "AboutBox");
  window->About1->trigger();
  EXPECT_EQ(window->AboutBox->windowTitle(), "About");
}

// The plot window is drawn by its first show alone, before the first step: the empty page with
// its frame, axes and legend at the size the window was made with.
TEST_F(LivePlotWindow, FirstShowDrawsTheEmptyPage) {
  fake.params[1] = 99;
  runner->KernelProc = &FakeQorsim;
  runner->KernelInit();
  ASSERT_EQ(runner->InitError, 0);
  window = std::make_unique<TOnlineWindow>(*runner);
  window->InitQorsim();
  window->show();
  const QImage& img = window->Image();
  ASSERT_EQ(img.size(), window->Canvas()->size());
  const qor::TRect& r = window->FPlotRect;
  EXPECT_EQ(r.Left, 85);
  EXPECT_EQ(r.Right, img.width() - 85);
  EXPECT_EQ(r.Bottom, img.height() - 40);
  EXPECT_EQ(rgb(img, r.Left, (r.Top + r.Bottom) / 2), kBlack);       // the frame
  EXPECT_EQ(rgb(img, r.Left + 40, r.Bottom - 40), kBlack);          // the black plot area
  EXPECT_EQ(rgb(img, r.Left - 1, (r.Top + r.Bottom) / 2 + 3), kGrey);  // the window's grey
  EXPECT_EQ(fake.steps, 0);
}

// What the canvas paints is the backing image, every row of it, also in the last band of rows
// that the copy to the screen is cut into and in a region that starts inside a band.
TEST_F(LivePlotWindow, CanvasPaintsTheWholeBackingImage) {
  fake.params[1] = 99;
  fake.value = [](int k, int step) { return k == 0 ? 50.0 : step / 10.0 - 5; };
  Open(800, 601);
  ScriptedInteraction script;
  RunAndKeep(script);
  const QImage whole = window->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect part(3, 70, 500, 200);
  const QImage inside = window->Canvas()->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage expected = window->Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(whole.size(), expected.size());
  EXPECT_TRUE(whole == expected);
  EXPECT_TRUE(inside == expected.copy(part));
}

TEST_F(LivePlotWindow, RenderedPageAtComputedPixels) {
  fake.params[1] = 99;  // 100 steps on one page: 99 point intervals
  fake.value = [](int k, int step) { return k == 0 ? 50.0 : step / 10.0 - 5; };
  Open(800, 600);
  ScriptedInteraction script;
  RunAndKeep(script);
  window->White1Click();
  EXPECT_TRUE(window->White1->isChecked());
  EXPECT_FALSE(window->Black1->isChecked());
  const QImage& img = window->Image();
  EXPECT_EQ(window->FPlotRect, (qor::TRect{85, 110, 715, 560}));
  EXPECT_EQ(window->FPlotWidth, 630);
  EXPECT_EQ(window->FPlotHeight, 450);
  // Frame inside the plot area, white inside, form grey outside.
  EXPECT_EQ(rgb(img, 85, 300), kBlack);
  EXPECT_EQ(rgb(img, 714, 300), kBlack);
  EXPECT_EQ(rgb(img, 400, 110), kBlack);
  EXPECT_EQ(rgb(img, 400, 559), kBlack);
  EXPECT_EQ(rgb(img, 300, 150), kWhite);
  EXPECT_EQ(rgb(img, 715, 300), kGrey);
  EXPECT_EQ(rgb(img, 84, 300), kGrey);
  // Time ticks at Round(t x 630 / 20): 31.5 gives 32 and 94.5 gives 94 (halves to even).
  EXPECT_EQ(rgb(img, 117, 558), kBlack);
  EXPECT_EQ(rgb(img, 117, 557), kWhite);
  EXPECT_EQ(rgb(img, 116, 558), kWhite);
  EXPECT_EQ(rgb(img, 179, 558), kBlack);
  EXPECT_EQ(rgb(img, 180, 558), kWhite);
  // Left-axis minor tick at 110 + Round(450 / 20) = 132, two pixels into the plot.
  EXPECT_EQ(rgb(img, 86, 132), kBlack);
  EXPECT_EQ(rgb(img, 87, 132), kWhite);
  // A dotted grid line at 560 - 90 = 470: white dots, grey gaps.
  int grey = 0, white = 0;
  for (int x = 100; x < 120; ++x) (rgb(img, x, 470) == kGrey ? grey : white) += 1;
  EXPECT_EQ(grey, 10);
  EXPECT_EQ(white, 10);
  // The constant curve 50 on 0..100 runs at 560 - 225 = 335, in the first curve's red.
  EXPECT_EQ(window->Plot.PointIndex, 101);
  EXPECT_EQ(window->FPointX[50], 85 + 311);  // Trunc(49 / 99 x 630)
  EXPECT_EQ(rgb(img, window->FPointX[50], 335), kRed);
  EXPECT_EQ(rgb(img, window->FPointX[50], 334), kWhite);
  // The legend entry of the first curve and the titles.
  const qor::TRect entry = window->Plot.Axes[0].LabelRect[0];
  EXPECT_EQ(entry.Left, 85);
  EXPECT_EQ(entry.Top, 20);
  EXPECT_EQ(entry.Bottom, 39);
  EXPECT_GT(entry.Right, 120);
  EXPECT_EQ(rgb(img, 90, 28), kRed);  // the line sample from (85, 28) to (100, 28)
  EXPECT_EQ(window->Plot.Title1, "LEFT TITLE");
}

// A curve's lines leave out only their end pixel, where the next line starts: a constant curve
// is one unbroken row of pixels, as it is drawn during the run and on a repaint.
TEST_F(LivePlotWindow, ConstantCurveIsOneUnbrokenLine) {
  fake.params[1] = 99;  // 99 point intervals of 6 or 7 pixels across 630
  Open(800, 600);
  ScriptedInteraction script;
  RunAndKeep(script);
  const auto redRun = [&](int y, int from, int to) {
    int red = 0;
    for (int x = from; x < to; ++x) red += rgb(window->Image(), x, y) == kRed;
    return red;
  };
  // The constant 50 on the left axis 0 .. 100 stands on row 335, from the plot's left edge to
  // the last column inside it; the legend's line sample runs from x 85 up to 100.
  for (const char* drawn : {"during the run", "on a repaint"}) {
    SCOPED_TRACE(drawn);
    EXPECT_EQ(redRun(335, 85, 715), 715 - 85);
    EXPECT_EQ(redRun(28, 85, 100), 100 - 85);
    EXPECT_NE(rgb(window->Image(), 100, 28), kRed);
    window->White1Click();
  }
}

// Twenty noisy curves that cross one another, several points to a pixel column, some values
// beyond the axes: drawn with each column's segments merged into spans (and lines written
// straight into the image) the page has the same pixels as with every segment drawn by itself,
// during the run and on a repaint, which draws the page anew from its stored points.
TEST_F(LivePlotWindow, MergedColumnsGiveTheSamePixelsAsEverySegment) {
  for (const bool black : {true, false}) {
    std::array<QImage, 2> live;
    for (const bool merge : {false, true}) {
      SetUp();
      fake.params[1] = 4999;  // 5000 steps, one page: a point every 5 steps, 999 intervals
      fake.params[5] = 10;
      fake.params[6] = 10;
      fake.value = [](int k, int step) {
        // A hash of curve and step: every curve jumps over the whole axis and beyond it.
        std::uint32_t h = static_cast<std::uint32_t>(k * 7919 + step * 104729);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const double u = (h % 1000) / 1000.0;
        return k < 10 ? u * 120 - 10 : u * 24 - 12;
      };
      Open(330, 300);  // a plot 160 pixels wide: about six points to a column
      window->MergeColumns = merge;
      if (!black) window->White1Click();
      window->RepaintAll();
      ScriptedInteraction script;
      RunAndKeep(script);
      live[merge] = window->Image().copy();
      // The time text stands in another font on a repaint: the plot area is compared.
      const qor::TRect r = window->FPlotRect;
      const QRect area(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      window->RepaintAll();
      EXPECT_EQ(window->Image().copy(area), live[merge].copy(area)) << "repaint, merge " << merge;
    }
    EXPECT_EQ(live[0], live[1]) << "background black " << black;
    int curvePixels = 0;
    for (int y = window->FPlotRect.Top + 1; y < window->FPlotRect.Bottom - 1; ++y)
      for (int x = window->FPlotRect.Left + 1; x < window->FPlotRect.Right - 1; ++x)
        curvePixels += rgb(live[1], x, y) != (black ? kBlack : kWhite);
    EXPECT_GT(curvePixels, 1000);  // the curves were drawn, not merely left out in both
  }
}

TEST_F(LivePlotWindow, LegendClickHidesAndShowsACurveWithItsWholePage) {
  fake.params[1] = 99;
  Open(800, 600);
  ScriptedInteraction script;
  RunAndKeep(script);
  window->White1Click();
  const int x = window->FPointX[50];
  ASSERT_EQ(rgb(window->Image(), x, 335), kRed);
  window->WMMouseMove(95, 25, Qt::NoModifier, Qt::NoButton);
  window->WMLButtonDown(95, 25);
  window->WMLButtonUp(95, 25);
  EXPECT_FALSE(window->Plot.Axes[0].Visible[0]);
  EXPECT_EQ(rgb(window->Image(), x, 335), kWhite);
  window->WMLButtonDown(95, 25);
  EXPECT_TRUE(window->Plot.Axes[0].Visible[0]);
  EXPECT_EQ(rgb(window->Image(), x, 335), kRed);

  // Every curve hidden: a resize still gives the reading line its new point places.
  window->Plot.Axes[0].Visible[0] = false;
  window->Plot.Axes[1].Visible[0] = false;
  window->Canvas()->resize(1000, 700);
  window->RepaintAll();
  EXPECT_EQ(window->FPlotRect, (qor::TRect{85, 110, 915, 660}));
  EXPECT_EQ(window->FPointX[50], qor::PointX(85, 830, 50, 99));
  EXPECT_EQ(window->FCornerRect[3], (qor::TRect{895, 640, 935, 680}));
}

TEST_F(LivePlotWindow, CornerClicksChangeTheAxisLimits) {
  Open(800, 600);
  ScriptedInteraction script;
  RunAndKeep(script);
  qor::TAxis& left = window->Plot.Axes[0];
  window->WMMouseMove(90, 115, Qt::NoModifier, Qt::NoButton);  // top-left zone
  EXPECT_EQ(window->FActiveCorner, 1);
  window->WMLButtonDown(90, 115);
  window->WMLButtonUp(90, 115);
  EXPECT_DOUBLE_EQ(left.Max, 120);
  EXPECT_EQ(left.Divisions, 6);
  window->WMRButtonDown(90, 115);
  EXPECT_DOUBLE_EQ(left.Max, 100);
  EXPECT_EQ(left.Divisions, 5);
  window->WMMouseMove(712, 557, Qt::NoModifier, Qt::NoButton);  // bottom-right zone
  EXPECT_EQ(window->FActiveCorner, 4);
  window->WMLButtonDown(712, 557);
  window->WMLButtonUp(712, 557);
  EXPECT_DOUBLE_EQ(window->Plot.Axes[1].Min, -14);
  EXPECT_EQ(window->Plot.Axes[1].Divisions, 6);
  window->WMMouseMove(400, 300, Qt::NoModifier, Qt::NoButton);
  EXPECT_EQ(window->FActiveCorner, 0);
  window->WMRButtonDown(400, 300);
  EXPECT_EQ(window->Plot.Axes[1].Divisions, 6);
}

TEST_F(LivePlotWindow, ZoomDragRestoresThePageAndOpensTheZoomWindow) {
  fake.params[1] = 99;
  Open(800, 600);
  fake.afterStep = [&](int step) {
    if (step == 3) window->WMLButtonDown(200, 200);  // while running: no rubber band
    if (step == 4) window->WMLButtonUp(300, 300);
  };
  ScriptedInteraction script;
  RunAndKeep(script);
  EXPECT_FALSE(window->ZoomWindow->isVisible());

  const QImage before = window->Image().copy();
  window->WMLButtonDown(150, 150);
  EXPECT_TRUE(window->FDragging);
  window->WMMouseMove(300, 250, Qt::NoModifier, Qt::LeftButton);
  EXPECT_NE(window->Image(), before);
  EXPECT_EQ(rgb(window->Image(), 200, 150), rgb(before, 200, 150) ^ 0xFFFFFF);
  window->WMMouseMove(400, 400, Qt::NoModifier, Qt::LeftButton);
  window->WMLButtonUp(400, 400);
  EXPECT_FALSE(window->FDragging);
  EXPECT_EQ(window->Image(), before);  // every inverted pixel inverted back exactly once
  EXPECT_TRUE(window->ZoomWindow->isVisible());
  EXPECT_EQ(window->Plot.ZoomFirst, 12);  // x 155, the first at or right of 150
  EXPECT_EQ(window->Plot.ZoomLast, 50);   // x 396; the next one, 403, is past 400
  const QImage zoom = window->ZoomWindow->Render();
  EXPECT_EQ(window->ZoomWindow->FPlotRect, (qor::TRect{130, 50, 365, 250}));
  int red = 0;
  for (int y = 50; y < 250; ++y)
    for (int x = 130; x < 365; ++x) red += rgb(zoom, x, y) == kRed;
  EXPECT_GT(red, 100);  // the constant curve crosses the whole zoom window

  script.expectMessage(mrOk, "Can't zoom, Please choose a larger area!");
  window->WMLButtonDown(150, 150);
  window->WMMouseMove(165, 170, Qt::NoModifier, Qt::LeftButton);
  window->WMLButtonUp(165, 170);
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(script.records.back().message.caption, "Information");
  EXPECT_EQ(window->Image(), before);
  // A drag of 10 pixels or less does nothing.
  window->WMLButtonDown(150, 150);
  window->WMLButtonUp(160, 300);
  window->ZoomWindow->close();
  EXPECT_FALSE(window->ZoomWindow->isVisible());
}

TEST_F(LivePlotWindow, ShiftReadingLineFollowsTheMouseAndLeavesNoTrace) {
  fake.params[1] = 99;
  Open(800, 600);
  ScriptedInteraction script;
  RunAndKeep(script);
  const QImage before = window->Image().copy();
  window->WMMouseMove(300, 300, Qt::ShiftModifier, Qt::NoButton);
  EXPECT_TRUE(window->FCursorShown);
  EXPECT_EQ(window->FLabelPoint, qor::PointAtX(window->FPointX, 101, 300, 715));
  for (int y = 110; y < 560; y += 37)
    EXPECT_EQ(rgb(window->Image(), 300, y), rgb(before, 300, y) ^ 0xFFFFFF) << y;
  window->WMMouseMove(320, 300, Qt::ShiftModifier, Qt::NoButton);
  for (int y = 110; y < 560; y += 37) {
    EXPECT_EQ(rgb(window->Image(), 300, y), rgb(before, 300, y)) << y;
    EXPECT_EQ(rgb(window->Image(), 320, y), rgb(before, 320, y) ^ 0xFFFFFF) << y;
  }
  window->WMLButtonDown(400, 300);  // ignored while the line is shown
  EXPECT_FALSE(window->FDragging);
  window->WMMouseMove(330, 300, Qt::NoModifier, Qt::NoButton);
  EXPECT_FALSE(window->FCursorShown);
  for (int y = 110; y < 560; ++y) EXPECT_EQ(rgb(window->Image(), 320, y), rgb(before, 320, y));
}

// What the screen shows of the plot window: each paint of its client area copies the painted
// part of the backing image, as the window does.
class ScreenRecord : public QObject {
public:
  explicit ScreenRecord(TOnlineWindow& window) : window_(window) {
    screen = QImage(window.Canvas()->size(), QImage::Format_RGB32);
    screen.fill(Qt::magenta);
    window.Canvas()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QRect r = static_cast<QPaintEvent*>(event)->rect();
      QPainter p(&screen);
      p.drawImage(r, window_.Image(), r);
    }
    return false;
  }
  QImage screen;

private:
  TOnlineWindow& window_;
};

// Under X the Shift key's own press does not show in the application's modifiers while it is
// delivered: the key's press and release switch the legend to the values and back, during the
// run at the next pass and while stopped at once, on the screen.
TEST_F(LivePlotWindow, ShiftKeyAloneSwitchesTheLegendToValues) {
  fake.params[1] = 99;
  fake.value = [](int k, int step) { return k == 0 ? 50.0 : step / 100.0; };
  Open(800, 600);
  window->show();
  QCoreApplication::processEvents();
  ScreenRecord record(*window);
  const auto shiftKey = [&](QEvent::Type type) {
    QCoreApplication::postEvent(window->Canvas(),
                                new QKeyEvent(type, Qt::Key_Shift, Qt::NoModifier));
  };
  bool valuesAt30 = false, namesAt60 = false;
  fake.afterStep = [&](int step) {
    if (step == 20) shiftKey(QEvent::KeyPress);
    if (step == 30) valuesAt30 = !window->FNamesShown;
    if (step == 50) shiftKey(QEvent::KeyRelease);
    if (step == 60) namesAt60 = window->FNamesShown;
  };
  ScriptedInteraction script;
  RunAndKeep(script);
  EXPECT_TRUE(valuesAt30);
  EXPECT_TRUE(namesAt60);
  ASSERT_TRUE(window->FNamesShown);

  // Stopped: the press alone draws the names and over them the values of the point last shown,
  // 50 on the left and 1 on the right, in the first and in the second curve's colour.
  window->RepaintAll();
  QCoreApplication::processEvents();
  const qor::TRect plot = window->FPlotRect;
  const QRect legends(0, 0, window->Image().width(), plot.Top);
  const QImage names = window->Image().copy(legends);
  ASSERT_EQ(record.screen.copy(legends), names);
  QImage expected = window->Image().copy();
  {
    QPainter p(&expected);
    p.setFont(LabelFont());
    TextOut(p, plot.Left + 20, 20, "50.00" + QString(12, ' '), kRed);
    TextOut(p, plot.Right - 200 + 20, 20, "1.0000" + QString(15, ' '),
            window->Plot.Axes[1].Pens[0]);
  }
  ASSERT_NE(expected.copy(legends), names);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::sendEvent(window->Canvas(), &press);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->FNamesShown);
  EXPECT_EQ(window->Image().copy(legends), expected.copy(legends));
  EXPECT_EQ(record.screen.copy(legends), expected.copy(legends));
}

TEST(LivePlotMarks, InvertingMarksRestoreTheImageExactly) {
  QImage image(60, 40, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random() | 0xFF000000u);
  const QImage original = image.copy();
  struct Frame {
    int x0, y0, x1, y1, pixels;
  };
  // Corners in any order; widths and heights of 1 and 2; a frame reaching out of the image.
  for (const Frame f : {Frame{5, 5, 25, 15, 2 * 20 + 2 * 8}, Frame{25, 15, 5, 5, 56},
                        Frame{3, 3, 4, 20, 17}, Frame{3, 3, 20, 4, 17}, Frame{3, 3, 5, 5, 4},
                        Frame{10, 10, 10, 30, 0}, Frame{50, 30, 70, 50, 10 + 9}}) {
    qor::XorFrame(image, f.x0, f.y0, f.x1, f.y1);
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb now = image.pixel(x, y) & 0xFFFFFF, was = original.pixel(x, y) & 0xFFFFFF;
        if (now != was) {
          ++changed;
          EXPECT_EQ(now, was ^ 0xFFFFFF);  // inverted once, not twice
        }
      }
    EXPECT_EQ(changed, f.pixels) << f.x0 << "," << f.y0 << " " << f.x1 << "," << f.y1;
    qor::XorFrame(image, f.x0, f.y0, f.x1, f.y1);
    EXPECT_EQ(image, original);
  }
  qor::XorVLine(image, 7, 2, 30);
  EXPECT_EQ(image.pixel(7, 2) & 0xFFFFFF, (original.pixel(7, 2) & 0xFFFFFF) ^ 0xFFFFFF);
  EXPECT_EQ(image.pixel(7, 30), original.pixel(7, 30));
  qor::XorVLine(image, 7, 2, 30);
  EXPECT_EQ(image, original);
}

// The grid lines written into the image are what the painter draws with a pen dashed one pixel
// on, one off, over a grey line, the end pixel left out: inside the image, across its edges and
// wholly outside it, in both grid colours.
TEST(LivePlotGrid, DottedLinesAreThePaintersDashedLines) {
  const auto painted = [](QImage& image, int x0, int y0, int x1, int y1, const QColor& color) {
    QPainter p(&image);
    QPen grey(qor::kTextBackground, 1);
    grey.setCosmetic(true);
    p.setPen(grey);
    qor::LineTo(p, x0, y0, x1, y1);
    QPen dots(color, 1);
    dots.setCosmetic(true);
    dots.setDashPattern({1.0, 1.0});
    dots.setCapStyle(Qt::FlatCap);
    p.setPen(dots);
    qor::LineTo(p, x0, y0, x1, y1);
  };
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {{2, 3, 19, 3},  {2, 3, 3, 3},   {2, 3, 2, 3},    {-5, 4, 10, 4},
                        {10, 5, 40, 5}, {3, -7, 3, 12}, {4, 9, 4, 30},   {-9, 2, -1, 2},
                        {5, 16, 5, 20}, {30, 1, 35, 1}, {0, 15, 23, 15}, {23, 0, 23, 16}};
  for (const QColor& color : {QColor(Qt::black), QColor(Qt::white)})
    for (const Line& l : lines) {
      QImage expected(24, 16, QImage::Format_RGB32);
      expected.fill(qRgb(200, 30, 40));
      QImage written = expected.copy();
      painted(expected, l.x0, l.y0, l.x1, l.y1, color);
      qor::DottedLine(written, l.x0, l.y0, l.x1, l.y1, color);
      EXPECT_EQ(written, expected) << l.x0 << "," << l.y0 << " " << l.x1 << "," << l.y1;
    }
}

// A text copied from what it gave before has the pixels of the text drawn anew, wherever it stands
// on the image, turned or not, whatever lies around it, also where its glyphs reach out of its
// rectangle, and at the image's edges.
TEST(LivePlotTexts, KeptTextsGiveThePixelsOfTextsDrawnAnew) {
  QImage drawn(300, 200, QImage::Format_RGB32);
  std::mt19937 random(11);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) drawn.setPixel(x, y, random() | 0xFF000000u);
  QImage copied = drawn.copy();
  qor::TTextImages texts;
  QFont slanted = qor::LabelFont();
  slanted.setItalic(true);
  slanted.setPixelSize(20);
  struct Text {
    QFont font;
    QString text;
    QColor color;
    bool turned;
  };
  const Text cases[] = {{qor::LabelFont(), "2.000E+04", Qt::black, false},
                        {qor::LabelFont(), "Tank             ", QColor(255, 0, 0), false},
                        {qor::DefaultFont(), "Simulation Time =  12.5 , hr", QColor(255, 0, 0), false},
                        {qor::TitleFont(), "Temperatures, C", Qt::black, true},
                        {slanted, "fjf/", Qt::black, false}};
  // Some places on a grey band filled anew before each text, as a page fills its window before
  // its titles and legend: what lies around a text there is what lay there before.
  const QRect band(0, 100, 300, 60);
  const QPoint places[] = {{40, 30}, {3, 150}, {120, 90}, {-20, 60}, {250, 185},
                           {41, 31}, {60, 120}, {61, 120}, {60, 121}, {20, 130}};
  for (const Text& t : cases)
    for (const QPoint at : places)
      for (const auto align : {qor::TextAlign::Left, qor::TextAlign::Center}) {
        for (QImage* image : {&drawn, &copied}) {
          QPainter p(image);
          p.fillRect(band, qor::kTextBackground);
          p.setFont(t.font);
          if (t.turned) {
            p.translate(at.x(), at.y() + 100);
            p.rotate(-90);
          }
          const QPoint origin = t.turned ? QPoint(0, 0) : at;
          if (image == &drawn)
            qor::TextOut(p, origin.x(), origin.y(), t.text, t.color, align);
          else
            texts.TextOut(p, origin.x(), origin.y(), t.text, t.color, align);
        }
        ASSERT_EQ(copied, drawn) << t.text.toStdString() << " at " << at.x() << "," << at.y();
      }
  // Every text was kept, also the slanted one and "Tank", whose T reaches a pixel to the left of
  // its start, which are copied only where what lies around them is what lay there before.
  EXPECT_EQ(texts.KeptCount(), 5);
}

TEST_F(LivePlotWindow, OddKernelValuesAndATinyWindowDoNoHarm) {
  fake.params[5] = 25;        // more than ten curves on the left
  fake.params[6] = 3;
  fake.params[7] = 5;         // Min = Max
  fake.params[8] = 5;
  fake.params[9] = NAN;
  fake.params[10] = INFINITY;
  fake.params[15] = 0;        // no time divisions
  fake.value = [](int k, int step) {
    const double odd[4] = {NAN, INFINITY, -1E300, 1E-300};
    return odd[(k + step) % 4];
  };
  Open(40, 30);
  EXPECT_EQ(window->Plot.Axes[0].CurveCount, 10);
  EXPECT_EQ(window->Plot.Axes[1].CurveCount, 3);
  ScriptedInteraction script;
  RunAndKeep(script);
  EXPECT_GE(window->FPlotWidth, 1);
  EXPECT_GE(window->FPlotHeight, 1);
  window->WMMouseMove(85, 110, Qt::ShiftModifier, Qt::NoButton);
  window->WMMouseMove(0, 0, Qt::NoModifier, Qt::NoButton);
  window->WMLButtonDown(1, 1);
  window->WMLButtonUp(30, 30);
  for (int c = 1; c <= 10; ++c) window->WMRButtonDown(0, 0);
  window->Canvas()->resize(900, 700);
  window->RepaintAll();
}

// The demo kernel with its live plot deck, as a run shows it: the square wave rises at 4 h,
// so its rise stands in the pixel column of 4 h on the first page, and the reading line there
// shows the time and the values of the result file's row of that time.
class LivePlotWithDemoKernel : public testing::Test {
protected:
  // The kernel is unloaded, as at the runner's end, so that no other test finds it loaded.
  void TearDown() override {
    window.reset();
    runner.ExitRunner(0);
  }
  // The result file's rows: time first, then the plotted values.
  static std::vector<std::vector<double>> ResultRows(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::vector<double>> rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
      std::istringstream words(lines[i].trimmed().toStdString());
      std::vector<double> row;
      for (std::string w; words >> w;) {
        double v = 0;
        std::from_chars(w.data(), w.data() + w.size(), v);
        row.push_back(v);
      }
      if (!row.empty()) rows.push_back(row);
    }
    return rows;
  }

  QTemporaryDir dir;
  TRunner runner{ExitMode::RecordCode};
  std::unique_ptr<TOnlineWindow> window;
};

TEST_F(LivePlotWithDemoKernel, SwitchStandsAtItsTimeAndTheReadingLineAgreesWithTheResultFile) {
  const QString deck = dir.filePath("LIVEPLOT.DCK");
  ASSERT_TRUE(QFile::copy(QOR_DEMO_DIR "/LIVEPLOT.DCK", deck));
  ASSERT_EQ(runner.BindKernel(QOR_DEMO_DIR), BindResult::Bound);
  ASSERT_TRUE(runner.SetDeckName(deck.toStdString()));
  runner.KernelInit();
  ASSERT_EQ(runner.InitError, 0);
  window = std::make_unique<TOnlineWindow>(runner);
  window->PumpIntervalNs = 0;
  window->InitQorsim();
  window->Canvas()->resize(800, 600);
  window->RepaintAll();
  ScriptedInteraction script;
  script.expectMessage(mrNo, "Continue calculations?");  // the first page stays on screen
  window->Resume1Click();
  ASSERT_TRUE(script.scriptDone());
  window->White1Click();
  const TLivePlot& plot = window->Plot;
  ASSERT_EQ(plot.PageNo, 1);

  // The kernel is not told of the pause: the rows of the steps made reach the file within
  // 100 ms of its own.
  const std::size_t made = std::size_t(plot.NextStep - 2) + 1;  // and the start time's row
  QElapsedTimer waited;
  waited.start();
  auto rows = ResultRows(dir.filePath("LIVEPLOT.PLT"));
  while (rows.size() < made && waited.elapsed() < 1000) rows = ResultRows(dir.filePath("LIVEPLOT.PLT"));
  ASSERT_EQ(rows.size(), made);
  ASSERT_GT(rows.size(), 100u);
  std::size_t rise = 0;
  while (rise < rows.size() && rows[rise][1] < 50) ++rise;
  ASSERT_LT(rise, rows.size());
  const double riseTime = rows[rise][0];
  EXPECT_DOUBLE_EQ(riseTime, 4.0);

  // The first pixel of the square wave's colour on the line of its high value lies in the
  // column of the rise's time.
  const TAxis& left = plot.Axes[0];
  const int column = window->FPlotRect.Left +
      static_cast<int>((riseTime - plot.PageStart()) / plot.PageSpan() * window->FPlotWidth);
  const int high = ValueY(window->FPlotRect.Bottom, window->FPlotHeight, 100, left.Min, left.Max);
  const QRgb square = left.Pens[0].rgb() & 0xFFFFFF;
  int first = -1;
  for (int x = window->FPlotRect.Left; x < window->FPlotRect.Right && first < 0; ++x)
    if (rgb(window->Image(), x, high) == square) first = x;
  EXPECT_EQ(first, column);

  // The reading line at that column: the time and every value of the row of that time.
  window->WMMouseMove(column, 300, Qt::ShiftModifier, Qt::NoButton);
  ASSERT_TRUE(window->FCursorShown);
  const std::int32_t point = window->FLabelPoint;
  const double t = plot.PointTime(point);
  EXPECT_DOUBLE_EQ(t, riseTime);
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const std::vector<double>& r) { return std::abs(r[0] - t) < 1e-9; });
  ASSERT_NE(row, rows.end());
  for (int a = 0; a < 2; ++a)
    for (int j = 0; j < plot.Axes[a].CurveCount; ++j) {
      const double file = (*row)[1 + plot.VariableIndex(a, j)];
      EXPECT_NEAR(plot.Axes[a].Point(j, point), file, 1e-6 * std::max(1.0, std::abs(file)))
          << "axis " << a << ", curve " << j;
    }
}

} // namespace

