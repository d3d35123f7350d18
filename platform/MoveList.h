#pragma once
// A list box of a two-list chooser (windows to print, constants of a table): entries carry a
// number that tells what they stand for, several can be selected, they move to the other list
// by button or by drag and drop, and a sorted list keeps them in the order of their texts.
#include <QListWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace qor {

class TMoveList : public QListWidget {
  Q_OBJECT
public:
  explicit TMoveList(bool sorted, QWidget* parent = nullptr);

  // Appends the entry, or sorts it in by its text (letter case aside) in a sorted list.
  void AddEntry(const QString& text, int data);
  // The position of the first selected entry, or -1.
  int FirstSelection() const;
  // The selected entries, taken from the last to the first, each added to the target.
  void MoveSelected(TMoveList& target);
  // All entries, first to last, added to the target.
  void MoveAll(TMoveList& target);
  // Focuses the list and selects the one entry at the index, clamped into the list.
  void SelectEntry(int index);
  // The data of each entry, in list order.
  QList<int> EntryData() const;

signals:
  // Something was dropped on the list; source is the widget the drag came from, if any.
  void dropped(QObject* source);

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool sorted_;
};

// The two lists of a chooser, SrcList (sorted) and DstList, under their labels, with the move
// buttons ">", ">>", "<" and "<<" between them. The dialogs that choose with it derive from it.
struct TListPair {
  TListPair(const QString& srcCaption, const QString& dstCaption);
  QLabel* SrcLabel;
  QLabel* DstLabel;
  TMoveList* SrcList;
  TMoveList* DstList;
  QPushButton* IncludeBtn;
  QPushButton* IncAllBtn;
  QPushButton* ExcludeBtn;
  QPushButton* ExAllBtn;
  QGridLayout* Layout;
  // ">" and ">>" while SrcList has entries; "<", "<<" and ok while DstList has.
  void SetButtons(QWidget* ok) const;
};

} // namespace qor
