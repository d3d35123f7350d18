#pragma once
// The dialog "Insert or Delete Table Runs": empty runs inserted at the top, at the bottom or
// after a run of the current table, or runs deleted there.
#include "plots_tables/logic/Insertru_Runs.h"

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {
class TTableForm;

class TInsertRunsDlg : public QDialog {
  Q_OBJECT
public:
  explicit TInsertRunsDlg(QWidget* parent = nullptr);

  bool InsertRows = true;
  TRunsWhere Where = TRunsWhere::AtTop;
  // What the edits propose at every opening.
  std::int32_t AfterRowValue = 2;
  std::int32_t RowsValue = 10;

  QGroupBox* GroupBox1;
  QRadioButton* InsertButton;
  QRadioButton* DeleteButton;
  QLabel* Label1;
  QLineEdit* RowsEdit;
  QGroupBox* GroupBox2;
  QRadioButton* Attop;
  QRadioButton* Atbottom;
  QRadioButton* AfterRow;
  QLineEdit* AfterRowEdit;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // FormActivate on the table, then the modal show; the modal result.
  int Execute(TTableForm* table);
  // The dialog works on table (none: OK only closes it) until it is activated again.
  void FormActivate(TTableForm* table);
  void OKBtnClick();

private:
  void SetWhere(TRunsWhere where);
  QPointer<TTableForm> table_;
};

} // namespace qor
