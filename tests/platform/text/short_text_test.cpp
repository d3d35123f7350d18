#include "platform/text/ShortText.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(ShortText, TrimUpperAndIntegerTexts) {
  std::string s = "   ";
  TrimBlanks(s);
  EXPECT_EQ(s, "");
  s = "  a  b  ";
  TrimBlanks(s);
  EXPECT_EQ(s, "a  b");
  s = "\ta\t ";
  TrimBlanks(s);
  EXPECT_EQ(s, "\ta\t");
  s = " abcdef";
  TrimBlanks(s, 4);
  EXPECT_EQ(s, "abc");

  EXPECT_EQ(UpperStr("abz-09 \xE4\xFF{`A"), "ABZ-09 \xE4\xFF{`A");
  EXPECT_EQ(IntToShortStr(-1234), "-1234");
  EXPECT_EQ(IntToShortStr(-1234, 3), "-12");
  EXPECT_EQ(IntToShortStr(0), "0");
}

// A system error number is shown with the system's reason beside it, in the same words
// whatever the user's language; a number the system does not know keeps the number alone.
TEST(ShortText, ErrorNumbersWithTheSystemsReason) {
  const struct {
    long long n;
    const char* reason;
    const char* text;
  } cases[] = {
      {13, "Permission denied", "Error #13 (Permission denied)"},
      {2, "No such file or directory", "Error #2 (No such file or directory)"},
      {28, "No space left on device", "Error #28 (No space left on device)"},
      {-7, "", "Error #-7"},
      {100000, "", "Error #100000"},
      {1LL << 40, "", "Error #1099511627776"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemErrorReason(c.n), c.reason) << c.n;
    EXPECT_EQ(ErrorNumberText(c.n), c.text) << c.n;
    EXPECT_EQ("Error #" + SystemErrorNumber(c.n), c.text) << c.n;
  }
}
