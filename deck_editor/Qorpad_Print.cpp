// The deck editor window on the printer: one line per row, captions and unit labels as text,
// field values in frames, pictures scaled from the form's character size to the printer's.
#include "deck_editor/Qorpad.h"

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
  for (TLineNode* n : Nodes()) {
    // Texts advance by their printed width: the window's pixels are much larger than the
    // printer's.
    int x = 0;
    auto label = [&](const TDescriptor* l) {
      if (!l || !l->Shown) return;
      PrintText(PrintLeft + x, PrintY, l->text());
      x += metrics.horizontalAdvance(l->text());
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
    switch (n->Kind) {
    case TRowKind::Heading:
    case TRowKind::Number:
      NextPrintLine(1);
      label(n->Caption);
      if (n->Edit && n->Edit->Tracked) boxed(n->Edit->text());
      label(n->UnitLabel);
      break;
    case TRowKind::List:
      if (!n->ListBox->Shown) break;
      NextPrintLine(1);
      label(n->Caption);
      x += cw;
      boxed(n->ListBox->currentText());
      break;
    case TRowKind::File:
      NextPrintLine(1);
      label(n->Caption);
      boxed(n->FileEdit->text());
      break;
    case TRowKind::Picture: {
      NextPrintLine(n->Height / LineHeight + 1);
      const long double s = static_cast<long double>(dh) / LineHeight;
      const QSize size = n->Picture->Picture.Size();
      const int left = static_cast<int>(Round((80 * CharWidth - size.width()) * s * 0.5L)) + PrintLeft;
      const int width = static_cast<int>(Round(size.width() * s));
      const int height = static_cast<int>(Round(size.height() * s));
      n->Picture->Picture.Draw(*PrintCanvas, QRect(left, PrintY - height, width, height));
      break;
    }
    }
  }
}

} // namespace qor
