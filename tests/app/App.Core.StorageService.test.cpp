// The core's storage commands on the real storage service: the node's storage
// registered under the service's identity, and a file uploaded to the two
// storages the chain places it on and downloaded back whole.

#include <filesystem>
#include <fstream>
#include <map>

#include "AppChainFixture.h"
#include "Blockchain.DataTypes.h"
#include "Lib.Folders.h"
#include "Queries.Storage.h"
#include "Storage.Core.h"
#include "Transaction.Types.Storage.h"

namespace {

// A storage on 127.0.0.1 that keeps the blocks sent to it (600) and serves them (800).
class TKeepingStorage {
 public:
  // The handlers are set before Start and Connect, so no connection or package can arrive with
  // nobody to take it.
  TKeepingStorage() {
    Listener.OnAccept = [this](TTCPSocket&) {
      auto socket = std::make_unique<TStorageSocket>(Listener.Accept());
      // The plain pointer outlives the move into Peers: the move hands over ownership, while the
      // socket stays where it is on the heap until Peers is destroyed.
      TStorageSocket* s = socket.get();
      s->OnReceived = [this, s](TTCPSocket&) { Received(*s); };
      s->Connect();
      Peers.push_back(std::move(socket));
    };
    // Port 0 lets the system pick a free port, so two of these can listen side by side; EndPoint
    // reads back the port chosen.
    Listener.Start(0, "127.0.0.1");
  }
  // The listener ends first, so that OnAccept does not add to Peers while the loop walks it.
  ~TKeepingStorage() {
    Listener.Terminate();
    for (auto& peer : Peers) peer->Terminate();
  }
  std::string EndPoint() const { return "127.0.0.1:" + std::to_string(Listener.Port()); }

  // Keyed by file and part number, so a block sent twice replaces itself and the size counts
  // distinct parts.
  std::map<std::pair<int32_t, int32_t>, TBytes> Blocks;

 private:
  // One read may hold several packages; each is answered on the same socket with the reply form of
  // its own header.
  void Received(TStorageSocket& socket) {
    size_t dropped = 0;
    for (const TStoragePackage& package : ReadStorageMessage(socket.DataStream->Bytes(), dropped)) {
      TDataTransfer header;
      if (!ReadTransfer(package.Payload(), header)) continue;
      const auto key = std::make_pair(header.IDFile, header.IDPart);
      if (package.typ == kPackageUpload) {
        // The block is whatever follows the header. It is copied, because the span only looks into
        // the package's payload.
        const auto block = package.Payload().subspan(sizeof header);
        Blocks[key] = TBytes(block.begin(), block.end());
        socket.SendPackage(ResponseBytes(header.Reply(), 1), kPackageUploadResult);
      } else if (package.typ == kPackageDownload) {
        const auto found = Blocks.find(key);
        if (found == Blocks.end()) {
          socket.SendPackage(ResponseBytes(header.Reply(), 0), kPackageNotFound);
        } else {
          socket.SendPackage(TransferBytes(header.Reply(), found->second.data(), found->second.size()),
                             kPackageData);
        }
      }
    }
  }

  TStorageSocket Listener;
  std::vector<std::unique_ptr<TStorageSocket>> Peers;
};

class TAppCoreStorageService : public TAppChainFixture {
 protected:
  TAppCoreStorageService() {
    // The core made again, with the real storage service.
    SetAppCore(nullptr);
    FCore.reset();
    TAppServiceFactories factories = MakeRecordingFactories(FDoubles);
    TStorageCoreSettings settings;
    settings.ListenAddress = "127.0.0.1";
    settings.Port = 0;
    // Only the storage factory is replaced; the other services stay recording doubles, so requests
    // still end up in FDoubles.Net->Sent.
    factories.StorageCore = StorageCoreFactory(settings);
    FCore = std::make_shared<TTestAppCore>(std::move(factories));
    SetAppCore(FCore);
    // 100000 units at 2 decimals are 1000 NUBX, all moved into the user's holding.
    const int64_t nubx = Ledger.CreateToken(User, "NUBX", "Nubx", 100000, 2, 0);
    Ledger.Transfer(0, Ledger.NewHolding(User, nubx, ""), 100000);
  }
  void StartAndSignIn() {
    Start();
    FCore->DiskFreeKb = 1048576;
    SignIn();
    // What the sign-in sent counts as executed already, so the single result a test expects from
    // ExecuteSent is that of its own command.
    Executed = FDoubles.Net->Sent.size();
  }
  // Runs the loop until `done` holds, at most 10 s.
  bool WaitFor(const std::function<bool()>& done) {
    // The condition is tested before the deadline, so one that holds already succeeds without
    // running the loop. Slices of 10 ms let the deadline be seen even when nothing arrives.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      FLoop.RunUntil(done, std::chrono::milliseconds(10));
    }
    return true;
  }
};

