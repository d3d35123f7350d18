#include "workbench/Printu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/WaitCursor.h"
#include "platform/text/TextFile.h"
#include "workbench/DocForm.h"
#include "workbench/PrintuDlg.h"
#include "workbench/logic/WindowKinds.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace qor {

namespace {

const QString kPrinterFont = "DejaVu Sans";  // stands in for the old proportional face

QString dateTimeText() {
  return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

// The progress window and the wait cursor, for the time of the job whatever way it ends.
struct JobGuard {
  std::unique_ptr<TPrintProgress> progress = std::make_unique<TPrintProgress>();
  TWaitCursor wait;
  JobGuard() {
    progress->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
};

} // namespace

QPrinter& Printer(const std::string& homeDir) {
  static QPrinter printer(QPrinter::HighResolution);
  static const bool configured = [] {
    if (QPrinterInfo::defaultPrinter().isNull()) printer.setOutputFormat(QPrinter::PdfFormat);
    return true;
  }();
  (void)configured;
  // Named at the first use, in the home directory; the name then stays as Print Setup sets it.
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
    printer.setOutputFileName(pathToQ(homeDir + "/QORHUB.pdf"));
  return printer;
}

void TPrintJob::Text(int x, int y, const QString& text) const {
  const QFontMetrics fm(Canvas->font(), Canvas->device());
  Canvas->drawText(QPoint(x, y + fm.ascent()), text);
}

// Right-aligned text that ends at x.
void TPrintJob::textEndingAt(int x, int y, const QString& text) const {
  const QFontMetrics fm(Canvas->font(), Canvas->device());
  Text(x - fm.horizontalAdvance(text), y, text);
}

void TPrintJob::pageHeader(const QString& left) {
  Text(Left, HeaderY(), left);
  textEndingAt(PageWidth - Left / 2, HeaderY(), dateTimeText());
}

// The page break the job makes before a plot that does not fit and after one.
void TPrintJob::breakPage() {
  Y = PageHeight - Margin + 1;
  NextLine(1);
}

QString PrintableLine(const QString& line) {
  constexpr int kMax = 255;
  QString out;
  out.reserve(std::min<qsizetype>(line.size(), kMax));
  for (QChar c : line) {
    if (out.size() >= kMax) break;
    if (c == '\t') {
      do out += ' '; while (out.size() % 8 != 0 && out.size() < kMax);
    } else {
      out += c;
    }
  }
  return out;
}

void TPrintJob::NextLine(int n) {
  Y += n * LineHeight;
  if (!device_ || Y <= PageHeight - Margin) return;
  if (!failed_) {
    if (device_->newPage()) {
      ++pageNumber_;
      pageHeader("Page " + QString::number(pageNumber_));
    } else {
      failed_ = true;
    }
  }
  Y = Margin + n * LineHeight;
  pageTop_ = Y;
}

// The guard's end closes the progress window before the caller reports an error.
bool TPrintJob::Run(const QList<QPointer<TDocForm>>& list, const std::string& versionText,
                    QPagedPaintDevice& device) {
  JobGuard guard;
  failed_ = false;
  pageNumber_ = 1;

  const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiY());
  PageWidth = page.width();
  PageHeight = page.height();
  Landscape = device.pageLayout().orientation() == QPageLayout::Landscape;
  Margin = PixelsPerInch = (Landscape ? PageWidth : PageHeight) / 11;
  Left = Margin / 2;

  QPainter painter;
  if (!painter.begin(&device)) return false;
  device_ = &device;
  Canvas = &painter;
  QFont font(kPrinterFont);
  font.setPointSize(9);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setClipRect(0, 0, PageWidth, PageHeight);
  pageHeader("QORHUB Ver. " + QString::fromLatin1(versionText.substr(0, 20).c_str()));

  font.setPointSize(10);
  painter.setFont(font);
  LineHeight = QFontMetrics(font, &device).height() + 1;
  Y = pageTop_ = HeaderY() + 3 * LineHeight;

  // The two lines between windows, and the page break after a plot, are made only when a
  // window follows, so that the job never ends with a page that holds only its header.
  bool first = true;
  bool plotBefore = false; // a plot ends its page
  for (const QPointer<TDocForm>& window : list) {
    if (!window) continue;
    if (!first) {
      if (plotBefore)
        breakPage();
      else
        NextLine(2);
    }
    first = false;
    auto* block = dynamic_cast<TPrintBlock*>(window.data());
    plotBefore = block && window->Tag == TagPlot;
    // A plot that does not fit below what its page holds starts the next page; on a page that
    // holds nothing yet it stays, which leaves no page with its header alone.
    if (plotBefore && Y > pageTop_ && Y + block->PrintHeight(*this) > PageHeight - Margin)
      breakPage();
    window->Print(*this);
    if (failed_) break;
  }
  painter.setClipping(false);
  const bool ended = painter.end();
  Canvas = nullptr;
  device_ = nullptr;
  return ended && !failed_;
}

bool PrintWindows(const QList<TDocForm*>& windows, const std::string& versionText,
                  QPagedPaintDevice& device) {
  if (windows.isEmpty()) return true;
  // A window closed while the job runs is skipped.
  const QList<QPointer<TDocForm>> list(windows.begin(), windows.end());
  TPrintJob job;
  if (job.Run(list, versionText, device)) return true;
  tell(MsgType::Error, "The printer reported an error; printing was stopped.");
  return false;
}

bool PrintWindows(const QList<TDocForm*>& windows, const std::string& versionText,
                  QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat)
    return PrintWindows(windows, versionText, static_cast<QPagedPaintDevice&>(printer));
  if (windows.isEmpty()) return true;
  // The document is made in memory with the printer's page and resolution, then replaces the
  // file in one step: a failed job leaves the earlier file as it was, and no half file.
  const std::string file = pathFromQ(printer.outputFileName());
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(printer.docName());
    writer.setCreator(QApplication::applicationName());
    if (!PrintWindows(windows, versionText, writer)) return false;
  }
  const bool replaced = FileReadable(file);
  if (!replaceFileAtomically(file, pdf.data().toStdString())) {
    tell(MsgType::Error, messageText("The print file " + file + " could not be written: " +
                                     WriteFailureReason() + "."));
    return false;
  }
  tell(MsgType::Information,
       messageText("The print job was written to " + file +
                   (replaced ? ", which replaced the earlier file of that name." : ".")));
  return true;
}

} // namespace qor
