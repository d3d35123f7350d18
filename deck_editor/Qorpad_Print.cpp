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

void TQORPADForm::Print(TPrintJob& job) {
  QFont font = job.Canvas->font();
  font.setFamily(QorpadFont().family());
  job.Canvas->setFont(font);
  const QFontMetrics metrics(font, job.Canvas->device());
  const int cw = metrics.horizontalAdvance('8');
  const int dh = metrics.height();
  for (std::size_t i = 0; i < model_.Rows().size(); ++i) {
    const TLineNode& row = model_.Row(i);
    // Texts advance by their printed width: the window's pixels are much larger than the
    // printer's.
    int x = 0;
    auto label = [&](const std::string& text) {
      job.Text(job.Left + x, job.Y, toQ(text));
      x += metrics.horizontalAdvance(toQ(text));
    };
    auto boxed = [&](const QString& text) {
      const int width = metrics.horizontalAdvance(text);
      job.Text(job.Left + x + 2 * cw, job.Y, text);
      job.Canvas->save();
      job.Canvas->setPen(Qt::black);
      job.Canvas->setBrush(Qt::NoBrush);
      job.Canvas->drawRect(job.Left + x + cw, job.Y, width + 2 * cw, job.LineHeight);
      job.Canvas->restore();
      x += width + 4 * cw;
    };
    switch (row.Kind) {
    case TRowKind::Heading:
    case TRowKind::Number:
      job.NextLine(1);
      label(row.Caption);
      if (row.Kind == TRowKind::Number || row.HasField) boxed(toQ(row.Text));
      if (row.Kind == TRowKind::Number) label(model_.UnitText(row));
      break;
    case TRowKind::List:
      if (!row.Shown()) break;
      job.NextLine(1);
      label(row.Caption);
      x += cw;
      boxed(row.Choice >= 0 ? toQ(row.Items[std::size_t(row.Choice)]) : QString());
      break;
    case TRowKind::File:
      job.NextLine(1);
      label(row.Caption);
      boxed(pathToQ(row.FileName));
      break;
    case TRowKind::Picture: {
      job.NextLine(row.Height / LineHeight + 1);
      const long double s = static_cast<long double>(dh) / LineHeight;
      const TPicture& picture = controls_[i].Picture->Picture;
      const QSize size = picture.Size();
      const int left = static_cast<int>(Round((80 * CharWidth - size.width()) * s * 0.5L)) + job.Left;
      const int width = static_cast<int>(Round(size.width() * s));
      const int height = static_cast<int>(Round(size.height() * s));
      picture.Draw(*job.Canvas, QRect(left, job.Y - height, width, height));
      break;
    }
    }
  }
}

} // namespace qor
