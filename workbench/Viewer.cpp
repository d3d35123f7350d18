/*
 * Shows a file of any size through a TLineFile, drawing only the lines that fit the viewport and
 * reading at most the bytes the visible width needs. A zero-interval timer grows the line index in
 * pieces after each paint, and each piece refreshes the scroll bars. The scroll bars follow the
 * estimated line count and the widest line drawn so far. The caret and the selection's other end
 * are byte positions in a line. In end mode (showingEnd_) the last lines are drawn from the file's
 * end before their numbers are known, and any action that needs positions first turns that view
 * into its exact place. TViewForm wraps the viewer with a find dialog, printing and copy.
 */
#include "workbench/Viewer.h"

#include "platform/FindDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace qor {

namespace {

// A tab goes to the next multiple of 8 (column 5 or 7 to 8, column 8 to 16); any other byte takes
// one column.
qint64 nextColumn(qint64 col, char c) { return c == '\t' ? (col / 8 + 1) * 8 : col + 1; }

// A line as shown: tabs expanded; columns[i] is the display column of byte i (and of the end).
QString expandLine(const std::string& bytes, std::vector<qint64>& columns) {
  // One entry more than bytes, so the place after the last byte has a column too; "a\tb" gives
  // columns 0, 1, 8, 9 and the text "a", seven blanks, "b". Every other byte becomes the character
  // of the same code, as Latin-1.
  columns.assign(bytes.size() + 1, 0);
  QString text;
  text.reserve(qsizetype(bytes.size()));
  qint64 col = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    columns[i] = col;
    const qint64 next = nextColumn(col, bytes[i]);
    if (bytes[i] == '\t')
      text.append(QString(next - col, ' '));
    else
      text.append(QChar(char16_t(static_cast<unsigned char>(bytes[i]))));
    col = next;
  }
  columns[bytes.size()] = col;
  return text;
}

// A fixed-pitch font, so the width of "M" is the width of every column in the hit test, the caret
// and the selection band.
QFont viewerFont() {
  QFont font("DejaVu Sans Mono", 10);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

} // namespace

TTextFileViewer::TTextFileViewer(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFont(viewerFont());
  viewport()->setFont(viewerFont());
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // Strong focus lets the viewer take the keys and draw the caret, which paintEvent draws only
  // while it has focus.
  setFocusPolicy(Qt::StrongFocus);
  // The index grows piece by piece while the user reads, from the first page on (before it,
  // the pieces would only delay it); each piece costs a millisecond or two, so the window
  // answers in between.
  indexTimer_.setInterval(0);
  // A true result from IndexMore stops the pieces; an end shown ahead of the index then gets its
  // exact caret place.
  connect(&indexTimer_, &QTimer::timeout, this, [this] {
    if (file_.IndexMore(kIndexPiece)) {
      indexTimer_.stop();
      if (showingEnd_) placeEndExactly();
    }
    updateScrollBars();
  });
  // Scrolling away from the end shown before the index reached it goes from its exact place.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
    // actionTriggered comes before the value changes: sliderPosition already holds the new place,
    // so step is the action's distance, and it is applied again from the exact position that
    // placeEndExactly sets.
    if (!showingEnd_) return;
    QScrollBar* bar = verticalScrollBar();
    const int step = bar->sliderPosition() - bar->value();
    placeEndExactly();
    bar->setSliderPosition(bar->value() + step);
  });
}

bool TTextFileViewer::Open(const std::string& fileName) {
  // The open's result is only returned; the view is reset either way, so a failed open shows an
  // empty page.
  const bool ok = file_.Open(fileName);
  // Enough of the index for the scroll bars to begin with; the first page reads what it lacks.
  file_.IndexMore(kFirstPiece);
  indexTimer_.stop();
  showingEnd_ = false;
  caret_ = anchor_ = {};
  widestSeen_ = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
  return ok;
}

// At least 1, so the divisions by the line height and the column width never divide by zero.
int TTextFileViewer::lineHeight() const { return std::max(1, fontMetrics().height()); }
int TTextFileViewer::charWidth() const {
  return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}
qint64 TTextFileViewer::TopLine() const {
  // In end mode the top comes from the full line count; with 1000 lines and 40 visible it is 960.
  if (showingEnd_) return std::max<qint64>(0, file_.LineCount() - VisibleLines());
  return verticalScrollBar()->value();
}
int TTextFileViewer::VisibleLines() const {
  return std::max(1, viewport()->height() / lineHeight());
}

