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
  EXPECT_EQ(ErrorNumberText(42), "Error #42");
  EXPECT_EQ(ErrorNumberText(-7), "Error #-7");
  EXPECT_EQ(IntToShortStr(-1234), "-1234");
  EXPECT_EQ(IntToShortStr(-1234, 3), "-12");
  EXPECT_EQ(IntToShortStr(0), "0");
}
