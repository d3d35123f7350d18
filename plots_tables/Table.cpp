/*
 * A table window: a grid with runs as rows and parameter columns, kept over a TTableColumn list,
 * with editing, clipboard, printing, size fitting, parking off screen, and reading, writing and
 * saving of the table file. Cell texts come from TableColumns_ through GetS. Edits, pastes and
 * clears write into that list and set Modified_, which FormCloseQuery asks about. Sizing waits for
 * the first show: until placed_ is set, a client size asked for is held in pendingClient_ and
 * applied in showEvent. Row 0 holds the column headers and column 0 the run numbers.
 */
#include "plots_tables/Table.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Table_Grid.h"
#include "plots_tables/logic/Table_Clip.h"
#include "plots_tables/logic/Table_File.h"
#include "plots_tables/logic/Table_RunDecks.h"
#include "workbench/HelpFile.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHideEvent>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <filesystem>

namespace qor {

namespace {

// The face of the header cells' texts.
QFont headerFont(int points) {
  QFont font("DejaVu Sans");
  font.setPointSize(points);
  return font;
}

// Hide moves the window left by kParkingShift. A left edge below kParkedLeft marks the window as
// parked, so Hide and Show each move it only once.
constexpr int kParkingShift = 10000;
constexpr int kParkedLeft = -5000;

// Narrows a value to the 16-bit position fields of the table file image.
std::int16_t cut16(int v) { return static_cast<std::int16_t>(v); }

} // namespace

TTableForm::TTableForm(int runs, int params)
    : TDocForm(TagTable), AlterLastRun_(runs) {
  setObjectName("TableForm");
  Grid = new TTableGrid(*this);
  setWidget(Grid);
  // One column is added for the run numbers and one row for the headers, giving params + 1 by runs
  // + 1.
  Grid->SetCounts(params + 1, runs + 1);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  resize(435, 300);
  FormResize();
  AddHelpKey(*this);
  // A new table starts modified, but FormCloseQuery asks nothing until the table has a file name.
  Modified_ = true;
}

// Row 0 is the header row, so the run count is the row count less one.
int TTableForm::Runs() const { return Grid->RowCount() - 1; }

std::string TTableForm::GetS(int col, int row) const { return CellText(TableColumns_, col, row); }

void TTableForm::GridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const {
  constexpr int kTopLeft = Qt::AlignLeft | Qt::AlignTop;
  if (col == 0) {
    // The top-left cell stays blank; the rest of column 0 shows the run number.
    if (row == 0) return;
    // In the canvas's current font.
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(10, 2, 0, 0), kTopLeft, QString::number(row));
    return;
  }
  const TTableColumn* column = FindColumn(TableColumns_, col);
  if (!column) return;
  if (row == 0) {
    // The header shows the column number small and green at the top left, with the name centred 10
    // pixels below.
    painter.setFont(headerFont(6));
    painter.setPen(QColor(0, 128, 0));
    painter.drawText(rect.adjusted(2, 2, 0, 0), kTopLeft, QString::number(col));
    painter.setFont(ColumnNameFont());
    painter.setPen(Qt::black);
    const QString name = toQ(column->Name);
    // free is half the spare width. A cell 80 wide with a name 60 wide gives 10, and a name wider
    // than the cell starts 1 pixel in.
    const int free = (rect.width() - painter.fontMetrics().horizontalAdvance(name)) / 2;
    painter.drawText(rect.adjusted(std::max(free, 1), 10, 0, 0), kTopLeft, name);
    return;
  }
  painter.drawText(rect.adjusted(2, 2, 0, 0), kTopLeft, toQ(GetS(col, row)));
}

QFont TTableForm::ColumnNameFont() { return headerFont(10); }

std::string TTableForm::GridGetEditText(int col, int row) const { return GetS(col, row); }

