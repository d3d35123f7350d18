// The deck editor window's rows: the pictures loaded, the rows laid out by the form model, one
// builder of controls for each kind of row, and the form sized to what was built.
#include "deck_editor/Qorpad.h"

#include "platform/Latin1.h"
#include "workbench/Diagramf.h"
#include "workbench/Utilu.h"

#include <QFont>

#include <algorithm>

namespace qor {

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

void SetColour(QWidget* w, const char* colour) {
  w->setStyleSheet(QString("color: ") + colour + ";");
}

QString Number(std::size_t i) { return QString::number(i + 1); }

// What an edit field takes around its text: its border and padding (kFlatField), the line
// edit's own margins and the cursor after the last character.
constexpr int kFieldChrome = 2 * (1 + 2) + 2 * 2 + 1;

} // namespace

bool TQORPADForm::BuildRows() {
  controls_.assign(model_.Rows().size(), TRowControls());
  if (!LoadPictures()) return false;
  model_.LayOut(LineHeight);
  for (std::size_t i = 0; i < controls_.size(); ++i) BuildRow(i);
  SizeForm();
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
    return PlacePicture(i);
  }
}

TDescriptor* TQORPADForm::BuildCaption(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  auto* caption = controls_[i].Caption = new TDescriptor(toQ(row.Caption), content_);
  caption->setObjectName("Caption" + Number(i));
  caption->move(2 * CharWidth, row.Top);
  return caption;
}

void TQORPADForm::BuildHeading(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  const int cw = CharWidth;
  TDescriptor* caption = BuildCaption(i);
  QFont bold = QorpadFont();
  bold.setBold(true);
  caption->setFont(bold);
  SetColour(caption, "#ff0000");
  caption->adjustSize();
  if (!row.HasField) return;
  auto* edit = controls_[i].Edit = new TInput(content_);
  edit->setObjectName("Edit" + Number(i));
  edit->HelpTopic = row.HelpTopic;
  edit->KeepToAnnotationText();
  // No limit for an empty text, as a length of 0 meant.
  if (!row.FieldText.empty()) edit->setMaxLength(2 * Length(row.FieldText));
  edit->Bind(&model_, i);
  edit->setGeometry((Length(row.Caption) + 5) * cw, row.Top - 1, (Length(row.FieldText) + 2) * cw,
                    LineHeight + 1);
}

void TQORPADForm::BuildNumber(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  const int cw = CharWidth;
  BuildCaption(i);
  auto* edit = controls_[i].Edit = new TInput(content_);
  edit->setObjectName("Edit" + Number(i));
  edit->Numeric = true;
  edit->HelpTopic = row.HelpTopic;
  edit->setMaxLength(25);
  edit->Bind(&model_, i);
  // Ten characters wide, or as wide as the texts its format gives ("5.0000E+0" whole).
  const int width = std::max(10 * cw, static_cast<int>(LongestFieldText(row.Number, row.Value)) * cw +
                                          kFieldChrome);
  edit->setGeometry((Length(row.Caption) + 1) * cw, row.Top - 1, width, LineHeight + 2);
  auto* unit = controls_[i].UnitLabel = new TDescriptor(QString(), content_);
  unit->setObjectName("UnitLabel" + Number(i));
  SetColour(unit, "#0000ff");
  unit->move(edit->geometry().right() + 1 + cw, row.Top);
  ShowUnit(i);
}

void TQORPADForm::ShowUnit(std::size_t i) {
  TDescriptor* unit = controls_[i].UnitLabel;
  unit->setText(toQ(model_.UnitText(model_.Row(i))));
  unit->adjustSize();
  unit->resize(unit->width(), LineHeight);
}

void TQORPADForm::BuildList(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  if (!row.Shown()) return;
  BuildCaption(i);
  auto* list = controls_[i].ListBox = new TFileInput(content_);
  list->setObjectName("ListBox" + Number(i));
  list->HelpTopic = row.HelpTopic;
  list->Bind(&model_, i);
  int longest = 0;
  for (const std::string& item : row.Items) longest = std::max(longest, Length(item));
  list->setGeometry((Length(row.Caption) + 2) * CharWidth, row.Top - 2, (longest + 3) * CharWidth,
                    LineHeight + 2);
}

void TQORPADForm::BuildFile(std::size_t i) {
  const TLineNode& row = model_.Row(i);
  const int cw = CharWidth;
  TDescriptor* caption = BuildCaption(i);
  caption->resize(caption->width(), LineHeight + 2);
  auto* file = controls_[i].FileEdit = new TOpenFile(FileName, content_);
  file->setObjectName("FileEdit" + Number(i));
  file->HelpTopic = row.HelpTopic;
  file->Bind(&model_, i);
  file->setGeometry((Length(row.Caption) + 2) * cw, row.Top - 1, (Length(row.FileName) + 1) * cw,
                    LineHeight + 2);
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
  const QRect used = content_->childrenRect();
  content_->resize(used.right() + 2 * CharWidth, used.bottom() + LineHeight);
}

} // namespace qor
