#pragma once
// The parametric table window: one column per varied deck constant, one row per run, edited in
// an owner-drawn grid, pasted, copied, cleared and printed, kept in a table file, and written
// out as one run deck per run for Run Table. There is at most one, the main window's current table.
#include "plots_tables/logic/Table_Data.h"
#include "plots_tables/logic/Table_File.h"
#include "workbench/DocForm.h"

#include <QPointer>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QPainter;
class QRect;

namespace qor {
class TTableGrid;

// A change of the table by one of its dialogs, made by TTableForm::ChangeTable, so that the
// columns, the grid that shows them and the table's bookkeeping change together. Every member
// has its default, so that a change names only what it changes.
struct TTableChange {
  // The columns after the change, numbered 1, 2, 3 ... in order; none keeps them.
  std::optional<TTableColumnList> Columns = {};
  // With Columns that reshape the table (columns or runs added or taken away): the number of
  // runs after it; the grid takes the new counts and the window is fitted to whole cells.
  // None: the grid keeps its cells and shows their new values.
  std::optional<int> Runs = {};
  // The range of runs the alter-values dialog proposes next; none keeps that end of it.
  std::optional<int> AlterFirstRun = {};
  std::optional<int> AlterLastRun = {};
  // The change is one to save.
  bool Modifies = false;
};

class TTableForm : public TDocForm {
  Q_OBJECT
public:
  // FormCreate: a grid of runs + 1 rows and params + 1 columns, fitted, modified. The columns
  // are given by the code that creates the window (ChangeTable, or ReadTable).
  TTableForm(int runs, int params);

  TTableGrid* Grid;

  // The columns in column order; column k (from 1) carries Number k.
  const TTableColumnList& TableColumns() const { return TableColumns_; }
  bool OnScreen() const { return OnScreen_; }
  const std::string& DeckFileName() const { return DeckFileName_; }
  void SetDeckFileName(const std::string& name) { DeckFileName_ = name; }
  const std::string& TableFileName() const { return TableFileName_; } // empty: none
  void SetTableFileName(const std::string& name) { TableFileName_ = name; }
  // The range of runs the alter-values dialog proposes: the range last used on this table,
  // its last run at most the table's last.
  int AlterFirstRun() const { return AlterFirstRun_; }
  int AlterLastRun() const { return AlterLastRun_; }
  // Slot r holds the run deck last written for run r (slots 1 to 100; slot 0 unused), whole;
  // the table file keeps what its 96-character slots hold.
  const std::array<std::string, kRunDeckSlots + 1>& RunDeckNames() const { return RunDeckNames_; }
  void SetRunDeckName(int slot, const std::string& name) {
    RunDeckNames_.at(static_cast<std::size_t>(slot)) = name;
  }
  bool Modified() const { return Modified_; }
  void SetModified(bool modified) { Modified_ = modified; }

  // Makes the change of one of the table's dialogs, and repaints the grid when the columns
  // changed.
  void ChangeTable(TTableChange change);

  int Runs() const;
  // The text of a cell (column 0 empty, row 0 the name).
  std::string GetS(int col, int row) const;
  // Draws one cell of the grid in its rectangle: run numbers, header cells, values.
  void GridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const;
  // The in-place editor's text of a cell, and the edited text handed back; a text handed back
  // as the editor got it changes nothing.
  std::string GridGetEditText(int col, int row) const;
  void GridSetEditText(int col, int row, const std::string& text);

  // File > Save: the table beside its deck, under the deck's name with ".TBL". A file there
  // other than the one the window was read from or last saved as is replaced only after the
  // user's Yes; a No writes nothing and is no failure of the command.
  bool Save() override;
  void Print(TPrintJob& job) override;
  void Paste() override;
  void CopytoClip();
  void Copy() override { CopytoClip(); }
  void Cut() override;
  void Clear() override;
  // Fits the window to whole cells (also after the rows or columns changed); before the window
  // is first shown, when it is shown.
  void FormResize();
  // Parking: Hide moves the window 10000 pixels to the left, out of sight, and Show moves it
  // back and repaints it; each only when the window is not already there. The platform's own
  // hiding and showing of the window park it and bring it back the same way.
  void Hide();
  void Show();
  // The font of the column names, which the header cells leave on the grid's canvas.
  static QFont ColumnNameFont();
  // The client area's size; before the first showing the size it will be given then.
  QSize ClientSize() const;
  void SetClientSize(const QSize& size);
  bool FormCloseQuery() override;

  // Writes the table file and names the table after it; false after a message when it could
  // not be written, or when the name of its deck does not fit the file's field.
  bool SaveTable(const std::string& fileName);
  // Fills this freshly made window from a table file and finds the table's deck again; false
  // (after a message) when the file cannot be read or is no table file, and the window is left
  // as it was.
  bool ReadTable(const std::string& fileName);
  // Writes one run deck per run into RunDeckNames; false after its message when Run Table must
  // not go on.
  bool WriteTableDeck();
  // The run decks the last WriteTableDeck wrote, run 1 first (also those before a failure).
  const std::vector<std::string>& WrittenRunDecks() const { return writtenRunDecks_; }
  // The window opens offset from the one that was active as it joined the main window.
  void SetMainWindow(TMainWindowSeam& main) override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // The grid shows new counts or values.
  void SetGridCounts(int colCount, int rowCount);
  void RepaintGrid();

  TTableColumnList TableColumns_;
  bool OnScreen_ = false;
  std::string DeckFileName_;
  // The deck name as the table file read held it (empty for a new table): kept at Save while
  // it still names the deck.
  std::string deckNameAsStored_;
  std::string TableFileName_;
  int AlterFirstRun_ = 1;
  int AlterLastRun_;
  std::array<std::string, kRunDeckSlots + 1> RunDeckNames_;
  bool Modified_ = false;
  // The table file the window was read from or last written to; empty for a new table.
  std::string ownFile_;
  std::vector<std::string> writtenRunDecks_;
  bool fitting_ = false;
  bool placed_ = false;
  std::optional<QSize> pendingClient_;
  // The document window that had the focus last when this one joined the main window.
  QPointer<TDocForm> placeAfter_;
};

} // namespace qor
