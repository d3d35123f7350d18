#include "workbench/Indexu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Named.h"
#include "platform/text/TextFile.h"
#include "workbench/Addhelp.h"
#include "workbench/Diagramf.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QLabel* centredLabel(const char* name) {
  auto* label = Named<QLabel>(name);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A line of the index in a label of the given width: cut with an ellipsis when it is wider, so
// that a long or damaged line cannot push the dialog's buttons off the screen; the whole line is
// the label's tool tip then.
void setLineText(QLabel* label, const QString& text, int width) {
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : text);
}

// The directory to make current for a file: its directory part without the trailing "/".
std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

TIndexDlg::TIndexDlg(TMainWindowSeam& main, TAddHelpDlg& addHelp, QWidget* parent)
    : QDialog(parent), main_(main), addHelp_(addHelp) {
  setObjectName("IndexDlg");
  setWindowTitle("Select Project");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  Label1 = centredLabel("Label1");
  QFont title = Label1->font();
  title.setBold(true);
  title.setPointSize(title.pointSize() + 2);
  Label1->setFont(title);
  QPalette red = Label1->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label1->setPalette(red);
  Label2 = centredLabel("Label2");
  Label3 = centredLabel("Label3");
  theList = Named<QListWidget>("theList");
  theList->setSelectionMode(QAbstractItemView::SingleSelection);
  theList->setFixedSize(300, 180);
  Image1 = Named<TImage>("Image1");
  Image1->setFixedSize(120, 120);
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");
  HelpBtn = Named<QPushButton>("HelpBtn", "Help");
  OKBtn->setEnabled(false);
  HelpBtn->setEnabled(false);

  // A choice is a selection, by mouse or keyboard; the current row that the list sets by
  // itself when it gets the focus chooses nothing.
  connect(theList, &QListWidget::itemSelectionChanged, this, &TIndexDlg::theListClick);
  connect(OKBtn, &QPushButton::clicked, this, &TIndexDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TIndexDlg::HelpBtnClick);

  auto* middle = new QHBoxLayout;
  middle->addWidget(theList);
  middle->addWidget(Image1, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* top = new QVBoxLayout(this);
  top->addWidget(Label1);
  top->addWidget(Label2);
  top->addWidget(Label3);
  top->addLayout(middle);
  top->addLayout(buttons);
  top->setSizeConstraint(QLayout::SetFixedSize);
  // The texts above the list are as wide as the list and the picture beside it.
  textWidth_ = middle->sizeHint().width();
  for (QLabel* label : {Label1, Label2, Label3}) label->setFixedWidth(textWidth_);
}

int TIndexDlg::Execute(const std::string& indexFile) {
  IndexFile = indexFile;
  if (!FormActivate()) return mrCancel;
  return ui().showModal(*this);
}

bool TIndexDlg::FormActivate() {
  auto index = ReadProjectIndex(IndexFile);
  if (!index) {
    MsgBox("The index file " + IndexFile + " cannot be read.", 0, true);
    return false;
  }
  // Made absolute now: the names are tested while this directory is current, and the file is
  // opened after its own directory has been made current.
  ResolveIndexEntries(*index, IndexFile);
  setLineText(Label1, messageText(index->Title), textWidth_);
  setLineText(Label2, messageText(index->Line2), textWidth_);
  setLineText(Label3, messageText(index->Line3), textWidth_);
  const QSignalBlocker quiet(theList);
  theList->clear();
  entries_ = std::move(index->Entries);
  for (const TIndexEntry& e : entries_) theList->addItem(messageText(e.Text));
  OKBtn->setEnabled(false);
  HelpBtn->setEnabled(false);
  // No picture beside a list in which nothing is chosen (the last index's would stay).
  Image1->Picture.Clear();
  Image1->update();
  lostToOwnWindow_ = false;
  return true;
}

void TIndexDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isVisible()) return;
  if (!isActiveWindow()) {
    // The window activated now is already known: none when another program took it.
    lostToOwnWindow_ = QApplication::activeWindow() != nullptr;
    return;
  }
  if (!lostToOwnWindow_ || Busy) return;
  // Busy also keeps the activations that the message of an unreadable index brings from
  // reading it again.
  Busy = true;
  const bool read = FormActivate();
  Busy = false;
  if (!read) reject();
}

const TIndexEntry* TIndexDlg::Chosen() const {
  const QList<QListWidgetItem*> chosen = theList->selectedItems();
  if (chosen.isEmpty()) return nullptr;
  const int row = theList->row(chosen.front());
  return row >= 0 && row < int(entries_.size()) ? &entries_[row] : nullptr;
}

void TIndexDlg::theListClick() {
  const TIndexEntry* chosen = Chosen();
  if (!chosen) return;
  const myObject* e = &chosen->Files;
  if (!FileReadable(e->FileName)) {
    OKBtn->setEnabled(false);
    HelpBtn->setEnabled(false);
    Image1->Picture.Clear();
    Image1->update();
    return;
  }
  OKBtn->setEnabled(true);
  QString unused;
  if (!FileReadable(e->PictureFile) || !Image1->Picture.Load(pathToQ(e->PictureFile), unused))
    Image1->Picture.Clear();
  Image1->update();
  HelpBtn->setEnabled(FileReadable(e->HelpFile));
}

void TIndexDlg::OKBtnClick() {
  const TIndexEntry* chosen = Chosen();
  if (!chosen) return;
  const std::string name = chosen->Files.FileName;
  if (!FileReadable(name)) {
    MsgBox("File " + name + " was not found", 0, true);
    return;
  }
  const std::string dir = directoryOf(name);
  if (!dir.empty() && !QDir::setCurrent(pathToQ(dir))) {
    MsgBox("The directory " + dir + " cannot be made current.", 0, true);
    return;
  }
  Busy = true;
  main_.OpenFile(name);
  Busy = false;
  // Also when a close question was answered with Cancel and nothing was opened: the choice has
  // been made, and the index is one Open away.
  accept();
}

void TIndexDlg::HelpBtnClick() {
  const TIndexEntry* chosen = Chosen();
  if (!chosen) return;
  addHelp_.Topic = chosen->Text;
  if (!FileReadable(chosen->Files.HelpFile)) return;
  addHelp_.HelpFile = chosen->Files.HelpFile;
  addHelp_.SetupWindow();
  if (!addHelp_.ShownByWinHelp) ui().showModal(addHelp_);
}

} // namespace qor
