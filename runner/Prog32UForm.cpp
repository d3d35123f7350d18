#include "runner/Prog32UForm.h"

#include "runner/logic/Prog32U.h"
#include "runner/Prog32UErrors.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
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
constexpr qint64 kEventInterval = 10;

} // namespace

TProg32::TProg32(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("Prog32");
  setWindowTitle("QORSIM");
  setFixedSize(313, 146);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  Label1 = place(new QLabel("Calculations in progress..", this), "Label1", 38, 14, 241, 24);
  Label1->setFont(pixelFont(19, true));
  Label2 = place(new QLabel("Elapsed time = ", this), "Label2", 50, 44, 109, 20);
  Label2->setFont(pixelFont(16, false));
  // Both labels size themselves to their text (only Elapsed has a fixed size), so the wider
  // stand-in face is not cut off.
  Label1->adjustSize();
  Label2->adjustSize();
  Elapsed = place(new QLabel("0 sec", this), "Elapsed", 160, 44, 107, 19);
  Elapsed->setFont(pixelFont(16, false));
  Elapsed->move(std::max(Elapsed->x(), Label2->geometry().right() + 1), Elapsed->y());
  Gauge1 = place(new QProgressBar(this), "Gauge1", 50, 70, 217, 23);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  QPalette bar = Gauge1->palette();
  bar.setColor(QPalette::Highlight, Qt::red);
  Gauge1->setPalette(bar);
  Button1 = place(new QPushButton("Abort", this), "Button1", 112, 100, 89, 33);
  QFont bold = Button1->font();
  bold.setBold(true);
  Button1->setFont(bold);
  connect(Button1, &QPushButton::clicked, this, &TProg32::Button1Click);

  StepCount = 1;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TProg32::StartRun() {
  StopRequested = false;
  Button1->setText("Abort");
  QElapsedTimer clock;
  clock.start();
  const std::int32_t base = FElapsed;
  std::int32_t lastSecond = base - 1;
  std::int32_t lastPercent = FPercent;

  QElapsedTimer pumped;  // pending events are handled before the first step, then every few ms
  while (StepCount <= StepTotal) {
    if (!pumped.isValid() || pumped.hasExpired(kEventInterval)) {
      QCoreApplication::processEvents();  // a click on Abort acts here, between two steps
      pumped.start();
      if (RunnerEnded()) return;
    }
    if (!CheckKernelError(CallKernel(kInfoStep))) return;
    ++StepCount;
    const std::int32_t p = ProgressPercent(StepCount, StepTotal);
    FPercent = p;
    if (p > lastPercent) {  // the gauge and the label move only with a whole percent
      lastPercent = p;
      const std::int32_t e = static_cast<std::int32_t>(clock.elapsed() / 1000) + base;
      FElapsed = e;
      if (e > lastSecond) {
        Elapsed->setText(QString::number(e) + " sec");
        Elapsed->repaint();
        lastSecond = e;
      }
      Gauge1->setValue(std::clamp(p, 0, 100));
    }
  }

  StopRequested = true;
  RunFinished = true;
  Button1->setText("Continue");
  if (!Interactive) Button1Click();
}

void TProg32::Button1Click() {
  hide();
  deleteLater();
  ExitRunner(0);
}

void TProg32::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    Label1->repaint();
    Elapsed->repaint();
  }
}

void TProg32::closeEvent(QCloseEvent* event) {
  // The frame offers no close: the run ends only through the button.
  event->ignore();
}

} // namespace qor
