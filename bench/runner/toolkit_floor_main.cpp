// The least that a program of this toolkit does to show what the runner shows at its start: a
// main window with a menu bar over a canvas of the screen's size less 10 by 75 pixels, its
// picture drawn into an image (grey, a black plot area and a line of text in the runner's label
// font) and shown on the display, after which the program ends. The runner's benchmarks start it
// beside the runner and print its CPU time as the floor of the runner's start-up: what is left
// between the two is the runner's own (its kernel, its deck, its dialogs), the rest the toolkit's.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace {

class TCanvas : public QWidget {
public:
  QImage Picture;

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, Picture); }
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu("Calculations")->addAction("Stop");
  auto* canvas = new TCanvas;
  window.setCentralWidget(canvas);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  canvas->Picture = QImage(screen - QSize(10, 75), QImage::Format_RGB32);
  {
    QPainter p(&canvas->Picture);
    p.fillRect(canvas->Picture.rect(), QColor(192, 192, 192));
    p.fillRect(canvas->Picture.rect().adjusted(85, 110, -85, -40), Qt::black);
    QFont label("DejaVu Sans");
    label.setPixelSize(12);
    p.setFont(label);
    p.drawText(QRect(85, 0, 400, 20), Qt::AlignLeft | Qt::AlignTop, "Temperatures, C");
  }
  window.resize(canvas->Picture.size() + QSize(0, window.menuBar()->sizeHint().height()));
  window.show();
  canvas->repaint();
  QCoreApplication::processEvents();
  // As the runner ends: at once, nothing left to tear down.
  std::_Exit(0);
}
