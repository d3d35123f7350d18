#pragma once
// The progress form's percentage gauge: a red bar over the part done and the percentage in its
// middle. A change only asks for a repaint, which the next handling of events does, and the
// painting is a few fills and one short text: a styled progress bar repaints itself at once on
// every change, at a cost that a quick run notices.
#include <QWidget>

namespace qor {

class TGauge : public QWidget {
  Q_OBJECT
public:
  explicit TGauge(QWidget* parent = nullptr);

  int value() const { return value_; }
  // v within 0 to 100.
  void setValue(int v);

signals:
  void valueChanged(int value);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int value_ = 0;
};

} // namespace qor