void TTextFileViewer::updateScrollBars() {
  // The scroll bars take int, so both ranges are clamped. Vertically the last page fills the
  // window: 100 estimated lines and 30 rows give 0..70. Horizontally one column is added so the
  // caret after the widest line fits: widest 120 and 80 columns give 0..41.
  constexpr qint64 kIntMax = std::numeric_limits<int>::max();
  const int rows = VisibleLines();
  verticalScrollBar()->setRange(
      0, int(std::clamp<qint64>(file_.EstimatedLineCount() - rows, 0, kIntMax)));
  verticalScrollBar()->setPageStep(rows);
  verticalScrollBar()->setSingleStep(1);
  // In end mode the bar stays at the bottom while the estimate grows.
  if (showingEnd_) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  const int cols = std::max(1, viewport()->width() / charWidth());
  const qint64 widest = std::max<qint64>(file_.MaxLineLength(), widestSeen_);
  horizontalScrollBar()->setRange(0, int(std::clamp<qint64>(widest - cols + 1, 0, kIntMax)));
  horizontalScrollBar()->setPageStep(cols);
  horizontalScrollBar()->setSingleStep(1);
}

void TTextFileViewer::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void TTextFileViewer::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QFontMetrics fm = fontMetrics();
  const int lh = lineHeight(), cw = charWidth();
  // In end mode the rows come from last, not from line numbers, so the top is 0.
  const qint64 top = showingEnd_ ? 0 : TopLine();
  const qint64 hcol = horizontalScrollBar()->value();
  // One more row and two more columns cover cells cut by the viewport's edge.
  const qint64 cols = viewport()->width() / cw + 2;
  const int rows = viewport()->height() / lh + 1;
  const TLineFile::Pos selStart = std::min(anchor_, caret_), selEnd = std::max(anchor_, caret_);
  const QPalette& pal = palette();
  bool widened = false;
  std::vector<qint64> columns;
  // The end shown before the index reaches it: the last lines that fill the page, as the
  // page stands once their numbers are known.
  const std::vector<TLineFile::Span> last =
      showingEnd_ ? file_.LastLines(VisibleLines()) : std::vector<TLineFile::Span>{};
  for (int r = 0; r < rows; ++r) {
    const qint64 line = top + r;
    TLineFile::Span span;
    if (showingEnd_) {
      if (r >= int(last.size())) break;
      span = last[std::size_t(r)];
    } else if (!file_.HasLine(line)) {  // reads the file up to the line when it is not indexed
      break;
    }
    // A display column is never less than its byte index, so these bytes fill the width.
    const qint64 length = showingEnd_ ? span.end - span.begin : file_.LineLength(line);
    const std::string bytes =
        showingEnd_ ? file_.Bytes(span, hcol + cols) : file_.Line(line, hcol + cols);
    const QString text = expandLine(bytes, columns);
    // Only a line read whole gives its true width, because a cut line stops at hcol + cols bytes.
    // Scroll bars are redone after painting only when the line is wider than the index's maximum.
    if (qint64(bytes.size()) == length && columns.back() > widestSeen_) {
      widestSeen_ = columns.back();
      widened = widened || widestSeen_ > file_.MaxLineLength();
    }
    const int y = r * lh;
    const QString shown = text.mid(hcol, cols);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(0, y + fm.ascent(), shown);
    if (!showingEnd_ && selStart != selEnd && selStart.line <= line && line <= selEnd.line) {
      // A byte past what was read counts one column per byte after the last column read.
      auto colOf = [&](qint64 byte) {
        return byte < qint64(columns.size()) ? columns[byte] : columns.back() + (byte - qint64(bytes.size()));
      };
      const qint64 a = line == selStart.line ? colOf(std::min<qint64>(selStart.col, length)) : 0;
      // A line selected to its end gets one extra column, which marks the selected line break.
      const qint64 b = line == selEnd.line ? colOf(std::min<qint64>(selEnd.col, length)) : colOf(length) + 1;
      const QRect band(int((a - hcol) * cw), y, int((b - a) * cw), lh);
      painter.save();
      // The text is drawn again inside the clip in the highlight colour, so only the band looks
      // selected.
      painter.setClipRect(band);
      painter.fillRect(band, pal.color(QPalette::Active, QPalette::Highlight));
      painter.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
      painter.drawText(0, y + fm.ascent(), shown);
      painter.restore();
    }
    // In end mode the caret stands on the last drawn line, at the column after the bytes read.
    const bool caretLine = showingEnd_ ? r + 1 == int(last.size()) : line == caret_.line;
    if (hasFocus() && caretLine) {
      const qint64 cc = !showingEnd_ && caret_.col < qint64(columns.size()) ? columns[caret_.col]
                                                                           : columns.back();
      const int x = int((cc - hcol) * cw);
      painter.fillRect(QRect(x, y, 2, lh), pal.color(QPalette::Text));
    }
  }
  painter.end();
  if (widened) updateScrollBars();
  // The index pieces start only after a paint, so the first page is drawn before they run.
  if (!file_.Complete() && !indexTimer_.isActive()) indexTimer_.start();
}

