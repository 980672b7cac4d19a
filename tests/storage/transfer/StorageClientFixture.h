#pragma once
// The transfer clients' and the storage service's tests: white storages run by
// their storage services on 127.0.31.x:7777, scripted storages beside them, a
// recording application core for the user's side, and files registered by the
// Storage contract with their real SHA-256.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../StorageNetworkFixture.h"
#include "AppCoreDouble.h"
#include "Blockchain.DataTypes.h"
#include "Lib.Timer.h"
#include "Loopback.h"
#include "Storage.Core.h"
#include "Storage.WhiteStorage.h"
#include "Transaction.Utils.h"

// The storage services' addresses, and the scripted storages' (`n` from 1 to 3).
inline std::string ClientAddressA() { return Loopback(31, 2); }
inline std::string ClientAddressB() { return Loopback(31, 3); }
inline std::string ScriptedAddress(int n) { return Loopback(31, 4 + n); }

inline std::string EndPointOf(const std::string& address) { return address + ":7777"; }

// A recording core that also keeps the upload queues it was shown, and
// journals the transfers' progress reports (Reports) beside its calls.
class TStorageAppCore : public TAppCoreDouble {
 public:
  std::vector<std::vector<std::string>> UploadQueues;
  virtual void DoBeginDownloadFile(int64_t fileID) { Record("DoBeginDownloadFile", fileID); }
  virtual void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
    Record("DoProcessDownloadFile", fileID, size, position);
  }
  virtual void DoBeginUploadFile(int64_t fileID) { Record("DoBeginUploadFile", fileID); }
  virtual void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) {
    Record("DoProcessUploadFile", fileID, size, position);
  }
  TStorageReports Reports() {
    return {
        .DoBeginDownloadFile = [this](int64_t fileID) { DoBeginDownloadFile(fileID); },
        .DoProcessDownloadFile = [this](int64_t fileID, int64_t size,
                                        int64_t position) { DoProcessDownloadFile(fileID, size, position); },
        .DoBeginUploadFile = [this](int64_t fileID) { DoBeginUploadFile(fileID); },
        .DoProcessUploadFile = [this](int64_t fileID, int64_t size,
                                      int64_t position) { DoProcessUploadFile(fileID, size, position); }};
  }
  void DoChangeUploadFiles(const std::vector<std::string>& files) override {
    TAppCoreDouble::DoChangeUploadFiles(files);
    UploadQueues.push_back(files);
  }
  bool Has(const std::string& line) const {
    return std::find(Journal.begin(), Journal.end(), line) != Journal.end();
  }
};

// A storage on chain that answers as scripted: it serves the blocks it is
// given, answers 701 for others, or misbehaves. AnswerAndClose serves the first
// request of each connection only, and closes the connection once that answer
// has been written: the close is a forced one, which would drop an answer still
// queued. What arrives after the answer is neither served nor counted.
class TScriptedStorage {
 public:
  enum TMode { Serve, CloseOnAccept, Silent, WrongPart, WrongLength, WrongFile, AnswerAndClose };

  TScriptedStorage(const std::string& address, TMode mode) : Mode(mode) {
    Listener.OnAccept = [this](TTCPSocket&) { Accept(); };
    Listener.Start(kStoragePort, address);
    if (!Listener.Connected()) throw std::runtime_error(std::string("cannot listen on ") + address);
    Closer.SetInterval(1);
    Closer.OnTimer = [this] { CloseAnswered(); };
  }
  ~TScriptedStorage() {
    Closer.SetEnabled(false);
    Listener.Terminate();
    for (auto& peer : Peers) peer->Terminate();
  }

  TMode Mode;
  std::map<std::pair<int32_t, int32_t>, TBytes> Blocks;
  std::vector<std::pair<int32_t, int32_t>> Requests;
  // The size of each uploaded block, behind its header.
  std::vector<size_t> UploadSizes;
  int Accepted = 0;

