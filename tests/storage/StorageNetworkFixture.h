#pragma once
// The storage servers' tests: a chain database whose storages and files the
// Storage contract registered, block stores in a temporary folder, a main loop,
// and peers of the storage protocol on loopback addresses of their own
// (127.0.30.x) with ephemeral ports.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../net/SocketTestSupport.h"
#include "Lib.PlainMainLoop.h"
#include "Loopback.h"
#include "Queries.Core.h"
#include "Storage.DistributedStorage.h"
#include "Storage.Protocol.h"
#include "TempFolder.h"
#include "TokenFixture.h"
#include "Transaction.Types.Storage.h"

// The address of the tests' servers.
inline std::string StorageTestAddress() { return Loopback(30, 1); }

// A port of `address` that was free a moment ago, for an end point that must be
// registered before its server starts.
inline uint16_t FreePort(const std::string& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  socklen_t size = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(a.sin_port);
}

// A peer of the protocol: what arrives is kept package by package.
struct TProtocolPeer {
  std::unique_ptr<TStorageSocket> Socket;
  std::vector<TPackage> Got;
  bool Closed = false;
  bool Opened = false;
  bool Failed = false;

  explicit TProtocolPeer(std::unique_ptr<TStorageSocket> socket = std::make_unique<TStorageSocket>())
      : Socket(std::move(socket)) {
    Socket->OnConnect = [this](TTCPSocket&) { Opened = true; };
    Socket->OnReceived = [this](TTCPSocket&) {
      size_t dropped = 0;
      for (const TStoragePackage& p : ReadStorageMessage(Socket->DataStream->Bytes(), dropped))
        Got.push_back({p.typ, TBytes(p.Payload().begin(), p.Payload().end())});
    };
    Socket->OnClose = [this](TTCPSocket&) { Closed = true; };
    Socket->OnExcept = [this](TTCPSocket&) { Failed = true; };
  }
  ~TProtocolPeer() { Socket->Terminate(); }

  // The connection must be up: a send before then is dropped.
  void Send(int32_t code, const TBytes& payload) {
    EXPECT_TRUE(Socket->Connected()) << "a send before the connection is up is lost";
    Socket->SendPackage(payload, code);
  }
  void SendTransfer(int32_t code, const TDataTransfer& header, const TBytes& block = {}) {
    Send(code, TransferBytes(header, block.data(), block.size()));
  }
};

class TStorageNetworkFixture : public TTokenFixture {
 protected:
  static constexpr TAmount kFunds = 100'000'000'000;
  static constexpr char kHash[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

  TStorageNetworkFixture() {
    const int64_t jxt = CreateToken(kAdministrator, "JXT", "jxt", 0, 10, 0);
    const int64_t nubx = CreateToken(kAdministrator, "NUBX", "nubx", 0, 8, 0);
    for (int64_t account = 1; account <= 5; ++account) {
      Fund(account, jxt, kFunds);
      Fund(account, nubx, kFunds);
    }
  }

  // Registers a storage through the contract; its StorageID.
  int64_t RegisterStorage(const std::string& identity, const std::string& endPoint,
                          int64_t sizeKb = 100'000) {
    TDataStorage data;
    data.Identity = identity;
    data.Name = identity;
    data.EndPoint = endPoint;
    data.SizeKb = sizeKb;
    const std::string error = CallContract(4, "Storage", "AddStorage", data.Format());
    if (!error.empty()) throw std::runtime_error("AddStorage: " + error);
    return Db.StoragesChain()->Count() - 1;
  }
  // Registers a file of `fileSize` bytes (blocks of 1,024 bytes up to 5,120); its FileID.
  int64_t RegisterFile(int64_t fileSize) {
    const std::string identity = "file" + std::to_string(Db.FilesChain()->Count()) + std::string(27, 'x');
    const std::string error =
        CallContract(5, "Storage", "AddFile",
                     JoinParams({identity.substr(0, 32), "f.bin", "", std::to_string(fileSize), kHash}));
    if (!error.empty()) throw std::runtime_error("AddFile: " + error);
    return Db.FilesChain()->Count() - 1;
  }

  TPlainMainLoop Loop;
  TTempFolder Folder{"zt_storage_net"};
  TQueriesCore Queries{Db};
};
