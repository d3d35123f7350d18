/*
 * Builds the table window's grid on a Qt table view, using a model that holds only the data cells,
 * two header views that stand for the fixed row and column, and a delegate for the data cells.
 * None of these holds text of its own. Each asks the table window, adding one to Qt's 0-based
 * indexes to get grid addresses, so model row 0, column 0 is the window's cell (1, 1). The grid
 * keeps the counts, which include the fixed row and column. Key handlers and event filters add
 * Enter moving down, Shift switching editing off, and fixed cells that cannot be chosen.
 */
#include "plots_tables/Table_Grid.h"

#include "platform/Latin1.h"
#include "plots_tables/Table.h"
#include "workbench/Utilu.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qor {

// The data cells of the grid; the fixed row and column are the headers.
class TTableModel : public QAbstractTableModel {
public:
  TTableModel(TTableForm& form, TTableGrid& grid) : form_(form), grid_(grid) {}

  // Row 0 of the grid is the header row, so the model has one row fewer than the grid; a grid of 1
  // row, the header alone, gives 0, and the max keeps the count from going below 0.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(grid_.RowCount() - 1, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(grid_.ColCount() - 1, 0);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // The editor gets the window's edit text of the cell, while display shows GetS, so the two
    // texts of one cell can differ.
    return toQ(role == Qt::EditRole ? form_.GridGetEditText(col, row) : form_.GetS(col, row));
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The text goes back to the window, which decides what changes; true is returned whatever it
    // did, and dataChanged makes the view draw the cell again.
    form_.GridSetEditText(index.column() + 1, index.row() + 1, fromQ(value.toString()));
    emit dataChanged(index, index);
    return true;
  }
  // The headers draw themselves; no text of the model's.
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }
  // Tells the view that every count changed, which also drops the current index; SetCounts puts it
  // back.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // Signals every data cell at once after the window changed values; with no data row or column
  // there is no index to name, so nothing is emitted.
  void changed() {
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

private:
  TTableForm& form_;
  TTableGrid& grid_;
};

namespace {

// The fixed row (horizontal) or column (vertical), drawn by the table window.
class TTableHeader : public QHeaderView {
public:
  TTableHeader(Qt::Orientation orientation, TTableForm& form)
      : QHeaderView(orientation), form_(form) {}

protected:
  // The base class paints the section's background and border first, with the painter saved around
  // it so its state does not reach the window's drawing; then the window draws header cell
  // (column, 0) or run-number cell (0, run).
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // The section holds the line between cells at its right and bottom edge.
    const QRect cell(rect.topLeft(), rect.size() - QSize(1, 1));
    painter->save();
    if (orientation() == Qt::Horizontal)
      form_.GridDrawCell(*painter, logicalIndex + 1, 0, cell);
    else
      form_.GridDrawCell(*painter, 0, logicalIndex + 1, cell);
    painter->restore();
  }

private:
  TTableForm& form_;
};

// Data cells drawn by the table window; Enter in the in-place editor hands its text back and
// moves down, as Enter does outside it.
class TCellDelegate : public QStyledItemDelegate {
public:
  TCellDelegate(TTableForm& form, TTableGrid& grid)
      : QStyledItemDelegate(&grid), form_(form), grid_(grid) {}

  // The background (highlight when selected, else white), the pen and the grid's font are set
  // here, so GridDrawCell draws on a prepared canvas.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(Qt::white));
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : Qt::black);
    painter->setFont(grid_.font());
    form_.GridDrawCell(*painter, index.column() + 1, index.row() + 1, option.rect);
    painter->restore();
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName("InplaceEditor");
    editor->setFrame(false);
    return editor;
  }

protected:
  // Enter commits the editor's text, closes it with no move hint of its own, and moves the grid
  // one row down; returning true keeps the key from going further.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto* editor = qobject_cast<QWidget*>(object);
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_.MoveDown();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  TTableForm& form_;
  TTableGrid& grid_;
};

// The triggers that open the in-place editor while editing is allowed; SetEditing switches between
// these and none.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
    QAbstractItemView::EditKeyPressed;

} // namespace

