#include "workbench/Compilin.h"

#include "platform/Latin1.h"
#include "platform/text/ShortText.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace qor {

TCompiling::TCompiling(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("Compiling");
  setWindowTitle("Compiling");
  setFixedSize(219, 58);
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Plain);
  panel->setGeometry(0, 0, 219, 58);
  auto* bevel = new QFrame(panel);
  bevel->setObjectName("Bevel1");
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(7, 10, 203, 33);

  QFont font("DejaVu Sans", 8);
  font.setBold(true);
  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);
  auto label = [&](const char* name, const char* text) {
    auto* l = new QLabel(text, panel);
    l->setObjectName(name);
    l->setFont(font);
    l->setPalette(black);
    return l;
  };
  PrefixL = label("label1", "Reading line ");
  LineL = label("LineL", "0");
  // PrefixL is right-aligned, so that both of its texts end where the number begins. Qt leaves
  // a right-aligned text's trailing blank out, so the label ends one blank before the number.
  constexpr int numberLeft = 140;
  const int right = numberLeft - QFontMetrics(font).horizontalAdvance(' ');
  PrefixL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PrefixL->setGeometry(0, 19, right, PrefixL->sizeHint().height());
  LineL->move(numberLeft, 19);
  LineL->resize(70, LineL->sizeHint().height());

  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void TCompiling::Update(int n) {
  PrefixL->setText(n > 0 ? "Reading line " : "QORSIM Run ");
  LineL->setText(toQ(IntToShortStr(n < 0 ? -static_cast<long long>(n) : n)));
  LineL->repaint();
  QCoreApplication::processEvents();
}

void TCompiling::FormActivate() {
  PrefixL->repaint();
  LineL->repaint();
}

void TCompiling::FormDeactivate() { hide(); }

bool TCompiling::event(QEvent* e) {
  switch (e->type()) {
  // Clicks and keys on the window do nothing; its labels pass theirs on to it.
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    return true;
  case QEvent::WindowActivate:
    FormActivate();
    break;
  case QEvent::WindowDeactivate:
    FormDeactivate();
    break;
  default:
    break;
  }
  return QWidget::event(e);
}

} // namespace qor
