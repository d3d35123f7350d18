#include "deck_editor/logic/Makeqorp_Message.h"

#include "DeckTestSupport.h"
#include "platform/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace qor;

// With no sink installed, a message of the deck model still reaches someone: the standard
// error stream gets its bytes as they are, one message a line.
TEST(DeckMessages, WithoutASinkTheyGoToTheStandardErrorStream) {
  ScriptedInteraction ui;
  TDeckMessageSink box = SetDeckMessageSink({});
  ::testing::internal::CaptureStderr();
  DeckMessage("Type 31 can not be found");
  DeckMessage("File \xC4.DCK\rline 2");
  const std::string written = ::testing::internal::GetCapturedStderr();
  SetDeckMessageSink(std::move(box));
  EXPECT_EQ(written, "Type 31 can not be found\nFile \xC4.DCK\rline 2\n");
  EXPECT_TRUE(ui.records.empty());
  EXPECT_EQ(ui.beeps, 0);
}

TEST(DeckMessages, AnInstalledSinkGetsThemAndTheEmptySinkRestoresTheStream) {
  std::vector<std::string> got;
  TDeckMessageSink box = SetDeckMessageSink([&got](const std::string& t) { got.push_back(t); });
  DeckMessage("one");
  TDeckMessageSink mine = SetDeckMessageSink(std::move(box));
  ASSERT_TRUE(mine);
  mine("two");
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two"}));

  // The program's box is what the deck tests run under (installed by DeckTestSupport.h).
  ScriptedInteraction ui;
  ui.expectMessage(mrOk, "three");
  DeckMessage("three");
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records[0].message.type, MsgType::Error);
  EXPECT_EQ(ui.beeps, 1);
}
