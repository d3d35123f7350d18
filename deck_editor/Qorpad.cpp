#include "deck_editor/Qorpad.h"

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

TQORPADForm::TQORPADForm(QWidget* parent) : TDocForm(TagQorpadForm, parent) {
  setObjectName("QORPADForm");
  setWindowTitle("QORPADForm");
  resize(483, 300);
  ScrollBox = new QScrollArea;
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setFocusPolicy(Qt::NoFocus);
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

TQORPADForm::~TQORPADForm() {
  // The controls outlive the model while the window's base destroys them: a focus change then
  // must not reach it.
  for (TRowControls& c : controls_) {
    for (TRowControl* control : std::initializer_list<TRowControl*>{c.Edit, c.ListBox, c.FileEdit})
      if (control) control->Bind(nullptr, 0);
  }
}

bool TQORPADForm::focusNextPrevChild(bool next) {
  // Tab goes from field to field in the order of the rows: the window and its scroll box show
  // no focus of their own.
  std::vector<QWidget*> fields;
  for (const TRowControls& c : controls_)
    for (QWidget* w : std::initializer_list<QWidget*>{c.Edit, c.ListBox, c.FileEdit})
      if (w) fields.push_back(w);
  if (fields.empty()) return TDocForm::focusNextPrevChild(next);
  const auto at = std::find(fields.begin(), fields.end(), focusWidget());
  const std::size_t n = fields.size();
  std::size_t i = next ? 0 : n - 1;
  if (at != fields.end()) i = (static_cast<std::size_t>(at - fields.begin()) + (next ? 1 : n - 1)) % n;
  ScrollBox->ensureWidgetVisible(fields[i]);
  fields[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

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
  // The installation's choice files are those of the installation that Calculate runs.
  UseHomeDirForMissingQorsimDir(HomeDir);
  TResult<TFormDeck> deck = ReadAnnotatedDeck(fileName, QorsimDir, [&progress](long line) {
    if (progress && progress->isVisible()) progress->Update(static_cast<int>(line));
  });
  if (progress) progress->hide();
  QApplication::restoreOverrideCursor();
  if (!self) return false;

  bool built = false;
  if (deck) {
    BeforeCommand = deck->BeforeCommand;
    AfterCommand = deck->AfterCommand;
    model_ = TFormModel(std::move(deck->Rows), UnitSystem);
    built = BuildRows();
    if (auto bytes = readFileBytes(fileName)) copy_ = std::move(*bytes);
  } else {
    MsgBox(deck.Error(), 0, true);
    // A deck that does not open gives an empty form under its name.
    built = deck.Error() == CannotOpenDeckMessage(fileName);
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
