#include "deck_editor/Qorpad.h"

#include "platform/Latin1.h"
#include "platform/WaitCursor.h"
#include "platform/text/EventPacer.h"
#include "platform/text/TextFile.h"
#include "workbench/Compilin.h"
#include "workbench/Diagramf.h"
#include "workbench/Utilu.h"
#include "workbench/logic/SetupSettings.h"
#include "workbench/logic/WindowKinds.h"

#include <QApplication>
#include <QMdiArea>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

#include <optional>

namespace qor {

namespace {

// How often the progress window shows the line read: each update repaints it and handles the
// pending events, which done for every line took longer than reading the line.
constexpr std::int64_t kProgressIntervalNs = 50'000'000;

} // namespace

TQORPADForm::TQORPADForm(const TSetupSettings& settings, TCompiling* progress, THelpDlg* help,
                         QWidget* parent)
    : TDocForm(TagQorpadForm, parent), settings_(settings), progress_(progress), help_(help) {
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
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { FormKeyDown(Qt::Key_F1); });
  helpKey->setContext(Qt::WidgetWithChildrenShortcut);
  // The controls follow the view: those of the rows scrolled into it are built.
  connect(ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { BuildRowsInView(); });
  ScrollBox->viewport()->installEventFilter(this);
  // A field that takes the focus, by Tab or after its check's message, is shown.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && content_->isAncestorOf(now)) ScrollBox->ensureWidgetVisible(now);
  });
  FormCreate();
}

TQORPADForm::~TQORPADForm() {
  // The controls outlive the model while the window's base destroys them: a focus change or a
  // scroll then must not reach it.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  ScrollBox->verticalScrollBar()->disconnect(this);
  ScrollBox->viewport()->removeEventFilter(this);
  for (const std::size_t i : builtRows_) controls_[i].Unbind();
}

bool TQORPADForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox->viewport() && event->type() == QEvent::Resize) BuildRowsInView();
  return TDocForm::eventFilter(watched, event);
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
  std::optional<TResult<TFormDeck>> read;
  {
    const TWaitCursor hourglass;
    QCoreApplication::processEvents();
    if (!self) return false;
    const QPointer<TCompiling> progress(progress_);
    if (progress) {
      progress->show();
      progress->Update(0);
    }
    // The copy is taken before the form is read: a change made to the file in between makes
    // it differ from the file, so that a save refuses to write by line numbers it does not hold.
    bool noMemory = false;
    std::optional<std::string> bytes = readFileBytes(fileName, &noMemory);
    copy_ = bytes ? std::move(*bytes) : std::string();
    TEventPacer pacer(kProgressIntervalNs);
    if (noMemory)
      read.emplace(TResult<TFormDeck>::Failure("Insufficient memory available for opening " +
                                               fileName + "."));
    else
      read.emplace(ReadAnnotatedDeck(fileName, settings_.QorsimDir, [&](long line) {
        if (progress && progress->isVisible() && pacer.Due())
          progress->Update(static_cast<int>(line));
      }));
    if (progress) progress->hide();
  }
  if (!self) return false;
  TResult<TFormDeck>& deck = *read;

  bool built = false;
  if (deck) {
    BeforeCommand = deck->BeforeCommand;
    AfterCommand = deck->AfterCommand;
    model_ = TFormModel(std::move(deck->Rows), settings_.UnitSystem);
    built = BuildRows();
  } else {
    MsgBox(deck.Error(), 0, true);
    // A deck that does not open gives an empty form under its name.
    built = deck.Error() == CannotOpenDeckMessage(fileName);
  }
  if (!built) return false;
  setWindowTitle(pathToQ(FileName));
  // The rows were built while the window was hidden; it is painted once, at its size.
  setUpdatesEnabled(false);
  Show();
  FitToForm();
  setUpdatesEnabled(true);
  return true;
}

void TQORPADForm::FitToForm() {
  // As wide as the form and as high as its rows, as far as the main window holds it.
  const QSize frame = size() - ScrollBox->viewport()->size();
  // Room for a vertical scroll bar, which a long form needs.
  const int bar = ScrollBox->verticalScrollBar()->sizeHint().width();
  QSize wanted = content_->size() + frame + QSize(bar, 0);
  wanted = wanted.boundedTo(mdiArea() ? mdiArea()->viewport()->size()
                                      : screen()->availableGeometry().size());
  resize(wanted.expandedTo(QSize(483, 300)));
}

} // namespace qor
