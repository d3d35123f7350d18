/*
 * The print dialog fills two move lists with the main window's document windows. Each entry
 * carries an index into windows_, which holds a guarded pointer per window, so a window freed
 * while the dialog is open drops out of PrintList. Button clicks and drops move entries between
 * the lists and then re-enable OK through SetButtons. OK turns the print list's entry data back
 * into windows and hands them to the print job. TPrintProgress is a form with a single label and a
 * title bar.
 */
#include "workbench/PrintuDlg.h"

#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "platform/Named.h"
#include "workbench/DocForm.h"
#include "workbench/HelpFile.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TPrintDlg::TPrintDlg(TMainWindowSeam& main, QWidget* parent)
    : QDialog(parent), TListPair("&Windows:", "&Print:"), main_(main) {
  setObjectName("PrintDlg");
  setWindowTitle("Select Windows to Print");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");
  HelpBtn = Named<QPushButton>("HelpBtn", "Help");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* top = new QVBoxLayout(this);
  top->addLayout(Layout);
  top->addLayout(buttons);

  connect(IncludeBtn, &QPushButton::clicked, this, &TPrintDlg::IncludeBtnClick);
  connect(ExcludeBtn, &QPushButton::clicked, this, &TPrintDlg::ExcludeBtnClick);
  connect(IncAllBtn, &QPushButton::clicked, this, &TPrintDlg::IncAllBtnClick);
  connect(ExAllBtn, &QPushButton::clicked, this, &TPrintDlg::ExcAllBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TPrintDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { OpenProgramHelp(*this); });
  connect(SrcList, &TMoveList::dropped, this, &TPrintDlg::SrcListDragDrop);
  connect(DstList, &TMoveList::dropped, this, &TPrintDlg::DstListDragDrop);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

int TPrintDlg::Execute() {
  FormActivate();
  return ui().showModal(*this);
}

void TPrintDlg::FormActivate() {
  SrcList->clear();
  DstList->clear();
  // windows_ is cleared together with both lists because every entry's data is an index into it;
  // left over, old indices would name the wrong windows.
  windows_.clear();
  auto entryText = [](const TDocForm* w) {
    const QString caption = w->windowTitle();
    // Only the text after the last '/' is shown: "/home/u/deck.qor" gives "deck.qor", and a
    // caption without '/' (lastIndexOf -1, mid(0)) is shown whole.
    return caption.mid(caption.lastIndexOf('/') + 1);
  };
  TDocForm* active = main_.ActiveDocument();
  for (TDocForm* w : main_.DocWindows()) {
    // The active window is held back and appended last, so it starts alone in the print list. For
    // windows A, B (active), C this gives windows_ = [A, C, B], SrcList data 0 and 1, and DstList
    // data 2. With no active window the print list starts empty.
    if (w == active) continue;
    windows_.emplace_back(w);
    SrcList->AddEntry(entryText(w), int(windows_.size()) - 1);
  }
  if (active) {
    windows_.emplace_back(active);
    DstList->AddEntry(entryText(active), int(windows_.size()) - 1);
  }
  SetButtons();
}

void TPrintDlg::SetButtons() { TListPair::SetButtons(OKBtn); }

void TPrintDlg::SetItem(TMoveList* list, int index) {
  list->SelectEntry(index);
  SetButtons();
}

void TPrintDlg::IncludeBtnClick() {
  // The position is taken before MoveSelected so SetItem can select at that same position in the
  // list the entries left.
  const int index = SrcList->FirstSelection();
  SrcList->MoveSelected(*DstList);
  SetItem(SrcList, index);
}

void TPrintDlg::ExcludeBtnClick() {
  const int index = DstList->FirstSelection();
  DstList->MoveSelected(*SrcList);
  SetItem(DstList, index);
}

void TPrintDlg::IncAllBtnClick() {
  SrcList->MoveAll(*DstList);
  SetItem(SrcList, 0);
}

void TPrintDlg::ExcAllBtnClick() {
  DstList->MoveAll(*SrcList);
  SetItem(DstList, 0);
}

// Whatever list a drag came from, a drop on a list runs its button: "<" on the windows not to
// print, ">" on the print list.
void TPrintDlg::SrcListDragDrop(QObject* /*source*/) { ExcludeBtnClick(); }

void TPrintDlg::DstListDragDrop(QObject* /*source*/) { IncludeBtnClick(); }

QList<TDocForm*> TPrintDlg::PrintList() const {
  QList<TDocForm*> list;
  for (const int index : DstList->EntryData()) {
    // Entries whose index is out of range, or whose window has been freed since FormActivate (its
    // QPointer is then null), are skipped rather than printed.
    if (index >= 0 && index < int(windows_.size()) && windows_[index])
      list.append(windows_[index].data());
  }
  return list;
}

void TPrintDlg::OKBtnClick() {
  // An empty print list returns without closing, so the dialog stays open.
  if (DstList->count() == 0) return;
  PrintWindows(PrintList(), main_.VersionText(), Printer(main_.StartPaths().HomeDir));
  accept();
}

TPrintProgress::TPrintProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintProgress");
  setWindowTitle("Please wait");
  // CustomizeWindowHint with only WindowTitleHint gives a title bar without close or system
  // buttons, and the form stays above the other windows while a job prints.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  auto* label = new QLabel("Printing in progress... ");
  label->setObjectName("Label1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  SetFixedDialogFrame(*this);
}

} // namespace qor
