// The way out of a damaged chain through the program's own screens: the real
// core started on the one-machine network's chain that the case damaged, its
// status screen clicked as a user clicks it. Where no other server holds the
// chain no download is offered and nothing is set aside; where one does, the
// download asks first, and only its OK sets the chain aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "Lib.UIText.h"
#include "ScreensWalk.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDamagedHost = 28;
// A server the network may list beside this node.
constexpr int kOtherServer = 128;

class DamagedChainScreens : public TScreensWalkTest {
 protected:
  DamagedChainScreens() : TScreensWalkTest(kDamagedHost, "damaged") {}
  std::string Network() const { return NetworksFolder() + "/local"; }
  std::string Data() const { return Network() + "/data"; }
  // The program started again on the local network chosen before, with
  // `servers` configured and its history damaged in the middle of its
  // transfers (no torn tail; nothing a rebuild mends); its status screen.
  TBlockchainStatus* StartOnTheDamagedChain(const std::vector<std::string>& servers) {
    const std::string config = Network() + "/config";
    nlohmann::json json = nlohmann::json::parse(std::ifstream(config));
    json["servers"] = servers;
    std::ofstream(config, std::ios::trunc) << json.dump();
    std::ofstream(NetworksFolder() + "/use", std::ios::binary) << "local";
    TLedgerFixture history;
    history.BuildWideHistory();
    history.Db.Close();
    fs::create_directories(Data());
    WriteFolderFiles(Data(), FolderFiles(history.Folder.File("data")));
    FlipAnOldTransfer(Data());
    FDamaged = FolderFiles(Data());
    Restart();
    TBlockchainStatus* status = nullptr;
    EXPECT_TRUE(RunUntil(
        [&] {
          status = Active<TBlockchainStatus>();
          return status != nullptr &&
                 status->Label1->text().toStdString() == GetUIText(TUIText::ChainDamaged);
        },
        30s))
        << "the damage is not shown: " << Asked();
    SettleAnimations();
    return status;
  }
  std::vector<std::string> SetAside() const {
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(Network()))
      if (entry.path().filename().string().starts_with("data.damaged-"))
        aside.push_back(entry.path().string());
    return aside;
  }
  std::map<std::string, std::string> FDamaged;
};

TEST_F(DamagedChainScreens, OnTheOnlyServerTheScreenOffersNoDownloadAndSaysWhatToDo) {
  TBlockchainStatus* status = StartOnTheDamagedChain({Loopback(29, kDamagedHost)});
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->RepairButton->isVisible()) << "a download is offered";
  EXPECT_TRUE(status->NoWayOut->isVisible());
  EXPECT_EQ(status->NoWayOut->text().toStdString(), GetUIText(TUIText::ChainHeldNowhereElse));
  KeepPicture(status, "only-server");
  // Nothing on the card starts anything.
  ASSERT_NO_FATAL_FAILURE(Click(status->Layout1));
  EXPECT_EQ(OpenMessage(), nullptr) << DialogText(OpenMessage());
  EXPECT_EQ(SetAside(), std::vector<std::string>{});
  EXPECT_EQ(FolderFiles(Data()), FDamaged) << "the damaged chain was written to";
}

TEST_F(DamagedChainScreens, WithAnotherServerTheDownloadAsksFirstAndOnlyItsOKSetsTheChainAside) {
  TBlockchainStatus* status =
      StartOnTheDamagedChain({Loopback(29, kDamagedHost), Loopback(29, kOtherServer)});
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->RepairButton->isVisible());
  EXPECT_EQ(status->RepairButton->Text->text().toStdString(), GetUIText(TUIText::DownloadChainAgain));
  KeepPicture(status, "download");

  ASSERT_NO_FATAL_FAILURE(Click(status->RepairButton));
  ASSERT_TRUE(RunUntil([&] { return OpenMessage() != nullptr; }, kWindowWait)) << Asked();
  EXPECT_EQ(DialogText(OpenMessage()), GetUIText(TUIText::DownloadChainQuestion));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(OpenMessage()->Frame()->CancelButton()));
  ASSERT_TRUE(RunUntil([&] { return OpenMessage() == nullptr; }, kWindowWait));
  EXPECT_EQ(SetAside(), std::vector<std::string>{}) << "set aside on Cancel";
  EXPECT_EQ(FolderFiles(Data()), FDamaged);
  // The question's shade fades before the screen takes presses again.
  SettleAnimations();

  ASSERT_NO_FATAL_FAILURE(Click(status->RepairButton));
  ASSERT_TRUE(RunUntil([&] { return OpenMessage() != nullptr; }, kWindowWait)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(OpenMessage()->Frame()->OkButton()));
  ASSERT_TRUE(RunUntil([&] { return SetAside().size() == 1; }, kWindowWait)) << Asked();
  EXPECT_EQ(FolderFiles(SetAside()[0]), FDamaged) << "the damaged chain is kept whole";
  EXPECT_TRUE(RunUntil([&] { return DialogText(OpenMessage()).find(SetAside()[0]) != std::string::npos; },
                       kWindowWait))
      << "the user is not told where it is kept: " << Asked();
  EXPECT_TRUE(Core().NetworkSwitched());
}

}  // namespace
