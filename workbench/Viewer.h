#pragma once
// The read-only viewer window for listings, result and output files of any size, shown through
// the line index of workbench/logic/ViewerLines.h.
#include "workbench/DocForm.h"
#include "workbench/logic/ViewerLines.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QTimer>

namespace qor {

class TFindDialog;

// Shows the lines of a TLineFile that fit the window, with a caret, a selection made with the
// mouse or the keyboard, and copy to the clipboard.
class TTextFileViewer : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TTextFileViewer(QWidget* parent = nullptr);

  bool Open(const QString& fileName);
  const TLineFile& File() const { return file_; }
  qint64 TopLine() const;
  int VisibleLines() const;
  TLineFile::Pos Caret() const { return caret_; }
  TLineFile::Pos Anchor() const { return anchor_; }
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
  bool Open(const QString& fileName);
  void Print(TPrintJob& job) override;
  // The find event of the find dialog; beeps when nothing is found.
  void Find();
  void Copy() override;
  void ShowFindDialog() override;
  void SearchAgain(bool findActive, bool replaceActive) override;
};

} // namespace qor