void TTableForm::GridSetEditText(int col, int row, const std::string& text) {
  if (col < 1 || col >= Grid->ColCount()) return;
  TTableColumn* column = FindColumn(TableColumns_, col);
  // The row indexes Values directly, so only rows 1 to size - 1 can be set.
  if (!column || row < 1 || row >= static_cast<int>(column->Values.size())) return;
  // The editor starts with the cell's shown text, which is rounded: handed back unedited it
  // would replace the full value by the rounded one.
  if (text == GetS(col, row)) return;
  long double value = 0;
  // A text that is not a number leaves the cell as it was.
  if (!EditTextValue(text, value)) return;
  // A number that no run deck can give the kernel would stop every run of the table.
  if (!CellTakes(*column, value)) {
    MsgBox(BadNumberText(row, col), 0, true);
    return;
  }
  long double& cell = column->Values[static_cast<std::size_t>(row)];
  // Retyping the value a cell already holds does not mark the table modified.
  if (value != cell) Modified_ = true;
  cell = value;
}

void TTableForm::SetGridCounts(int colCount, int rowCount) {
  Grid->SetCounts(colCount, rowCount);
}

void TTableForm::RepaintGrid() { Grid->RepaintCells(); }

void TTableForm::ChangeTable(TTableChange change) {
  if (change.AlterFirstRun) AlterFirstRun_ = *change.AlterFirstRun;
  if (change.AlterLastRun) AlterLastRun_ = *change.AlterLastRun;
  if (change.Modifies) Modified_ = true;
  // Runs is used only together with Columns; without Columns nothing is redrawn, even when the run
  // limits changed.
  if (!change.Columns) return;
  TableColumns_ = std::move(*change.Columns);
  if (change.Runs) {
    SetGridCounts(static_cast<int>(TableColumns_.size()) + 1, *change.Runs + 1);
    FormResize();
  }
  RepaintGrid();
}

void TTableForm::Paste() {
  // The paste starts at column 1 and row 1 at least, never in a header.
  const int col = std::max(Grid->Col(), 1);
  const int row = std::max(Grid->Row(), 1);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime && mime->hasText()) {
    // The whole text: a buffer cut at a fixed size could cut a number in two.
    const TPasteResult result = PasteText(TableColumns_, Grid->ColCount() - 1, Runs(), col, row,
                                          fromQ(QApplication::clipboard()->text()));
    // Pasted values are changes to save, as typed ones are.
    if (result.Stored > 0) Modified_ = true;
    // Values stored before a bad number stay in the table. The message names the run and column of
    // the bad number.
    if (!result.Ok)
      MsgBox(BadNumberText(result.BadRun, result.BadColumn), 0, true);
    RepaintGrid();
  }
  Grid->setFocus();
}

void TTableForm::CopytoClip() {
  QApplication::clipboard()->setText(toQ(CopyText(TableColumns_, Grid->Selection())));
}

void TTableForm::Clear() {
  ClearCells(TableColumns_, Grid->Selection());
  // The table is marked modified even when the selection held nothing.
  Modified_ = true;
  RepaintGrid();
}

void TTableForm::Cut() {
  // The copy comes first, so the cleared values end up on the clipboard.
  CopytoClip();
  Clear();
}

