#include "Chat.ScreenModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ChatScreenModel, SendChecksInOrder) {
  const std::vector<std::string> ids{"50211", "50873"};
  struct Case {
    std::string message;
    bool connected;
    std::string partner;
    TChatSendCheck check;
    const char* error;
    bool disconnect, keep;
  } cases[] = {
      {"  \t ", false, "", TChatSendCheck::Empty, "", false, false},
      {std::string(kMaxChatMessageText + 1, 'a'), true, "50211", TChatSendCheck::TooLong,
       "The message is too long", false, true},
      {std::string(kMaxChatMessageText, 'a'), true, "50211", TChatSendCheck::Send, "", false, false},
      {"hi", false, "", TChatSendCheck::NoConnection, "No connection to server", true, false},
      {"hi", true, "", TChatSendCheck::NoPartner, "Interlocutor ID not specified", false, false},
      {"hi", true, "5021", TChatSendCheck::UnknownPartner, "The user with the specified ID was not found",
       false, true},
      {"hi", true, "50873", TChatSendCheck::Send, "", false, false},
  };
  for (const Case& c : cases) {
    const TChatSendDecision d = CheckChatSend(c.message, c.connected, c.partner, ids);
    EXPECT_EQ(d.Check, c.check) << c.message.substr(0, 10) << " " << c.partner;
    EXPECT_EQ(d.Error, c.error);
    EXPECT_EQ(d.Disconnect, c.disconnect);
    EXPECT_EQ(d.KeepText, c.keep);
  }
}

TEST(ChatScreenModel, MaskingAndTime) {
  EXPECT_EQ(ShownChatID("50211", true), "*****");
  EXPECT_EQ(ShownChatID("50211", false), "50211");
  EXPECT_EQ(ShownChatID("", true), "\u2014") << "an ID not known yet is the kit's dash, never a blank";
  EXPECT_TRUE(TChatOwnID{}.Hidden) << "masked until the user asks to see it";
  const TChatOwnID masked{"50211", true};
  EXPECT_EQ(masked.Shown(), "*****");
  EXPECT_EQ(masked.CopyText(), "50211") << "copying gives the digits while masked";
  EXPECT_EQ(ChatBubbleTime(9, 5), "9:05");
  EXPECT_EQ(ChatBubbleTime(23, 59), "23:59");
  EXPECT_EQ(ChatBubbleTime(0, 0), "0:00");
}

TEST(ChatScreenModel, NamesAndMarginsRestartAfterClose) {
  using K = TChatBubbleKind;
  TChatBubbles bubbles;
  struct Step {
    K kind;
    const char* name;
    int margin;
  } steps[] = {
      {K::Partner, "NotMyMsg1", 2}, {K::Own, "MyMsg1", 15},        {K::Own, "MyMsg2", 2},
      {K::Error, "ErrorMsg1", -1},  {K::Partner, "NotMyMsg2", 15}, {K::Partner, "NotMyMsg3", 2},
      {K::Own, "MyMsg3", 15},
  };
  for (const Step& s : steps) {
    const TChatBubble& b = bubbles.Add(s.kind, "x");
    EXPECT_EQ(b.Name, s.name);
    EXPECT_EQ(b.TopMargin, s.margin) << s.name;
  }
  bubbles.Clear();
  EXPECT_TRUE(bubbles.Items().empty());
  EXPECT_EQ(bubbles.Add(K::Own, "x").Name, "MyMsg1");
  EXPECT_EQ(bubbles.Add(K::Error, "x").Name, "ErrorMsg1");
}

TEST(ChatScreenModel, ScrollRule) {
  using K = TChatBubbleKind;
  // content 1000, bubble 50, view 400: the end is a top over 545.
  EXPECT_TRUE(ChatBubbleScrolls(K::Partner, 546, 1000, 50, 400));
  EXPECT_FALSE(ChatBubbleScrolls(K::Partner, 545, 1000, 50, 400));
  EXPECT_TRUE(ChatBubbleScrolls(K::Own, 0, 1000, 50, 400));
  EXPECT_TRUE(ChatBubbleScrolls(K::Error, 0, 1000, 50, 400));
}

TEST(ChatScreenModel, BubbleLayoutAtItsThresholds) {
  using K = TChatBubbleKind;
  using C = TChatLayoutCase;
  // W = 300, text height 16, time height 14.
  struct Case {
    K kind;
    double textWidth;
    C layout;
    double callout, height;
  } cases[] = {
      {K::Own, 225, C::OneLine, 300, 26},       {K::Own, 225.5, C::TimeBelow, 250.5, 50},
      {K::Own, 275, C::TimeBelow, 300, 50},     {K::Own, 275.5, C::Wrapped, -1, 50},
      {K::Partner, 230, C::OneLine, 255, 26},   {K::Partner, 230.5, C::TimeBelow, 255.5, 50},
      {K::Partner, 275, C::TimeBelow, 300, 50}, {K::Partner, 276, C::Wrapped, -1, 50},
  };
  for (const Case& c : cases) {
    const TChatBubbleLayout l = LayoutChatBubble(c.kind, c.textWidth, 300, 16, 14, kChatTimeWidth);
    EXPECT_EQ(l.Case, c.layout) << c.textWidth;
    EXPECT_EQ(l.CalloutWidth, c.callout) << c.textWidth;
    EXPECT_EQ(l.FrameHeight, c.height) << c.textWidth;
  }
}
