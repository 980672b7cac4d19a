// The server's batches: one that cannot be committed keeps its requests, in
// their order, for the next; the requests it holds are bounded, and past the
// bound a request is not taken, with the reason, rather than taken and lost;
// one that still cannot be committed as the node closes is refused to its senders.

#include <gtest/gtest.h>

#include <algorithm>

#include "Lib.Exceptions.h"
#include "Lib.PlainMainLoop.h"
#include "Lib.Types.h"
#include "Net.Core.h"
#include "NetTestSupport.h"

namespace {

// A node that holds the server role, and whose batches fail while `Failures` lasts.
struct TServerNode {
  TPlainMainLoop Loop;  // the timers'
  TNetCore Core{nullptr};
  TNodeSocket Peer;
  std::vector<std::string> Lines;
  std::vector<TData> Batches;
  int Failures = 0;

  TServerNode() {
    Core.OnLog = [this](const std::string& text) { Lines.push_back(text); };
    Core.HostAddress = Core.ServerAddress = "127.0.0.1";
    Core.OnAccumulatedTransactionsReceived = [this](const TData& batch) {
      Batches.push_back(batch);
      if (Failures == 0) return;
      --Failures;
      throw EInOutError("No space left on device: tokens-transfer");
    };
  }
  // A message of the peer with one request per byte value, and an echo behind them.
  void Take(std::initializer_list<uint8_t> requests) {
    std::vector<TPackage> packages;
    for (uint8_t r : requests) packages.push_back({UNCONFIRMED_TRANSACTIONS, TBytes{r}});
    packages.push_back({ECHO, TBytes{'s'}});
    Core.HandleClientPackages(&Peer, packages);
  }
  void FireBatch() { Core.AccumulatedTimer.OnTimer(); }
  size_t Count(const std::string& prefix) const {
    return size_t(std::count_if(Lines.begin(), Lines.end(),
                                [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

TEST(NetCoreBatches, ABatchThatCannotBeCommittedIsHeldAndRunsWithTheNextOne) {
  TServerNode node;
  node.Failures = 2;
  node.Take({1, 2});
  node.FireBatch();
  EXPECT_EQ(node.Core.BatchFailure(), "No space left on device: tokens-transfer");
  EXPECT_TRUE(node.Core.AccumulatedTimer.Enabled()) << "tried again a batch later";
  node.Take({3});
  node.FireBatch();
  node.FireBatch();
  EXPECT_EQ(node.Batches, (std::vector<TData>{{{1}, {2}}, {{1}, {2}, {3}}, {{1}, {2}, {3}}}));
  EXPECT_TRUE(node.Core.BatchFailure().empty());
  EXPECT_TRUE(node.Core.AccumulatedPackages.empty());
  EXPECT_FALSE(node.Core.AccumulatedTimer.Enabled());
  EXPECT_EQ(node.Core.AccumulatedCount, 1) << "only the committed batch counts";
}

// Past the bound, the rest of the message is not taken and its echo is
// answered with the reason, so that its sender keeps the requests and tells
// its user; the node's own user is told why at once. A committed batch makes
// room again.
TEST(NetCoreBatches, PastTheBoundRequestsAreRefusedWithTheReason) {
  TServerNode node;
  node.Failures = 1;
  node.Take({0});
  node.FireBatch();
  std::vector<TPackage> flood(kMaxAccumulatedRequests, {UNCONFIRMED_TRANSACTIONS, TBytes{7}});
  node.Core.HandleClientPackages(&node.Peer, flood);
  ASSERT_EQ(node.Core.AccumulatedPackages.size(), kMaxAccumulatedRequests);
  node.Lines.clear();
  node.Take({8, 9});
  EXPECT_EQ(node.Core.AccumulatedPackages.size(), kMaxAccumulatedRequests);
  EXPECT_EQ(node.Count("Refuse UNCONFIRMED_TRANSACTIONS from : node cannot write its chain: "
                       "No space left on device: tokens-transfer"),
            1u);
  EXPECT_EQ(node.Count("ECHO"), 0u);
  try {
    node.Core.SendUnconfirmedTransactions(TData{{5}});
    ADD_FAILURE() << "taken past the bound";
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "node cannot write its chain: No space left on device: tokens-transfer");
  }
  EXPECT_TRUE(node.Core.UnconfirmedTransactions.empty());

  node.FireBatch();
  EXPECT_TRUE(node.Core.AccumulatedPackages.empty());
  node.Take({8});
  EXPECT_EQ(node.Core.AccumulatedPackages.size(), 1u);
  EXPECT_EQ(node.Count("ECHO"), 1u);
}

// Bytes count as well as requests.
TEST(NetCoreBatches, TheBoundCountsBytes) {
  TServerNode node;
  const TBytes large(kMaxAccumulatedBytes / 2, 'x');
  node.Core.HandleClientPackages(&node.Peer, {{UNCONFIRMED_TRANSACTIONS, large},
                                              {UNCONFIRMED_TRANSACTIONS, large},
                                              {UNCONFIRMED_TRANSACTIONS, TBytes{1}}});
  EXPECT_EQ(node.Core.AccumulatedPackages.size(), 1u);
  EXPECT_EQ(node.Count("Refuse UNCONFIRMED_TRANSACTIONS from : the node's next batch is full"), 1u);
}

// As the node closes, the batch it holds runs, once; a node that gave up the
// role passes it on instead.
TEST(NetCoreBatches, TheHeldBatchRunsAsTheNodeCloses) {
  TServerNode node;
  node.Take({1, 2});
  node.Core.ExecuteHeldBatch();
  EXPECT_EQ(node.Batches, (std::vector<TData>{{{1}, {2}}}));
  node.Core.ExecuteHeldBatch();
  EXPECT_EQ(node.Batches.size(), 1u) << "nothing held, nothing run";

  node.Take({3});
  node.Core.ServerAddress = "127.0.0.2";
  node.Core.ExecuteHeldBatch();
  EXPECT_EQ(node.Batches.size(), 1u);
  EXPECT_TRUE(node.Core.AccumulatedPackages.empty());
  EXPECT_EQ(node.Core.UnconfirmedTransactions, (TData{{3}})) << "queued for the new server";
}

// The batch a full disk keeps from the chain as the node closes: every peer
// that sent one of its requests gets the refusal before the node and its
// connections go, a peer that sent none hears nothing, and the log counts them.
TEST(NetCoreBatches, ABatchStillNotCommittedAsTheNodeClosesIsRefusedToItsSenders) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(130);
  auto node = std::make_unique<TNode>(address);
  node->Core.OnAccumulatedTransactionsReceived = [](const TData&) {
    throw EInOutError("No space left on device: tokens-transfer");
  };
  node->Start(NodeConfig(address, {address}));
  const struct {
    int Host;
    TData Requests;
  } senders[] = {{131, {{'a'}, {'b'}}}, {132, {{'c'}}}, {133, {}}};
  std::vector<std::unique_ptr<TPeer>> peers;
  for (const auto& sender : senders) {
    peers.push_back(TPeer::ConnectFrom(TestAddress(sender.Host), address));
    TPeer& peer = *peers.back();
    ASSERT_TRUE(WaitFor(loop, [&] { return !peer.Received.empty(); })) << sender.Host;
    TNetStream body;
    body.WriteHeader(int32_t(sender.Requests.size() + 1));
    for (const TBytes& r : sender.Requests)
      body.WritePackage(int32_t(r.size()), UNCONFIRMED_TRANSACTIONS, r.data());
    body.WritePackage(1, ECHO, "s");
    peer.Socket->SendStream(body);
    ASSERT_TRUE(WaitFor(loop, [&] { return !peer.Texts(ECHO).empty(); })) << "taken from " << sender.Host;
  }

  const TRefusedRequests refused = node->Core.ExecuteHeldBatch();
  const std::vector<std::string> lines = node->Lines;
  node.reset();
  const std::string refusal = "node cannot write its chain: No space left on device: tokens-transfer";
  EXPECT_EQ(refused.Refusal, refusal);
  EXPECT_EQ(refused.Requests, (TData{{'a'}, {'b'}, {'c'}}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Refuse the 3 held requests: " + refusal), 1);
  for (size_t i = 0; i < peers.size(); ++i) {
    const bool sent = !senders[i].Requests.empty();
    const std::vector<std::string> told =
        sent ? std::vector<std::string>{"s", "refused " + refusal} : std::vector<std::string>{"s"};
    EXPECT_TRUE(WaitFor(
        loop, [&] { return peers[i]->Texts(ECHO) == told; }, sent ? 10s : 0s))
        << senders[i].Host << ": " << peers[i]->Texts(ECHO).size();
  }
}

}  // namespace
