/*
 * Carries text between Qt strings and byte strings of one byte per character. lineToQ and
 * lineFromQ map CR to kLineCR and back, and lineFromQ writes '?' for any character above U+00FF.
 * KeepToLatin1 stops such characters at the keyboard, and messageText reads bytes that mix UTF-8
 * with single-byte characters.
 */
#include "platform/Latin1.h"

#include "platform/Interaction.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace qor {

QString lineToQ(const std::string& bytes) {
  QString text = toQ(bytes);
  // Every CR byte becomes kLineCR, the unit that lineFromQ turns back into CR.
  text.replace(QChar('\r'), QChar(kLineCR));
  return text;
}

std::string lineFromQ(const QString& text, int* unwritable) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  int lost = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == kLineCR) {
      bytes += '\r';
    } else if (u <= 0xFF) {
      bytes += static_cast<char>(u);
    } else if (!c.isLowSurrogate()) {
      // A character outside the BMP is a pair of units: it counts, and is written, once.
      ++lost;
      bytes += '?';
    }
  }
  // unwritable may be null when the caller needs no count.
  if (unwritable) *unwritable = lost;
  return bytes;
}

void KeepToLatin1(QLineEdit* edit, const QString& refused) {
  // Accepts only text with no character of refused and none from U+0100 up; escaping makes any
  // punctuation in refused literal.
  const QRegularExpression latin1("[^" + QRegularExpression::escape(refused) +
                                  "\\x{100}-\\x{10FFFF}]*");
  edit->setValidator(new QRegularExpressionValidator(latin1, edit));
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { ui().beep(); });
}

namespace {

// The length of the UTF-8 sequence that starts at s[i], or 0 when none does.
std::size_t utf8Sequence(const std::string& s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  std::size_t n;
  char32_t cp;
  // Leads C0 and C1 could only start overlong forms, and leads from F5 up only values past
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) { n = 2; cp = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { n = 3; cp = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { n = 4; cp = lead & 0x07; }
  else return 0;
  // A sequence cut off by the end of the string is no sequence, so its lead byte is taken alone.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

} // namespace

QString messageText(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size();) {
    // A valid sequence is decoded whole, and any other byte stands for itself: bytes C3 A9 decode
    // as UTF-8 to é, while a lone E9 has no continuation byte, gets 0 here and becomes U+00E9,
    // also é.
    if (const std::size_t n = utf8Sequence(bytes, i)) {
      text += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n));
      i += n;
    } else {
      text += QChar(char16_t(static_cast<unsigned char>(bytes[i])));
      ++i;
    }
  }
  return text;
}

} // namespace qor
