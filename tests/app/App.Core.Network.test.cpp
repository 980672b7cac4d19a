/*
 * Drives the core's network switch with recording services and real files in a temporary networks
 * folder. A switch checks the name and the configuration first, then tells the services one after
 * another, and the cases read the shared log FLog, the "use" file and NetworkSwitched() to see how
 * far it came. Faults planted in FLog make a chosen service raise in the middle. Further fixtures
 * damage a chain's files to follow the refusal, the status screen and the repair, including damage
 * that just the later background check finds. Work the core puts off runs when a case turns the
 * message loop.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "AppCoreFixture.h"
#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Blockchain.Token.h"
#include "LedgerFixture.h"
#include "Lib.Folders.h"
#include "Lib.Networks.h"
#include "Lib.UIText.h"

namespace {

class TAppCoreSwitch : public TAppCoreFixture {
 protected:
  // Lets go of a lock that a case still holds when it ends early, so that it does not outlast the
  // test.
  ~TAppCoreSwitch() override { UnlockDataDirectory(FHeldLock); }
  // A lock of another program, taken by a case.
  int FHeldLock = kNoDataDirectoryLock;
};

std::string MessageOfSwitch(TAppCore& core, const std::string& name) {
  return MessageOf([&] { core.DoSwitchNetwork(name); });
}

TEST_F(TAppCoreSwitch, ASavedNetworkIsRestoredAndEveryServiceIsToldInItsOrder) {
  // With a saved name the start goes straight into the switch, without the welcome or the choice
  // of a network.
  WriteFile("use", "testnet");
  FCore->Start();

  const auto net = NetworkFile("testnet");
  // Compared as a whole: a service added to the switch, or moved within it, must be entered here
  // at its place. "null" is the configuration of a network that has no configuration file.
  const std::vector<std::string> expected = {
      "UI.ShowBlockchainStatus", "UI.DoStartWork",
      // The network left: its import, then its session.
      "Net.EndImport", "ImportToken.EndSession", "UI.SetNetwork testnet null", "Stock.Open", "UI.SetAccounts",
      "Cloud.SetNetwork testnet", "Storage.DoSwitchNetwork testnet",
      "Net.DoSwitchNetwork testnet " + net + "/temp", "DEXNode.DoSwitchNetwork testnet",
      "DEXClient.SetNetwork testnet", "WebAccess.DoSwitchNetwork testnet",
      "ImportToken.DoSwitchNetwork testnet", "Royalty.DoSwitchNetwork testnet",
      "Update.DoSwitchNetwork testnet", "ContractsResult.DoSwitchNetwork testnet",
      "Staking.DoSwitchNetwork testnet", "WebApi.DoSwitchNetwork testnet null",
      "DataWebhook.DoSwitchNetwork testnet", "UI.WaitLock"};
  // What the start logs before the status screen is left out. If that entry were absent, the list
  // would be empty and the comparison would fail.
  const auto first = std::find(FLog.Calls.begin(), FLog.Calls.end(), "UI.ShowBlockchainStatus");
  std::vector<std::string> switching(first, FLog.Calls.end());
  EXPECT_EQ(switching, expected);
  EXPECT_TRUE(FCore->NetworkSwitched());
  EXPECT_EQ(FCore->Network(), "testnet");
  EXPECT_TRUE(FCore->Blockchain()->Opened());
  EXPECT_TRUE(std::filesystem::is_directory(net + "/data"));
  EXPECT_TRUE(std::filesystem::is_directory(net + "/logs"));
  EXPECT_EQ(ReadUse(), "testnet");
}

// What the start reads before any screen is shown refuses the start with its
// reason and path, through OnStartFailed; a program already working on the
// networks folder keeps a second one from opening anything of it.
TEST_F(TAppCoreSwitch, AStartThatCannotReadItsFilesSaysWhyAndShowsNothing) {
  const std::string networks = NetworksPath();
  const struct {
    const char* what;
    std::function<void()> damage;
    std::string reason;
  } cases[] = {
      {"networks is a file",
       [&] {
         // Just the parent folder is made, so that the name itself is free to become a file.
         std::filesystem::create_directories(std::filesystem::path(networks).parent_path());
         std::ofstream(networks) << "x";
       },
       "Not a directory: " + networks},
      {"use is a folder", [&] { std::filesystem::create_directories(networks + "/use"); },
       "Is a directory: " + networks + "/use"},
      {"use of 1 GiB",
       [&] {
         WriteFile("use", "");
         // 1 << 30 is 1073741824 bytes. Resizing sets the length without writing that much, so the
         // case stays quick where the file system keeps sparse files.
         std::filesystem::resize_file(networks + "/use", uintmax_t(1) << 30);
       },
       "file too large: " + networks + "/use"},
      {"another program works on the folder",
       [&] {
         WriteFile("use", "testnet");
         // ASSERT_TRUE leaves only this lambda when it fails, so the member takes the handle after
         // the lock is known to be held.
         int held = kNoDataDirectoryLock;
         ASSERT_TRUE(LockDataDirectory(networks, held));
         FHeldLock = held;
       },
       "the program already runs on this data folder\n\n" + networks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row before left a file or a folder under this name, and the next kind of damage needs
    // the place empty.
    std::filesystem::remove_all(networks);
    c.damage();
    // Each row starts a core of its own, so no state of a refused start reaches the next one; all
    // of them record into the same doubles.
    auto core = std::make_shared<TTestAppCore>(MakeRecordingFactories(FDoubles));
    std::vector<std::string> failures;
    core->OnStartFailed = [&failures](const std::string& reason) { failures.push_back(reason); };
    SetAppCore(core);
    FLog.Clear();
    // The failure must arrive through OnStartFailed, exactly once, and not as an exception as
    // well.
    EXPECT_NO_THROW(core->Start());
    EXPECT_EQ(failures, std::vector<std::string>{c.reason});
    EXPECT_TRUE(FLog.Starting("UI.Show").empty()) << "no screen";
    EXPECT_FALSE(std::filesystem::exists(networks + "/testnet")) << "nothing of the network is opened";
    // The fixture's core becomes the current one again before this one is destroyed, so the
    // program is not left with a core that is gone.
    SetAppCore(FCore);
    core.reset();
    UnlockDataDirectory(FHeldLock);
  }
}

// This network has no configuration file here, yet the saved name does not fail the start as an
// unknown name does. The welcome is shown, and StartWork then leads to the choice of a network.
TEST_F(TAppCoreSwitch, DevnetInTheUseFileStartsLikeAFirstRunAndTheFileStays) {
  WriteFile("use", "devnet");
  FCore->Start();
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowWelcome");
  EXPECT_EQ(ReadUse(), "devnet");
  FLog.Clear();
  FCore->StartWork();
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{"UI.ShowBlockchainStatus", "UI.DoStartWork", "UI.ShowNetworkSelect"}));
}

// Names are compared with their case: were "Mainnet" the same as "mainnet", the switch would do
// nothing and neither the saved name nor the new folder would appear.
TEST_F(TAppCoreSwitch, ACapitalisedBuiltInNameIsAnotherNetworkThatNeedsNoConfiguration) {
  StartOn("mainnet");
  FCore->DoSwitchNetwork("Mainnet");
  EXPECT_EQ(FCore->Network(), "Mainnet");
  EXPECT_EQ(ReadUse(), "Mainnet");
  EXPECT_TRUE(std::filesystem::is_directory(NetworkFile("Mainnet/data")));
}

TEST_F(TAppCoreSwitch, AnImportRunningWhileTheNetworkSwitchesEndsOnTheChainsItBeganOn) {
  StartOn("testnet");
  FDoubles.Net->StartLateImport();
  FCore->DoSwitchNetwork("mainnet");
  // ImportFound holds the network the import saw as it ended. "testnet" shows that the switch
  // ended it while the old chains were still in place.
  EXPECT_EQ(FDoubles.Net->ImportFound, "testnet");
  EXPECT_EQ(FCore->Network(), "mainnet");
}

TEST_F(TAppCoreSwitch, SwitchingToTheCurrentNetworkDoesNothing) {
  StartOn("testnet");
  FCore->DoSwitchNetwork("testnet");
  // StartOn leaves the log empty, so any entry here would come from the second request.
  EXPECT_TRUE(FLog.Calls.empty());
}

// Three kinds of refusal: a name that is no plain folder name or has no configuration, a
// configuration that cannot be read, and one that is not a JSON object. After each of them the
// network, the switched state, the saved name and the log must be as before.
TEST_F(TAppCoreSwitch, RefusedSwitchesChangeNothing) {
  struct TCase {
    const char* Name;
    const char* Config;  // nullptr: no configuration file; "": a folder in its place
    std::string Message;
  } cases[] = {
      {"alpha", nullptr, "unknown network \"alpha\""},
      {"testnet\n", nullptr, "unknown network \"testnet\n\""},
      {"beta", "{\"servers\": [", "beta: error reading node configuration"},
      {"gamma", "\xEF\xBB\xBF{} trailing", "gamma: error reading node configuration"},
      // Valid JSON of which no setting could be read.
      {"epsilon", "[{\"servers\": [\"127.0.0.1\"]}]", "epsilon: the node configuration is not a JSON object"},
      {"zeta", "null", "zeta: the node configuration is not a JSON object"},
      // A folder in the configuration's place is no unknown network.
      {"delta", "", "delta: cannot read the node configuration: Is a directory: "},
      // Only plain folder names: a configured folder outside the networks folder stays unknown.
      {"../outside", "{}", "unknown network \"../outside\""},
      {"..", nullptr, "unknown network \"..\""},
      {"a\\b", nullptr, "unknown network \"a\\b\""},
  };
  StartOn("testnet");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string message = c.Message;
    // The empty text asks for a folder where the file should be. The message ends with that
    // folder's path, known just now, so it is appended here.
    if (c.Config != nullptr && *c.Config == '\0') {
      std::filesystem::create_directories(NetworkFile(std::string(c.Name) + "/config"));
      message += NetworkFile(std::string(c.Name) + "/config");
    } else if (c.Config != nullptr) {
      // For "../outside" this writes a real configuration beside the networks folder, so the
      // refusal comes from the name and not from an absent file.
      WriteFile(std::string(c.Name) + "/config", c.Config);
    }
    EXPECT_EQ(MessageOfSwitch(*FCore, c.Name), message);
    EXPECT_EQ(FCore->Network(), "testnet");
    EXPECT_TRUE(FCore->NetworkSwitched());
    EXPECT_EQ(ReadUse(), "testnet");
    EXPECT_TRUE(FLog.Calls.empty());
  }
}

// Each value some service refuses is refused before any service is told of the
// switch: every one of them stays on the network it was on.
TEST_F(TAppCoreSwitch, EveryRefusableValueIsRefusedBeforeAnyServiceMoves) {
  // Each configuration breaks one value and is otherwise acceptable. The schedules fail on the
  // hour 24, past 23, on a doubled space and on a number in place of text. Port 70000 is past
  // 65535, and 18446744073709551615, the largest unsigned 64-bit number, must be refused and not
  // wrapped into the range.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"tasks": {"royalty": {"schedule": "0 24 1,15 * *"}}})",
       "invalid value \"tasks.royalty.schedule\""},
      {R"({"tasks": {"royalty": {"schedule": "0  0 1,15 * *"}}})",
       "invalid value \"tasks.royalty.schedule\""},
      {R"({"tasks": {"royalty": {"schedule": 5}}})", "invalid value \"tasks.royalty.schedule\""},
      {R"({"blockchain": {"discard": "yes"}})",
       "Conversion from string to Boolean at \"blockchain.discard\" is not supported"},
      {R"({"servers": "a"})", "Conversion from string to a list of texts at \"servers\" is not supported"},
      {R"({"services": [1]})", "Conversion from number to string at \"services\" is not supported"},
      {R"({"net": 5})", "Conversion from number to object at \"net\" is not supported"},
      {R"({"net": {"ip4": 5}})", "Conversion from number to string at \"net.ip4\" is not supported"},
      {R"({"net": {"server-enabled": "yes"}})",
       "Conversion from string to Boolean at \"net.server-enabled\" is not supported"},
      {R"({"net": {"max-clients": 0}})", "invalid value \"net.max-clients\""},
      {R"({"snapshot": {"host": 5}})", "snapshot.host is not a text"},
      {R"({"webuser": {"enabled": "yes"}})",
       "Conversion from string to Boolean at \"webuser.enabled\" is not supported"},
      {R"({"http": {"enabled": 1}})",
       "Conversion from number to Boolean at \"http.enabled\" is not supported"},
      {R"({"http": {"port": 70000}})", "invalid value \"http.port\""},
      {R"({"http": {"port": "80"}})", "invalid value \"http.port\""},
      {R"({"http": {"port": 18446744073709551615}})", "invalid value \"http.port\""},
      {R"({"http": {"max_connections": 0}})", "invalid value \"http.max_connections\""},
      {R"({"data": {"sign_require": "no"}})",
       "Conversion from string to Boolean at \"data.sign_require\" is not supported"},
      {R"({"marketplace": {"key_file": 5}})", "marketplace.key_file is not a text"},
      {R"({"staking": {"key_file": 5}})",
       "Conversion from number to string at \"/staking/key_file\" is not supported"},
  };
  StartOn("testnet");
  int n = 0;
  for (const auto& [config, message] : cases) {
    SCOPED_TRACE(config);
    // A new name per row, "refused1", "refused2" and so on, gives each configuration its own
    // folder.
    const std::string name = "refused" + std::to_string(++n);
    WriteFile(name + "/config", config);
    EXPECT_EQ(MessageOfSwitch(*FCore, name), message) << "every value names its key";
    EXPECT_EQ(FCore->Network(), "testnet");
    EXPECT_TRUE(FCore->NetworkSwitched());
    EXPECT_EQ(ReadUse(), "testnet");
    // An empty log is the proof that the check ran ahead of all the services: had one been told
    // before the bad value was found, its entry would stand here.
    EXPECT_TRUE(FLog.Calls.empty());
  }
}

// Services told of a switch that failed on the way hear of no blocks until a
// switch has finished.
TEST_F(TAppCoreSwitch, NoBlocksReachTheServicesWhileASwitchIsIncomplete) {
  StartOn("testnet");
  // The fault is raised when the switch reaches this service. Net comes before it and has moved
  // already, DEXClient comes after it and has not.
  FLog.Faults["DEXNode.DoSwitchNetwork"] = [] { throw ERequireException("dex down", 0); };
  EXPECT_EQ(MessageOfSwitch(*FCore, "mainnet"), "dex down");
  FLog.Clear();
  FCore->BlocksReceived();
  EXPECT_FALSE(FLog.Has("DataWebhook.DoWebhook"));
  EXPECT_FALSE(FLog.Has("Royalty.UpdateTimer"));
  FLog.Faults.clear();
  // The same call that was silent above reaches the webhook once a switch has finished, so the
  // silence came from the unfinished switch.
  FCore->DoSwitchNetwork("mainnet");
  FLog.Clear();
  FCore->BlocksReceived();
  EXPECT_TRUE(FLog.Has("DataWebhook.DoWebhook"));
}

// The saved name is taken whole: what a hand edit left in it fails the start,
// said in full even where a NUL would end the text.
TEST_F(TAppCoreSwitch, AnEditedSavedNameFailsTheStartAndIsSaidWhole) {
  // The length 8 is given because the literal would otherwise end at its NUL. In the message that
  // character is written out as a backslash and a zero.
  const std::pair<std::string, std::string> cases[] = {
      {"testnet\n", "unknown network \"testnet\n\""},
      {std::string("test\0net", 8), "unknown network \"test\\0net\": the name holds a NUL character"},
  };
  for (const auto& [saved, message] : cases) {
    SCOPED_TRACE(message);
    WriteFile("use", saved);
    auto core = std::make_shared<TTestAppCore>(MakeRecordingFactories(FDoubles));
    SetAppCore(core);
    // No OnStartFailed is set, and the start raises. The text is compared through what() as a C
    // string, which a raw NUL would cut short.
    try {
      core->Start();
      ADD_FAILURE() << "no exception";
    } catch (const ERequireException& e) {
      EXPECT_STREQ(e.what(), message.c_str());
    }
    SetAppCore(FCore);
  }
}

TEST_F(TAppCoreSwitch, AConfiguredNetworkGetsItsConfigurationAndItsAutomaticLogIn) {
  WriteFile("alpha/config",
            R"({"http": {"enabled": false}, "autologin": {"name": "a@b.c", "password": "pw"}})");
  StartOn("testnet");
  FCore->DoSwitchNetwork("alpha");
  // The service receives the parsed configuration, so its keys come out sorted, "autologin" before
  // "http", unlike in the file.
  EXPECT_TRUE(FLog.Has(
      R"(WebApi.DoSwitchNetwork alpha {"autologin":{"name":"a@b.c","password":"pw"},"http":{"enabled":false}})"));
  EXPECT_EQ(ReadUse(), "alpha");

  // The automatic log-in waits for the first blocks and runs once after them.
  FLog.Clear();
  // The blocks just put the log-in into the message queue; it runs when the loop is turned.
  FCore->BlocksReceived();
  EXPECT_FALSE(FLog.Has("UI.SetAccount a@b.c"));
  FLoop.ProcessMessages();
  EXPECT_TRUE(FLog.Has("UI.SetAccount a@b.c"));
  EXPECT_TRUE(FLog.Has("UI.ShowAutoLogin a@b.c"));
  // The log-in fails in this case. A single exception shows a single attempt, and the prefix tells
  // the user which log-in it was.
  ASSERT_EQ(FUI.Exceptions.size(), 1u);
  EXPECT_TRUE(FUI.Exceptions[0].starts_with("autologin: ")) << FUI.Exceptions[0];
}

TEST_F(TAppCoreSwitch, WithoutAutomaticLogInTheFirstBlocksOnlyUnlockTheScreens) {
  StartOn("testnet");
  FCore->BlocksReceived();
  FLog.Clear();
  FLoop.ProcessMessages();
  // The comparison covers the whole log, so an attempt to log in without a configured name would
  // show up here.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.WaitUnlock"}));
}

TEST_F(TAppCoreSwitch, AServiceThatRaisesMidSwitchLeavesTheNodeStartingOnItsPreviousNetwork) {
  StartOn("testnet");
  FLog.Faults["DEXNode.DoSwitchNetwork"] = [] { throw ERequireException("dex down", 0); };
  EXPECT_EQ(MessageOfSwitch(*FCore, "mainnet"), "dex down");
  // The saved name still is the previous one, so a restart at this point opens a network that
  // worked.
  EXPECT_EQ(ReadUse(), "testnet");
  EXPECT_FALSE(FCore->NetworkSwitched());
  EXPECT_TRUE(FLog.Has("Net.DoSwitchNetwork mainnet " + NetworkFile("mainnet") + "/temp"));
  EXPECT_FALSE(FLog.Has("DEXClient.SetNetwork mainnet")) << "the switch stops at that service";
  // UI.WaitLock is the last entry of a complete switch, so it must not appear after a broken one.
  EXPECT_FALSE(FLog.Has("UI.WaitLock"));
}

// A network whose chain the switch refuses: the switch stops at the chains,
// before anything writes to them, and the status screen offers the way out.
class TAppCoreDamagedChain : public TAppCoreSwitch {
 protected:
  // Switches to "mainnet" (whose chain folder is then made), back to
  // "testnet", damages mainnet's chain with `damage` and switches to it: the
  // message of the refusal, handled as the core handles a failure.
  std::string SwitchToDamaged(const std::function<void(const std::string& data)>& damage) {
    // The first switch creates the chain's files, and leaving the network again closes them, so
    // the damage is done to files that are not in use.
    StartOn("mainnet");
    FCore->DoSwitchNetwork("testnet");
    Data = NetworkFile("mainnet/data");
    damage(Data);
    // Taken after the damage: later comparisons with it show that neither the refused switch nor
    // an unanswered question wrote to the folder.
    Damaged = ChainFiles(Data);
    FLog.Clear();
    try {
      // Just EChainDamaged counts as the refusal; any other exception passes through and fails the
      // case.
      FCore->DoSwitchNetwork("mainnet");
    } catch (const EChainDamaged& e) {
      FCore->HandleException(e);
      return e.what();
    }
    return "no refusal";
  }
  static std::map<std::string, std::string> ChainFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // The lock file is no chain data and would disturb the comparison.
      if (entry.path().filename() == kLockFileName) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return files;
  }

  // The folder of mainnet's chain, set by SwitchToDamaged; read it only after that call.
  std::string Data;
  // The damaged folder's files by name, each with its whole contents.
  std::map<std::string, std::string> Damaged;
};

TEST_F(TAppCoreDamagedChain, TheSwitchStopsAtTheDamagedChainAndTheStatusScreenSaysSo) {
  // A file of length 0 has lost even the initial block. The transfers cannot be rebuilt from the
  // other files, and no other server is configured, so no repair is offered.
  EXPECT_EQ(SwitchToDamaged(
                [](const std::string& data) { std::filesystem::resize_file(data + "/tokens-transfer", 0); }),
            "tokens-transfer has no initial block");
  EXPECT_FALSE(FCore->NetworkSwitched());
  EXPECT_EQ(ReadUse(), "testnet");
  EXPECT_FALSE(FLog.Has("Net.DoSwitchNetwork mainnet " + NetworkFile("mainnet") + "/temp"))
      << "nothing works on the chain";
  EXPECT_TRUE(FLog.Has("UI.ShowBlockchainStatus"));
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowChainDamaged tokens-transfer no way out");
  EXPECT_FALSE(FLog.Has("UI.ShowMessageOKCancel")) << "no offer to delete it";
  EXPECT_EQ(ChainFiles(Data), Damaged);
}

TEST_F(TAppCoreDamagedChain, ARebuildMendsDamagedStateAndTheSwitchGoesOn) {
  // The state can be computed again from the transfers, which are intact here, so a rebuild is
  // offered and no download is needed.
  SwitchToDamaged([](const std::string& data) { std::filesystem::resize_file(data + "/tokens-state", 0); });
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowChainDamaged tokens-state rebuild");
  // The repair does more than mend the files: it also takes up the refused switch and finishes it,
  // which the checks below rely on.
  FCore->RepairBlockchain();
  EXPECT_TRUE(FCore->NetworkSwitched());
  EXPECT_EQ(FCore->Network(), "mainnet");
  EXPECT_TRUE(FLog.Has("Net.DoSwitchNetwork mainnet " + NetworkFile("mainnet") + "/temp"));
  // A state record takes 40 bytes, so the rebuilt file holds exactly one.
  EXPECT_EQ(std::filesystem::file_size(Data + "/tokens-state"), 40u);
}

// Where the network knows no server but this node, the chain is on no other:
// the screen offers no download, and the core, asked anyway, refuses with
// the screen's words and sets nothing aside.
TEST_F(TAppCoreDamagedChain, WhereNoOtherServerHoldsTheChainNothingIsSetAside) {
  // Three ways to have no other server: no file at all, a file without a server list, and a list
  // with just this node's own address, which must not count as another holder of the chain.
  const struct {
    const char* What;
    std::string Config;
  } cases[] = {
      {"no configuration", ""},
      {"no servers listed", R"({"net": {"ip4": "127.0.0.1"}})"},
      {"this node alone", R"({"servers": ["127.0.0.1"], "net": {"ip4": "127.0.0.1"}})"},
  };
  SwitchToDamaged(
      [](const std::string& data) { std::filesystem::resize_file(data + "/tokens-transfer", 0); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Removed first, so the row with the empty text really has no configuration and does not read
    // that of an earlier row.
    std::filesystem::remove(NetworkFile("mainnet/config"));
    if (!c.Config.empty()) WriteFile("mainnet/config", c.Config);
    FLog.Clear();
    try {
      // Switched here directly and not through SwitchToDamaged, which would start over and damage
      // the chain a second time. The configuration is read anew at each attempt.
      FCore->DoSwitchNetwork("mainnet");
    } catch (const EChainDamaged& e) {
      FCore->HandleException(e);
    }
    EXPECT_EQ(FLog.Calls.back(), "UI.ShowChainDamaged tokens-transfer no way out");
    EXPECT_EQ(MessageOf([&] { FCore->RepairBlockchain(); }), GetUIText(TUIText::ChainHeldNowhereElse));
    EXPECT_FALSE(FLog.Has("UI.ShowMessageOKCancel"));
    EXPECT_EQ(ChainFiles(Data), Damaged) << "the chain stays as it is";
    // A chain set aside would stand beside the data folder under a name beginning with
    // "data.damaged-".
    for (const auto& entry : std::filesystem::directory_iterator(NetworkFile("mainnet")))
      EXPECT_FALSE(entry.path().filename().string().starts_with("data.damaged-")) << entry.path();
    EXPECT_FALSE(FCore->NetworkSwitched());
  }
}

// "Delete blockchain" on the refused chain asks in the words of that chain's
// network, not of the network the node worked on before: with no other server
// it cannot promise the chain again.
TEST_F(TAppCoreDamagedChain, DeletingARefusedChainSaysWhetherItCanBeLoadedAgain) {
  SwitchToDamaged(
      [](const std::string& data) { std::filesystem::resize_file(data + "/tokens-transfer", 0); });
  // The second row lists a server besides this node, so the chain can be promised again; without a
  // configuration it cannot.
  const std::pair<std::string, TUIText> cases[] = {
      {"", TUIText::ChainCannotBeLoadedAgain},
      {R"({"servers": ["127.0.0.1", "198.51.100.20"], "net": {"ip4": "127.0.0.1"}})",
       TUIText::BlockchainReloadedAtStart},
  };
  for (const auto& [config, said] : cases) {
    SCOPED_TRACE(config);
    std::filesystem::remove(NetworkFile("mainnet/config"));
    // Written after the switch was refused, so the question has to look at the refused network's
    // configuration as it is now.
    if (!config.empty()) WriteFile("mainnet/config", config);
    // Handed over directly, as the core would receive it when the user asks for the deletion. The
    // code kPanicCorruptedChain makes it a question in place of a plain message.
    FCore->HandleException(EPanicException("USER ACTION", kPanicCorruptedChain));
    EXPECT_EQ(FLog.Calls.back(),
              "UI.ShowMessageOKCancel blockchain is corrupted: USER ACTION\n\n" + GetUIText(said));
  }
  EXPECT_EQ(ChainFiles(Data), Damaged) << "nothing is deleted unanswered";
}

// With another server the download stays, but only once the user agreed to
// what it loses: the question first, nothing set aside on its Cancel.
TEST_F(TAppCoreDamagedChain, DamagedDataIsSetAsideOnlyOnceTheQuestionIsAnswered) {
  // Must be in place before the switch, as the way out shown on the status screen depends on the
  // servers listed.
  WriteFile("mainnet/config", R"({"servers": ["127.0.0.1", "198.51.100.20"], "net": {"ip4": "127.0.0.1"}})");
  SwitchToDamaged(
      [](const std::string& data) { std::filesystem::resize_file(data + "/tokens-transfer", 0); });
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowChainDamaged tokens-transfer download");
  FCore->RepairBlockchain();
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowMessageOKCancel " + GetUIText(TUIText::DownloadChainQuestion));
  EXPECT_EQ(ChainFiles(Data), Damaged) << "nothing is set aside before the answer";
  // Takes the answer's callback out and leaves null behind, so the second answer below can only go
  // to a question that was asked anew. False is Cancel.
  std::exchange(FUI.OKCancelProc, nullptr)(false);
  EXPECT_EQ(ChainFiles(Data), Damaged) << "nothing is set aside on Cancel";
  EXPECT_FALSE(FCore->NetworkSwitched());
  FCore->RepairBlockchain();
  std::exchange(FUI.OKCancelProc, nullptr)(true);
  std::string aside;
  // The name's ending is not fixed, so the folder is looked up by its beginning.
  for (const auto& entry : std::filesystem::directory_iterator(NetworkFile("mainnet")))
    if (entry.path().filename().string().starts_with("data.damaged-")) aside = entry.path().string();
  ASSERT_FALSE(aside.empty()) << "the damaged folder is kept";
  // The folder is moved aside whole: the kept copy has the same files and bytes as the damaged
  // one.
  EXPECT_EQ(ChainFiles(aside), Damaged);
  EXPECT_TRUE(FLog.Has("UI.ShowMessage " + FormatUIText(TUIText::ChainKeptAside, {aside})));
  EXPECT_TRUE(FCore->NetworkSwitched());
  // The one block is the initial one that a newly made chain begins with.
  EXPECT_EQ(FCore->Blockchain()->MasterChain()->Count(), 1) << "an empty chain, to be downloaded";
}

// A database too large for the check on opening to read whole (its bounds
// lowered here) whose old balance was changed: the check on opening passes it,
// the background check finds it once the screens are quiet, and the status
// screen shows it as it shows a chain refused on opening, with the same way out.
class TAppCoreOldDamage : public TAppCoreDamagedChain {
 protected:
  // Puts the chain of "testnet" with an old balance changed, and starts the
  // core with the check on opening's bounds lowered, so that it passes the
  // chain and leaves the change to the background check. The holding changed.
  int64_t StartOnOldDamage() {
    TLedgerFixture ledger;
    const int64_t old = ledger.NewHolding(1, 1, "old");
    const int64_t recent = ledger.NewHolding(1, 1, "recent");
    // All 30 transfers to the old holding come before the 30 to the recent one, so the end of the
    // chain does not touch the old balance.
    for (int64_t holding : {old, recent})
      for (int n = 0; n < 30; ++n) ledger.Transfer(0, holding, 1);
    // Copied out before the ledger closes; the damage is then done to the copy, not to the
    // ledger's own files.
    std::map<std::string, std::string> files = ledger.DataFiles();
    ledger.Db.Close();
    // Records of 40 bytes follow each other by holding number, so this is byte 16 of the old
    // holding's record; for holding 5 it would be byte 216. One flipped bit leaves the file's
    // length and all the other records as they were.
    files["tokens-state"][size_t(40 * old + 16)] ^= 1;
    std::filesystem::create_directories(NetworkFile("testnet/data"));
    WriteFolderFiles(NetworkFile("testnet/data"), files);
    FCore->SteadyNow = [this] { return Now; };
    FCore->Start();
    // No network is saved, so the start opens no chain. The bounds must be lowered before a case
    // switches to "testnet", because the check on opening runs in that switch.
    FCore->Blockchain()->SetCheckBounds(0, 10);
    return old;
  }
  // The core's clock in these cases: SteadyNow reads this field, so a case moves time by adding to
  // it, without waiting.
  std::chrono::steady_clock::time_point Now{std::chrono::hours(1)};
};

TEST_F(TAppCoreOldDamage, TheBackgroundCheckShowsOldDamageAsTheCheckOnOpeningDoes) {
  const int64_t old = StartOnOldDamage();
  auto& now = Now;
  FCore->DoSwitchNetwork("testnet");
  FLog.Clear();
  ASSERT_TRUE(FCore->NetworkSwitched());
  // The opening has passed the chain with its damage, and the full check is still owed; otherwise
  // the rest of the case would prove nothing.
  ASSERT_TRUE(FCore->Blockchain()->FullCheckPending());
  // Nothing is checked while the user works.
  FCore->NoteUserInput();
  // One millisecond short of the quiet time, so even a hundred ticks must not start the check.
  now += std::chrono::milliseconds(TAppCore::kUserQuietMs - 1);
  for (int n = 0; n < 100; ++n) FCore->FullCheckTick();
  EXPECT_TRUE(FCore->NetworkSwitched());
  EXPECT_FALSE(FLog.Has("UI.ShowChainDamaged tokens-state rebuild"));
  // Exactly the quiet time since the last input, which is enough.
  now += std::chrono::milliseconds(1);
  // The check advances tick by tick. The limit of 100 keeps a check that does not come to an end
  // from hanging the test.
  for (int n = 0; n < 100 && FCore->Blockchain()->FullCheckPending(); ++n) FCore->FullCheckTick();
  EXPECT_FALSE(FCore->NetworkSwitched());
  EXPECT_TRUE(FLog.Has("UI.ShowBlockchainStatus"));
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowChainDamaged tokens-state rebuild");
  // The damaged chains have been closed, so nothing can go on working with the wrong balance.
  EXPECT_EQ(MessageOf([&] { FCore->Blockchain()->TransferChain(); }), "blockchain not opened");
  FCore->RepairBlockchain();
  EXPECT_TRUE(FCore->NetworkSwitched());
  EXPECT_EQ(FCore->Blockchain()->Damage(), nullptr);
  // Thirty transfers of 1 give 30, so the rebuild took the balance from the transfers and not from
  // the changed record.
  EXPECT_EQ(FCore->Blockchain()->StateTokenChain()->Get(old).Data.Amount, 30u);
}

// A step of the switch after the check on opening that fails (one that reads
// what the check left for later) leaves the background check running: the
// damage is found and shown as the check on opening shows it.
TEST_F(TAppCoreOldDamage, TheBackgroundCheckRunsAlsoWhenALaterStepOfTheSwitchFails) {
  StartOnOldDamage();
  // Net is told after the chains have been opened, so the fault leaves them open with their full
  // check pending although the switch fails.
  FLog.Faults["Net.DoSwitchNetwork"] = [] { throw EInOutError("Invalid argument: tokens-owned"); };
  EXPECT_THROW(FCore->DoSwitchNetwork("testnet"), EInOutError);
  ASSERT_FALSE(FCore->NetworkSwitched());
  ASSERT_TRUE(FCore->Blockchain()->FullCheckPending());
  // No tick is called by hand here: the message loop itself must bring the check round. The 60
  // seconds are just a limit.
  EXPECT_TRUE(
      FLoop.RunUntil([&] { return !FCore->Blockchain()->FullCheckPending(); }, std::chrono::seconds(60)))
      << "the background check does not run";
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowChainDamaged tokens-state rebuild");
}

TEST_F(TAppCoreDamagedChain, ATornTailIsRolledBackAndTheUserIsTold) {
  EXPECT_EQ(SwitchToDamaged([](const std::string& data) {
              // Transfer records take 112 bytes. The new chain holds one, so this lengthens the
              // file to 356 bytes: the good record, two records of zeros and a torn piece of 20.
              // The rollback must cut it to 112 again.
              std::filesystem::resize_file(data + "/tokens-transfer", 3 * 112 + 20);
            }),
            "no refusal");
  EXPECT_TRUE(FCore->NetworkSwitched());
  EXPECT_EQ(std::filesystem::file_size(Data + "/tokens-transfer"), 112u);
  // A rollback is no refusal, so the user learns of it from this record, which names the place
  // where the cut part is kept.
  const TChainRollBack* rolledBack = FCore->Blockchain()->RolledBack();
  ASSERT_NE(rolledBack, nullptr);
  EXPECT_TRUE(std::filesystem::exists(rolledBack->Kept));
  EXPECT_TRUE(FLog.Has("UI.ShowMessage " + FormatUIText(TUIText::ChainRolledBack, {"0", rolledBack->Kept})));
}

TEST_F(TAppCoreSwitch, AFailedSwitchCanBeTriedAgain) {
  StartOn("testnet");
  FLog.Faults["DEXNode.DoSwitchNetwork"] = [] { throw ERequireException("dex down", 0); };
  EXPECT_EQ(MessageOfSwitch(*FCore, "mainnet"), "dex down");
  FLog.Faults.clear();
  // The failed attempt must not make "mainnet" count as the current network, or this call would do
  // nothing, as a switch to the current one does.
  FCore->DoSwitchNetwork("mainnet");
  EXPECT_TRUE(FLog.Has("DEXClient.SetNetwork mainnet"));
  EXPECT_TRUE(FCore->NetworkSwitched()) << "log-in is open again";
  EXPECT_EQ(FCore->Network(), "mainnet");
  EXPECT_EQ(ReadUse(), "mainnet");
}

TEST_F(TAppCoreSwitch, ASwitchAskedForDuringASwitchRunsAfterItTheLastOneWins) {
  WriteFile("alpha/config", "{}");
  WriteFile("beta/config", "{}");
  StartOn("testnet");
  // A screen asks for other networks while it is told of the new one.
  bool asked = false;
  // The fault serves as a hook that runs inside the switch. It asks just the first time; otherwise
  // the switch to "alpha" would ask again when it tells the screens, and so on without end.
  FLog.Faults["UI.SetNetwork"] = [&] {
    if (std::exchange(asked, true)) return;
    FCore->DoSwitchNetwork("beta");
    FCore->DoSwitchNetwork("alpha");
  };
  FCore->DoSwitchNetwork(kMainNet);
  // The requests made inside were put off: the running switch finished on its own network, with
  // its chains open there.
  EXPECT_EQ(FCore->Network(), kMainNet);
  EXPECT_EQ(FCore->Blockchain()->DataPath(), NetworkFile("mainnet/data"));
  FLoop.ProcessMessages();
  // Of the two waiting requests the later replaced the earlier, so "beta" is not even passed
  // through.
  EXPECT_FALSE(FLog.Has("UI.SetNetwork beta {}"));
  EXPECT_EQ(FCore->Network(), "alpha");
  EXPECT_EQ(FCore->NetDataPath(), NetworkFile("alpha"));
  EXPECT_EQ(FCore->Blockchain()->Network(), "alpha");
  EXPECT_EQ(FCore->Blockchain()->DataPath(), NetworkFile("alpha/data"));
  EXPECT_EQ(ReadUse(), "alpha");
  EXPECT_TRUE(FCore->NetworkSwitched());
}

TEST_F(TAppCoreSwitch, AnEmptyNameDeletesTheSavedNetworkAndAsksForARestart) {
  StartOn("testnet");
  try {
    FCore->DoSwitchNetwork("");
    FAIL() << "no exception";
  } catch (const EPanicException& e) {
    // The code and the text are both checked: an empty name ends in a request to restart, not in
    // an ordinary refusal.
    EXPECT_EQ(e.Code(), kPanicEnvironment);
    EXPECT_EQ(e.Message(), GetUIText(TUIText::RestartApplication));
  }
  EXPECT_FALSE(UseExists());
}

TEST_F(TAppCoreSwitch, TheOfferedNetworksAreTheBuiltInOnesThenTheOtherFolders) {
  FCore->Start();
  // "Devnet" and "TESTNET" differ from built-in names in case alone and are not offered, and
  // "mainnet" is not listed twice. The "use" entry written below is a file, so it is no network
  // either.
  for (const char* folder : {"mainnet", "Devnet", "alpha", "TESTNET"}) {
    std::filesystem::create_directories(NetworkFile(folder));
  }
  WriteFile("use", "alpha");
  EXPECT_EQ(FCore->GetNetworks(), (std::vector<std::string>{"testnet", "mainnet", "alpha"}));
}

TEST_F(TAppCoreSwitch, TheExplorerAddressDependsOnTheNetwork) {
  FCore->ExplorerHost = "https://example.test";
  // Before any network is chosen there is no address to give.
  EXPECT_EQ(FCore->GetExplorerURL("/tx/1"), "");
  StartOn("testnet");
  EXPECT_EQ(FCore->GetExplorerURL("/tx/1"), "https://example.test/explorer/stage/tx/1");
  StartOn("mainnet");
  EXPECT_EQ(FCore->GetExplorerURL(""), "https://example.test/explorer/main");
  // Unlike "testnet" and "mainnet", this network can be switched to only with a configuration.
  WriteFile("devnet/config", "{}");
  FCore->DoSwitchNetwork("devnet");
  EXPECT_EQ(FCore->GetExplorerURL("/a"), "https://example.test/explorer/dev/a");
  WriteFile("alpha/config", "{}");
  FCore->DoSwitchNetwork("alpha");
  // A configured network without an explorer of its own gives an empty text, not the address of
  // another network.
  EXPECT_EQ(FCore->GetExplorerURL("/a"), "");
}

}  // namespace

namespace {

TEST_F(TAppCoreSwitch, ASwitchClosesTheChainsOnlyAfterARunningImportLeftThem) {
  StartOn("testnet");
  std::atomic<bool> holding = false, released = false;
  std::thread import([&] {
    // Holding the chain's monitor stands for an import that is still writing. The switch has to
    // take the same monitor before it closes the chains.
    std::lock_guard lock(FCore->Blockchain()->Monitor());
    holding = true;
    // Long enough for the switch to reach the monitor while it is held; one that did not wait
    // would be likely to return before "released" is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    released = true;
  });
  while (!holding) std::this_thread::yield();
  FCore->DoSwitchNetwork("mainnet");
  // True only if the switch outlasted the holder, since the flag is set just before the monitor is
  // let go.
  EXPECT_TRUE(released);
  import.join();
  EXPECT_TRUE(FCore->Blockchain()->Opened());
  EXPECT_EQ(FCore->Blockchain()->Network(), "mainnet");
}

}  // namespace

namespace {

TEST_F(TAppCoreSwitch, SelectingNoAccountMovesEveryServiceOffTheAccount) {
  StartOn("testnet");
  FCore->SetAccount("");
  // Selecting no account goes through the whole sequence even though nobody was signed in:
  // sessions end first, then the services get account 0, and the screens are unlocked last.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{
                            "ImportToken.EndSession", "DEXClient.Disconnect", "DEXClient.SetAuth",
                            "Stock.DEXDisconnect", "WalletClient.Cancel", "Cloud.Cancel", "Cloud.SetAuth",
                            "Royalty.SetAccount 0", "ContractsResult.SetAccount 0", "Nft.SetAccount 0",
                            "Staking.SetAccount 0", "UI.WaitCancel", "UI.SetAccount", "UI.WaitUnlock"}));
  FLog.Clear();
  // Unlike the selection above, a log-out without an account does nothing at all.
  FCore->Logout();  // nobody is logged in
  EXPECT_TRUE(FLog.Calls.empty());
}

}  // namespace
