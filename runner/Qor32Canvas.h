#pragma once
// The client area of the plot window: shows the backing image and hands mouse and key events to
// the window's handlers.
#include <QWidget>

namespace qor {

class TOnlineWindow;

class TOnlineCanvas : public QWidget {
public:
  explicit TOnlineCanvas(TOnlineWindow* window);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  TOnlineWindow* window_;
};

} // namespace qor
