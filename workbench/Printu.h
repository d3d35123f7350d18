#pragma once
// The print state shared by every window's Print, the line advance with its page breaks and
// page headers, and the print job that prints a list of windows as one printer document.
// Positions are printer pixels; the page is the printable area of the device.
#include <QList>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace qor {
class TDocForm;

// A print job runs: NextPrintLine breaks pages and plots draw on the printer canvas.
extern bool Printing;
extern int PrintY;                // vertical position of the next line
extern int PrintMargin;           // top and bottom margin: the long side / 11
extern int PrinterPixelsPerInch;  // the same value (the long side counted as 11 inches)
extern int PrintLeft;             // left margin: PrintMargin / 2
extern int PrintLineHeight;       // height of "h" in the 10 point printer font, plus 1
extern int PrintPageWidth;        // W and H of the running job's page
extern int PrintPageHeight;
extern bool PrintLandscape;       // the running job's page is in landscape orientation
// The canvas of the running job; null outside a job.
extern QPainter* PrintCanvas;

// A window that prints as one block, a plot: the print job starts a new page before it when
// its height does not fit below PrintY, and always after it.
class TPrintBlock {
public:
  virtual ~TPrintBlock() = default;
  // The printer pixels that the window's Print will take on the page.
  virtual int PrintHeight() = 0;
};

// The one printer of the program; Print Setup configures it, every print job uses it. With no
// printer installed it writes a PDF file: the file Print Setup shows and sets, QORHUB.pdf in
// the home directory until one is chosen.
QPrinter& Printer();

// Advances PrintY by n lines; during a job, a line that passes the page's body ends the page
// and continues below the next page's header.
void NextPrintLine(int n);
// The height of a page header line: PrintMargin / 4.
int PrintHeaderY();
// Text placed by its top left corner, as every Print places its lines.
void PrintText(int x, int y, const QString& text);
// A line as printed: tabs expanded to the next multiple of 8 columns, at most 255 characters.
QString PrintableLine(const QString& line);

// The print job: the windows, in order, as one document on the device (the printer normally).
// False after a printer error, which has been reported; the print state is reset either way.
bool PrintWindows(const QList<TDocForm*>& windows, QPagedPaintDevice& device);
// The same on the program's printer. A PDF file is written whole or not at all (an earlier one
// stays until the new one is complete), and a message names it once the job is done.
bool PrintWindows(const QList<TDocForm*>& windows);

} // namespace qor
