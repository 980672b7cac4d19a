/*
 * Runs white and gray storages over real loopback sockets, with the test playing the requesters
 * and, where needed, the other storage. A white storage answers for its own blocks and relays
 * requests for a gray one over the connection that the gray opened and announced itself on; a tag
 * in the header leads the answer back to its requester. The tests drive everything through a
 * shared event loop, waiting with WaitFor for something to happen and with RunFor to show that
 * nothing does. They also cover the limits on connections, waiting requests, silence and unread
 * replies, and how a gray storage walks the list of storages to find a white one.
 */
#include "Storage.WhiteStorage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Storage.GrayStorage.h"
#include "StorageNetworkFixture.h"

namespace {

// The seed shifts the whole run of bytes, so blocks with different seeds differ at each offset:
// seed 1 starts at 31 and seed 2 at 62.
TBytes Block(size_t size, uint8_t seed) {
  TBytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed * 31 + i);
  return bytes;
}

TDataTransfer TransferOf(const TPackage& package) {
  TDataTransfer header;
  EXPECT_TRUE(ReadTransfer(package.obj, header));
  return header;
}

TDataResponse ResponseOf(const TPackage& package) {
  TDataResponse response;
  EXPECT_TRUE(ReadResponse(package.obj, response));
  return response;
}