void TTableForm::Print(TPrintJob& job) {
  QPainter& canvas = *job.Canvas;
  const QFont base = canvas.font();
  QFont regular = base;
  regular.setBold(false);
  regular.setUnderline(false);
  QFont bold = regular;
  bold.setBold(true);
  QFont title = bold;
  title.setUnderline(true);
  canvas.setFont(title);
  job.Text(job.Left, job.Y, windowTitle());

  const int columns = Grid->ColCount() - 1;
  const int runs = Runs();
  const QFontMetrics boldMetrics(bold, canvas.device());
  const QFontMetrics regularMetrics(regular, canvas.device());
  // Both lists are indexed by column number, and entry 0 is unused. widest holds the larger of the
  // header and value widths, widestValue the widest value alone.
  std::vector<int> widest(static_cast<std::size_t>(columns) + 1, 0);
  std::vector<int> widestValue(widest.size(), 0);
  for (int c = 1; c <= columns; ++c) {
    int& w = widest[static_cast<std::size_t>(c)];
    int& v = widestValue[static_cast<std::size_t>(c)];
    w = boldMetrics.horizontalAdvance(toQ(GetS(c, 0)));
    for (int r = 1; r <= runs; ++r)
      v = std::max(v, regularMetrics.horizontalAdvance(toQ(GetS(c, r))));
    w = std::max(w, v);
  }
  // A column wider than the page is laid out as wide as the page; its texts start at its left
  // edge and the page cuts them.
  const int printable = std::max(job.PageWidth - 2 * job.Left, 1);
  for (int c = 1; c <= columns; ++c) {
    int& w = widest[static_cast<std::size_t>(c)];
    w = std::min(w, printable);
    widestValue[static_cast<std::size_t>(c)] = std::min(widestValue[static_cast<std::size_t>(c)], w);
  }
  // Each column takes 5/4 of its width, the extra quarter being the gap, so a column 80 wide steps
  // 100.
  auto step = [&](int c) { return 5 * widest[static_cast<std::size_t>(c)] / 4; };
  for (int first = 1; first <= columns;) {
    // x begins with twice the left margin, which leaves a right margin of the same size.
    int x = 2 * job.Left + step(first);
    int last = first;
    while (x < job.PageWidth && last < columns) x += step(++last);
    // The column that did not fit starts the next band; a band holds at least one column,
    // however wide, or printing would never end.
    if (x > job.PageWidth) last = std::max(last - 1, first);
    for (int r = 0; r <= runs; ++r) {
      // The header row is printed again at the top of each band.
      job.NextLine(1);
      canvas.setFont(r == 0 ? bold : regular);
      const QFontMetrics& metrics = r == 0 ? boldMetrics : regularMetrics;
      int offset = 0;
      for (int c = first; c <= last; ++c) {
        const QString text = toQ(GetS(c, r));
        const int w = metrics.horizontalAdvance(text);
        const int wc = widest[static_cast<std::size_t>(c)];
        const int vc = widestValue[static_cast<std::size_t>(c)];
        // Headers are centred in the column. Values are right-aligned to the widest value, and
        // that block is centred: with a column 100 wide, a widest value of 60 and a value of 40,
        // the text starts at 60 - 20 = 40.
        const int at = std::max(r == 0 ? (wc - w) / 2 : (wc - w) - (wc - vc) / 2, 0);
        job.Text(job.Left + offset + at, job.Y, text);
        offset += step(c);
      }
    }
    first = last + 1;
  }
  canvas.setFont(base);
}

QSize TTableForm::ClientSize() const {
  // Before the first show, a size asked for is reported as if it were already applied.
  return placed_ || !pendingClient_ ? widget()->size() : *pendingClient_;
}

void TTableForm::SetClientSize(const QSize& client) {
  // Once the window is placed, it changes by the client difference and keeps its frame; before
  // that, the size waits for showEvent.
  if (placed_)
    resize(size() - widget()->size() + client);
  else
    pendingClient_ = client;
}

