#pragma once
// A walk on the one-machine network whose node also serves as the network's
// storage (on the walk's own address). Every block wants two copies, so a
// second white storage of the logged-in account can stand by on another
// address of the walk's area.
#include <filesystem>
#include <fstream>

#include "Form.StorageExplorer.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "ScreensWalk.h"
#include "Storage.Core.h"
#include "Storage.DistributedStorage.h"
#include "Storage.WhiteStorage.h"
#include "Transaction.Core.h"

class TStorageNodeWalkTest : public TScreensWalkTest {
 protected:
  TStorageNodeWalkTest(int host, int peerHost, std::string walk)
      : TScreensWalkTest(host, std::move(walk)), FPeerHost(peerHost) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ExpectLockedHost(FPeerHost));
    TScreensWalkTest::SetUp();
  }
  // The node's storage listens on the network's own address only.
  TAppServiceFactories Factories() override {
    TAppServiceFactories factories = ProgramFactories(TProgramSettings{}, {});
    TStorageCoreSettings storage;
    storage.ListenAddress = Loopback(29, FHost);
    factories.StorageCore = StorageCoreFactory(storage, ScreensStorageReports());
    return factories;
  }
  void TearDown() override {
    FPeer.reset();
    FPeerStore.reset();
    FPeerQueries.reset();
    TScreensWalkTest::TearDown();
  }
  // The second storage: registered on chain for the logged-in account, then
  // served from the peer's address.
  void StartPeerStorage() {
    constexpr char kIdentity[] = "walk-peer-storage";
    constexpr int64_t kSizeKb = 100 * 1024;
    FPeerQueries = std::make_unique<TQueriesCore>(*Core().Blockchain());
    TTransactionCore signer(*Core().Blockchain(), *FPeerQueries);
    const int64_t account = Core().GetAccountID();
    signer.SetPrivateKey(account, Core().AccountsCore()->GetPrivateKey());
    Core().SendRequest(
        signer.GetRequestAddStorage(static_cast<int32_t>(account), kIdentity, "peer",
                                    Loopback(29, FPeerHost) + ":" + std::to_string(kStoragePort), kSizeKb));
    ASSERT_TRUE(RunUntil([&] { return FPeerQueries->Storage().GetStorage(kIdentity).StorageID != 0; }, 90s))
        << Asked();
    const std::string folder = TFolder::Combine(NetworksFolder(), "peer-storage");
    std::filesystem::create_directories(folder);
    FPeerStore = std::make_unique<TDistributedStorage>(folder);
    FPeerStore->Allocate(kSizeKb);
    FPeer = std::make_unique<TWhiteStorage>(kIdentity, *FPeerQueries, *FPeerStore, Loopback(29, FPeerHost));
  }
  // A message box answered OK (Cancel when `ok` is false); its text.
  std::string Answer(bool ok = true) {
    EXPECT_TRUE(RunUntil([&] { return OpenMessage() != nullptr; }, 30s)) << Asked();
    TKitDialog* box = OpenMessage();
    if (box == nullptr) return {};
    const std::string text = DialogText(box);
    SettleAnimations();
    Click(ok ? static_cast<QWidget*>(box->Frame()->OkButton()) : box->Frame()->CancelButton());
    RunUntil([&] { return OpenMessage() == nullptr; }, kWindowWait);
    return text;
  }
  // The file names a list of the explorer shows.
  static std::vector<std::string> Names(const TScrollViewFrame* list) {
    std::vector<std::string> names;
    for (TFileItemFrame* row : TStorageExplorerForm::Rows(list))
      names.push_back(row->TagString.toStdString());
    return names;
  }
  // `open` clicked, the password question it raises answered with
  // `password` and OK: the download's message, answered OK.
  void DownloadWithPassword(QWidget* open, const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(Click(open));
    ASSERT_TRUE(RunUntil([&] { return OpenQuestion() != nullptr; }, kWindowWait)) << Asked();
    TKitDialog* question = OpenQuestion();
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Type(question->Frame()->Field(), password));
    ASSERT_NO_FATAL_FAILURE(Click(question->Frame()->OkButton()));
    EXPECT_EQ(Answer(), GetUIText(TUIText::DownloadedSuccessfully));
  }
  // The network's log of `tag`, for a failure's message.
  static std::string Log(const std::string& tag) {
    std::ifstream in(NetworksFolder() + "/local/logs/" + tag + ".log");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // The tails of every log of the network.
  static std::string Logs() {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(NetworksFolder() + "/local/logs")) {
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      all += "\n== " + entry.path().filename().string() + "\n" +
             text.substr(text.size() > 1500 ? text.size() - 1500 : 0);
    }
    return all;
  }

 private:
  int FPeerHost;
  std::unique_ptr<TQueriesCore> FPeerQueries;
  std::unique_ptr<TDistributedStorage> FPeerStore;
  std::unique_ptr<TWhiteStorage> FPeer;
};
