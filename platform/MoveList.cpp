/*
 * Gives a two-list chooser its lists and layout: TMoveList entries carry an int in Qt::UserRole,
 * move between lists as rebuilt copies through AddEntry, and a drop only emits dropped, leaving
 * the owner to do the move, typically with MoveSelected from the source. TListPair builds both
 * lists, their labels and the four move buttons into one grid, and SetButtons enables them from
 * the list counts.
 */
#include "platform/MoveList.h"

#include "platform/Named.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qor {

TMoveList::TMoveList(bool sorted, QWidget* parent) : QListWidget(parent), sorted_(sorted) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Any drag is accepted, whatever it carries, so the owner decides in its dropped handler what a
// drop means.
void TMoveList::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void TMoveList::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void TMoveList::dropEvent(QDropEvent* event) {
  emit dropped(event->source());
  // The owner has moved the entries itself; a move action would make the source list
  // delete its (new) selection as well.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// In a sorted list the entry goes after every text that compares equal or lower, so equal texts
// keep their arrival order: with "a", "B", "c", adding "b" passes "a" and "B" and lands at row 2.
void TMoveList::AddEntry(const QString& text, int data) {
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, data);
  int row = count();
  if (sorted_) {
    row = 0;
    while (row < count() && QString::compare(this->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
      ++row;
  }
  insertItem(row, item);
}

int TMoveList::FirstSelection() const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) return i;
  return -1;
}

void TMoveList::MoveSelected(TMoveList& target) {
  // Taking from the last row down keeps the rows still to be visited in place; the taken item is
  // deleted once its copy is added, and an unsorted target receives the entries reversed.
  for (int i = count() - 1; i >= 0; --i) {
    if (!item(i)->isSelected()) continue;
    std::unique_ptr<QListWidgetItem> entry(takeItem(i));
    target.AddEntry(entry->text(), entry->data(Qt::UserRole).toInt());
  }
}

void TMoveList::MoveAll(TMoveList& target) {
  while (count() > 0) {
    // Always taking row 0 keeps the original order in an unsorted target.
    std::unique_ptr<QListWidgetItem> entry(takeItem(0));
    target.AddEntry(entry->text(), entry->data(Qt::UserRole).toInt());
  }
}

void TMoveList::SelectEntry(int index) {
  setFocus();
  clearSelection();
  // On an empty list only focus and the cleared selection remain.
  if (count() == 0) return;
  index = std::clamp(index, 0, count() - 1);
  item(index)->setSelected(true);
  setCurrentRow(index, QItemSelectionModel::Current);
}

TListPair::TListPair(const QString& srcCaption, const QString& dstCaption)
    : SrcLabel(Named<QLabel>("SrcLabel", srcCaption)),
      DstLabel(Named<QLabel>("DstLabel", dstCaption)),
      SrcList(Named<TMoveList>("SrcList", true)), DstList(Named<TMoveList>("DstList", false)),
      IncludeBtn(Named<QPushButton>("IncludeBtn", ">")),
      IncAllBtn(Named<QPushButton>("IncAllBtn", ">>")),
      ExcludeBtn(Named<QPushButton>("ExcludeBtn", "<")),
      ExAllBtn(Named<QPushButton>("ExAllBtn", "<<")), Layout(new QGridLayout) {
  SrcLabel->setBuddy(SrcList);
  DstLabel->setBuddy(DstList);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) moves->addWidget(b);
  moves->addStretch();
  Layout->addWidget(SrcLabel, 0, 0);
  Layout->addWidget(DstLabel, 0, 2);
  Layout->addWidget(SrcList, 1, 0);
  Layout->addLayout(moves, 1, 1);
  Layout->addWidget(DstList, 1, 2);
}

void TListPair::SetButtons(QWidget* ok) const {
  const bool src = SrcList->count() > 0;
  const bool dst = DstList->count() > 0;
  IncludeBtn->setEnabled(src);
  IncAllBtn->setEnabled(src);
  ExcludeBtn->setEnabled(dst);
  ExAllBtn->setEnabled(dst);
  // The dialog can only be accepted once something has been chosen.
  ok->setEnabled(dst);
}

QList<int> TMoveList::EntryData() const {
  QList<int> data;
  for (int i = 0; i < count(); ++i) data.append(item(i)->data(Qt::UserRole).toInt());
  return data;
}

} // namespace qor