void TTableForm::FormResize() {
  // fitting_ keeps the resize that SetClientSize causes from fitting again within this call.
  // Nothing is fitted before the first show.
  if (fitting_ || !placed_) return;
  fitting_ = true;
  Grid->setUpdatesEnabled(false);
  constexpr int W0 = TTableGrid::kRunColumnWidth, H0 = TTableGrid::kHeaderRowHeight;
  constexpr int Dw = TTableGrid::kDefaultColWidth, Dh = TTableGrid::kDefaultRowHeight;
  const int cols = Grid->ColCount();
  const int rows = Grid->RowCount();
  // Each cell takes one extra pixel for its grid line.
  const int tw = (W0 + 1) + (Dw + 1) * (cols - 1);
  const int th = (H0 + 1) + (Dh + 1) * (rows - 1);
  const int hs = Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
  const int vs = hs;
  const QSize client = ClientSize();
  int cw = client.width();
  int ch = client.height();
  // A scroll bar already on takes its room from the client before counting what fits.
  if (Grid->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) ch -= hs;
  if (Grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) cw -= vs;
  // A column counts once about half of it would show, because of the added Dw / 2. If the whole
  // grid fits, every data column counts.
  const int fitCols = cw >= tw ? cols - 1 : std::min((cw - W0 + Dw / 2) / (Dw + 1), cols - 1);
  // A row counts when all but about 4 pixels of it would show.
  const int fitRows = ch >= th ? rows - 1 : std::min((ch - H0 + Dh - 4) / (Dh + 1), rows - 1);
  int w = std::min(W0 + 1 + (Dw + 1) * fitCols, tw);
  int h = H0 + 1 + (Dh + 1) * fitRows;
  // The horizontal bar is decided first because its height can cut off rows, which then calls for
  // the vertical bar. The vertical bar's width is added without recounting columns.
  const bool horizontal = w < tw;
  if (horizontal) h += hs;
  const bool vertical = h < th;
  if (vertical) w += vs;
  Grid->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The size is set only when it differs, so the resizeEvent it causes fits to the same size and
  // stops there.
  if (w != client.width() || h != client.height()) SetClientSize(QSize(w, h));
  Grid->setUpdatesEnabled(true);
  fitting_ = false;
}

void TTableForm::resizeEvent(QResizeEvent* event) {
  TDocForm::resizeEvent(event);
  FormResize();
}

void TTableForm::Hide() {
  if (x() > kParkedLeft) move(x() - kParkingShift, y());
  OnScreen_ = false;
}

void TTableForm::Show() {
  if (x() < kParkedLeft) move(x() + kParkingShift, y());
  OnScreen_ = true;
  update();
}

void TTableForm::showEvent(QShowEvent* event) {
  TDocForm::showEvent(event);
  // A window shown again because its main window was restored was never parked.
  if (!event->spontaneous() && !OnScreen_) Show();
  if (!placed_) {
    placed_ = true;
    // The first placement puts the window 24 pixels right of and below the document that was
    // active when its main window was set, if that is another window in the same MDI area.
    if (placeAfter_ && placeAfter_.data() != this && placeAfter_->mdiArea() == mdiArea())
      move(placeAfter_->pos() + QPoint(24, 24));
    // The frame is known once the window is laid out.
    if (layout()) layout()->activate();
    // The size held until now is applied first, then fitted to whole cells.
    if (pendingClient_) SetClientSize(*pendingClient_);
    pendingClient_.reset();
    FormResize();
  }
}

void TTableForm::SetMainWindow(TMainWindowSeam& main) {
  TDocForm::SetMainWindow(main);
  placeAfter_ = main.ActiveDocument();
}

void TTableForm::hideEvent(QHideEvent* event) {
  TDocForm::hideEvent(event);
  // A hide from the window system, as when the main window is minimized, does not park the window.
  if (!event->spontaneous() && OnScreen_) Hide();
}

bool TTableForm::FormCloseQuery() {
  // A table with no file name, or with no changes, closes without a question.
  if (TableFileName_.empty() || !Modified_) return true;
  switch (AskToSaveChanges(pathToQ(TableFileName_))) {
  case mrNo:
    return true;
  case mrYes:
    // A table that could not be written stays open with its values.
    return SaveTable(TableFileName_);
  default:
    // Any other answer keeps the window open.
    return false;
  }
}

bool TTableForm::Save() {
  const std::string target = TableSaveName(DeckFileName_);
  std::error_code error;
  // The deck's table file may hold another table (one made anew, or the one a copy of this
  // table was read from): not replaced without a word.
  if (std::filesystem::exists(target, error) &&
      !std::filesystem::equivalent(target, ownFile_, error)) {
    const std::string which = ownFile_.empty() ? "this table" : "the table " + ownFile_;
    // If the replacement is declined, nothing is written and the result is still true.
    if (ask(MsgType::Warning,
            messageText("Save writes " + which + " beside its deck, as " + target +
                        ", which already exists. Replace " + target + " with this table?"),
            mbYes | mbNo) != mrYes)
      return true;
  }
  return SaveTable(target);
}

