#pragma once
// The small progress window of long commands: "Reading line " n while an annotated deck is
// read, "QORSIM Run " n during a table run. It stays on top, has no frame, ignores the
// user's clicks and keys, and hides itself for the rest of the command once another window
// is activated.
#include <QWidget>

class QLabel;

namespace qor {

class TCompiling : public QWidget {
  Q_OBJECT
public:
  explicit TCompiling(QWidget* parent = nullptr);

  QLabel* PrefixL;
  QLabel* LineL;

  // n > 0: "Reading line " n; n <= 0: "QORSIM Run " -n. Then pending events are handled.
  void Update(int n);
  void FormActivate();
  void FormDeactivate();

protected:
  bool event(QEvent* e) override;
};

} // namespace qor
