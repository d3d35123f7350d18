#pragma once
// The read-only viewer window for listings, result and output files of any size. The file is
// indexed by lines in one pass and read in small pieces as lines are shown, searched or
// printed; nothing but the line index is held in memory.
#include "workbench/DocForm.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <vector>

namespace qor {

class TFindDialog;

// A text file seen as lines (ended by LF or CR LF; a last line may lack its end).
class TLineFile {
public:
  struct Pos {
    qint64 line = 0;
    qint64 col = 0;  // byte within the line
    bool operator==(const Pos&) const = default;
    auto operator<=>(const Pos&) const = default;
  };

  bool Open(const QString& path);  // false when it cannot be read
  void Close();
  qint64 LineCount() const { return qint64(starts_.size()) - 1; }
  qint64 MaxLineLength() const { return maxLength_; }
  // The line's bytes without its end; at most maxBytes of them.
  QByteArray Line(qint64 line, qint64 maxBytes = -1) const;
  qint64 LineLength(qint64 line) const;
  // The bytes from one position to another, lines joined by "\n".
  QByteArray Text(Pos from, Pos to) const;
  // The next match at or after from (forward), or the last that starts before from.
  std::optional<Pos> Find(const QByteArray& pattern, Pos from, bool forward, bool matchCase) const;

private:
  qint64 offsetOf(Pos p) const;
  Pos posOf(qint64 offset) const;
  QByteArray read(qint64 offset, qint64 length) const;

  mutable QFile file_;
  qint64 size_ = 0;
  std::vector<qint64> starts_{0};  // line starts, then the end of the last line's bytes
  std::vector<bool> crlf_;         // the line ends with CR LF
  bool endsWithNewline_ = true;    // the last line has its LF (or there are no lines)
  qint64 maxLength_ = 0;
};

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

  TLineFile file_;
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
  void Print() override;
  // The find event of the find dialog; beeps when nothing is found.
  void Find();
  void Copy() override;
  void ShowFindDialog() override;
  void SearchAgain(bool findActive, bool replaceActive) override;
};

} // namespace qor
