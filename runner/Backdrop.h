#pragma once
// The backdrop: a plain window that covers the screen while the kernel reads the deck and hides
// itself as soon as another window (the open dialog, a message box) takes the focus.
#include <QWidget>

namespace qor {

class TBackdrop : public QWidget {
  Q_OBJECT
public:
  explicit TBackdrop(QWidget* parent = nullptr);

protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qor