// The view scrolls only as far as needed: a line above the top becomes the top, and a line below
// the page becomes its bottom row.
void TTextFileViewer::ensureVisible(TLineFile::Pos pos) {
  updateScrollBars();  // the place may have been indexed just now
  const qint64 top = TopLine();
  const int rows = VisibleLines();
  if (pos.line < top)
    verticalScrollBar()->setValue(int(pos.line));
  else if (pos.line >= top + rows)
    verticalScrollBar()->setValue(int(pos.line - rows + 1));
  ensureColumnVisible(file_.Line(pos.line, pos.col));
}

// For 80 columns, hcol 0 and a column of 100, the scroll becomes 21. A column beyond every known
// width first widens the horizontal range, so that scroll value is allowed.
void TTextFileViewer::ensureColumnVisible(const std::string& bytesBefore) {
  std::vector<qint64> columns;
  expandLine(bytesBefore, columns);
  const qint64 col = columns.back();
  const qint64 cols = std::max(1, viewport()->width() / charWidth());
  if (col + 1 > std::max<qint64>(file_.MaxLineLength(), widestSeen_)) {
    widestSeen_ = col + 1;
    updateScrollBars();
  }
  const qint64 hcol = horizontalScrollBar()->value();
  if (col < hcol)
    horizontalScrollBar()->setValue(int(col));
  else if (col >= hcol + cols)
    horizontalScrollBar()->setValue(int(col - cols + 1));
}

TLineFile::Pos TTextFileViewer::endOfFile() const {
  const qint64 last = std::max<qint64>(0, file_.LineCount() - 1);
  return {last, file_.LineLength(last)};
}

void TTextFileViewer::showEnd() {
  showingEnd_ = true;
  anchor_ = caret_;  // nothing stays selected
  updateScrollBars();
  const std::vector<TLineFile::Span> last = file_.LastLines(1);
  // The horizontal scroll goes to the end of the last line, where the caret is drawn.
  ensureColumnVisible(last.empty() ? std::string() : file_.Bytes(last.back()));
  viewport()->update();
}

// moveCaret leaves end mode and puts the caret and the anchor together at the exact end.
void TTextFileViewer::placeEndExactly() { moveCaret(endOfFile(), false); }

void TTextFileViewer::Select(TLineFile::Pos anchor, TLineFile::Pos caret) {
  showingEnd_ = false;
  anchor_ = anchor;
  // The anchor is brought into view first and the caret last, so the caret is shown when both
  // cannot fit.
  ensureVisible(anchor);
  caret_ = caret;
  ensureVisible(caret);
  viewport()->update();
}

void TTextFileViewer::moveCaret(TLineFile::Pos pos, bool extend) {
  showingEnd_ = false;
  // A line past the known lines goes to the last known one; with none known, -1 then becomes 0 on
  // the next line. The column is kept within the line.
  if (!file_.HasLine(pos.line)) pos.line = std::min(pos.line, file_.KnownLines() - 1);
  pos.line = std::max<qint64>(pos.line, 0);
  pos.col = std::clamp<qint64>(pos.col, 0, file_.LineLength(pos.line));
  caret_ = pos;
  if (!extend) anchor_ = pos;
  ensureVisible(pos);
  viewport()->update();
}

QString TTextFileViewer::SelectedText() const {
  const std::string bytes = file_.Text(anchor_, caret_);
  // Bytes are taken as Latin-1, as the lines are drawn.
  return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

void TTextFileViewer::CopyToClipboard() const {
  if (anchor_ == caret_) return;
  QApplication::clipboard()->setText(SelectedText());
}

bool TTextFileViewer::Search(const QString& text, bool down, bool matchCase) {
  if (showingEnd_) placeEndExactly();
  const std::string pattern = text.toLatin1().toStdString();
  // Down searches from the caret, which is the end of a match selected before, so the next search
  // finds the following match. Up searches from the selection's start.
  const auto found = file_.Find(pattern, down ? caret_ : std::min(anchor_, caret_), down, matchCase);
  if (!found) return false;
  Select(*found, {found->line, found->col + qint64(pattern.size())});
  return true;
}

TLineFile::Pos TTextFileViewer::hitTest(const QPoint& point) const {
  qint64 line = TopLine() + std::max(0, point.y()) / lineHeight();
  if (!file_.HasLine(line)) line = file_.KnownLines() - 1;
  if (line < 0) return {};
  const qint64 target =
      horizontalScrollBar()->value() + (std::max(0, point.x()) + charWidth() / 2) / charWidth();
  const std::string bytes = file_.Line(line, target + 1);
  qint64 col = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A tab that starts before the target column puts the caret after it: for "\tx" and target 3
    // the result is byte 1.
    if (col >= target) return {line, qint64(i)};
    col = nextColumn(col, bytes[i]);
  }
  // A click past the line's text puts the caret at the line's end.
  return {line, std::min<qint64>(qint64(bytes.size()), file_.LineLength(line))};
}

