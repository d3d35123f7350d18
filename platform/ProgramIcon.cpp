#include "platform/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace qor {

QIcon ProgramIcon(const QString& name) {
  // Rendered here rather than left to an icon plugin, which an installation may lack.
  QSvgRenderer picture(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
  if (!picture.isValid()) return {};
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    picture.render(&p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

} // namespace qor
