// The node's chat relay: off unless the settings switch it on, then listening
// where they say; a relay that cannot listen leaves the program without one.
#include <gtest/gtest.h>

#include <chrono>

#include "Chat.Client.h"
#include "Lib.PlainMainLoop.h"
#include "Loopback.h"
#include "Main.ChatRelay.h"

namespace {

TEST(NodeChatRelay, RunsOnlyWhenSwitchedOnAndWhereTheSettingsSay) {
  TPlainMainLoop loop;
  TChatSettings settings;
  settings.RelayAddress = Loopback(29, 9);
  EXPECT_EQ(StartChatRelay(settings), nullptr) << "off by default";

  settings.RunRelay = true;
  settings.RelayMaxPerAddress = 3;
  const std::unique_ptr<TChatRelay> relay = StartChatRelay(settings);
  ASSERT_NE(relay, nullptr);
  EXPECT_TRUE(relay->Active());
  EXPECT_EQ(relay->MaxClientsPerAddress, 3);
  TChatClient client;
  client.Host = settings.RelayAddress;
  client.Connect();
  ASSERT_TRUE(loop.RunUntil([&] { return !client.MyID().empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(relay->IDs(), std::vector<std::string>{client.MyID()});

  EXPECT_EQ(StartChatRelay(settings), nullptr) << "the port is taken";
  client.Disconnect();
}

}  // namespace
