#pragma once
// The table window's owner-drawn grid: a fixed header row (column numbers and names) and a
// fixed run-number column around the data cells, range selection and in-place editing. Cells
// are addressed as the old grid did: column 0 and row 0 are the fixed ones, data from 1.
#include "plots_tables/logic/Table_Data.h"

#include <QTableView>

namespace qor {
class TTableForm;
class TTableModel;

class TTableGrid : public QTableView {
  Q_OBJECT
public:
  // The grid's fixed and default sizes, without the line between cells.
  static constexpr int kHeaderRowHeight = 30;
  static constexpr int kRunColumnWidth = 45;
  static constexpr int kDefaultColWidth = 90;
  static constexpr int kDefaultRowHeight = 20;

  explicit TTableGrid(TTableForm& form);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetCounts(int colCount, int rowCount);
  // The current cell; data cells only (1 and up), 1 when there is none.
  int Col() const;
  int Row() const;
  void SetCurrentCell(int col, int row);
  // The selected range; the current cell when nothing is selected.
  TGridRect Selection() const;
  void SelectRange(const TGridRect& range);
  // Every cell is drawn again from the table.
  void RepaintCells();
  // In-place editing, which the Shift key switches off while it is held.
  void SetEditing(bool on);
  bool EditingAllowed() const { return editing_; }
  // Enter: one row down unless in the last row.
  void MoveDown();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TTableForm& form_;
  TTableModel* model_;
  QWidget* corner_ = nullptr; // the top-left cell
  int colCount_ = 1;
  int rowCount_ = 1;
  bool editing_ = true;
};

} // namespace qor
