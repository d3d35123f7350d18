#pragma once
// The read-only viewer window for listings, result and output files of any size, shown through
// the line index of workbench/logic/ViewerLines.h.
#include "workbench/DocForm.h"
#include "workbench/logic/ViewerLines.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QTimer>

#include <string>

namespace qor {

class TFindDialog;

// Shows the lines of a TLineFile that fit the window, with a caret, a selection made with the
// mouse or the keyboard, and copy to the clipboard.
class TTextFileViewer : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TTextFileViewer(QWidget* parent = nullptr);

  bool Open(const std::string& fileName);
  const TLineFile& File() const { return file_; }
  // The first line shown, the caret and the selection's other end; while the end is shown
  // before the index reaches it, asking for them indexes the rest of the file.
  qint64 TopLine() const;
  int VisibleLines() const;
  TLineFile::Pos Caret() const { return showingEnd_ ? endOfFile() : caret_; }
  TLineFile::Pos Anchor() const { return showingEnd_ ? endOfFile() : anchor_; }
  void Select(TLineFile::Pos anchor, TLineFile::Pos caret);
  QString SelectedText() const;
  void CopyToClipboard() const;
  // Searches from the caret (down) or the selection's start (up) and selects the match.
  bool Search(const QString& text, bool down, bool matchCase);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void updateScrollBars();
  void ensureVisible(TLineFile::Pos pos);
  // The horizontal scroll that shows the column after these bytes of a line.
  void ensureColumnVisible(const std::string& bytesBefore);
  TLineFile::Pos endOfFile() const;
  // Ctrl+End before the index is complete: the last page is drawn from the file's end, and the
  // caret stands at its end; the line numbers follow once the index is complete, or as soon as
  // something needs them (placeEndExactly), and the page then stays as it is.
  void showEnd();
  void placeEndExactly();
  void moveCaret(TLineFile::Pos pos, bool extend);
  TLineFile::Pos hitTest(const QPoint& point) const;
  int lineHeight() const;
  int charWidth() const;

  // Bytes of the index read when a file is opened, and in each piece after that.
  static constexpr qint64 kFirstPiece = qint64(64) << 10;
  static constexpr qint64 kIndexPiece = qint64(2) << 20;

  TLineFile file_;
  QTimer indexTimer_;
  TLineFile::Pos caret_, anchor_;
  bool showingEnd_ = false;
  qint64 widestSeen_ = 0;  // columns of the widest line drawn (tabs make lines wider)
};

class TViewForm : public TDocForm {
  Q_OBJECT
public:
  // Kind TagListing; the main window sets TagOutput for output files.
  explicit TViewForm(QWidget* parent = nullptr);

  TTextFileViewer* Viewer;
  TFindDialog* FindDialog;

  // Shows the file, with its name as caption; false (after a message) when it cannot be read.
  bool Open(const std::string& fileName);
  void Print(TPrintJob& job) override;
  // The find event of the find dialog; beeps when nothing is found.
  void Find();
  void Copy() override;
  void ShowFindDialog() override;
  void SearchAgain(bool findActive, bool replaceActive) override;
};

} // namespace qor
