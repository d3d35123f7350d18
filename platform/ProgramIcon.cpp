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
  // The sizes that window frames, task bars and the about boxes draw. Every window hands all of
  // its icon's sizes to the window system when it is made, so that larger ones would cost each
  // window of the program its time at start-up (a 256-pixel icon alone is 16 times a 64-pixel
  // one) for a picture no frame shows.
  for (const int size : {16, 24, 32, 48, 64}) {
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
