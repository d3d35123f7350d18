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

#include <QRectF>
#include <QRegularExpression>
#include <vector>

// A word of a printed PDF file with its box in points from the page's top left, as
// pdftotext -bbox reads it; pages count from 1.
struct PdfWord {
  int page = 0;
  QString text;
  QRectF box;
};

struct PdfWords {
  std::vector<PdfWord> words;
  std::vector<QSizeF> pages; // each page's size in points
  // The first word of that text, or none.
  const PdfWord* find(const QString& text) const {
    for (const PdfWord& w : words)
      if (w.text == text) return &w;
    return nullptr;
  }
};

inline PdfWords pdfWords(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  PdfWords out;
  if (!p.waitForFinished(60000)) return out;
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" )re"
      R"re(xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
  for (auto m = tag.globalMatch(html); m.hasNext();) {
    const QRegularExpressionMatch t = m.next();
    if (!t.captured(1).isEmpty()) {
      out.pages.emplace_back(t.captured(1).toDouble(), t.captured(2).toDouble());
      continue;
    }
    const double x0 = t.captured(3).toDouble(), y0 = t.captured(4).toDouble();
    out.words.push_back({int(out.pages.size()), t.captured(7),
                         QRectF(QPointF(x0, y0), QPointF(t.captured(5).toDouble(),
                                                         t.captured(6).toDouble()))});
  }
  return out;
}
