#include "deck_editor/Qorpad.h"

#include "deck_editor/logic/Makeqorp_Message.h"
#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/Compilin.h"
#include "workbench/Diagramf.h"
#include "workbench/Utilu.h"
#include "workbench/logic/SetupSettings.h"
#include "workbench/logic/StartPaths.h"
#include "workbench/logic/WindowKinds.h"

#include <QApplication>
#include <QMdiArea>
#include <QFontMetrics>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

namespace qor {

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

void SetColour(QWidget* w, const char* colour) {
  w->setStyleSheet(QString("color: ") + colour + ";");
}

} // namespace

TQORPADForm::TQORPADForm(QWidget* parent) : TDocForm(TagQorpadForm, parent) {
  setObjectName("QORPADForm");
  setWindowTitle("QORPADForm");
  resize(483, 300);
  ScrollBox = new QScrollArea;
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setBackgroundRole(QPalette::Base);
  content_ = new QWidget;
  content_->setObjectName("ScrollBoxContent");
  QPalette white = content_->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  content_->setPalette(white);
  content_->setAutoFillBackground(true);
  ScrollBox->setPalette(white);
  ScrollBox->setWidget(content_);
  setWidget(ScrollBox);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { FormKeyDown(Qt::Key_F1); });
  help->setContext(Qt::WidgetWithChildrenShortcut);
  FormCreate();
}

TQORPADForm::~TQORPADForm() = default;

void TQORPADForm::FormCreate() {
  Tag = TagQorpadForm;
  const QFontMetrics metrics(QorpadFont());
  CharWidth = metrics.horizontalAdvance('8');
  LineHeight = metrics.height() + 1;
  Hide();
}

void TQORPADForm::Hide() {
  hide();
  Shown = false;
}

void TQORPADForm::Show() {
  show();
  Shown = true;
  update();
}

std::vector<TLineNode*> TQORPADForm::Nodes() const {
  std::vector<TLineNode*> out;
  for (TLineNode* n = Head; n; n = n->Next) out.push_back(n);
  return out;
}