// A hostile requester on a plain socket: it sends what it is told and never
// reads, with a small receive window, so the replies pile up at the storage.
class TNonReader {
 public:
  TNonReader(const std::string& address, uint16_t port) : FSocket(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The buffer size is set before connecting because TCP settles its window scaling during the
    // handshake.
    const int window = 4096;
    ::setsockopt(FSocket, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    Connected = ::connect(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TNonReader() { ::close(FSocket); }
  TNonReader(const TNonReader&) = delete;
  TNonReader& operator=(const TNonReader&) = delete;

  // `count` requests for `header`'s block, each a message of its own.
  void AskFor(const TDataTransfer& header, size_t count) {
    TBytes bytes;
    // The request is encoded once and its bytes are repeated, since the requests are identical.
    const TBytes body = CreatePackageStream(TransferBytes(header), kPackageDownload)->TakeBytes();
    for (size_t i = 0; i < count; ++i) {
      // Each message is preceded by its length in eight bytes, low byte first.
      for (size_t b = 0; b < 8; ++b) bytes.push_back(uint8_t(uint64_t(body.size()) >> (8 * b)));
      bytes.insert(bytes.end(), body.begin(), body.end());
    }
    for (size_t sent = 0; sent < bytes.size();) {
      // The storage may close this connection while requests are still being sent. MSG_NOSIGNAL
      // turns that into an error result instead of a signal that would end the test program, and
      // sending then simply stops.
      const ssize_t n = ::send(FSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += size_t(n);
    }
  }

  bool Connected = false;

 private:
  int FSocket;
};

// A white storage W and a gray storage G on one chain: file Other is placed on
// G and X only (registered before W), file Shared on W, G and X, in blocks of
// 1,024 bytes.
class StorageServers : public TStorageNetworkFixture {
 protected:
  StorageServers() {
    // The port is picked first because the end point of W, registered below, has to contain it.
    Port = FreePort(StorageTestAddress());
    // The order of registration also fixes the list that a gray storage walks: G is at index 0, X
    // at 1 and W at 2.
    G = RegisterStorage("gray-storage", "");
    X = RegisterStorage("x-storage", Loopback(30, 9) + ":7777");
    // With blocks of 1,024 bytes this file has parts 0 and 1; the 3000 bytes of Shared make parts
    // 0 to 2.
    Other = RegisterFile(2048);
    W = RegisterStorage("white-storage", StorageTestAddress() + ":" + std::to_string(Port));
    Shared = RegisterFile(3000);
    WhiteStore.Allocate(1024);
    GrayStore.Allocate(1024);
  }

  void StartWhite(std::chrono::milliseconds replyTimeout = kStorageReplyTimeout,
                  TWhiteStorageLimits limits = {}) {
    // The new storage is built before the assignment destroys an old one, so tests that start
    // several reset White in between and take a new port.
    White = std::make_unique<TWhiteStorage>("white-storage", Queries, WhiteStore, StorageTestAddress(), Port,
                                            replyTimeout, limits);
  }
  // Stores block `part` of file Shared at the white storage through a requester.
  void StoreSharedBlock(int32_t part) {
    auto requester = ConnectPeer();
    requester->SendTransfer(kPackageUpload, Header(W, Shared, part), Block(1024, uint8_t(part)));
    ASSERT_EQ(ResponseOf(NextPackage(*requester, 1)).Code, 1);
    requester->Socket->Disconnect();
    // Waits until the requester is gone, so that the caller can count its own connections from
    // zero.
    ASSERT_TRUE(WaitFor(Loop, [&] { return White->ConnectionCount() == 0; }));
  }
  // A new requester is served: the storage is not locked out.
  void ExpectServed() {
    auto requester = ConnectPeer();
    requester->Send(kPackageSearchGray, Int32Bytes(1));
    EXPECT_EQ(NextPackage(*requester, 1).typ, kPackageGrayFound);
  }
  std::unique_ptr<TProtocolPeer> ConnectPeer() {
    // Both ends have to see the connection: the peer so that it can send, and the storage so that
    // its count is right for the next step. The comparison with the earlier count assumes that no
    // other connection closes meanwhile.
    const size_t before = White->ConnectionCount();
    auto peer = std::make_unique<TProtocolPeer>();
    peer->Socket->Connect(StorageTestAddress(), Port);
    EXPECT_TRUE(WaitFor(Loop, [&] { return peer->Opened && White->ConnectionCount() > before; }));
    return peer;
  }
  // A peer that announced itself as the gray storage G.
  std::unique_ptr<TProtocolPeer> ConnectFakeGray() {
    auto gray = ConnectPeer();
    gray->Send(kPackageAnnounceGray, Int32Bytes(int32_t(G)));
    // The count is compared with exactly 1, so this has to be the first gray storage connected.
    EXPECT_TRUE(WaitFor(Loop, [&] { return White->GrayCount() == 1; }));
    return gray;
  }
  const TPackage& NextPackage(TProtocolPeer& peer, size_t count) {
    // The count is the total received since Got was last empty, not the number of new packages, so
    // a test passes 1, 2, 3 in turn. After a timeout an empty package is returned, which lets the
    // test fail on its checks instead of indexing past the end.
    EXPECT_TRUE(WaitFor(Loop, [&] { return peer.Got.size() >= count; })) << "waiting for package " << count;
    static const TPackage none;
    return peer.Got.size() >= count ? peer.Got[count - 1] : none;
  }
  TDataTransfer Header(int64_t whom, int64_t file, int32_t part) {
    // The sender field is 0 for a requester. A white storage answering for itself returns that 0
    // as the receiver, while a relayed request has the field replaced by a tag.
    return {int32_t(whom), 0, int32_t(file), part};
  }

  uint16_t Port = 0;
  int64_t G = 0, X = 0, W = 0, Other = 0, Shared = 0;
  TDistributedStorage WhiteStore{Folder / "white"};
  TDistributedStorage GrayStore{Folder / "gray"};
  std::unique_ptr<TWhiteStorage> White;
};

// The storage service takes every address instead of an announced one only
// where that address is not this machine's: the two failures are told apart.
TEST_F(StorageServers, AnAddressNotThisMachinesIsToldApartFromOneInUse) {
  // A documentation address (TEST-NET-1): binding it fails at once, sending nothing.
  EXPECT_THROW(TWhiteStorage("white-storage", Queries, WhiteStore, "192.0.2.1", Port), EAddressNotAvailable);
  StartWhite();
  try {
    // The first server still holds this address and port, so the constructor has to throw. The
    // more specific error is caught first, since it would otherwise count as a plain socket error
    // if derived from it.
    TWhiteStorage second("white-storage", Queries, WhiteStore, StorageTestAddress(), Port);
    ADD_FAILURE() << "a second server listens on the same address";
  } catch (const EAddressNotAvailable& e) {
    ADD_FAILURE() << "an address in use taken for one not this machine's: " << e.what();
  } catch (const ESocketError& e) {
    EXPECT_NE(std::string(e.what()).find("Listen error on " + StorageTestAddress()), std::string::npos);
  }
  ExpectServed();
}

TEST_F(StorageServers, AWhiteStorageStoresAndServesItsOwnBlocks) {
  StartWhite();
  EXPECT_EQ(White->StorageID(), W);
  auto requester = ConnectPeer();
  requester->SendTransfer(kPackageUpload, Header(W, Shared, 1), Block(1024, 1));
  const TDataResponse stored = ResponseOf(NextPackage(*requester, 1));
  EXPECT_EQ(requester->Got[0].typ, kPackageUploadResult);
  EXPECT_EQ(stored.Header.Whom, 0);
  EXPECT_EQ(stored.Header.FromWhom, W);
  EXPECT_EQ(stored.Header.IDFile, Shared);
  EXPECT_EQ(stored.Header.IDPart, 1);
  EXPECT_EQ(stored.Code, 1);
  // The block is looked up in the store as well, so a reply of 1 without stored bytes would not
  // pass.
  EXPECT_EQ(WhiteStore.Get(int32_t(Shared), 1), Block(1024, 1));

  requester->SendTransfer(kPackageDownload, Header(W, Shared, 1));
  const TPackage& data = NextPackage(*requester, 2);
  EXPECT_EQ(data.typ, kPackageData);
  EXPECT_EQ(TransferOf(data).Whom, 0);
  EXPECT_EQ(TransferOf(data).FromWhom, W);
  // The block starts after the 16-byte transfer header.
  EXPECT_EQ(TBytes(data.obj.begin() + 16, data.obj.end()), Block(1024, 1));

  requester->SendTransfer(kPackageDownload, Header(W, Shared, 0));
  EXPECT_EQ(NextPackage(*requester, 3).typ, kPackageNotFound);
  EXPECT_EQ(ResponseOf(requester->Got[2]).Code, 0);

  // The same bytes again are stored already; other bytes are not taken.
  requester->SendTransfer(kPackageUpload, Header(W, Shared, 1), Block(1024, 1));
  EXPECT_EQ(ResponseOf(NextPackage(*requester, 4)).Code, 1);
  requester->SendTransfer(kPackageUpload, Header(W, Shared, 1), Block(1024, 2));
  EXPECT_EQ(ResponseOf(NextPackage(*requester, 5)).Code, 0);
  EXPECT_EQ(WhiteStore.Get(int32_t(Shared), 1), Block(1024, 1));
  // Of three uploads for the same part only the first added a block: the second was already stored
  // and the third was refused.
  EXPECT_EQ(WhiteStore.GetBlockDescriptors().size(), 1u);
}

TEST_F(StorageServers, UploadsTheChainDoesNotAssignAreRefused) {
  StartWhite();
  auto requester = ConnectPeer();
  const struct {
    const char* what;
    int64_t file;
    int32_t part;
    size_t size;
  } cases[] = {
      {"unregistered file", 99, 0, 1024},  {"file 0", 0, 0, 1024},
      {"negative file", -1, 0, 1024},      {"part past the end", Shared, 3, 1024},
      {"negative part", Shared, -1, 1024}, {"not assigned to this storage", Other, 0, 1024},
      {"short data", Shared, 0, 1023},     {"long data", Shared, 0, 1025},
      {"no data", Shared, 0, 0},
  };
  size_t count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    requester->SendTransfer(kPackageUpload, Header(W, c.file, c.part), Block(c.size, 3));
    // Each refusal is answered, so the number of replies keeps step with the cases and no reply
    // can be taken for that of another case.
    const TPackage& reply = NextPackage(*requester, ++count);
    EXPECT_EQ(reply.typ, kPackageUploadResult);
    EXPECT_EQ(ResponseOf(reply).Code, 0);
  }
  EXPECT_TRUE(WhiteStore.GetBlockDescriptors().empty());
}

TEST_F(StorageServers, ShortPackagesAreIgnoredAndTheConnectionStays) {
  StartWhite();
  auto requester = ConnectPeer();
  const struct {
    int32_t code;
    size_t size;
  } cases[] = {{kPackageUpload, 15},       {kPackageDownload, 0},  {kPackageAnnounceGray, 3},
               {kPackageSearchGray, 2},    {kPackageData, 15},     {kPackageNotFound, 19},
               {kPackageUploadResult, 16}, {kPackageGrayFound, 1}, {12345, 0}};
  // The sizes fall short of each package's fixed part: 15 of 16 bytes for a transfer, 19 of 20 for
  // a response and 3 of 4 for an ID. The code 12345 stands for a package that the storage does not
  // know.
  for (const auto& c : cases) requester->Send(c.code, TBytes(c.size, 1));
  // This valid request comes last on the same connection. Its answer being the first package shows
  // that the earlier ones were passed over without a reply and that the connection still works.
  requester->Send(kPackageSearchGray, Int32Bytes(int32_t(G)));
  ASSERT_EQ(NextPackage(*requester, 1).typ, kPackageGrayFound);
  EXPECT_EQ(requester->Got[0].obj, (TBytes{0, 0, 0, 0}));
  EXPECT_EQ(requester->Got.size(), 1u);
  EXPECT_FALSE(requester->Closed);
  EXPECT_EQ(White->GrayCount(), 0u);
}

TEST_F(StorageServers, AMessageOverTheCapClosesTheConnection) {
  StartWhite();
  auto requester = ConnectPeer();
  TBytes length(8);
  const uint64_t size = kMaxStorageMessageSize + 1;
  std::memcpy(length.data(), &size, sizeof size);
  // Only the length is sent and no body, so the storage has to decide on the announced size alone,
  // before receiving or storing anything.
  requester->Socket->Send(length);
  EXPECT_TRUE(WaitFor(Loop, [&] { return requester->Closed; }));
  EXPECT_TRUE(WaitFor(Loop, [&] { return White->ConnectionCount() == 0; }));
}

TEST_F(StorageServers, AGrayStorageBehindTheWhiteStoresAndReturnsRelayedBlocks) {
  StartWhite();
  TGrayStorage gray("gray-storage", Queries, GrayStore, 20);
  // The gray storage connects and announces itself on its own timer; a request sent before that
  // would be answered as for a gray that is not connected.
  ASSERT_TRUE(WaitFor(Loop, [&] { return White->GrayCount() == 1; }));
  EXPECT_EQ(gray.StorageID(), G);
  EXPECT_TRUE(gray.Connected());

  auto requester = ConnectPeer();
  requester->Send(kPackageSearchGray, Int32Bytes(int32_t(G)));
  EXPECT_EQ(NextPackage(*requester, 1).obj, (TBytes{1, 0, 0, 0}));

  requester->SendTransfer(kPackageUpload, Header(G, Other, 1), Block(1024, 5));
  const TPackage& stored = NextPackage(*requester, 2);
  EXPECT_EQ(stored.typ, kPackageUploadResult);
  EXPECT_EQ(ResponseOf(stored).Header.Whom, 1);  // the relay tag
  EXPECT_EQ(ResponseOf(stored).Header.FromWhom, G);
  EXPECT_EQ(ResponseOf(stored).Code, 1);
  // The block lands in the gray storage's own store; the white one only passed it on.
  EXPECT_EQ(GrayStore.Get(int32_t(Other), 1), Block(1024, 5));

  requester->SendTransfer(kPackageDownload, Header(G, Other, 1));
  const TPackage& data = NextPackage(*requester, 3);
  EXPECT_EQ(data.typ, kPackageData);
  // Tags count up with each relayed request: the upload had 1, this download has 2. The search in
  // between was answered by the white storage itself and took none.
  EXPECT_EQ(TransferOf(data).Whom, 2);
  EXPECT_EQ(TransferOf(data).FromWhom, G);
  EXPECT_EQ(TBytes(data.obj.begin() + 16, data.obj.end()), Block(1024, 5));

  requester->SendTransfer(kPackageDownload, Header(G, Other, 0));
  EXPECT_EQ(NextPackage(*requester, 4).typ, kPackageNotFound);
  // Refused by the gray storage as by any: the part is not the gray's to keep.
  requester->SendTransfer(kPackageUpload, Header(G, Shared, 0), Block(1000, 5));
  // Part 0 of Shared is a full block of 1,024 bytes, so 1,000 bytes get code 0.
  EXPECT_EQ(ResponseOf(NextPackage(*requester, 5)).Code, 0);
  // A refusal is an answer too and has to clear the waiting request just as a success does.
  EXPECT_EQ(White->PendingCount(), 0u);
}

TEST_F(StorageServers, RequestsForAGrayThatIsNotConnectedFailAtOnce) {
  StartWhite();
  auto requester = ConnectPeer();
  requester->SendTransfer(kPackageUpload, Header(G, Other, 0), Block(1024, 1));
  requester->SendTransfer(kPackageDownload, Header(G, Other, 0));
  requester->Send(kPackageSearchGray, Int32Bytes(int32_t(G)));
  NextPackage(*requester, 3);
  // The failure comes in the form that fits the request: an upload gets a result with code 0, a
  // download gets a not-found package. Both name G as the sender although the white storage wrote
  // them.
  EXPECT_EQ(requester->Got[0].typ, kPackageUploadResult);
  EXPECT_EQ(ResponseOf(requester->Got[0]).Code, 0);
  EXPECT_EQ(ResponseOf(requester->Got[0]).Header.FromWhom, G);
  EXPECT_EQ(requester->Got[1].typ, kPackageNotFound);
  EXPECT_EQ(requester->Got[2].obj, (TBytes{0, 0, 0, 0}));
}

TEST_F(StorageServers, TwoRelayedRequestsReachTheirRequestersInEitherOrder) {
  StartWhite();
  auto gray = ConnectFakeGray();
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    auto first = ConnectPeer();
    auto second = ConnectPeer();
    gray->Got.clear();
    first->SendTransfer(kPackageDownload, Header(G, Other, 0));
    // Waiting for the first request to reach the gray before sending the second fixes their order,
    // and with it which tag belongs to which requester.
    ASSERT_TRUE(WaitFor(Loop, [&] { return gray->Got.size() == 1; }));
    second->SendTransfer(kPackageDownload, Header(G, Other, 1));
    ASSERT_TRUE(WaitFor(Loop, [&] { return gray->Got.size() == 2; }));
    const TDataTransfer a = TransferOf(gray->Got[0]), b = TransferOf(gray->Got[1]);
    // The two tags must differ, as they are all that tells the answers apart when the gray replies
    // in reverse order.
    EXPECT_EQ(b.FromWhom, a.FromWhom + 1);
    EXPECT_EQ(a.IDPart, 0);
    EXPECT_EQ(gray->Got[1].obj.size(), 16u);
    for (const TDataTransfer& request : reversed ? std::vector{b, a} : std::vector{a, b}) {
      const TBytes block = Block(1024, uint8_t(request.IDPart));
      // Reply puts the tag into the receiver field, where the white storage looks for the waiting
      // requester.
      gray->SendTransfer(kPackageData, request.Reply(), block);
    }
    EXPECT_EQ(NextPackage(*first, 1).obj, TransferBytes(a.Reply(), Block(1024, 0).data(), 1024));
    EXPECT_EQ(NextPackage(*second, 1).obj, TransferBytes(b.Reply(), Block(1024, 1).data(), 1024));
    // An answer given again finds no one waiting.
    gray->SendTransfer(kPackageData, a.Reply(), Block(1024, 9));
    // There is nothing to wait for when no package should come, so the loop runs for a fixed time
    // in which a wrong delivery would show.
    RunFor(Loop, 100ms);
    EXPECT_EQ(first->Got.size(), 1u);
    first.reset();
    second.reset();
    // Only the gray's connection may be left before the next round, or the closing requesters
    // would disturb the count that ConnectPeer relies on.
    ASSERT_TRUE(WaitFor(Loop, [&] { return White->ConnectionCount() == 1; }));
  }
}

TEST_F(StorageServers, OnlyTheGrayAskedCanAnswer) {
  StartWhite();
  auto gray = ConnectFakeGray();
  auto requester = ConnectPeer();
  auto stranger = ConnectPeer();
  requester->SendTransfer(kPackageUpload, Header(G, Other, 0), Block(1024, 1));
  ASSERT_TRUE(WaitFor(Loop, [&] { return gray->Got.size() == 1; }));
  const TDataTransfer relayed = TransferOf(gray->Got[0]);
  // A stranger cannot fake the stored copy, and the gray cannot answer an upload with data.
  stranger->Send(kPackageUploadResult, ResponseBytes(relayed.Reply(), 1));
  // The tag and the connection are right here, but the kind of answer is not: data cannot complete
  // an upload.
  gray->SendTransfer(kPackageData, relayed.Reply(), Block(1024, 1));
  RunFor(Loop, 100ms);
  EXPECT_TRUE(requester->Got.empty());
  // The true answer carries code 0 while the stranger's carried 1, so the check below also shows
  // whose answer got through. It arrives at all only because the false ones left the request
  // waiting.
  gray->Send(kPackageUploadResult, ResponseBytes(relayed.Reply(), 0));
  EXPECT_EQ(ResponseOf(NextPackage(*requester, 1)).Code, 0);
}

TEST_F(StorageServers, ANewerAnnounceTakesOverAndClosesTheOlderConnection) {
  StartWhite();
  auto older = ConnectFakeGray();
  auto requester = ConnectPeer();
  requester->SendTransfer(kPackageDownload, Header(G, Other, 0));
  ASSERT_TRUE(WaitFor(Loop, [&] { return older->Got.size() == 1; }));

  auto newer = ConnectPeer();
  newer->Send(kPackageAnnounceGray, Int32Bytes(int32_t(G)));
  // The newer connection is preferred, so a gray storage that reconnects is reachable even if its
  // old connection has not been noticed as dead.
  EXPECT_TRUE(WaitFor(Loop, [&] { return older->Closed; }));
  // Who waited on the older connection goes with it.
  EXPECT_TRUE(WaitFor(Loop, [&] { return requester->Closed; }));
  EXPECT_EQ(White->GrayCount(), 1u);

  auto next = ConnectPeer();
  next->SendTransfer(kPackageDownload, Header(G, Other, 1));
  ASSERT_TRUE(WaitFor(Loop, [&] { return newer->Got.size() == 1; }));
  // Part 1 tells this request from the one for part 0 that was sent to the older connection, so
  // nothing was carried over to the newer one.
  EXPECT_EQ(TransferOf(newer->Got[0]).IDPart, 1);
}

TEST_F(StorageServers, AConnectionAnnouncesOnceAndNeverAfterARequest) {
  StartWhite();
  auto gray = ConnectFakeGray();
  // This connection already stands for G. The second announcement, as X, has to be ignored without
  // closing it or replacing the first.
  gray->Send(kPackageAnnounceGray, Int32Bytes(int32_t(X)));
  auto requester = ConnectPeer();
  // The search makes this connection a requester, after which its announcement no longer counts.
  // The second search shows that X is still unknown.
  requester->Send(kPackageSearchGray, Int32Bytes(int32_t(X)));
  requester->Send(kPackageAnnounceGray, Int32Bytes(int32_t(X)));
  requester->Send(kPackageSearchGray, Int32Bytes(int32_t(X)));
  NextPackage(*requester, 2);
  EXPECT_EQ(requester->Got[0].obj, (TBytes{0, 0, 0, 0}));
  EXPECT_EQ(requester->Got[1].obj, (TBytes{0, 0, 0, 0}));
  EXPECT_EQ(White->GrayCount(), 1u);
  EXPECT_FALSE(gray->Closed);
}

TEST_F(StorageServers, AGraysCloseClosesItsRequesters) {
  StartWhite();
  auto gray = ConnectFakeGray();
  auto requester = ConnectPeer();
  auto bystander = ConnectPeer();
  requester->SendTransfer(kPackageDownload, Header(G, Other, 0));
  ASSERT_TRUE(WaitFor(Loop, [&] { return gray->Got.size() == 1; }));
  gray->Socket->Disconnect();
  // A requester whose gray is lost is disconnected and not sent a failure for its request.
  EXPECT_TRUE(WaitFor(Loop, [&] { return requester->Closed; }));
  EXPECT_EQ(White->GrayCount(), 0u);
  EXPECT_EQ(White->PendingCount(), 0u);
  // Gives a wrongly closed bystander time to notice; it had asked the gray for nothing and must
  // stay.
  RunFor(Loop, 50ms);
  EXPECT_FALSE(bystander->Closed);
}

// A gray storage may ask too; closed with the gray it asked, it is no longer
// reachable as a gray itself.
TEST_F(StorageServers, AGrayClosedWithTheGrayItAskedIsForgotten) {
  StartWhite();
  auto asked = ConnectFakeGray();
  auto asking = ConnectPeer();
  asking->Send(kPackageAnnounceGray, Int32Bytes(int32_t(X)));
  ASSERT_TRUE(WaitFor(Loop, [&] { return White->GrayCount() == 2; }));
  asking->SendTransfer(kPackageDownload, Header(G, Other, 0));
  ASSERT_TRUE(WaitFor(Loop, [&] { return asked->Got.size() == 1; }));
  asked->Socket->Disconnect();
  EXPECT_TRUE(WaitFor(Loop, [&] { return asking->Closed; }));
  // Both entries have to go: G because its own connection ended, and X because it was closed as a
  // requester waiting on G.
  EXPECT_EQ(White->GrayCount(), 0u);
  auto requester = ConnectPeer();
  requester->SendTransfer(kPackageDownload, Header(X, Other, 0));
  requester->Send(kPackageSearchGray, Int32Bytes(int32_t(X)));
  // The not-found reply shows that a request for X is not sent to the entry of the closed
  // connection.
  EXPECT_EQ(NextPackage(*requester, 1).typ, kPackageNotFound);
  EXPECT_EQ(NextPackage(*requester, 2).obj, (TBytes{0, 0, 0, 0}));
}

TEST_F(StorageServers, ASilentGrayFailsItsRequestsAfterTheReplyTime) {
  StartWhite(200ms);
  auto gray = ConnectFakeGray();
  auto requester = ConnectPeer();
  // Taken before the requests are sent, so the measured time covers the whole reply time and
  // cannot come out too short.
  const auto start = std::chrono::steady_clock::now();
  requester->SendTransfer(kPackageDownload, Header(G, Other, 0));
  requester->SendTransfer(kPackageUpload, Header(G, Other, 1), Block(1024, 1));
  NextPackage(*requester, 2);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_EQ(requester->Got[0].typ, kPackageNotFound);
  EXPECT_EQ(requester->Got[1].typ, kPackageUploadResult);
  EXPECT_EQ(ResponseOf(requester->Got[1]).Code, 0);
  // The requests are dropped when the time is up, but in contrast to a gray that disconnects, the
  // requester keeps its connection.
  EXPECT_EQ(White->PendingCount(), 0u);
  EXPECT_FALSE(requester->Closed);
}

TEST_F(StorageServers, ARequesterCannotPileUpRelayedRequests) {
  StartWhite();
  auto gray = ConnectFakeGray();
  auto requester = ConnectPeer();
  const size_t sent = TWhiteStorage::kMaxPendingPerRequester + 3;
  // The fake gray answers nothing, so each relayed request stays pending. The three beyond the
  // limit are refused at once, which gives the requester exactly three replies.
  for (size_t i = 0; i < sent; ++i) requester->SendTransfer(kPackageDownload, Header(G, Other, int32_t(i)));
  ASSERT_TRUE(WaitFor(Loop, [&] { return requester->Got.size() == 3; }));
  ASSERT_TRUE(WaitFor(Loop, [&] { return gray->Got.size() == TWhiteStorage::kMaxPendingPerRequester; }));
  RunFor(Loop, 50ms);
  EXPECT_EQ(gray->Got.size(), TWhiteStorage::kMaxPendingPerRequester);
  EXPECT_EQ(requester->Got.size(), 3u);
  EXPECT_EQ(White->PendingCount(), TWhiteStorage::kMaxPendingPerRequester);
  requester->Socket->Disconnect();
  // A requester that leaves takes its waiting requests with it, so its share of the pending ones
  // is freed without waiting for the reply time.
  EXPECT_TRUE(WaitFor(Loop, [&] { return White->PendingCount() == 0; }));
}

TEST_F(StorageServers, ConnectionsBeyondTheCapAreClosedWhileEveryOneIsBusy) {
  StartWhite();
  // A gray storage that never answers keeps every requester waiting.
  auto gray = ConnectFakeGray();
  std::vector<std::unique_ptr<TProtocolPeer>> peers;
  // Starts at 1 because the gray's connection already takes one of the places.
  for (size_t i = 1; i < TWhiteStorage::kMaxConnections; ++i) {
    peers.push_back(std::make_unique<TProtocolPeer>());
    peers.back()->Socket->Connect(StorageTestAddress(), Port);
  }
  ASSERT_TRUE(WaitFor(Loop, [&] {
    // The peers must be open on their own side too, since what they send before that would be
    // lost.
    return White->ConnectionCount() == TWhiteStorage::kMaxConnections &&
           std::all_of(peers.begin(), peers.end(), [](const auto& peer) { return peer->Opened; });
  }));
  for (const auto& peer : peers) peer->SendTransfer(kPackageDownload, Header(G, Other, 0));
  // With a request waiting on each connection there is no silent or idle one to give up its place,
  // so the next newcomer has to be turned away.
  ASSERT_TRUE(WaitFor(Loop, [&] { return White->PendingCount() == peers.size(); }));
  TProtocolPeer extra;
  extra.Socket->Connect(StorageTestAddress(), Port);
  // Closed at once: the peer sees its end, or a failure when the close overtook its connecting.
  EXPECT_TRUE(WaitFor(Loop, [&] { return extra.Closed || extra.Failed; }));
  EXPECT_EQ(White->ConnectionCount(), TWhiteStorage::kMaxConnections);
  // An existing connection still gets its answer, so refusing the newcomer did not disturb those
  // inside.
  peers.front()->Send(kPackageSearchGray, Int32Bytes(1));
  EXPECT_EQ(NextPackage(*peers.front(), 1).typ, kPackageGrayFound);
}

TEST_F(StorageServers, RequestersThatDoNotReadTheirRepliesAreFreed) {
  const struct {
    const char* Case;
    TWhiteStorageLimits Limits;
  } rows[] = {
      // The connection's own writes stall, which it reports as a failure alone.
      {"a stalled send", {}},
      {"past the unread bound", {.MaxUnreadBytes = 64 * 1024}},
      {"past the read time",
       {.ReplyRead = std::chrono::milliseconds(300), .MaxUnreadBytes = 512 * 1024 * 1024}},
  };
  constexpr size_t kHostile = 4;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    // The last row's listener may still be closing.
    Port = FreePort(StorageTestAddress());
    // Each row leaves one limit to act. In the last one the unread bound is raised to 512 MiB, far
    // above the four times 8 MB of replies, so only the read time of 300 ms can free the
    // connections.
    StartWhite(kStorageReplyTimeout, row.Limits);
    StoreSharedBlock(1);
    {
      std::vector<std::unique_ptr<TNonReader>> hostile;
      for (size_t i = 0; i < kHostile; ++i) {
        hostile.push_back(std::make_unique<TNonReader>(StorageTestAddress(), Port));
        ASSERT_TRUE(hostile.back()->Connected);
        // Accepting them one by one makes sure that all four are connected before the first one
        // asks for anything.
        ASSERT_TRUE(WaitFor(Loop, [&] { return White->ConnectionCount() == i + 1; }));
      }
      // Some 8 MB of replies each, far more than the socket buffers hold.
      for (const auto& peer : hostile) peer->AskFor(Header(W, Shared, 1), 8000);
      // Each one is let go while it is still there: nothing waits for it to leave.
      EXPECT_TRUE(WaitFor(
          Loop, [&] { return White->ConnectionCount() == 0; }, 20s))
          << White->ConnectionCount() << " connections, " << White->UnreadBytes() << " bytes unread";
    }
    // The bytes of closed connections have to leave the total as well, or the bound would slowly
    // fill up and hit later requesters.
    EXPECT_EQ(White->UnreadBytes(), 0u);
    ExpectServed();
    White.reset();
  }
}

TEST_F(StorageServers, SilentOrIdleRequestersAreClosedAndAGrayStays) {
  const struct {
    const char* Case;
    TWhiteStorageLimits Limits;
    bool SilentOnly;  // the requester that spoke stays
  } rows[] = {
      {"no complete message in time", {.FirstMessage = std::chrono::milliseconds(300)}, true},
      {"idle", {.Idle = std::chrono::milliseconds(300)}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    Port = FreePort(StorageTestAddress());
    StartWhite(kStorageReplyTimeout, row.Limits);
    // The gray speaks first and is then silent for longer than the others, so a limit applied to
    // it by mistake would close it before the requester.
    auto gray = ConnectFakeGray();
    auto requester = ConnectPeer();
    requester->Send(kPackageSearchGray, Int32Bytes(1));
    ASSERT_EQ(NextPackage(*requester, 1).typ, kPackageGrayFound);
    auto silent = ConnectPeer();
    // Picks the connection that this row's limit is aimed at: the one that never spoke, or the one
    // that spoke and then went idle.
    auto& closed = row.SilentOnly ? silent : requester;
    EXPECT_TRUE(WaitFor(Loop, [&] { return closed->Closed; }));
    // The requester is checked only in the first row, as in the second it is the one being closed.
    EXPECT_TRUE(!row.SilentOnly || !requester->Closed);
    // A gray storage has nothing to say until asked; it spoke before the requester.
    EXPECT_FALSE(gray->Closed);
    EXPECT_EQ(White->GrayCount(), 1u);
    White.reset();
  }
}

TEST_F(StorageServers, ANewcomerPastTheCapTakesTheOldestSilentPlace) {
  StartWhite();
  std::vector<std::unique_ptr<TProtocolPeer>> peers;
  // One at a time, so that the first is the oldest.
  for (size_t i = 0; i < TWhiteStorage::kMaxConnections; ++i) peers.push_back(ConnectPeer());
  // One that spoke is kept over the silent ones.
  peers.front()->Send(kPackageSearchGray, Int32Bytes(1));
  ASSERT_EQ(NextPackage(*peers.front(), 1).typ, kPackageGrayFound);
  TProtocolPeer newcomer;
  newcomer.Socket->Connect(StorageTestAddress(), Port);
  // The storage may take the newcomer before the newcomer's own side sees its
  // connection up, and what it sent before then would be lost.
  ASSERT_TRUE(WaitFor(Loop, [&] { return newcomer.Opened && peers[1]->Closed; }));
  newcomer.Send(kPackageSearchGray, Int32Bytes(1));
  EXPECT_TRUE(WaitFor(Loop, [&] { return newcomer.Got.size() == 1; }));
  EXPECT_FALSE(peers.front()->Closed);
  // Only one place is needed, so the next oldest silent peer stays and the count remains at the
  // cap.
  EXPECT_FALSE(peers[2]->Closed);
  EXPECT_EQ(White->ConnectionCount(), TWhiteStorage::kMaxConnections);
}

TEST_F(StorageServers, AListenerThatCannotOpenIsReported) {
  StartWhite();
  EXPECT_THROW(TWhiteStorage("white-storage", Queries, WhiteStore, StorageTestAddress(), Port), ESocketError);
}

// A gray storage facing a white storage that the test plays.
class GrayStorageWalk : public StorageServers {
 protected:
  // Listens where the chain says W is and keeps each accepted connection as a peer in order, so
  // Accepted[1] is the gray's second visit. The handler captures this, so the object must stay
  // where it was built.
  struct TFakeWhite {
    TStorageSocket Listener;
    std::vector<std::unique_ptr<TProtocolPeer>> Accepted;
    explicit TFakeWhite(uint16_t port) {
      Listener.OnAccept = [this](TTCPSocket& l) {
        Accepted.push_back(std::make_unique<TProtocolPeer>(std::make_unique<TStorageSocket>(l.Accept())));
        Accepted.back()->Socket->Connect();
      };
      Listener.Start(port, StorageTestAddress());
    }
    // Stops accepting before the members go, because the handler writes to Accepted.
    ~TFakeWhite() { Listener.Terminate(); }
  };
};

TEST_F(GrayStorageWalk, AFailedAttemptMovesOnAndAClosedConnectionRetriesTheSameWhite) {
  // In the list: G (no end point), X (nothing listens), W (the fake white).
  TFakeWhite white(Port);
  TGrayStorage gray("gray-storage", Queries, GrayStore, 100);
  EXPECT_TRUE(gray.Waiting());
  // Stays below the 100 given to the gray storage as its wait, so no connection may have arrived
  // yet.
  RunFor(Loop, 50ms);
  EXPECT_TRUE(white.Accepted.empty());
  ASSERT_TRUE(WaitFor(Loop, [&] { return white.Accepted.size() == 1; }));
  // Index 2 is W: G was passed over for having no end point, and the failed attempt at X moved the
  // walk on.
  EXPECT_EQ(gray.StoragesIndex(), 2u);
  TProtocolPeer& connection = *white.Accepted[0];
  EXPECT_EQ(NextPackage(connection, 1).typ, kPackageAnnounceGray);
  EXPECT_EQ(connection.Got[0].obj, Int32Bytes(int32_t(G)));

  // Requests not addressed to this gray, and short ones, are refused or ignored.
  connection.SendTransfer(kPackageUpload, {int32_t(X), 5, int32_t(Other), 0}, Block(1024, 1));
  connection.Send(kPackageUpload, TBytes(15));
  connection.Send(kPackageDownload, TBytes(3));
  connection.SendTransfer(kPackageDownload, {int32_t(G), 6, int32_t(Other), 0});
  // Package 1 is the announcement, so two answers are expected for four requests. That the answer
  // to the last request is package 3 shows that the two short ones got none.
  NextPackage(connection, 3);
  EXPECT_EQ(connection.Got[1].typ, kPackageUploadResult);
  EXPECT_EQ(ResponseOf(connection.Got[1]).Code, 0);
  // The values 5 and 6 play the tags of a white storage and must come back as receivers, in
  // refusals as well.
  EXPECT_EQ(ResponseOf(connection.Got[1]).Header.Whom, 5);
  EXPECT_EQ(connection.Got[2].typ, kPackageNotFound);
  EXPECT_EQ(ResponseOf(connection.Got[2]).Header.Whom, 6);
  EXPECT_TRUE(GrayStore.GetBlockDescriptors().empty());

  connection.Socket->Disconnect();
  ASSERT_TRUE(WaitFor(Loop, [&] { return white.Accepted.size() == 2; }));
  // The index is still 2, so a connection that was once up is tried again at the same storage
  // instead of continuing the walk.
  EXPECT_EQ(gray.StoragesIndex(), 2u);
}

TEST_F(GrayStorageWalk, ARelayedUploadIsAnsweredUnderItsTag) {
  TFakeWhite white(Port);
  TGrayStorage gray("gray-storage", Queries, GrayStore, 10);
  ASSERT_TRUE(WaitFor(Loop, [&] { return white.Accepted.size() == 1; }));
  TProtocolPeer& connection = *white.Accepted[0];
  connection.SendTransfer(kPackageUpload, {int32_t(G), 7, int32_t(Other), 1}, Block(1024, 4));
  // Asks for the second package because the announcement was the first.
  const TDataResponse response = ResponseOf(NextPackage(connection, 2));
  EXPECT_EQ(response.Header.Whom, 7);
  EXPECT_EQ(response.Header.FromWhom, G);
  EXPECT_EQ(response.Code, 1);
  EXPECT_EQ(GrayStore.Get(int32_t(Other), 1), Block(1024, 4));
}

class LonelyGray : public TStorageNetworkFixture {};

TEST_F(LonelyGray, AMalformedEndPointIsSkippedAndTheNextWhiteIsReached) {
  // Records the chain kept from before end points were checked.
  for (const char* endPoint : {"no-port-here", "host:", ":7777", "host:99999"})
    AddStorage(4, std::string("malformed ") + endPoint, "malformed", endPoint, 100);
  // The one reachable storage is registered behind the four malformed ones, so the walk has to get
  // past each of them to arrive there.
  const uint16_t port = FreePort(StorageTestAddress());
  RegisterStorage("white", StorageTestAddress() + ":" + std::to_string(port));
  RegisterStorage("lonely", "");
  int accepted = 0;
  TStorageSocket white;
  // Holds the accepted sockets open; if one were dropped at once, the gray would lose its
  // connection and try again.
  std::vector<std::unique_ptr<TStorageSocket>> connections;
  white.OnAccept = [&](TTCPSocket& l) {
    ++accepted;
    connections.push_back(std::make_unique<TStorageSocket>(l.Accept()));
  };
  white.Start(port, StorageTestAddress());
  TDistributedStorage store(Folder / "store");
  TGrayStorage gray("lonely", Queries, store, 20);
  EXPECT_TRUE(WaitFor(Loop, [&] { return accepted == 1; }));
  // The handler refers to local variables, so the connections and the listener are stopped before
  // those go out of scope.
  for (const auto& connection : connections) connection->Terminate();
  white.Terminate();
}

TEST_F(LonelyGray, NoWhiteStorageMeansNoAttempt) {
  RegisterStorage("lonely", "");
  RegisterStorage("lonely too", "");
  TDistributedStorage store(Folder / "store");
  TGrayStorage gray("lonely", Queries, store, 20);
  // The first attempt is scheduled even though neither entry in the list has an end point; that is
  // found out only when the timer fires.
  EXPECT_TRUE(gray.Waiting());
  RunFor(Loop, 100ms);
  // After one pass without a storage to connect to, no further attempt is scheduled, so the gray
  // does not keep going round the list.
  EXPECT_FALSE(gray.Waiting());
  EXPECT_FALSE(gray.Connected());
}

}  // namespace
