/*
 * Checks how the core's update, news and note commands reach their services and screens. The
 * service and UI doubles write their calls as text into FLog, and the tests compare that text in
 * order. The last test uses the chain fixture instead, where sent requests are collected and then
 * executed on the core's own chain.
 */
#include "AppChainFixture.h"
#include "ScopedEnv.h"

namespace {

using TAppCoreUpdates = TAppCoreFixture;

TEST_F(TAppCoreUpdates, UpdateCommandsReachTheServiceAndTheScreens) {
  StartOn(kTestNet);
  // An unset force flag leaves its slot empty in the logged text, so StartUpdate(false, true)
  // gives two spaces before "silent".
  const struct {
    std::function<void(TAppCore&)> command;
    std::vector<std::string> calls;
  } cases[] = {
      {[](TAppCore& c) { c.StartUpdate(false, true); }, {"Update.DoStartUpdate  silent"}},
      {[](TAppCore& c) { c.StartUpdate(true, false); },
       {"UI.DoBeginUpdate", "UI.WaitLock", "Update.DoStartUpdate force"}},
      {[](TAppCore& c) { c.CancelUpdate(); },
       {"Update.DoCancelUpdate", "UI.DoCancelUpdate", "UI.WaitUnlock"}},
      {[](TAppCore& c) { c.ShowUpdate(); }, {"UI.ShowUpdate", "Update.DoGetUpdatesAsync silent"}},
      {[](TAppCore& c) { c.GetUpdates(false); }, {"Update.DoGetUpdatesSync silent"}},
      {[](TAppCore& c) { c.GetNews(true); }, {"News.GetNewsAsync"}},
      {[](TAppCore& c) { c.GetNews(false); }, {"News.GetNewsSync"}},
      {[](TAppCore& c) { c.SetAvailableUpdate("2.5", "notes", 46001); }, {"UI.SetAvailableUpdate"}},
  };
  for (const auto& c : cases) {
    FLog.Clear();
    c.command(*FCore);
    EXPECT_EQ(FLog.Calls, c.calls);
  }
}

TEST_F(TAppCoreUpdates, TheInstallFolderIsInTheUsersProgramsFolder) {
  TScopedEnv home("HOME", "/home/zoe");
  EXPECT_EQ(FCore->GetInstallFolder(), "/home/zoe/.local/opt/zlnode");
}

TEST_F(TAppCoreUpdates, MovingTheAppReportsTheCopysPath) {
  StartOn(kTestNet);
  // The preset value shows that MoveApp overwrites its out parameter.
  std::string moved = "stale";
  FCore->MoveApp("/opt/zt", moved);
  EXPECT_EQ(moved, "/opt/zt/app");
  EXPECT_TRUE(FLog.Has("Update.DoMoveApp /opt/zt " + NetworksPath()));
}

using TAppCoreRequests = TAppChainFixture;

TEST_F(TAppCoreRequests, NotesAndNodeUpdatesAreSignedRequests) {
  Start();
  SignIn();
  EXPECT_EQ(MessageOf([&] { FCore->AddNote("", "#x", 0); }), "empty note");
  FCore->AddNote("hello", "#greeting", 0);
  FCore->SetNodeUpdate("node-1", "/updates/2.5");
  // The refused empty note sent nothing, so the count covers just the accepted note and the node
  // update.
  EXPECT_EQ(FDoubles.Net->Sent.size(), 2u);
  EXPECT_EQ(ExecuteSent().front(), "") << "the note is accepted on chain";
}

}  // namespace
