// The deck editor window's rows: the pictures loaded, the rows laid out by the form model and
// the form sized to all of them; the controls built only for the rows in view (one builder for
// each kind of row) and released again once their rows are scrolled far out of view.
#include "deck_editor/Qorpad.h"

#include "platform/Latin1.h"
#include "workbench/Diagramf.h"
#include "workbench/Utilu.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMdiArea>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace qor {

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

void SetColour(QWidget* w, const char* colour) {
  w->setStyleSheet(QString("color: ") + colour + ";");
}

QString Number(std::size_t i) { return QString::number(i + 1); }

QFont HeadingFont() {
  QFont bold = QorpadFont();
  bold.setBold(true);
  return bold;
}

// What an edit field takes around its text: its border and padding (kFlatField), the line
// edit's own margins and the cursor after the last character.
constexpr int kFieldChrome = 2 * (1 + 2) + 2 * 2 + 1;

// The characters an empty heading field (the Client or Date of a header, to be filled in) is
// wide for: a name or a date stays in sight as it is typed, as it would not in a field two
// characters wide.
constexpr int kEmptyHeadingFieldChars = 20;

// The rows built beyond each edge of the view, so that a small scroll finds them there; rows
// farther than a view's height beyond it are released.
constexpr int kMarginRows = 4;

// The widths of the texts of captions and unit labels.
struct TRowFonts {
  QFontMetrics Regular{QorpadFont()};
  QFontMetrics Bold{HeadingFont()};
};

// Where the controls of a row stand; empty where the row has none.
struct TRowPlaces {
  QRect Caption, Field, Unit;
};

TRowPlaces PlacesOf(const TLineNode& row, const std::string& unitText, int cw, int lh,
                    const TRowFonts& fonts) {
  TRowPlaces p;
  if (!row.Shown() || row.Kind == TRowKind::Picture) return p;
  const QFontMetrics& captionFont = row.Kind == TRowKind::Heading ? fonts.Bold : fonts.Regular;
  p.Caption = QRect(2 * cw, row.Top, captionFont.horizontalAdvance(toQ(row.Caption)),
                    row.Kind == TRowKind::File ? lh + 2 : lh);
  const int caption = Length(row.Caption);
  switch (row.Kind) {
  case TRowKind::Heading:
    if (row.HasField) {
      const int chars = row.FieldText.empty() ? kEmptyHeadingFieldChars : Length(row.FieldText);
      p.Field = QRect((caption + 5) * cw, row.Top - 1, (chars + 2) * cw, lh + 1);
    }
    break;
  case TRowKind::Number: {
    // Ten characters wide, or as wide as the texts its format gives ("5.0000E+0" whole).
    const int longest = static_cast<int>(LongestFieldText(row.Number, row.Value));
    const int width = std::max(10 * cw, longest * cw + kFieldChrome);
    p.Field = QRect((caption + 1) * cw, row.Top - 1, width, lh + 2);
    p.Unit = QRect(p.Field.right() + 1 + cw, row.Top,
                   fonts.Regular.horizontalAdvance(toQ(unitText)), lh);
    break;
  }
  case TRowKind::List: {
    int longest = 0;
    for (const std::string& item : row.Items) longest = std::max(longest, Length(item));
    p.Field = QRect((caption + 2) * cw, row.Top - 2, (longest + 3) * cw, lh + 2);
    break;
  }
  case TRowKind::File:
    p.Field = QRect((caption + 2) * cw, row.Top - 1, (Length(row.FileName) + 1) * cw, lh + 2);
    break;
  case TRowKind::Picture:
    break;
  }
  return p;
}

// The row has a field to go to.
bool HasField(const TLineNode& row) {
  switch (row.Kind) {
  case TRowKind::Heading:
    return row.HasField;
  case TRowKind::Number:
  case TRowKind::File:
    return true;
  case TRowKind::List:
    return row.Shown();
  case TRowKind::Picture:
    return false;
  }
  return false;
}

QWidget* FieldOf(const TRowControls& c) {
  if (c.Edit) return c.Edit;
  if (c.ListBox) return c.ListBox;
  return c.FileEdit;
}

} // namespace

bool TQORPADForm::BuildRows() {
  const std::size_t n = model_.Rows().size();
  controls_.assign(n, TRowControls());
  built_.assign(n, false);
  builtRows_.clear();
  if (!LoadPictures()) return false;
  model_.LayOut(LineHeight);
  for (std::size_t i = 0; i < n; ++i)
    if (controls_[i].Picture) PlacePicture(i);
  SizeForm();
  // The rows of the first screen before the window shows: its first field then takes the focus
  // as the window is activated.
  const int room =
      mdiArea() ? mdiArea()->viewport()->height() : screen()->availableGeometry().height();
  BuildRowsBetween(0, room);
  return true;
}

