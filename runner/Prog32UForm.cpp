#include "runner/Prog32UForm.h"

#include "runner/logic/Prog32U.h"
#include "runner/Prog32UErrors.h"
#include "runner/Prog32UGauge.h"
#include "platform/text/EventPacer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace qor {

namespace {

QFont pixelFont(int pixels, bool bold) {
  QFont f("DejaVu Sans");
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

template <class W>
W* place(W* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(left, top, width, height);
  return w;
}

// Handling pending events costs far more than a step of a small deck; doing it every few
// milliseconds keeps the form answering at once and the kernel's time the run's time.
constexpr std::int64_t kEventIntervalNs = 10'000'000;

} // namespace

TProg32::TProg32(TRunner& runner, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      runner_(runner) {
  setObjectName("Prog32");
  setWindowTitle("QORSIM");
  setFixedSize(313, 146);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  InProgressLabel =
      place(new QLabel("Calculations in progress..", this), "Label1", 38, 14, 241, 24);
  InProgressLabel->setFont(pixelFont(19, true));
  ElapsedLabel = place(new QLabel("Elapsed time = ", this), "Label2", 50, 44, 109, 20);
  ElapsedLabel->setFont(pixelFont(16, false));
  // Both labels size themselves to their text (only Elapsed has a fixed size), so the wider
  // stand-in face is not cut off. The heading, in that face nearly as wide as the form, stands
  // in its middle, as it did in the old face, instead of running to the right edge.
  InProgressLabel->adjustSize();
  InProgressLabel->move((width() - InProgressLabel->width()) / 2, InProgressLabel->y());
  ElapsedLabel->adjustSize();
  Elapsed = place(new QLabel("0 sec", this), "Elapsed", 160, 44, 107, 19);
  Elapsed->setFont(pixelFont(16, false));
  Elapsed->move(std::max(Elapsed->x(), ElapsedLabel->geometry().right() + 1), Elapsed->y());
  ProgressGauge = place(new TGauge(this), "Gauge1", 50, 70, 217, 23);
  EndButton = place(new QPushButton("Abort", this), "Button1", 112, 100, 89, 33);
  QFont bold = EndButton->font();
  bold.setBold(true);
  EndButton->setFont(bold);
  connect(EndButton, &QPushButton::clicked, this, &TProg32::EndButtonClick);

  runner_.StepCount = 1;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TProg32::StartRun() {
  // A local reference stays in a register; the member would be read from the form again after
  // every call that the loop makes.
  TRunner& runner = runner_;
  runner.StopRequested = false;
  EndButton->setText("Abort");
  QElapsedTimer clock;
  clock.start();
  const std::int32_t base = FElapsed;
  std::int32_t lastSecond = base - 1;
  std::int32_t lastPercent = FPercent;

  // Pending events are handled before the first step, then every few milliseconds; the
  // percentage is compared as a step count, so that a pass costs the kernel's step and little
  // else. The count is kept in the loop and given to StepCount wherever anything may look at it.
  TEventPacer pacer(kEventIntervalNs);
  const TStepCall step(runner);
  const std::int32_t total = runner.StepTotal;
  std::int32_t count = runner.StepCount;
  std::int32_t nextPercentStep = NextPercentStep(count + 1, total, lastPercent);
  while (count <= total) {
    if (pacer.Due()) {
      runner.StepCount = count;
      QCoreApplication::processEvents();  // a click on Abort acts here, between two steps
      if (runner.Ended()) break;
    }
    if (const std::int32_t code = step(); code != 0) {
      runner.StepCount = count;
      CheckKernelError(runner, code);
      break;
    }
    if (++count < nextPercentStep) continue;
    runner.StepCount = count;
    // The gauge and the label move only with a whole percent.
    lastPercent = ProgressPercent(count, total);
    nextPercentStep = NextPercentStep(count + 1, total, lastPercent);
    const std::int32_t e = static_cast<std::int32_t>(clock.elapsed() / 1000) + base;
    FElapsed = e;
    if (e > lastSecond) {
      Elapsed->setText(QString::number(e) + " sec");
      Elapsed->repaint();
      lastSecond = e;
    }
    ProgressGauge->setValue(std::clamp(lastPercent, 0, 100));
  }
  runner.StepCount = count;
  FPercent = ProgressPercent(count, total);
  if (runner.Ended()) return;  // Abort, or a kernel error

  runner.StopRequested = true;
  runner.RunFinished = true;
  EndButton->setText("Continue");
  if (!runner.Interactive) EndButtonClick();
}

void TProg32::EndButtonClick() {
  hide();
  runner_.ExitRunner(0);
}

void TProg32::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    InProgressLabel->repaint();
    Elapsed->repaint();
  }
}

void TProg32::closeEvent(QCloseEvent* event) {
  // The frame offers no close: the run ends only through the button.
  event->ignore();
}

} // namespace qor
