/*
 * Drives TNftWebhook over the fixture's chains and a local HTTPS endpoint. The webhook keeps a
 * position in each of four chains; DoWebhook reads the blocks past them, posts what concerns the
 * account as one JSON document, and advances and saves the positions once the endpoint confirms.
 * The tests that post call SetAccount, SetWebhook and DoWebhook in that order, then pump the main
 * loop until the hook is no longer busy. The saved values outlive a hook, so a new one with the
 * same account goes on from them.
 */
#include "Nft.Webhook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HttpsTestServer.h"
#include "Lib.Config.h"
#include "Lib.JSON.h"
#include "Lib.PlainMainLoop.h"
#include "NftFixture.h"

namespace {

using namespace std::chrono_literals;
using TPositions = TNftWebhook::TPositions;

class NftWebhookTest : public TNftFixture {
 protected:
  NftWebhookTest() : Server(Folder.File("ca.pem")) {
    Values.Open(Folder.File("values"));
    Server.SetAnswer("/hook", {200, "OK", kConfirm});
  }

  // Every hook of a test shares the same chains and saved values, which is what lets a second one
  // stand for a restart. The pause is the wait between attempts, kept short so that retries end
  // quickly.
  std::unique_ptr<TNftWebhook> NewWebhook(std::chrono::milliseconds pause = 50ms) {
    return std::make_unique<TNftWebhook>(Db, Queries, Values, Folder.File("ca.pem"), pause);
  }
  std::string URL() const { return Server.BaseURL() + "/hook"; }
  bool Settle(TNftWebhook& hook) {
    return Loop.RunUntil([&] { return !hook.Busy(); }, 30s);
  }
  // A chain's count is the index its next block will get, so positions equal to these mean that
  // everything has been read. The order must match TPositions and Saved.
  TPositions Ends() {
    return {Db.NftConditionsChain()->Count(), Db.ContractsResultChain()->Count(), Db.PaymentsChain()->Count(),
            Db.NftOwnerChain()->Count()};
  }
  TPositions Saved(int64_t account) {
    // The account is part of the key, so each account has its own positions: for account 4 the
    // first is "nft_change_index_4".
    const auto get = [&](const char* key) { return Values.GetInt64(key + ("_" + std::to_string(account))); };
    return {get("nft_change_index"), get("nft_payments_index"), get("nft_transfers_index"),
            get("nft_owned_index")};
  }
  std::vector<TJSON> Documents() const {
    std::vector<TJSON> documents;
    for (const auto& request : Server.Seen()) documents.push_back(TJSON::parse(request.Body));
    return documents;
  }

