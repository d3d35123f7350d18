#pragma once
// The progress form: runs every step of a deck that asks for no live plot and shows how far
// the run has come and how long it has taken.
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;

namespace qor {

class TGauge;
class TRunner;

class TProg32 : public QWidget {
  Q_OBJECT
public:
  explicit TProg32(TRunner& runner, QWidget* parent = nullptr);  // FormCreate

  // Makes the step calls; returns after the last step of an interactive run, or once the
  // runner has ended (Abort, a kernel error, the end of an unattended run).
  void StartRun();
  // Abort while running, Continue afterwards: the form goes and the runner ends with 0.
  void EndButtonClick();

  std::int32_t FPercent = 0;  // percentage last shown on the gauge
  std::int32_t FElapsed = 0;  // elapsed seconds

  QLabel* InProgressLabel;
  QLabel* ElapsedLabel;
  QLabel* Elapsed;
  TGauge* ProgressGauge;
  QPushButton* EndButton;

protected:
  void changeEvent(QEvent* event) override;    // FormActivate
  void closeEvent(QCloseEvent* event) override;

private:
  TRunner& runner_;
};

} // namespace qor
