/*
 * Checks the conversions between Latin-1 byte lines and QString: lineToQ and lineFromQ give back
 * every byte of a line, with the CR byte shown as kLineCR. lineFromQ writes '?' for each character
 * Latin-1 cannot hold and counts it. messageText decodes valid UTF-8 sequences and takes every
 * other byte as Latin-1.
 */
#include "platform/Latin1.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(TextWindowLines, EveryByteOfALineComesBackAndACrStaysInItsLine) {
  std::string line;
  for (int c = 0; c < 256; ++c)
    if (c != '\n') line += char(c);
  const QString shown = lineToQ(line);
  EXPECT_FALSE(shown.contains('\r'));
  EXPECT_EQ(shown.count(QChar(kLineCR)), 1);
  // Starts at -1, so a lineFromQ that never wrote the count would fail the check for 0.
  int unwritable = -1;
  EXPECT_EQ(lineFromQ(shown, &unwritable), line);
  EXPECT_EQ(unwritable, 0);
}

TEST(TextWindowLines, CharactersLatin1CannotHoldAreCountedOnce) {
  int unwritable = 0;
  // The character beyond the 16-bit range is two UTF-16 units, yet it gives one '?' and adds one
  // to the count.
  EXPECT_EQ(lineFromQ(QString::fromUtf8("5 \u20ac \U0001F600 caf\u00e9"), &unwritable),
            "5 ? ? caf\xe9");
  EXPECT_EQ(unwritable, 2);
}

TEST(MessageText, NamesShowDecodedAndFileTextsAsLatin1) {
  const struct { const char* what; std::string bytes; QString shown; } cases[] = {
      {"a UTF-8 name", "/opt/caf\xc3\xa9/run", QString::fromUtf8("/opt/caf\u00e9/run")},
      {"a Latin-1 text", "Temp\xe9rature \xb0" "C", QString::fromUtf8("Temp\u00e9rature \u00b0C")},
      {"both", "\xc3\xbc" "ber: \xfc", QString::fromUtf8("\u00fcber: \u00fc")},
      {"four bytes", "\xf0\x9f\x98\x80", QString::fromUtf8("\U0001F600")},
      {"overlong and cut sequences are bytes", "\xc0\xaf \xe2\x82", QString::fromUtf8("\u00c0\u00af \u00e2\u0082")},
      {"a surrogate is no character", "\xed\xa0\x80", QString::fromUtf8("\u00ed\u00a0\u0080")},
  };
  for (const auto& c : cases) EXPECT_EQ(messageText(c.bytes), c.shown) << c.what;
}