void TTextFileViewer::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (showingEnd_) placeEndExactly();
  moveCaret(hitTest(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TTextFileViewer::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (showingEnd_) placeEndExactly();
  moveCaret(hitTest(event->position().toPoint()), true);
}

void TTextFileViewer::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyToClipboard();
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Ctrl+End on an incomplete index shows the end at once instead of waiting for the whole index.
  if (event->key() == Qt::Key_End && ctrl && !extend && !file_.Complete()) {
    showEnd();
    return;
  }
  // Every other key first needs exact positions.
  if (showingEnd_) placeEndExactly();
  TLineFile::Pos pos = caret_;
  switch (event->key()) {
  // Up, Down and the page keys keep the column; moveCaret clamps the line and the column.
  case Qt::Key_Up: --pos.line; break;
  case Qt::Key_Down: ++pos.line; break;
  case Qt::Key_PageUp: pos.line -= VisibleLines(); break;
  case Qt::Key_PageDown: pos.line += VisibleLines(); break;
  case Qt::Key_Home: pos = ctrl ? TLineFile::Pos{} : TLineFile::Pos{pos.line, 0}; break;
  case Qt::Key_End:
    // Indexed already, or a selection to the end, which waits for the whole index.
    if (ctrl) pos.line = std::max<qint64>(0, file_.LineCount() - 1);
    pos.col = file_.LineLength(pos.line);
    break;
  case Qt::Key_Left:
    if (pos.col > 0) --pos.col;
    else if (pos.line > 0) pos = {pos.line - 1, file_.LineLength(pos.line - 1)};
    break;
  case Qt::Key_Right:
    if (pos.col < file_.LineLength(pos.line)) ++pos.col;
    else if (file_.HasLine(pos.line + 1)) pos = {pos.line + 1, 0};
    break;
  default:
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  moveCaret(pos, extend);
}

// ---- TViewForm

TViewForm::TViewForm(QWidget* parent) : TDocForm(TagListing, parent) {
  setObjectName("ViewForm");
  Viewer = new TTextFileViewer;
  Viewer->setObjectName("Viewer");
  setWidget(Viewer);
  FindDialog = new TFindDialog(TFindDialog::Mode::Find, this);
  FindDialog->SetDown(true);
  // The viewer's search has no whole-word option. Searches start downward.
  FindDialog->HideWholeWord();
  connect(FindDialog, &TFindDialog::find, this, &TViewForm::Find);
}

bool TViewForm::Open(const std::string& fileName) {
  if (!Viewer->Open(fileName)) {
    tell(MsgType::Error, "The file " + pathToQ(fileName) + " cannot be read.");
    return false;
  }
  setWindowTitle(pathToQ(fileName));
  return true;
}

void TViewForm::Print(TPrintJob& job) {
  QFont font = job.Canvas->font();
  font.setFamily("DejaVu Sans Mono");
  job.Canvas->setFont(font);
  const TLineFile& file = Viewer->File();
  for (qint64 line = 0; line < file.LineCount(); ++line) {
    // Each line is printed with at most 255 bytes. The loop to LineCount needs the whole index.
    const std::string bytes = file.Line(line, 255);
    job.Text(job.Left, job.Y,
              PrintableLine(QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))));
    job.NextLine(1);
  }
}

void TViewForm::Find() {
  // The search text is cut at 255 characters, and a miss is told by a beep.
  if (!Viewer->Search(FindDialog->FindText().left(255), FindDialog->Down(), FindDialog->MatchCase()))
    SoundBeep();
}

void TViewForm::Copy() { Viewer->CopyToClipboard(); }
void TViewForm::ShowFindDialog() { FindDialog->Execute(); }
// The dialog's flags play no part; the search runs again with the dialog's current settings.
void TViewForm::SearchAgain(bool, bool) { Find(); }

} // namespace qor
