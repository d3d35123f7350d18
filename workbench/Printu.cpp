#include "workbench/Printu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/WaitCursor.h"
#include "platform/text/TextFile.h"
#include "workbench/DocForm.h"
#include "workbench/PrintuDlg.h"
#include "workbench/Shared.h"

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

bool Printing = false;
int PrintY = 0;
int PrintMargin = 0;
int PrinterPixelsPerInch = 0;
int PrintLeft = 0;
int PrintLineHeight = 0;
int PrintPageWidth = 0;
int PrintPageHeight = 0;
bool PrintLandscape = false;
QPainter* PrintCanvas = nullptr;

namespace {

// What NextPrintLine needs of the running job beyond the public state.
QPagedPaintDevice* jobDevice = nullptr;
int jobPageNumber = 0;
bool jobFailed = false;

const QString kPrinterFont = "DejaVu Sans";  // stands in for the old proportional face

QString dateTimeText() {
  return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

// Right-aligned text that ends at x.
void printTextEndingAt(int x, int y, const QString& text) {
  const QFontMetrics fm(PrintCanvas->font(), PrintCanvas->device());
  PrintText(x - fm.horizontalAdvance(text), y, text);
}

void printPageHeader(const QString& left) {
  PrintText(PrintLeft, PrintHeaderY(), left);
  printTextEndingAt(PrintPageWidth - PrintLeft / 2, PrintHeaderY(), dateTimeText());
}

// Restores the state outside a job whatever way the job ends.
struct JobGuard {
  std::unique_ptr<TPrintProgress> progress = std::make_unique<TPrintProgress>();
  TWaitCursor wait;
  JobGuard() {
    progress->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ~JobGuard() {
    Printing = false;
    PrintCanvas = nullptr;
    jobDevice = nullptr;
  }
};

// The page break the job makes around plots.
void breakPage() {
  PrintY = PrintPageHeight - PrintMargin + 1;
  NextPrintLine(1);
}

} // namespace

QPrinter& Printer() {
  static QPrinter printer(QPrinter::HighResolution);
  static const bool configured = [] {
    if (QPrinterInfo::defaultPrinter().isNull()) printer.setOutputFormat(QPrinter::PdfFormat);
    return true;
  }();
  (void)configured;
  // Named only once the home directory is known; the name then stays as Print Setup sets it.
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
    printer.setOutputFileName(pathToQ(HomeDir + "/QORHUB.pdf"));
  return printer;
}

int PrintHeaderY() { return PrintMargin / 4; }

void PrintText(int x, int y, const QString& text) {
  const QFontMetrics fm(PrintCanvas->font(), PrintCanvas->device());
  PrintCanvas->drawText(QPoint(x, y + fm.ascent()), text);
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

void NextPrintLine(int n) {
  PrintY += n * PrintLineHeight;
  if (!Printing || PrintY <= PrintPageHeight - PrintMargin) return;
  if (!jobFailed) {
    if (jobDevice && jobDevice->newPage()) {
      ++jobPageNumber;
      printPageHeader("Page " + QString::number(jobPageNumber));
    } else {
      jobFailed = true;
    }
  }
  PrintY = PrintMargin + n * PrintLineHeight;
}

namespace {

// The job itself; false after a printer error. The guard's end closes the progress window
// before the error is reported.
bool printJob(const QList<QPointer<TDocForm>>& list, QPagedPaintDevice& device) {
  JobGuard guard;
  Printing = true;
  jobFailed = false;
  jobPageNumber = 1;
  jobDevice = &device;

  const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiY());
  PrintPageWidth = page.width();
  PrintPageHeight = page.height();
  PrintLandscape = device.pageLayout().orientation() == QPageLayout::Landscape;
  PrintMargin = PrinterPixelsPerInch = (PrintLandscape ? PrintPageWidth : PrintPageHeight) / 11;
  PrintLeft = PrintMargin / 2;

  QPainter painter;
  if (!painter.begin(&device)) return false;
  PrintCanvas = &painter;
  QFont font(kPrinterFont);
  font.setPointSize(9);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setClipRect(0, 0, PrintPageWidth, PrintPageHeight);
  printPageHeader("QORHUB Ver. " + QString::fromLatin1(VersionText.substr(0, 20).c_str()));

  font.setPointSize(10);
  painter.setFont(font);
  PrintLineHeight = QFontMetrics(font, &device).height() + 1;
  PrintY = PrintHeaderY() + 3 * PrintLineHeight;

  for (const QPointer<TDocForm>& window : list) {
    if (!window) continue;
    if (auto* block = dynamic_cast<TPrintBlock*>(window.data()); block && window->Tag == TagPlot) {
      if (PrintY + block->PrintHeight() > PrintPageHeight - PrintMargin) breakPage();
      window->Print();
      breakPage();
    } else {
      window->Print();
      NextPrintLine(2);
    }
    if (jobFailed) break;
  }
  painter.setClipping(false);
  const bool ended = painter.end();
  return ended && !jobFailed;
}

} // namespace

bool PrintWindows(const QList<TDocForm*>& windows, QPagedPaintDevice& device) {
  if (windows.isEmpty()) return true;
  // A window closed while the job runs is skipped.
  const QList<QPointer<TDocForm>> list(windows.begin(), windows.end());
  if (printJob(list, device)) return true;
  tell(MsgType::Error, "The printer reported an error; printing was stopped.");
  return false;
}

bool PrintWindows(const QList<TDocForm*>& windows) {
  QPrinter& printer = Printer();
  if (printer.outputFormat() != QPrinter::PdfFormat) return PrintWindows(windows, printer);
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
    if (!PrintWindows(windows, writer)) return false;
  }
  const bool replaced = FileReadable(file);
  if (!replaceFileAtomically(file, pdf.data().toStdString())) {
    tell(MsgType::Error, messageText("The print file " + file + " could not be written."));
    return false;
  }
  tell(MsgType::Information,
       messageText("The print job was written to " + file +
                   (replaced ? ", which replaced the earlier file of that name." : ".")));
  return true;
}

} // namespace qor
