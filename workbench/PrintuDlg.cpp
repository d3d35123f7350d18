#include "workbench/PrintuDlg.h"

#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "workbench/DocForm.h"
#include "workbench/HelpFile.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {

TPrintList::TPrintList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

void TPrintList::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void TPrintList::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void TPrintList::dropEvent(QDropEvent* event) {
  emit dropped(event->source());
  // The dialog has moved the entries itself; a move action would make the source list
  // delete its (new) selection as well.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

TPrintDlg::TPrintDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintDlg");
  setWindowTitle("Select Windows to Print");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  SrcList = new TPrintList;
  SrcList->setObjectName("SrcList");
  DstList = new TPrintList;
  DstList->setObjectName("DstList");
  auto button = [](const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
  };
  IncludeBtn = button("IncludeBtn", ">");
  IncAllBtn = button("IncAllBtn", ">>");
  ExcludeBtn = button("ExcludeBtn", "<");
  ExAllBtn = button("ExAllBtn", "<<");
  OKBtn = button("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = button("CancelBtn", "Cancel");
  HelpBtn = button("HelpBtn", "Help");

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) moves->addWidget(b);
  moves->addStretch();
  auto* lists = new QGridLayout;
  auto* srcLabel = new QLabel("&Windows:");
  srcLabel->setBuddy(SrcList);
  auto* dstLabel = new QLabel("&Print:");
  dstLabel->setBuddy(DstList);
  lists->addWidget(srcLabel, 0, 0);
  lists->addWidget(dstLabel, 0, 2);
  lists->addWidget(SrcList, 1, 0);
  lists->addLayout(moves, 1, 1);
  lists->addWidget(DstList, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* top = new QVBoxLayout(this);
  top->addLayout(lists);
  top->addLayout(buttons);

  connect(IncludeBtn, &QPushButton::clicked, this, &TPrintDlg::IncludeBtnClick);
  connect(ExcludeBtn, &QPushButton::clicked, this, &TPrintDlg::ExcludeBtnClick);
  connect(IncAllBtn, &QPushButton::clicked, this, &TPrintDlg::IncAllBtnClick);
  connect(ExAllBtn, &QPushButton::clicked, this, &TPrintDlg::ExcAllBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TPrintDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { OpenHelpFile(QorhubHelpFile); });
  connect(SrcList, &TPrintList::dropped, this, &TPrintDlg::SrcListDragDrop);
  connect(DstList, &TPrintList::dropped, this, &TPrintDlg::DstListDragDrop);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

int TPrintDlg::Execute() {
  FormActivate();
  return ui().showModal(*this);
}

void TPrintDlg::addEntry(TPrintList* list, const QString& text, int window) {
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, window);
  int row = list->count();
  if (list == SrcList) {
    row = 0;
    while (row < list->count() &&
           QString::compare(list->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
      ++row;
  }
  list->insertItem(row, item);
}

void TPrintDlg::FormActivate() {
  SrcList->clear();
  DstList->clear();
  windows_.clear();
  auto entryText = [](const TDocForm* w) {
    const QString caption = w->windowTitle();
    return caption.mid(caption.lastIndexOf('/') + 1);
  };
  if (QORHUBFORM && QORHUBFORM->mdiArea()) {
    for (QMdiSubWindow* sub : QORHUBFORM->mdiArea()->subWindowList()) {
      auto* w = qobject_cast<TDocForm*>(sub);
      if (!w || w == ActiveChild.data()) continue;
      windows_.emplace_back(w);
      addEntry(SrcList, entryText(w), int(windows_.size()) - 1);
    }
  }
  if (ActiveChild) {
    windows_.emplace_back(ActiveChild.data());
    addEntry(DstList, entryText(ActiveChild.data()), int(windows_.size()) - 1);
  }
  SetButtons();
}

void TPrintDlg::SetButtons() {
  const bool srcEmpty = SrcList->count() == 0;
  const bool dstEmpty = DstList->count() == 0;
  IncludeBtn->setEnabled(!srcEmpty);
  IncAllBtn->setEnabled(!srcEmpty);
  ExcludeBtn->setEnabled(!dstEmpty);
  ExAllBtn->setEnabled(!dstEmpty);
  OKBtn->setEnabled(!dstEmpty);
}

int TPrintDlg::GetFirstSelection(TPrintList* list) const {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) return i;
  return -1;
}

void TPrintDlg::MoveSelected(TPrintList* from, TPrintList* to) {
  for (int i = from->count() - 1; i >= 0; --i) {
    if (!from->item(i)->isSelected()) continue;
    std::unique_ptr<QListWidgetItem> item(from->takeItem(i));
    addEntry(to, item->text(), item->data(Qt::UserRole).toInt());
  }
}

void TPrintDlg::SetItem(TPrintList* list, int index) {
  list->setFocus();
  const int maxIndex = list->count() - 1;
  if (index == -1)
    index = 0;
  else if (index > maxIndex)
    index = maxIndex;
  list->clearSelection();
  if (index >= 0 && index <= maxIndex) {
    list->item(index)->setSelected(true);
    list->setCurrentRow(index, QItemSelectionModel::Current);
  }
  SetButtons();
}

void TPrintDlg::IncludeBtnClick() {
  const int index = GetFirstSelection(SrcList);
  MoveSelected(SrcList, DstList);
  SetItem(SrcList, index);
}

void TPrintDlg::ExcludeBtnClick() {
  const int index = GetFirstSelection(DstList);
  MoveSelected(DstList, SrcList);
  SetItem(DstList, index);
}

void TPrintDlg::IncAllBtnClick() {
  while (SrcList->count() > 0) {
    std::unique_ptr<QListWidgetItem> item(SrcList->takeItem(0));
    addEntry(DstList, item->text(), item->data(Qt::UserRole).toInt());
  }
  SetItem(SrcList, 0);
}

void TPrintDlg::ExcAllBtnClick() {
  while (DstList->count() > 0) {
    std::unique_ptr<QListWidgetItem> item(DstList->takeItem(0));
    addEntry(SrcList, item->text(), item->data(Qt::UserRole).toInt());
  }
  SetItem(DstList, 0);
}

// Whatever list a drag came from, a drop on a list runs its button: "<" on the windows not to
// print, ">" on the print list.
void TPrintDlg::SrcListDragDrop(QObject* /*source*/) { ExcludeBtnClick(); }

void TPrintDlg::DstListDragDrop(QObject* /*source*/) { IncludeBtnClick(); }

QList<TDocForm*> TPrintDlg::PrintList() const {
  QList<TDocForm*> list;
  for (int i = 0; i < DstList->count(); ++i) {
    const int index = DstList->item(i)->data(Qt::UserRole).toInt();
    if (index >= 0 && index < int(windows_.size()) && windows_[index])
      list.append(windows_[index].data());
  }
  return list;
}

void TPrintDlg::OKBtnClick() {
  if (DstList->count() == 0) return;
  PrintWindows(PrintList());
  accept();
}

TPrintProgress::TPrintProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintProgress");
  setWindowTitle("Please wait");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  auto* label = new QLabel("Printing in progress... ");
  label->setObjectName("Label1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  SetFixedDialogFrame(*this);
}

} // namespace qor