bool TQORPADForm::LoadPictures() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const TLineNode& row = model_.Row(i);
    if (row.Kind != TRowKind::Picture) continue;
    auto* image = controls_[i].Picture = new TImage(content_);
    image->setObjectName("Picture" + Number(i));
    QString error;
    if (!image->Picture.Load(pathToQ(row.PictureFile), error)) {
      MsgBox(fromQ(error), 0, true); // which names the picture
      return false;
    }
    image->PictureChanged();
    model_.SetPictureHeight(i, image->Picture.Size().height());
  }
  return true;
}

const TRowControls& TQORPADForm::Controls(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  if (!built_.at(i) && row.Shown() && row.Kind != TRowKind::Picture) ScrollToRow(i);
  return controls_[i];
}

void TQORPADForm::ScrollToRow(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  QScrollBar* bar = ScrollBox->verticalScrollBar();
  const int height = ScrollBox->viewport()->height();
  if (row.Top - LineHeight < bar->value())
    bar->setValue(row.Top - LineHeight);
  else if (row.Top + 2 * LineHeight > bar->value() + height)
    bar->setValue(row.Top + 2 * LineHeight - height);
  // A window not shown yet has no view to scroll.
  BuildRowsBetween(row.Top, row.Top);
}

std::pair<std::size_t, std::size_t> TQORPADForm::RowsBetween(int top, int bottom) const {
  const std::vector<TLineNode>& rows = model_.Rows();
  // The rows stand in the order of their tops; a field reaches two pixels above its row.
  const auto first = std::lower_bound(rows.begin(), rows.end(), top - LineHeight,
                                      [](const TLineNode& r, int y) { return r.Top < y; });
  const auto last = std::upper_bound(first, rows.end(), bottom,
                                     [](int y, const TLineNode& r) { return y < r.Top; });
  return {static_cast<std::size_t>(first - rows.begin()),
          static_cast<std::size_t>(last - rows.begin())};
}

void TQORPADForm::BuildRowsInView() {
  const int top = ScrollBox->verticalScrollBar()->value();
  const int margin = kMarginRows * LineHeight;
  BuildRowsBetween(top - margin, top + ScrollBox->viewport()->height() + margin);
}

void TQORPADForm::BuildRowsBetween(int top, int bottom) {
  if (built_.size() != model_.Rows().size()) return; // the rows are being replaced
  const auto [first, last] = RowsBetween(top, bottom);
  for (std::size_t i = first; i < last; ++i) {
    const TLineNode& row = model_.Row(i);
    if (built_[i] || !row.Shown() || row.Kind == TRowKind::Picture) continue;
    BuildRow(i);
    built_[i] = true;
    builtRows_.push_back(i);
  }
  // Released once the event at hand has been handled: a control may be in a handler of its own
  // (a focus change, a message) further up.
  const bool outside = std::any_of(builtRows_.begin(), builtRows_.end(),
                                   [&](std::size_t i) { return i < first || i >= last; });
  if (!outside || releasePending_) return;
  releasePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        releasePending_ = false;
        ReleaseRowsOutOfView();
      },
      Qt::QueuedConnection);
}

void TQORPADForm::ReleaseRowsOutOfView() {
  // A window not on the screen has no view to follow.
  if (!isVisible()) return;
  const int top = ScrollBox->verticalScrollBar()->value();
  const int height = ScrollBox->viewport()->height();
  const auto [first, last] = RowsBetween(top - height, top + 2 * height);
  // The field that holds the focus, or gets it back as the window is activated, stays.
  const std::size_t focused = RowOfField(focusWidget());
  const std::size_t active = RowOfField(QApplication::focusWidget());
  std::vector<std::size_t> kept;
  for (const std::size_t i : builtRows_) {
    const TRowControls& c = controls_[i];
    const bool busy = (c.Edit && c.Edit->Busy()) || (c.FileEdit && c.FileEdit->Busy());
    if ((i >= first && i < last) || i == focused || i == active || busy)
      kept.push_back(i);
    else
      ReleaseRow(i);
  }
  builtRows_ = std::move(kept);
}

void TQORPADForm::ReleaseRow(std::size_t i) {
  TRowControls& c = controls_[i];
  c.Unbind();
  delete c.Caption;
  delete c.UnitLabel;
  delete c.Edit;
  delete c.ListBox;
  delete c.FileEdit;
  c = TRowControls{.Picture = c.Picture};
  built_[i] = false;
}

std::size_t TQORPADForm::RowOfField(const QWidget* w) const {
  const TRowControl* control = nullptr;
  if (auto* edit = qobject_cast<const TInput*>(w))
    control = edit;
  else if (auto* list = qobject_cast<const TFileInput*>(w))
    control = list;
  else if (auto* file = qobject_cast<const TOpenFile*>(w))
    control = file;
  if (!control || !content_->isAncestorOf(w)) return model_.Rows().size();
  return control->Row();
}

