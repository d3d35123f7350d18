#pragma once
// The print job that prints a list of windows as one printer document: its page, its line
// advance with the page breaks and page headers, and the canvas every window's Print draws on.
// Positions are printer pixels; the page is the printable area of the device.
#include <QList>
#include <QPointer>
#include <QString>

#include <string>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace qor {
class TDocForm;

// One print job: the page of its device, the position of the next line, the canvas, and the
// line advance with its page breaks and page headers. The print command makes one for the time
// of a job and hands it to every window it prints. A job that is not running (made by hand,
// with no device) only advances Y: it never breaks a page.
class TPrintJob {
public:
  TPrintJob() = default;
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  int Y = 0;             // vertical position of the next line
  int Margin = 0;        // top and bottom margin: the long side / 11
  int PixelsPerInch = 0; // the same value (the long side counted as 11 inches)
  int Left = 0;          // left margin: Margin / 2
  int LineHeight = 0;    // height of "h" in the 10 point printer font, plus 1
  int PageWidth = 0;     // W and H of the page
  int PageHeight = 0;
  bool Landscape = false; // the page is in landscape orientation
  QPainter* Canvas = nullptr;

  // Advances Y by n lines; while the job runs, a line that passes the page's body ends the
  // page and continues below the next page's header.
  void NextLine(int n);
  // The height of a page header line: Margin / 4.
  int HeaderY() const { return Margin / 4; }
  // Text placed by its top left corner, as every Print places its lines.
  void Text(int x, int y, const QString& text) const;

  // The windows, in order, as one document on the device, the workbench's version in the first
  // page header; false after a printer error.
  bool Run(const QList<QPointer<TDocForm>>& windows, const std::string& versionText,
           QPagedPaintDevice& device);

private:
  void textEndingAt(int x, int y, const QString& text) const;
  void pageHeader(const QString& left);
  void breakPage();

  QPagedPaintDevice* device_ = nullptr; // set while the job runs
  int pageNumber_ = 0;
  int pageTop_ = 0; // Y where the body of the current page began
  bool failed_ = false;
};

// A window that prints as one block, a plot: the print job starts a new page before it when
// its height does not fit below what the page holds, and after it when a window follows.
class TPrintBlock {
public:
  virtual ~TPrintBlock() = default;
  // The printer pixels that the window's Print will take on the page.
  virtual int PrintHeight(const TPrintJob& job) = 0;
};

// The one printer of the program; Print Setup configures it, every print job uses it. With no
// printer installed it writes a PDF file: the file Print Setup shows and sets, QORHUB.pdf in
// the home directory until one is chosen.
QPrinter& Printer(const std::string& homeDir);

// A line as printed: tabs expanded to the next multiple of 8 columns, at most 255 characters.
QString PrintableLine(const QString& line);

// The print job: the windows, in order, as one document on the device, the workbench's version
// (VersionText) in its first page header. False after a printer error, which has been reported.
bool PrintWindows(const QList<TDocForm*>& windows, const std::string& versionText,
                  QPagedPaintDevice& device);
// The same on a printer (the program's). A PDF file is written whole or not at all (an earlier
// one stays until the new one is complete), and a message names it once the job is done.
bool PrintWindows(const QList<TDocForm*>& windows, const std::string& versionText,
                  QPrinter& printer);

} // namespace qor
