// The deck editor window on the printer: one line per row, captions and unit labels as text,
// field values in frames, pictures scaled from the form's character size to the printer's.
#include "deck_editor/Qorpad.h"

#include "platform/Latin1.h"
#include "platform/text/RealCodecs.h"
#include "workbench/Diagramf.h"
#include "workbench/Printu.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

void TQORPADForm::Print() {
  QFont font = PrintCanvas->font();
  font.setFamily(QorpadFont().family());
  PrintCanvas->setFont(font);
  const QFontMetrics metrics(font, PrintCanvas->device());
  const int cw = metrics.horizontalAdvance('8');
  const int dh = metrics.height();
  for (std::size_t i = 0; i < model_.Rows().size(); ++i) {
    const TLineNode& row = model_.Row(i);
    // Texts advance by their printed width: the window's pixels are much larger than the
    // printer's.
    int x = 0;
    auto label = [&](const std::string& text) {
      PrintText(PrintLeft + x, PrintY, toQ(text));
      x += metrics.horizontalAdvance(toQ(text));
    };
    auto boxed = [&](const QString& text) {
      const int width = metrics.horizontalAdvance(text);
      PrintText(PrintLeft + x + 2 * cw, PrintY, text);
      PrintCanvas->save();
      PrintCanvas->setPen(Qt::black);
      PrintCanvas->setBrush(Qt::NoBrush);
      PrintCanvas->drawRect(PrintLeft + x + cw, PrintY, width + 2 * cw, PrintLineHeight);
      PrintCanvas->restore();
      x += width + 4 * cw;
    };
    switch (row.Kind) {
    case TRowKind::Heading:
    case TRowKind::Number:
      NextPrintLine(1);
      label(row.Caption);
      if (row.Kind == TRowKind::Number || row.HasField) boxed(toQ(row.Text));
      if (row.Kind == TRowKind::Number) label(model_.UnitText(row));
      break;
    case TRowKind::List:
      if (!row.Shown()) break;
      NextPrintLine(1);
      label(row.Caption);
      x += cw;
      boxed(row.Choice >= 0 ? toQ(row.Items[std::size_t(row.Choice)]) : QString());
      break;
    case TRowKind::File:
      NextPrintLine(1);
      label(row.Caption);
      boxed(pathToQ(row.FileName));
      break;
    case TRowKind::Picture: {
      NextPrintLine(row.Height / LineHeight + 1);
      const long double s = static_cast<long double>(dh) / LineHeight;
      const TPicture& picture = controls_[i].Picture->Picture;
      const QSize size = picture.Size();
      const int left = static_cast<int>(Round((80 * CharWidth - size.width()) * s * 0.5L)) + PrintLeft;
      const int width = static_cast<int>(Round(size.width() * s));
      const int height = static_cast<int>(Round(size.height() * s));
      picture.Draw(*PrintCanvas, QRect(left, PrintY - height, width, height));
      break;
    }
    }
  }
}

} // namespace qor