bool TQORPADForm::focusNextPrevChild(bool next) {
  // Tab goes from field to field in the order of the rows, built as it reaches them: the window
  // and its scroll box show no focus of their own.
  const std::size_t n = model_.Rows().size();
  const std::size_t at = RowOfField(focusWidget());
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i =
        at == n ? (next ? k - 1 : n - k) : (next ? (at + k) % n : (at + n - k) % n);
    if (!HasField(model_.Row(i))) continue;
    QWidget* field = FieldOf(Controls(i));
    ScrollBox->ensureWidgetVisible(field);
    field->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return TDocForm::focusNextPrevChild(next);
}

void TQORPADForm::BuildRow(std::size_t i) {
  switch (model_.Row(i).Kind) {
  case TRowKind::Heading:
    return BuildHeading(i);
  case TRowKind::Number:
    return BuildNumber(i);
  case TRowKind::List:
    return BuildList(i);
  case TRowKind::File:
    return BuildFile(i);
  case TRowKind::Picture:
    return;
  }
}

TDescriptor* TQORPADForm::BuildCaption(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  auto* caption = controls_[i].Caption = new TDescriptor(toQ(row.Caption), content_);
  caption->setObjectName("Caption" + Number(i));
  if (row.Kind == TRowKind::Heading) {
    caption->setFont(HeadingFont());
    SetColour(caption, "#ff0000");
  }
  caption->setGeometry(PlacesOf(row, {}, CharWidth, LineHeight, TRowFonts()).Caption);
  caption->show();
  return caption;
}

void TQORPADForm::BuildHeading(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  BuildCaption(i);
  if (!row.HasField) return;
  auto* edit = controls_[i].Edit = new TInput(content_);
  edit->setObjectName("Edit" + Number(i));
  edit->HelpTopic = row.HelpTopic;
  edit->KeepToAnnotationText();
  // No limit for an empty text, as a length of 0 meant.
  if (!row.FieldText.empty()) edit->setMaxLength(2 * Length(row.FieldText));
  edit->Bind(&model_, i);
  edit->setGeometry(PlacesOf(row, {}, CharWidth, LineHeight, TRowFonts()).Field);
  edit->show();
}

void TQORPADForm::BuildNumber(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  BuildCaption(i);
  auto* edit = controls_[i].Edit = new TInput(content_);
  edit->setObjectName("Edit" + Number(i));
  edit->Numeric = true;
  edit->HelpTopic = row.HelpTopic;
  edit->setMaxLength(25);
  edit->Bind(&model_, i);
  edit->setGeometry(PlacesOf(row, {}, CharWidth, LineHeight, TRowFonts()).Field);
  edit->show();
  auto* unit = controls_[i].UnitLabel = new TDescriptor(QString(), content_);
  unit->setObjectName("UnitLabel" + Number(i));
  SetColour(unit, "#0000ff");
  ShowUnit(i);
  unit->show();
}

void TQORPADForm::ShowUnit(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  TDescriptor* unit = controls_[i].UnitLabel;
  unit->setText(toQ(model_.UnitText(row)));
  unit->setGeometry(PlacesOf(row, model_.UnitText(row), CharWidth, LineHeight, TRowFonts()).Unit);
}

void TQORPADForm::BuildList(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  BuildCaption(i);
  auto* list = controls_[i].ListBox = new TFileInput(content_);
  list->setObjectName("ListBox" + Number(i));
  list->HelpTopic = row.HelpTopic;
  list->Bind(&model_, i);
  list->setGeometry(PlacesOf(row, {}, CharWidth, LineHeight, TRowFonts()).Field);
  list->show();
}

void TQORPADForm::BuildFile(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  BuildCaption(i);
  auto* file = controls_[i].FileEdit = new TOpenFile(FileName, content_);
  file->setObjectName("FileEdit" + Number(i));
  file->HelpTopic = row.HelpTopic;
  file->Bind(&model_, i);
  file->setGeometry(PlacesOf(row, {}, CharWidth, LineHeight, TRowFonts()).Field);
  file->show();
  // As wide as the file it names, whichever the user chooses.
  connect(file, &QLineEdit::textChanged, file, [this, file, i] {
    file->resize((Length(model_.Row(i).FileName) + 1) * CharWidth, file->height());
  });
}

void TQORPADForm::PlacePicture(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  const QSize size = controls_[i].Picture->Picture.Size();
  controls_[i].Picture->setGeometry(std::max(0, (80 * CharWidth - size.width()) / 2), row.Top,
                                    size.width(), size.height());
}

void TQORPADForm::SizeForm() {
  // Every row's place, built or not: the scroll bars span the whole form.
  const TRowFonts fonts;
  QRect used;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].Picture) {
      used |= controls_[i].Picture->geometry();
      continue;
    }
    const TLineNode& row = model_.Row(i);
    const TRowPlaces p = PlacesOf(row, model_.UnitText(row), CharWidth, LineHeight, fonts);
    used |= p.Caption | p.Field | p.Unit;
  }
  content_->resize(used.right() + 2 * CharWidth, used.bottom() + LineHeight);
}

} // namespace qor