bool TTableForm::SaveTable(const std::string& fileName) {
  TTableFileImage image;
  // The name is cut to its field nowhere, so a name that is too long refuses the whole save.
  image.DeckFileName = DeckNameToStore(DeckFileName_, deckNameAsStored_, fileName);
  // A name cut to its field would name another deck, or none.
  if (image.DeckFileName.size() > kTableDeckNameMax) {
    MsgBox("The table file " + fileName + " cannot be written: the name of its deck " +
               image.DeckFileName + " is longer than " + IntToShortStr(kTableDeckNameMax) +
               " characters.",
           0, true);
    return false;
  }
  image.ColCount = Grid->ColCount();
  image.RowCount = Grid->RowCount();
  // The client's screen position and size go into the 16-bit fields of the file.
  const QPoint origin = widget()->mapToGlobal(QPoint(0, 0));
  image.OriginX = cut16(origin.x());
  image.OriginY = cut16(origin.y());
  image.ClientRight = cut16(ClientSize().width());
  image.ClientBottom = cut16(ClientSize().height());
  for (int s = 1; s <= image.RowCount; ++s)
    image.RunDeckNames.push_back(RunDeckNames_[static_cast<std::size_t>(s)]);
  image.Columns = TableColumns_;
  if (!replaceFileAtomically(fileName, EncodeTableFile(image))) {
    MsgBox("The table file " + fileName + " cannot be written: " + WriteFailureReason() + ".", 0,
           true);
    return false;
  }
  // Named after the file only once it holds the table: a refused save leaves the name, and
  // so the close question, as they were.
  TableFileName_ = fileName;
  ownFile_ = fileName;
  Modified_ = false;
  return true;
}

bool TTableForm::ReadTable(const std::string& fileName) {
  TResult<TTableFileImage> read = ReadTableFile(fileName);
  if (!read) {
    MsgBox("The table file " + fileName + " cannot be read: " + read.Error() + ".", 0, true);
    return false;
  }
  TTableFileImage& image = *read;
  // The names are taken before the deck is looked for, so a table whose deck is missing still
  // opens after the message.
  TableFileName_ = fileName;
  ownFile_ = fileName;
  setWindowTitle(pathToQ(fileName));
  bool found = false;
  // The deck name as stored in the file is kept so that DeckNameToStore can use it at the next
  // save.
  deckNameAsStored_ = image.DeckFileName;
  DeckFileName_ = FindTableDeck(image.DeckFileName, fileName, found);
  if (!found)
    MsgBox("File " + DeckFileName_ + " which is used by this table was not found.", 1, true);
  SetGridCounts(image.ColCount, image.RowCount);
  SetClientSize(QSize(std::max(image.ClientRight - image.ClientLeft, 0),
                      std::max(image.ClientBottom - image.ClientTop, 0)));
  FormResize();
  for (int s = 1; s <= image.RowCount; ++s)
    RunDeckNames_[static_cast<std::size_t>(s)] = image.RunDeckNames[static_cast<std::size_t>(s - 1)];
  TableColumns_ = std::move(image.Columns);
  RepaintGrid();
  // Reading leaves the table unmodified, even though the sizing above ran.
  Modified_ = false;
  return true;
}

bool TTableForm::WriteTableDeck() {
  const TRunDeckResult result = WriteRunDecks(DeckFileName_, TableColumns_, Runs());
  // The names of the decks written go to runs 1 upward before the failure check, so decks written
  // before a failure keep their names.
  for (std::size_t i = 0; i < result.Names.size(); ++i) RunDeckNames_[i + 1] = result.Names[i];
  writtenRunDecks_ = result.Names;
  if (result.Failed) {
    tell(MsgType::Error, toQ(result.Message));
    return false;
  }
  return true;
}

} // namespace qor
