#include "platform/MoveList.h"

#include <QDragEnterEvent>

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

void TMoveList::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void TMoveList::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void TMoveList::dropEvent(QDropEvent* event) {
  emit dropped(event->source());
  // The owner has moved the entries itself; a move action would make the source list
  // delete its (new) selection as well.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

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
  for (int i = count() - 1; i >= 0; --i) {
    if (!item(i)->isSelected()) continue;
    std::unique_ptr<QListWidgetItem> entry(takeItem(i));
    target.AddEntry(entry->text(), entry->data(Qt::UserRole).toInt());
  }
}

void TMoveList::MoveAll(TMoveList& target) {
  while (count() > 0) {
    std::unique_ptr<QListWidgetItem> entry(takeItem(0));
    target.AddEntry(entry->text(), entry->data(Qt::UserRole).toInt());
  }
}

void TMoveList::SelectEntry(int index) {
  setFocus();
  clearSelection();
  if (count() == 0) return;
  index = std::clamp(index, 0, count() - 1);
  item(index)->setSelected(true);
  setCurrentRow(index, QItemSelectionModel::Current);
}

QList<int> TMoveList::EntryData() const {
  QList<int> data;
  for (int i = 0; i < count(); ++i) data.append(item(i)->data(Qt::UserRole).toInt());
  return data;
}

} // namespace qor