bool TQORPADForm::ReadDeck(const std::string& fileName) {
  BeforeCommand.clear();
  AfterCommand.clear();
  FileName = fileName;
  Hide();
  // Pending events are handled here and at every line read: the window may be closed in them.
  const QPointer<TQORPADForm> self(this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (!self) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  QPointer<TCompiling> progress(Compiling);
  if (progress) {
    progress->show();
    progress->Update(0);
  }
  TFormDeck deck;
  // The installation's choice files are those of the installation that Calculate runs.
  UseHomeDirForMissingQorsimDir(HomeDir);
  const TDeckRead result = ReadAnnotatedDeck(fileName, QorsimDir, deck, [&progress](long line) {
    if (progress && progress->isVisible()) progress->Update(static_cast<int>(line));
  });
  if (progress) progress->hide();
  QApplication::restoreOverrideCursor();
  if (!self) return false;

  bool built = result != TDeckRead::Failed;
  if (result == TDeckRead::Read) {
    BeforeCommand = deck.BeforeCommand;
    AfterCommand = deck.AfterCommand;
    units_ = UnitSystem == SIUnits ? SIUnits : EnglishUnits;
    BuildRows(deck);
    built = ErrorCode == 0;
    if (auto bytes = readFileBytes(fileName)) copy_ = std::move(*bytes);
  }
  if (!built) {
    deleteLater();
    return false;
  }
  setWindowTitle(pathToQ(FileName));
  Show();
  FitToForm();
  return true;
}

TLineNode* TQORPADForm::AddNode(TFormRow& row) {
  auto node = std::make_unique<TLineNode>();
  TLineNode* n = node.get();
  n->Index = row.Index;
  n->HelpTopic = row.HelpTopic;
  n->Kind = row.Kind;
  n->LineNo = row.LineNo;
  n->DeckLine = row.DeckLine;
  n->Annotation = row.Annotation;
  n->Name = row.Name;
  if (!nodes_.empty()) {
    n->Prev = nodes_.back().get();
    n->Prev->Next = n;
  } else {
    Head = n;
  }
  nodes_.push_back(std::move(node));
  return n;
}

void TQORPADForm::BuildRows(TFormDeck& deck) {
  const int cw = CharWidth;
  const int lh = LineHeight;
  int y = 10;
  for (TFormRow& row : deck.Rows) {
    TLineNode* n = AddNode(row);
    const QString number = QString::number(nodes_.size());
    if (n->Prev && n->Prev->Caption->Shown) y = n->Prev->Caption->y() + lh + lh / 2;
    n->Caption = new TDescriptor(toQ(row.Caption), content_);
    n->Caption->setObjectName("Caption" + number);
    n->Caption->move(2 * cw, y);
    switch (row.Kind) {
    case TRowKind::Heading: {
      // The help number of a heading line belongs to its field.
      n->HelpTopic = 0;
      n->Height = lh + 4;
      QFont bold = QorpadFont();
      bold.setBold(true);
      n->Caption->setFont(bold);
      SetColour(n->Caption, "#ff0000");
      n->Caption->adjustSize();
      if (row.HasField) {
        n->Edit = new TInput(content_);
        n->Edit->setObjectName("Edit" + number);
        n->Edit->HelpTopic = row.HelpTopic;
        n->Edit->KeepToAnnotationText();
        // No limit for an empty text, as a length of 0 meant.
        if (!row.FieldText.empty()) n->Edit->setMaxLength(2 * Length(row.FieldText));
        n->Edit->ShowText(toQ(row.FieldText));
        n->Edit->setGeometry((Length(row.Caption) + 5) * cw, y - 1,
                             (Length(row.FieldText) + 2) * cw, lh + 1);
      }
      break;
    }
    case TRowKind::Number: {
      n->Height = lh;
      n->SIUnit = row.SIUnit;
      n->EngUnit = row.EngUnit;
      n->Edit = new TInput(content_);
      n->Edit->setObjectName("Edit" + number);
      n->Edit->Numeric = true;
      n->Edit->HelpTopic = row.HelpTopic;
      n->Edit->Value = row.Value;
      n->Edit->Field = row.Number;
      n->Edit->setMaxLength(25);
      n->Edit->ShowValue(units_);
      n->Edit->setGeometry((Length(row.Caption) + 1) * cw, y - 1, 10 * cw, lh + 2);
      n->UnitLabel = new TDescriptor(toQ(units_ == SIUnits ? row.SIUnit : row.EngUnit), content_);
      n->UnitLabel->setObjectName("UnitLabel" + number);
      SetColour(n->UnitLabel, "#0000ff");
      n->UnitLabel->move(n->Edit->geometry().right() + 1 + cw, y);
      n->UnitLabel->resize(n->UnitLabel->width(), lh);
      break;
    }
    case TRowKind::List: {
      n->Height = lh;
      n->SIUnit = n->EngUnit = " ";
      auto* list = n->ListBox = new TFileInput(content_);
      list->setObjectName("ListBox" + number);
      list->Shown = row.Shown();
      list->HelpTopic = row.HelpTopic;
      list->ChoiceFile = row.ChoiceFile;
      list->Choices = std::move(row.Choices);
      list->DisplayColumn = row.DisplayColumn;
      list->KeyColumn = row.KeyColumn;
      list->IsAssign = row.IsAssign;
      list->Value = row.ListValue;
      list->LogicalUnit = row.LogicalUnit;
      if (!list->Shown) {
        n->Caption->Shown = false;
        n->Caption->hide();
        list->hide();
        break;
      }
      int longest = 0;
      for (const std::string& item : row.Items) {
        list->addItem(toQ(item));
        longest = std::max(longest, Length(item));
      }
      list->setCurrentIndex(row.Items.empty() ? -1 : row.Choice);
      list->RememberedIndex = list->currentIndex();
      list->Matched = row.Matched;
      list->setGeometry((Length(row.Caption) + 2) * cw, y - 2, (longest + 3) * cw, lh + 2);
      break;
    }
    case TRowKind::File: {
      n->Height = lh;
      n->SIUnit = n->EngUnit = " ";
      n->Caption->resize(n->Caption->width(), lh + 2);
      auto* file = n->FileEdit = new TOpenFile(FileName, content_);
      file->setObjectName("FileEdit" + number);
      file->HelpTopic = row.HelpTopic;
      file->FileName = n->SavedFileName = row.FileName;
      file->LogicalUnit = row.LogicalUnit;
      file->setText(pathToQ(row.FileName));
      file->setCursorPosition(0);
      file->setGeometry((Length(row.Caption) + 2) * cw, y - 1, (Length(row.FileName) + 1) * cw,
                        lh + 2);
      connect(file, &QLineEdit::textChanged, file, [file, cw] {
        file->resize((static_cast<int>(file->FileName.size()) + 1) * cw, file->height());
      });
      break;
    }
    case TRowKind::Picture: {
      auto* image = n->Picture = new TImage(content_);
      image->setObjectName("Picture" + number);
      QString error;
      if (!image->Picture.Load(pathToQ(row.PictureFile), error)) {
        ErrorCode = 100;
        MsgBox("Figure file " + row.PictureFile + " cannot be shown: " + fromQ(error), 0, true);
        return;
      }
      image->PictureChanged();
      const QSize size = image->Picture.Size();
      n->Height = size.height();
      image->setGeometry(std::max(0, (80 * cw - size.width()) / 2), y, size.width(),
                         size.height());
      // The anchor stands so that the next row begins LH div 2 below the picture.
      n->Caption->move(-10, y + size.height() - lh);
      break;
    }
    }
  }
  const QRect used = content_->childrenRect();
  content_->resize(used.right() + 2 * cw, used.bottom() + lh);
}

void TQORPADForm::FitToForm() {
  // As wide as the form and as high as its rows, as far as the main window holds it.
  const QSize frame = size() - ScrollBox->viewport()->size();
  // Room for a vertical scroll bar, which a long form needs.
  const int bar = ScrollBox->verticalScrollBar()->sizeHint().width();
  QSize wanted = content_->size() + frame + QSize(bar, 0);
  if (mdiArea()) wanted = wanted.boundedTo(mdiArea()->viewport()->size());
  resize(wanted.expandedTo(QSize(483, 300)));
}

} // namespace qor