  TPlainMainLoop Loop;
  TValuesStorage Values;
  THttpsTestServer Server;
};

template <typename T>
std::vector<T> Column(const TJSON& changes, const char* member) {
  std::vector<T> values;
  for (const TJSON& change : changes) values.push_back(change[member].get<T>());
  return values;
}

TEST_F(NftWebhookTest, ASaleReachesTheDealersEndpointAsOneDocument) {
  auto hook = NewWebhook();
  hook->SetAccount(kDealer);
  // Nothing is saved for the dealer yet, so the positions start at the chains' ends and older
  // blocks are not sent.
  const TPositions start = Ends();
  EXPECT_EQ(hook->Positions(), start);
  EXPECT_EQ(Saved(kDealer), start) << "positions taken from the chains' ends are kept";
  hook->SetWebhook(URL());
  EXPECT_EQ(Server.Requests(), 0);

  const int64_t item = ItemOnSale(12.5, 5);
  ASSERT_EQ(Buy(kDealer, item, kBuyer, 0, 110), "");
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  const std::vector<TJSON> documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  const TJSON& document = documents[0];
  // The members are compared in the order they have in the document, which is not alphabetical.
  std::vector<std::string> members;
  for (const auto& [name, value] : document.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"bids_changes", "payments_changes", "transfers_changes",
                                               "owned_changes"}));
  EXPECT_EQ(Column<std::string>(document["bids_changes"], "state"),
            (std::vector<std::string>{"request", "approved", "sale", "sold"}));
  EXPECT_EQ(Column<std::string>(document["payments_changes"], "status"),
            (std::vector<std::string>{"unpaid", "paid"}));
  EXPECT_EQ(Column<std::string>(document["payments_changes"], "type"),
            (std::vector<std::string>{"buy", "buy"}));
  // Keyed by purpose, so the order of the transfers does not matter, only who received each share.
  std::map<std::string, int64_t> receivers;
  for (const TJSON& transfer : document["transfers_changes"]) {
    receivers[transfer["purpose"]] = transfer["account"];
    EXPECT_EQ(transfer["currency"], "NUBX");
    EXPECT_EQ(transfer["tx_hash"].get<std::string>().size(), 64u);
  }
  EXPECT_EQ(
      receivers,
      (std::map<std::string, int64_t>{
          {"owner", kSeller}, {"author", kAuthor}, {"blockchain", kPlatform}, {"marketplace", kDealer}}));
  // Every change of owner since the log-in, the author's gift included.
  EXPECT_EQ(Column<int64_t>(document["owned_changes"], "owner").back(), kBuyer);
  // The first change sent is the very block at the starting position, so none was skipped.
  EXPECT_EQ(document["owned_changes"].front()["index"], start.Owned);
  EXPECT_EQ(Server.Seen()[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(hook->Positions(), Ends());
  EXPECT_EQ(Saved(kDealer), Ends());

  // A restart resumes from the confirmed positions: nothing new, nothing sent.
  hook = NewWebhook();
  hook->SetAccount(kDealer);
  EXPECT_EQ(hook->Positions(), Ends());
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(Server.Requests(), 1);
}

TEST_F(NftWebhookTest, WhatConcernsNoOneMovesThePositionsWithoutAPost) {
  ForgeNft(1);
  // The item just forged is the last in its chain.
  const int64_t item = Db.NftItemsChain()->Count() - 1;
  ASSERT_EQ(TransferItem(kAuthor, item, kSeller), "");
  auto hook = NewWebhook();
  hook->SetAccount(kDealer);
  hook->SetWebhook(URL());
  // The item was forged and handed over before the log-in, so this is the one new block, and it
  // does not concern the dealer. Its position must still advance, or each turn would read it
  // again.
  ASSERT_EQ(SetCondition(kSeller, item, TNftCondition::CONDITION_CODE_AVAILABLE), "");
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(Server.Requests(), 0);
  EXPECT_EQ(hook->Positions(), Ends());
  EXPECT_EQ(Saved(kDealer), Ends());

  // More than one document's worth of blocks: read a capped scan per turn.
  const TPositions before = Ends();
  for (int i = 0; i < kNftWebhookMaxBlocks + 5; ++i)
    ChangeCondition(item, TNftCondition::CONDITION_CODE_AVAILABLE, 0);
  hook->DoWebhook();
  // Checked before the loop runs again: the call itself reads the first kNftWebhookMaxBlocks
  // blocks and leaves the other 5 for later turns.
  EXPECT_EQ(hook->Positions().Bids, before.Bids + kNftWebhookMaxBlocks);
  ASSERT_TRUE(Loop.RunUntil([&] { return hook->Positions() == Ends(); }, 30s));
  EXPECT_EQ(Saved(kDealer), Ends());
  EXPECT_EQ(Server.Requests(), 0);
}

TEST_F(NftWebhookTest, RefusesWithoutALogInAnAddressOrAMarketplace) {
  auto hook = NewWebhook();
  // Returns the exception's text, or an empty string if the address was accepted.
  const auto message = [&](const std::string& url) {
    try {
      hook->SetWebhook(url);
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message(URL()), "not logged");
  hook->SetAccount(kDealer);
  EXPECT_EQ(message("ftp://example/hook"), "invalid webhook url");
  // A refused address is not saved.
  EXPECT_EQ(Values.GetText("nft_webhook_4"), "");
  // The buyer runs no marketplace: the scans after the bids fail.
  hook->SetAccount(kBuyer);
  EXPECT_EQ(message(URL()), "market contract not found");
  EXPECT_EQ(Server.Requests(), 0);
}

TEST_F(NftWebhookTest, AnEndpointThatFailsGetsFiveAttemptsThenTheNextBatchStartsOver) {
  // The body is the right confirmation, but with status 500 it does not count.
  Server.SetAnswer("/hook", {500, "Internal Server Error", kConfirm});
  auto hook = NewWebhook();
  hook->SetAccount(kDealer);
  const TPositions start = hook->Positions();
  hook->SetWebhook(URL());
  ItemOnSale(10, 0);
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(Server.Requests(), kNftWebhookAttempts);
  // Without a confirmation neither the positions in memory nor the saved ones move, so the same
  // blocks are read again next time.
  EXPECT_EQ(hook->Positions(), start);
  EXPECT_EQ(Saved(kDealer), start);

  Server.SetAnswer("/hook", {200, "OK", kConfirm});
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  ASSERT_EQ(Server.Requests(), kNftWebhookAttempts + 1);
  // The later batch repeats the first document exactly: the failed attempts lost nothing.
  EXPECT_EQ(Server.Seen().back().Body, Server.Seen().front().Body);
  EXPECT_EQ(Saved(kDealer), Ends());
}

TEST_F(NftWebhookTest, ALogOutDuringThePauseEndsThePostUnconfirmed) {
  Server.SetAnswer("/hook", {503, "Service Unavailable", kConfirm});
  // The pause is longer than any wait below, so the test can end in time only if the log-out
  // interrupts it.
  auto hook = NewWebhook(60s);
  hook->SetAccount(kDealer);
  const TPositions start = hook->Positions();
  hook->SetWebhook(URL());
  ItemOnSale(10, 0);
  hook->DoWebhook();
  // Nothing is posted to the loop while the thread waits: look every 20 ms.
  for (int i = 0; i < 500 && Server.Requests() == 0; ++i) Loop.RunUntil([] { return false; }, 20ms);
  ASSERT_EQ(Server.Requests(), 1);
  // Gives the hook time to receive the 503 and enter its pause before the log-out.
  Loop.RunUntil([] { return false; }, 100ms);
  hook->SetAccount(0);  // would wait a minute if the pause held it
  EXPECT_FALSE(hook->Busy());
  // Runs the loop once more so that a late completion or a second post would show up in the checks
  // below.
  Loop.RunUntil([] { return false; }, 100ms);
  EXPECT_EQ(Saved(kDealer), start);
  EXPECT_EQ(Server.Requests(), 1);
}

}  // namespace
