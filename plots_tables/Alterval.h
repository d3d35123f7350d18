#pragma once
// The dialog "Alter Table Values": a range of runs of one column of the current table is
// cleared, or filled from a first value by an increment, a multiplier or up to a last value.
#include "plots_tables/logic/Alterval_Fill.h"

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;

namespace qor {
class TTableForm;

class TAlterValuesDlg : public QDialog {
  Q_OBJECT
public:
  explicit TAlterValuesDlg(QWidget* parent = nullptr);

  TFillMode FillMode = fmIncrement;

  QLabel* Label1;
  QLineEdit* FirstRunV;
  QLabel* Label2;
  QLineEdit* LastRunV;
  QListWidget* ListBox; // the table's columns, in column order
  QGroupBox* GroupBox1;
  QRadioButton* ClearValues;
  QRadioButton* SetValues;
  QLabel* FirstValueL;
  QLineEdit* FirstValue;
  QLabel* LastIncBox; // names the fill mode; a press opens PopupMenu
  QLineEdit* IncorLast;
  QMenu* PopupMenu;
  QAction* LastValue1;
  QAction* Increment1;
  QAction* Multiplier1;
  QPushButton* OKBtn;
  QPushButton* ApplyBtn; // "Apply" (Button1)
  QPushButton* Cancel;
  QPushButton* HelpBtn;

  // FormActivate on the table, then the modal show; the modal result.
  int Execute(TTableForm* table);
  // The dialog shows and works on table (none: it fills nothing) until it is activated again.
  void FormActivate(TTableForm* table);
  void SetFillMode(TFillMode mode);
  // Clear Values hides the value fields, Set Values shows them.
  void ShowValueFields();
  // Applies the dialog to the table; false when a field was refused (selected, with a beep).
  bool FillTable();
  void OKBtnClick();
  void ApplyClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<TTableForm> table_;
};

} // namespace qor
