#pragma once
// The text of a printed PDF file as pdftotext reads it, laid out as on the page (a form feed
// between pages); empty when the tool fails.
#include <QProcess>
#include <QString>

inline QString pdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}