 private:
  void Accept() {
    ++Accepted;
    auto socket = std::make_unique<TStorageSocket>(Listener.Accept());
    TStorageSocket* s = socket.get();
    s->OnReceived = [this, s](TTCPSocket&) { Received(*s); };
    s->Connect();
    if (Mode == CloseOnAccept) s->Disconnect();
    Peers.push_back(std::move(socket));
  }
  void Received(TStorageSocket& socket) {
    size_t dropped = 0;
    for (const TStoragePackage& package : ReadStorageMessage(socket.DataStream->Bytes(), dropped)) {
      TDataTransfer header;
      if (!ReadTransfer(package.Payload(), header)) continue;
      // Tag marks a connection that has had its one answer.
      if (socket.Tag != 0) return;
      Requests.push_back({header.IDFile, header.IDPart});
      if (Mode == Silent) continue;
      if (Mode == AnswerAndClose) {
        socket.Tag = 1;
        Closer.SetEnabled(true);
      }
      if (package.typ == kPackageUpload) {
        UploadSizes.push_back(package.Payload().size() - sizeof header);
        socket.SendPackage(ResponseBytes(header.Reply(), 1), kPackageUploadResult);
        continue;
      }
      const auto found = Blocks.find({header.IDFile, header.IDPart});
      if (found == Blocks.end()) {
        socket.SendPackage(ResponseBytes(header.Reply(), 0), kPackageNotFound);
        continue;
      }
      TDataTransfer reply = header.Reply();
      TBytes block = found->second;
      if (Mode == WrongPart) ++reply.IDPart;
      if (Mode == WrongFile) ++reply.IDFile;
      if (Mode == WrongLength) block.pop_back();
      socket.SendPackage(TransferBytes(reply, block.data(), block.size()), kPackageData);
    }
  }
  void CloseAnswered() {
    bool waiting = false;
    for (auto& peer : Peers) {
      if (peer->Tag == 0 || !peer->Connected()) continue;
      if (peer->PendingOutput() > 0)
        waiting = true;
      else
        peer->Disconnect();
    }
    if (!waiting) Closer.SetEnabled(false);
  }

  TStorageSocket Listener;
  std::vector<std::unique_ptr<TStorageSocket>> Peers;
  TTimer Closer;
};

class TStorageClientFixture : public TStorageNetworkFixture {
 protected:
  // A node running the storage service.
  struct TServiceNode {
    TStorageAppCore App;
    std::unique_ptr<TStorageCore> Service;
    std::string Root;
    // The address its network names as the node's own.
    std::string HostAddress;
    int64_t StorageID = 0;
  };

  static TStorageCoreSettings ServiceSettings(const std::string& address) {
    TStorageCoreSettings settings;
    settings.ListenAddress = address;
    // No pass unless a test asks for one.
    settings.Sync.FirstMs = 3'600'000;
    return settings;
  }

  std::unique_ptr<TServiceNode> NewService(const std::string& name, TStorageCoreSettings settings,
                                           const std::string& hostAddress = "") {
    auto node = std::make_unique<TServiceNode>();
    node->Root = Folder / name;
    node->HostAddress = hostAddress;
    node->Service =
        std::make_unique<TStorageCore>(Queries, node->App, node->App.Reports(), std::move(settings));
    SwitchNetwork(*node);
    return node;
  }
  void SwitchNetwork(TServiceNode& node) {
    node.Service->DoSwitchNetwork("test", node.Root + "/data-storage", node.Root + "/upload",
                                  node.Root + "/cache", node.HostAddress);
  }
  // A white storage on chain served by its node's storage service.
  std::unique_ptr<TServiceNode> StartWhite(const std::string& name, const std::string& address) {
    auto node = NewService(name, ServiceSettings(address));
    node->StorageID = RegisterStorage(node->Service->StorageIdentity(), EndPointOf(address), 200'000);
    node->Service->StorageCreating();
    node->Service->ChangeStorage();
    EXPECT_NE(node->Service->White(), nullptr) << name;
    return node;
  }

  // Registers `content` as a file of account 5 under `identity`; its FileID.
  int64_t RegisterContent(const std::string& identity, const std::string& name, const TBytes& content) {
    const std::string error = CallContract(5, "Storage", "AddFile",
                                           JoinParams({identity, name, "", std::to_string(content.size()),
                                                       TFileHash::Create(content).ToString()}));
    if (!error.empty()) throw std::runtime_error("AddFile: " + error);
    return Db.FilesChain()->Count() - 1;
  }
  void SetFlags(int64_t storageID, int32_t flags) {
    TDataChangeStorage change;
    change.StorageID = storageID;
    change.Flags = flags;
    const std::string error = CallContract(4, "Storage", "ChangeStorage", change.Format());
    if (!error.empty()) throw std::runtime_error("ChangeStorage: " + error);
  }

  static TBytes Content(size_t size, uint8_t seed) {
    TBytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7 + i / 251);
    return bytes;
  }
  static void WriteFile(const std::string& path, const TBytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static TBytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // An identity of 32 characters made from `tag`.
  static std::string Identity(const std::string& tag) { return (tag + std::string(32, 'q')).substr(0, 32); }
};