TEST_F(TAppCoreStorageService, TheNodesStorageIsRegisteredUnderTheServicesIdentity) {
  StartAndSignIn();
  FCore->CreateStorage("shelf", 102400);
  // The request just sent is the last one; its parameters carry the identity the service made,
  // which must match the bytes kept on disk.
  const TDataStorage sent = TDataStorage::Parse(SentRequest(FDoubles.Net->Sent.size() - 1).Params);
  ASSERT_EQ(sent.Identity.size(), 32u);
  std::ifstream file(NetworkFile("testnet/data-storage/storage-identity"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), sent.Identity);
  // An empty result means the request was carried out. Only then can BlocksReceived show the core
  // a chain with the storage on it.
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->BlocksReceived();
  EXPECT_EQ(TQueriesStorage(*FCore->Blockchain()).GetStorage(sent.Identity).StorageName, "shelf");
  // The screens hear of the node's storage from the service.
  const std::vector<std::string> scopes = FLog.Starting("UI.SetStorageScope");
  ASSERT_FALSE(scopes.empty());
  EXPECT_EQ(scopes.back(), "UI.SetStorageScope shelf");
}

TEST_F(TAppCoreStorageService, AnUploadedFileComesBackWhole) {
  TKeepingStorage first, second;
  // Both storages are on the chain before the node starts, with the end points of the live
  // listeners, so the upload really connects to them.
  Ledger.AddStorage(Other, std::string(32, 'a'), "first", first.EndPoint(), 200000);
  Ledger.AddStorage(Other, std::string(32, 'b'), "second", second.EndPoint(), 200000);
  StartAndSignIn();
  std::string content(3000, '\0');
  // The bytes run 1, 14, 27 and so on. As 13 is odd, all 256 values occur, zero and line ends
  // included, so any handling as text would show.
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 13 + 1);
  std::filesystem::create_directories(FTemp.File("files"));
  const std::string path = FTemp.File("files/notes.bin");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // DoAddFile reads it.
  std::ofstream(path, std::ios::binary) << content;
  std::string identity;
  FCore->DoAddFile(path, "", "", "", 0, identity);
  ASSERT_NE(FUI.OKCancelProc, nullptr);
  // The file's request goes out only after this OK; the upload is then awaited once the request is
  // executed and the core has been told of the new blocks.
  FUI.OKCancelProc(true);
  FLoop.ProcessMessages();
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->BlocksReceived();
  ASSERT_TRUE(WaitFor([&] { return !FLog.Starting("UI.DoEndUploadFile").empty(); }));
  const int64_t fileID = TQueriesStorage(*FCore->Blockchain()).GetFileID(identity);
  EXPECT_EQ(FLog.Starting("UI.DoEndUploadFile"),
            std::vector<std::string>{"UI.DoEndUploadFile " + std::to_string(fileID) + " true"});
  // Three distinct parts on each side: both storages hold the whole file, not a share of it.
  EXPECT_EQ(first.Blocks.size(), 3u);
  EXPECT_EQ(second.Blocks.size(), 3u);

  FCore->DownloadFile(fileID, "");
  ASSERT_TRUE(WaitFor([&] { return !FLog.Starting("UI.DoEndDownloadFile").empty(); }));
  const std::string downloaded = TFolder::Combine(TFolder::GetSharedDownloadsPath(), "Zentalor/notes.bin");
  EXPECT_EQ(FLog.Starting("UI.DoEndDownloadFile"),
            std::vector<std::string>{"UI.DoEndDownloadFile " + std::to_string(fileID) + " " + downloaded});
  std::ifstream file(downloaded, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), content);
}

}  // namespace