// The model is parented to the grid so that it is deleted with it.
TTableGrid::TTableGrid(TTableForm& form) : form_(form), model_(new TTableModel(form, *this)) {
  setObjectName("Grid");
  model_->setParent(this);
  setFrameShape(QFrame::NoFrame);
  // A fixed font and white/black palette make the cells look the same whatever the desktop theme.
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  setFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  setPalette(p);

  auto* top = new TTableHeader(Qt::Horizontal, form);
  auto* left = new TTableHeader(Qt::Vertical, form);
  // Both headers have fixed, unclickable, unhighlighted sections; their viewports get the grid's
  // event filter so that presses on them can be swallowed.
  for (QHeaderView* h : {static_cast<QHeaderView*>(top), static_cast<QHeaderView*>(left)}) {
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(1);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->viewport()->installEventFilter(this);
  }
  top->setObjectName("HeaderRow");
  left->setObjectName("RunColumn");
  // The old grid drew its header row before the run numbers, on one canvas: the run numbers
  // are drawn in the font that the header cells leave on it.
  left->setFont(TTableForm::ColumnNameFont());
  // Each section holds its cell and the line after it.
  top->setDefaultSectionSize(kDefaultColWidth + 1);
  // The header row's height and the run column's width are fixed, each one pixel more for the line
  // after the cell.
  top->setFixedHeight(kHeaderRowHeight + 1);
  left->setDefaultSectionSize(kDefaultRowHeight + 1);
  left->setFixedWidth(kRunColumnWidth + 1);
  setHorizontalHeader(top);
  setVerticalHeader(left);
  setModel(model_);
  setItemDelegate(new TCellDelegate(form, *this));
  // With the corner button disabled, a click there does not select every cell.
  setCornerButtonEnabled(false);
  // The top-left cell belongs to the header row: a press on it beeps, and chooses nothing.
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  // findChild takes the first button among the view's direct children; when there is none, the
  // corner is left without the filter.
  if (corner_) {
    corner_->setObjectName("CornerCell");
    corner_->installEventFilter(this);
  }
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  // One contiguous block of cells can be selected, which SelectRange and Selection work with.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(kEditTriggers);
  // Scrolling moves by whole cells, in step with a window fitted to whole cells.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

// The current cell is read before the reset drops it, then set again within the last data cell:
// column 5 with a new count of 3 goes to column 2. Counts below 1 become 1, the fixed row or
// column alone; the clamped address is then 0, no valid index, and no cell becomes current.
void TTableGrid::SetCounts(int colCount, int rowCount) {
  const int col = Col();
  const int row = Row();
  colCount_ = std::max(colCount, 1);
  rowCount_ = std::max(rowCount, 1);
  model_->reset();
  SetCurrentCell(std::min(col, colCount_ - 1), std::min(row, rowCount_ - 1));
}

// With no current cell 1 is returned, so callers always get a data address.
int TTableGrid::Col() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() + 1 : 1;
}

int TTableGrid::Row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

// Addresses outside the data cells, such as 0 for a fixed cell or one past the last, give an
// invalid index and change nothing.
void TTableGrid::SetCurrentCell(int col, int row) {
  const QModelIndex index = model_->index(row - 1, col - 1);
  if (index.isValid()) setCurrentIndex(index);
}

// The bounding box of every selected range in grid addresses; the start values are replaced by the
// first range's. Ranges of columns 2-3 and 5-5 on row 1 give Left 2, Right 5, Top and Bottom 1.
TGridRect TTableGrid::Selection() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return {Col(), Row(), Col(), Row()};
  TGridRect r{colCount_, rowCount_, 0, 0};
  for (const QItemSelectionRange& range : selection) {
    r.Left = std::min(r.Left, range.left() + 1);
    r.Top = std::min(r.Top, range.top() + 1);
    r.Right = std::max(r.Right, range.right() + 1);
    r.Bottom = std::max(r.Bottom, range.bottom() + 1);
  }
  return r;
}

// The current cell moves to the range's top-left first; ClearAndSelect then replaces whatever that
// move selected with exactly the range.
void TTableGrid::SelectRange(const TGridRect& range) {
  SetCurrentCell(range.Left, range.Top);
  selectionModel()->select(QItemSelection(model_->index(range.Top - 1, range.Left - 1),
                                          model_->index(range.Bottom - 1, range.Right - 1)),
                           QItemSelectionModel::ClearAndSelect);
}

// The header row is drawn again too, since it shows column names taken from the window; the
// run-number column is not.
void TTableGrid::RepaintCells() {
  model_->changed();
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

// The flag and the triggers change together, so EditingAllowed reports what the view does.
void TTableGrid::SetEditing(bool on) {
  editing_ = on;
  setEditTriggers(on ? kEditTriggers : QAbstractItemView::NoEditTriggers);
}

// The last data row is rowCount_ - 1, as row 0 is the header; in it Enter stays where it is.
void TTableGrid::MoveDown() {
  if (Row() < rowCount_ - 1) SetCurrentCell(Col(), Row() + 1);
}

void TTableGrid::keyPressEvent(QKeyEvent* event) {
  // A Shift press turns editing off before the view handles the key, so no key opens the editor
  // while Shift is held; the release turns it back on.
  if (event->key() == Qt::Key_Shift) SetEditing(false);
  // Enter outside the editor is taken here and never reaches the view's own handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      state() != QAbstractItemView::EditingState) {
    MoveDown();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TTableGrid::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift) SetEditing(true);
  QTableView::keyReleaseEvent(event);
}

bool TTableGrid::eventFilter(QObject* watched, QEvent* event) {
  // The fixed cells cannot be selected; a press on the header row beeps.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    // The corner counts as part of the header row; presses on the run-number column are swallowed
    // without a beep, and other events go to the base filter.
    const bool headerRow =
        watched == horizontalHeader()->viewport() || (corner_ && watched == corner_);
    if (headerRow) SoundBeep();
    if (headerRow || watched == verticalHeader()->viewport()) return true;
  }
  return QTableView::eventFilter(watched, event);
}

} // namespace qor
