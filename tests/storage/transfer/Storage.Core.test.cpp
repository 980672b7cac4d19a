/*
 * Runs a node's storage service against the test chain and checks which of store, server and
 * synchronisation exist after each change of its record. The usual path: a network switch makes an
 * identity, the record is registered under it, StorageCreating fixes it, and ChangeStorage acts on
 * what the chain says. Scopes reported by the fixture's node are gathered in Scopes, while tests
 * with other addresses or settings build a node of their own. Which address a server took is
 * judged from outside, by trying to listen there.
 */
#include "Storage.Core.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Storage.DistributedStorage.h"
#include "StorageClientFixture.h"

namespace {

// Whether a listener could take `address`:`port` now, as a server's does.
bool CanListen(const std::string& address, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // With SO_REUSEADDR, connections still in TIME_WAIT do not make the bind fail, whereas a socket
  // listening on the port does on Linux.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
  const bool bound =
      ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 && ::listen(fd, 1) == 0;
  ::close(fd);
  return bound;
}

class StorageService : public TStorageClientFixture {
 protected:
  StorageService() {
    Node = NewService("node", ServiceSettings(ClientAddressA()));
    // Set once NewService has made its first network switch, so nothing raised during that switch
    // is in Scopes: a test's first ChangeStorage can be counted from zero.
    Node->Service->OnStorageScope = [this](const Queries::TStorage& record) { Scopes.push_back(record); };
  }
  std::string StorageFile(const char* name) { return Node->Root + "/data-storage/" + name; }
  // The order matters: the record must carry the identity the network switch made, and
  // StorageCreating then keeps that identity over later switches. ChangeStorage is left to the
  // test, so nothing has started when this returns.
  void Register() {
    Node->StorageID =
        RegisterStorage(Node->Service->StorageIdentity(), EndPointOf(ClientAddressA()), 200'000);
    Node->Service->StorageCreating();
  }

  std::unique_ptr<TServiceNode> Node;
  std::vector<Queries::TStorage> Scopes;
};

TEST_F(StorageService, EveryNetworkSwitchMakesANewIdentityUntilOneIsRegistered) {
  const std::string first = Node->Service->StorageIdentity();
  SwitchNetwork(*Node);
  const std::string second = Node->Service->StorageIdentity();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(second.size(), 32u);
  EXPECT_NE(first, second);
  // From here the identity stays: the switch above replaced `first`, the one below must leave
  // `second` as it is.
  Node->Service->StorageCreating();
  SwitchNetwork(*Node);
  EXPECT_EQ(Node->Service->StorageIdentity(), second);
  try {
    Node->Service->StorageCreating();
    FAIL() << "a second registration was accepted";
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "storage already exists");
  }
  // The file holds the 32 characters alone, with no terminator or line end.
  EXPECT_EQ(ReadFile(StorageFile("storage-identity")), TBytes(second.begin(), second.end()));
}

TEST_F(StorageService, NoStorageOnChainStartsNothing) {
  Node->Service->ChangeStorage();
  EXPECT_EQ(Node->Service->Store(), nullptr);
  EXPECT_EQ(Node->Service->Sync(), nullptr);
  ASSERT_EQ(Scopes.size(), 1u);
  EXPECT_EQ(Scopes[0].StorageID, 0);
}

TEST_F(StorageService, TheStatesOfTheRecordStartAndStopTheServer) {
  Register();
  Node->Service->ChangeStorage();
  ASSERT_NE(Node->Service->White(), nullptr);
  ASSERT_NE(Node->Service->Sync(), nullptr);
  EXPECT_EQ(Node->Service->Gray(), nullptr);
  EXPECT_EQ(Scopes.back().StorageID, Node->StorageID);
  // The same record again only allocates.
  TWhiteStorage* white = Node->Service->White();
  // The pointers are kept to tell "left running" from "stopped and started again", which a check
  // for null would not show.
  TSyncStorageSystem* sync = Node->Service->Sync();
  Node->Service->ChangeStorage();
  EXPECT_EQ(Node->Service->White(), white);
  EXPECT_EQ(Node->Service->Sync(), sync);
  Node->Service->Store()->WaitAllocation();
  EXPECT_EQ(Node->Service->Store()->SizeKb(), 200'000);

  // Switched off and on again at once, however late the I/O threads are: the
  // server finds its address free.
  THeldIOThreads held(200ms);
  // Flag 1 takes away the server and the synchronisation but leaves the store open; flag 0 below
  // brings them back.
  SetFlags(Node->StorageID, 1);
  Node->Service->ChangeStorage();
  EXPECT_EQ(Node->Service->White(), nullptr);
  EXPECT_EQ(Node->Service->Sync(), nullptr);
  ASSERT_NE(Node->Service->Store(), nullptr);
  EXPECT_EQ(Scopes.back().Flags, 1);

  // Must come before held.Release(): the new server has to get its port while the I/O threads are
  // still held, which is the case under test.
  SetFlags(Node->StorageID, 0);
  Node->Service->ChangeStorage();
  held.Release();
  ASSERT_NE(Node->Service->White(), nullptr);
  EXPECT_NE(Node->Service->Sync(), nullptr);
  EXPECT_EQ(Node->Service->White()->StorageID(), Node->StorageID);
}

TEST_F(StorageService, ADeletedStorageRemovesItsFilesAndItsIdentity) {
  Register();
  Node->Service->ChangeStorage();
  Node->Service->Store()->WaitAllocation();
  // Copied before the deletion, which replaces the identity the service would return.
  const std::string identity = Node->Service->StorageIdentity();
  SetFlags(Node->StorageID, 2);
  Node->Service->ChangeStorage();
  for (const char* name : {"storage-files", "storage-blocks", "storage", "storage-identity"})
    EXPECT_FALSE(Exists(StorageFile(name))) << name;
  EXPECT_EQ(Node->Service->Store(), nullptr);
  EXPECT_EQ(Node->Service->White(), nullptr);
  EXPECT_EQ(Scopes.back().StorageID, 0);
  EXPECT_NE(Node->Service->StorageIdentity(), identity);
  // The new identity may be registered.
  Node->Service->StorageCreating();
  EXPECT_TRUE(Exists(StorageFile("storage-identity")));
}

TEST_F(StorageService, ASyncPassAppliesAStateChangeOfTheRecord) {
  TStorageCoreSettings settings = ServiceSettings(ClientAddressB());
  settings.Sync.FirstMs = 50;
  auto node = NewService("synced", settings);
  node->StorageID = RegisterStorage(node->Service->StorageIdentity(), EndPointOf(ClientAddressB()), 200'000);
  node->Service->StorageCreating();
  node->Service->ChangeStorage();
  ASSERT_NE(node->Service->Sync(), nullptr);
  // A block assigned to it that no white storage holds: the pass ends with it missing.
  RegisterContent(Identity("missing"), "m.bin", Content(500, 1));
  // No ChangeStorage follows, so the new flag can reach the service through its own pass alone.
  // The wait asks for Sync() afresh each time, as the change removes that object.
  SetFlags(node->StorageID, 1);
  ASSERT_TRUE(WaitFor(Loop, [&] { return node->Service->Sync() == nullptr; }));
  EXPECT_EQ(node->Service->White(), nullptr);
  EXPECT_NE(node->Service->Store(), nullptr);
}

TEST_F(StorageService, AWhiteStorageListensWhereTheNodeAnnouncesItself) {
  // No address of its own in the settings: the network names the node's address.
  auto node = NewService("announced", ServiceSettings(""), ClientAddressB());
  node->StorageID = RegisterStorage(node->Service->StorageIdentity(), EndPointOf(ClientAddressB()), 200'000);
  node->Service->StorageCreating();
  node->Service->ChangeStorage();
  ASSERT_NE(node->Service->White(), nullptr);
  // Both probes are needed: a listener on every address would fail the first one too, but it would
  // also take the port on the address of the second.
  EXPECT_FALSE(CanListen(ClientAddressB(), kStoragePort));
  // Nothing listens on every address: the port stays free on the others.
  EXPECT_TRUE(CanListen(ScriptedAddress(3), kStoragePort));
}

TEST_F(StorageService, AWhiteStorageTakesEveryAddressOnlyWhereItsOwnIsNotThisMachines) {
  // Announced behind a router that translates addresses (a documentation
  // address, which binding refuses without sending anything): every address,
  // on a port of its own here.
  TStorageCoreSettings settings = ServiceSettings("");
  // Port 0 lets the system pick a free port, so the probe below has to ask the server which one it
  // got; the end point on chain still names 7777.
  settings.Port = 0;
  auto translated = NewService("translated", settings, "192.0.2.1");
  translated->StorageID = RegisterStorage(translated->Service->StorageIdentity(), "192.0.2.1:7777", 200'000);
  translated->Service->StorageCreating();
  translated->Service->ChangeStorage();
  ASSERT_NE(translated->Service->White(), nullptr);
  EXPECT_FALSE(CanListen(ScriptedAddress(3), translated->Service->White()->Port()));

  // This machine's address with its port taken: no server, and none on every address.
  const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(held, 0);
  // Closes the socket when an ASSERT below leaves the test early, too.
  const TDefer close([held] { ::close(held); });
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(kStoragePort);
  ::inet_pton(AF_INET, ClientAddressB().c_str(), &where.sin_addr);
  ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(held, 1), 0);
  auto taken = NewService("taken", ServiceSettings(""), ClientAddressB());
  taken->StorageID =
      RegisterStorage(taken->Service->StorageIdentity(), EndPointOf(ClientAddressB()), 200'000);
  taken->Service->StorageCreating();
  taken->Service->ChangeStorage();
  // An address that is in use is not treated like one that is not this machine's: the service runs
  // neither server nor synchronisation, and the last probe shows it did not turn to every address
  // instead.
  EXPECT_EQ(taken->Service->White(), nullptr);
  EXPECT_EQ(taken->Service->Sync(), nullptr);
  EXPECT_TRUE(CanListen(ScriptedAddress(3), kStoragePort));
}

TEST_F(StorageService, TheFactoryMakesTheRealService) {
  TStorageAppCore app;
  // `app` is declared before the service, so it is destroyed after the service that was made with
  // it.
  const auto service = StorageCoreFactory()(Queries, app);
  ASSERT_NE(dynamic_cast<TStorageCore*>(service.get()), nullptr);
  service->DoSwitchNetwork("test", Folder / "f/data-storage", Folder / "f/upload", Folder / "f/cache", "");
  EXPECT_EQ(service->GetUploadPath(), Folder / "f/upload");
  EXPECT_EQ(service->GetCachePath(), Folder / "f/cache");
  EXPECT_EQ(service->StorageIdentity().size(), 32u);
}

}  // namespace
