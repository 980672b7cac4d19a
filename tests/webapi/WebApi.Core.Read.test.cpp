/*
 * Compares the replies of the web API's GET routes, and the read index, with a chain history built
 * afresh for every test. The WebApiRead tests send targets through the fixture's router call and
 * look at parsed values, or at the raw body where number text and member order matter. The
 * WebApiReadIndex tests go past the router: they grow the chains in batches and hold the index
 * against plain scans of them. Record 0 of the transfer and holding chains is not listed, so
 * expected IDs start at 1.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "WebApi.Core.Fixture.h"
#include "WebApi.ReadIndex.h"

namespace {

class WebApiRead : public ::testing::Test {
 protected:
  void SetUp() override { f.BuildHistory(); }

  TJSON Get(const std::string& target) {
    const auto reply = f.Call("GET", target);
    EXPECT_EQ(reply.Status, 200) << target;
    return TJSON::parse(reply.Body);
  }

  // Keeps the order of the list, so comparing the result checks sorting as well as membership.
  std::vector<int64_t> TxIDs(const TJSON& list) {
    std::vector<int64_t> ids;
    for (const auto& item : list) ids.push_back(item.at("txid").get<int64_t>());
    return ids;
  }

  TWebApiFixture f;
};

// Both ends are included, and `to` below `from` gives an empty list: Range(2, 4) is {2, 3, 4},
// Range(1, 0) is {}.
std::vector<int64_t> Range(int64_t from, int64_t to) {
  std::vector<int64_t> ids;
  for (int64_t id = from; id <= to; ++id) ids.push_back(id);
  return ids;
}

}  // namespace

TEST_F(WebApiRead, PagesOfTransfersNewestPageFirst) {
  const int64_t n = f.Db.TransferChain()->Count();
  // With n at least 6 the fixed-size ranges below stay clear of record 0: page 2 of 2 starts at n
  // - 4, which is 2 or more.
  ASSERT_GE(n, 6);
  EXPECT_EQ(f.Call("GET", "/api/transactions/count/").Body, "{\"txs_count\":" + std::to_string(n) + "}");
  struct TCase {
    std::string Target;
    std::vector<int64_t> IDs;
  };
  // Pages are counted back from the newest transfer, but the IDs inside a page rise. With n = 10,
  // page 1 of 2 is {8, 9} and page 2 is {6, 7}; the oldest page is cut off at 1. A number in the
  // path is a count, and text there falls back to 10. The page 4611686018427387904 is 2^62: times
  // 4 it is 2^64, which wraps to 0 in 64 bits, and the reply must still be an empty page.
  const TCase cases[] = {
      {"/api/transactions/", Range(std::max<int64_t>(n - 10, 1), n - 1)},
      {"/api/transactions/?page=1&count=2", Range(n - 2, n - 1)},
      {"/api/transactions/?page=2&count=2", Range(n - 4, n - 3)},
      {"/api/transactions/?page=1&count=" + std::to_string(n + 5), Range(1, n - 1)},
      {"/api/transactions/?page=2&count=" + std::to_string(n - 2), Range(1, 1)},
      {"/api/transactions/?page=9&count=" + std::to_string(n), {}},
      {"/api/transactions/3", Range(n - 3, n - 1)},
      {"/api/transactions/x", Range(std::max<int64_t>(n - 10, 1), n - 1)},
      {"/api/transactions/?page=4611686018427387904&count=4", {}},
      {"/api/transactions/?count=-3", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(TxIDs(Get(c.Target).at("transactions")), c.IDs) << c.Target;
}

TEST_F(WebApiRead, OneTransferByNumberOrHash) {
  const auto& h = f.History;
  // A transfer goes by the PreviousHash stored in its own record, not by the record's GetHash; the
  // index tests below look transfers up the same way.
  const std::string hash = f.Db.TransferChain()->Get(h.PayBob).PreviousHash.ToString();
  const std::string time = f.Db.TransferChain()->Get(h.PayBob).TimeEvent.ToString();
  const std::string payBob =
      "{\"txid\":" + std::to_string(h.PayBob) + ",\"hash\":\"" + hash + "\",\"time\":\"" + time +
      "\",\"from_account\":" + std::to_string(h.Alice) +
      ",\"from_address\":\"AliceAddress0000000000000000000A\",\"to_account\":" + std::to_string(h.Bob) +
      ",\"to_address\":\"" + f.Queries.Account().Get(h.Bob).Address + "\",\"token\":\"ABC\",\"amount\":30}";
  const std::string notFound = R"({"success":false,"error":"not found"})";
  struct TCase {
    std::string Target;
    std::string Reply;
  };
  // The path takes a number or a hash, and the txid and txhash parameters do the same job. Record
  // 0 is reported as not found. The row of 64 letters f has the form of a hash but matches no
  // transfer, while the G in the last case is no hex digit.
  const TCase cases[] = {
      {"/api/transaction/" + std::to_string(h.PayBob), payBob},
      {"/api/transaction/?txid=" + std::to_string(h.PayBob), payBob},
      {"/api/transaction/" + hash, payBob},
      {"/api/transaction/?txhash=" + hash, payBob},
      {"/api/transaction/0", notFound},
      {"/api/transaction/", notFound},
      {"/api/transaction/99999", notFound},
      {"/api/transaction/" + std::string(64, 'f'), notFound},
      {"/api/transaction/" + hash.substr(0, 63) + "G", notFound},
  };
  for (const TCase& c : cases) EXPECT_EQ(f.Call("GET", c.Target).Body, c.Reply) << c.Target;
  // A burn names no receiving account; its token comes from the paying side.
  const auto burn = Get("/api/transaction/" + std::to_string(h.BurnBob));
  EXPECT_EQ(burn.at("to_account"), 0);
  EXPECT_EQ(burn.at("to_address"), "");
  EXPECT_EQ(burn.at("token"), "ABC");
}

TEST_F(WebApiRead, AccountHoldingsWithTheirTransfers) {
  const auto& h = f.History;
  const auto bob = Get("/api/account/" + std::to_string(h.Bob) + "?type=transactions").at("data");
  ASSERT_EQ(bob.size(), 2u);
  const auto& abc = bob.at(0).at("token") == "ABC" ? bob.at(0) : bob.at(1);
  EXPECT_EQ(abc.at("account"), h.Bob);
  const auto ids = TxIDs(abc.at("transactions"));
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids.front(), h.ShareBob);
  // Read backwards the IDs must rise, so this list runs newest first, unlike the order inside a
  // page of /api/transactions/.
  EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
  // Amounts are seen from the holding's side: what Bob burns is negative with account 0 opposite,
  // and what he receives names the payer.
  for (const auto& item : abc.at("transactions")) {
    if (item.at("txid") == h.BurnBob) {
      EXPECT_EQ(item.at("amount"), -5);
      EXPECT_EQ(item.at("account"), 0);
    }
    if (item.at("txid") == h.PayBob) {
      EXPECT_EQ(item.at("account"), h.Alice);
      EXPECT_EQ(item.at("address"), "AliceAddress0000000000000000000A");
    }
  }
  // A parsed -5.0 would equal -5, so the raw body is searched to make sure the amount is written
  // as a whole number.
  EXPECT_NE(f.Call("GET", "/api/account/" + std::to_string(h.Bob) + "?type=transactions")
                .Body.find("\"amount\":-5,"),
            std::string::npos);

  struct TCase {
    std::string Target;
    size_t Holdings;
    size_t MostTransfers;
  };
  const int64_t allHoldings = f.Db.OwnedTokenChain()->Count() - 1;
  // Account 0 or no account selects the holdings of all accounts. count limits the transfers
  // within a holding, not the holdings, so count=0 still lists both of Bob's. An unknown account
  // number gives an empty list, but an unknown address, checked below, is an error.
  const TCase cases[] = {
      {"/api/account/" + std::to_string(h.Bob) + "?type=transactions&count=1", 2, 1},
      {"/api/account/" + std::to_string(h.Bob) + "?type=transactions&count=0", 2, 0},
      {"/api/account/0?type=transactions", static_cast<size_t>(allHoldings), 20},
      {"/api/account/?type=transactions&token=ABC", 3, 20},
      {"/api/account/AliceAddress0000000000000000000A?type=transactions&token=B0B", 0, 0},
      {"/api/account/99?type=transactions", 0, 0},
  };
  for (const TCase& c : cases) {
    const auto data = Get(c.Target).at("data");
    EXPECT_EQ(data.size(), c.Holdings) << c.Target;
    for (const auto& holding : data)
      EXPECT_LE(holding.at("transactions").size(), c.MostTransfers) << c.Target;
  }
  EXPECT_EQ(f.Call("GET", "/api/account/Nobody?type=transactions").Body,
            R"({"success":false,"error":"unknown address"})");
  EXPECT_EQ(f.Call("GET", "/api/account/1").Body, R"({"success":false,"error":"bad request"})");
}

TEST_F(WebApiRead, BalancesOfASelectionOfHoldings) {
  const auto& h = f.History;
  const auto abc = Get("/api/account/0?type=balance&token=ABC").at("balances");
  ASSERT_EQ(abc.size(), 3u);
  EXPECT_EQ(abc.at(0).at("account"), h.Alice);
  EXPECT_EQ(abc.at(0).at("address"), "AliceAddress0000000000000000000A");
  const std::string bob =
      f.Call("GET", "/api/account/" + std::to_string(h.Bob) + "?type=balance&token=B0B").Body;
  EXPECT_EQ(bob, "{\"balances\":[{\"account\":" + std::to_string(h.Bob) +
                     ",\"token\":\"B0B\",\"address\":\"" + f.Queries.Account().Get(h.Bob).Address +
                     "\",\"amount\":5000}]}");
}

TEST_F(WebApiRead, AccountInfoListsKeyChangesNewestFirst) {
  // 1700006400 is 2023-11-15 00:00:00 UTC. Midnight is the edge case: the reply then shows the
  // date without a time.
  f.Time.Data = 1700006400 - 1;  // the next write is at midnight UTC
  f.ChangeKey(f.History.Carol, "carol key 2");
  EXPECT_EQ(f.Call("GET", "/api/account/info?email=nobody@example.com").Body,
            R"({"account_id":0,"email":"","address":"","change_key":[]})");
  const auto carol = Get("/api/account/info?email=carol@example.com");
  EXPECT_EQ(carol.at("account_id"), f.History.Carol);
  ASSERT_EQ(carol.at("change_key").size(), 2u);
  EXPECT_EQ(carol.at("change_key").at(0), "11/15/2023");
  EXPECT_TRUE(carol.at("change_key").at(1).get<std::string>().starts_with("11/14/2023 22:")) << carol;
  EXPECT_EQ(Get("/api/account/info?email=alice@example.com").at("change_key").size(), 2u);
}

TEST_F(WebApiRead, AddressCheckAndNodeInformation) {
  EXPECT_EQ(f.Call("GET", "/api/address/check/AliceAddress0000000000000000000A").Body,
            R"({"address":"AliceAddress0000000000000000000A","exist":true})");
  EXPECT_EQ(f.Call("GET", "/api/address/check/Nobody").Body, R"({"address":"Nobody","exist":false})");

  // Clients are parted by blanks and their fields by colons: address, server flag, account, a
  // field the reply does not show, accept time and platform number. The double blank must not
  // produce an empty client, missing fields fall back to 0 and "indef", and the non-numeric x and
  // y read as 0. Platform 12 has no name and is shown as its number.
  f.App.Clients = "1.2.3.4:1:77::1700000000:6 5.6.7.8  9.9.9.9:0:x::y:12";
  const auto node = Get("/api/node/");
  EXPECT_EQ(node.at("address"), "203.0.113.7");
  EXPECT_EQ(node.at("server"), "198.51.100.1");
  EXPECT_EQ(node.at("account"), 2);
  EXPECT_EQ(node.at("app_version"), "1.2.3");
  EXPECT_GT(node.at("blockchain").at("size").get<int64_t>(), 0);
  EXPECT_EQ(node.at("blockchain").at("sparse"), false);
  EXPECT_EQ(node.at("servers"), TJSON::parse(R"(["10.0.0.1","10.0.0.2"])"));
  EXPECT_EQ(node.at("services"), TJSON::array());
  EXPECT_EQ(
      node.at("clients").dump(),
      R"([{"address":"1.2.3.4","accept_timestamp":1700000000,"os":"Linux","account":77,"is_server":true},)"
      R"({"address":"5.6.7.8","accept_timestamp":0,"os":"indef","account":0,"is_server":false},)"
      R"({"address":"9.9.9.9","accept_timestamp":0,"os":"12","account":0,"is_server":false}])");
  const std::vector<std::string> names = {"indef",   "Windows", "MacOS", "iOS",
                                          "Android", "WinRT",   "Linux", "7"};
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(TWebApiCore::PlatformName(static_cast<int64_t>(i)), names[i]);
}

TEST_F(WebApiRead, PlatformTotalsCountCirculatingCoinOnMainnetOnly) {
  f.Api.StakeStatistics = [](TJSON& reply) { reply["staking"] = TJSON::object(); };
  const int64_t dave = f.Register("dave@example.com", "dave-password", "dave phrase", "dave key");
  ASSERT_GT(dave, 3);                // accounts 1 to 3 are left out of the circulating coin
  f.Api.ReadIndex.BlocksReceived();  // indexed before the coin is defined
  const int64_t qvx = f.CreateToken(f.History.Alice, "QVX", "Coin", 1000000000, 8, 0);
  const int64_t aliceQvx = f.NewHolding(f.History.Alice, qvx, "AliceQvx", 2, 0);
  f.Transfer(0, aliceQvx, 1000000000);
  const int64_t daveQvx = f.NewHolding(dave, qvx, "DaveQvx");
  // Of the 1000000000 units Dave gets 150000000, which at 8 decimals is 1.5; the rest stays with
  // Alice, whose account is left out of the total.
  f.Transfer(aliceQvx, daveQvx, 150000000);
  const std::string accounts = std::to_string(f.Db.AccountChain()->Count());

  EXPECT_EQ(f.Call("GET", "/api/getinfo/all").Body, R"({"success":false,"error":"unknown getinfo kind"})");
  EXPECT_EQ(f.Call("GET", "/api/getinfo/total").Body,
            "{\"accounts\":" + accounts + ",\"amount_qvx\":0,\"staking\":{}}");
  f.Api.DoSwitchNetwork("mainnet", f.NetFolder.Path(), nlohmann::json());
  EXPECT_EQ(f.Call("GET", "/api/getinfo/total").Body,
            "{\"accounts\":" + accounts + ",\"amount_qvx\":1.5,\"staking\":{}}");
}

namespace {

// The index against scans of the whole chains, over batches of new accounts,
// holdings and transfers, with the native coin among the tokens.
class WebApiReadIndex : public ::testing::Test {
 protected:
  using THoldingRow = std::tuple<int64_t, int32_t, int32_t>;

  void SetUp() override {
    f.BuildHistory();
    Qvx = f.CreateToken(f.History.Alice, "QVX", "Coin", 1000000000, 8, 0);
    AliceQvx = f.NewHolding(f.History.Alice, Qvx, "AliceQvx");
    f.Transfer(0, AliceQvx, 1000000000);
  }

  // A new account with holdings of the coin and of "ABC", paid from Alice's,
  // and, from the second batch on, a payment between two earlier accounts.
  void AddBatch(int batch) {
    const std::string name = "user" + std::to_string(batch) + "-" + std::to_string(f.Time.Data);
    const int64_t account = f.Register(name + "@example.com", "password", name + " phrase", name + " key");
    const int64_t qvx = f.NewHolding(account, Qvx, name + "Qvx");
    const int64_t abc = f.NewHolding(account, f.History.Abc, name + "Abc");
    f.Transfer(AliceQvx, qvx, 1000 * TAmount(batch + 1));
    f.Transfer(f.History.AliceAbc, abc, TAmount(batch + 1));
    // The payer is the holding of the batch before and the receiver the one just made. Both count
    // as circulating, so the 7 units leave the total unchanged: batches 0 to 3 add 1000, 2000,
    // 3000 and 4000, which is 10000 in all.
    if (!Coins.empty()) f.Transfer(Coins.back(), qvx, 7);
    Coins.push_back(qvx);
  }

  std::vector<THoldingRow> ScanHoldings(int64_t account) {
    std::vector<THoldingRow> rows;
    for (const auto& block : *f.Db.OwnedTokenChain())
      if (block.ID != 0 && (account == 0 || block.Data.OwnerID == account))
        rows.emplace_back(block.ID, block.Data.OwnerID, block.Data.IcoID);
    return rows;
  }

  TAmount ScanCirculatingCoin() {
    // Owners whose coin does not count as circulating. The set is written out here, so a change to
    // the accounts the index leaves out has to be made here too.
    const std::set<int64_t> excluded = {1, 2, 3, 13, 2673, 5473, 5474, 5475, 5476, 5960, 6654, 7389, 7390};
    TAmount sum = 0;
    // A holding and its balance share an ID: owner and token come from the owned-token chain, the
    // amount from the state chain.
    for (const auto& block : *f.Db.OwnedTokenChain())
      if (block.ID != 0 && block.Data.IcoID == Qvx && !excluded.contains(block.Data.OwnerID))
        sum += f.Db.StateTokenChain()->Get(block.ID).Data.Amount;
    return sum;
  }

  void ExpectSameAsScan(TWebApiReadIndex& index) {
    // Account 0 asks for all holdings, and the last number, equal to Count(), belongs to no
    // account and must give an empty list.
    for (int64_t account = 0; account <= f.Db.AccountChain()->Count(); ++account) {
      std::vector<THoldingRow> rows;
      for (const auto& holding : index.Holdings(account))
        rows.emplace_back(holding.ID, holding.OwnerID, holding.IcoID);
      EXPECT_EQ(rows, ScanHoldings(account)) << "account " << account;
    }
    auto& transfers = *f.Db.TransferChain();
    for (int64_t id = 1; id < transfers.Count(); ++id)
      EXPECT_EQ(index.FindTransfer(transfers.Get(id).PreviousHash, 3), id) << "transfer " << id;
    EXPECT_EQ(index.FindTransfer(transfers.Get(transfers.Count() - 1).GetHash(), 3),
              0);  // no record follows the last
    EXPECT_EQ(index.CirculatingCoin(), ScanCirculatingCoin());
  }

  TWebApiFixture f;
  int64_t Qvx = 0, AliceQvx = 0;
  std::vector<int64_t> Coins;
};

}  // namespace

TEST_F(WebApiReadIndex, AnswersAsAScanAfterEveryBatch) {
  TWebApiReadIndex index(f.Db);
  // By this first comparison the index has read the chains, so the later ones test how it catches
  // up rather than a first build.
  ExpectSameAsScan(index);
  for (int batch = 0; batch < 4; ++batch) {
    AddBatch(batch);
    // Odd batches are announced; the others are met by the next request.
    if (batch % 2 == 1) index.BlocksReceived();
    ExpectSameAsScan(index);
  }
  EXPECT_GT(index.CirculatingCoin(), 0u);
}

TEST_F(WebApiReadIndex, BuildsAgainOnAReplacedChain) {
  const auto files = f.DataFiles();
  TWebApiReadIndex index(f.Db);
  for (int batch = 0; batch < 3; ++batch) AddBatch(batch);
  index.BlocksReceived();
  // The same folder with other, longer chains: the counts alone pass the old ones.
  f.Db.Close();
  WriteFolderFiles(f.Folder.File("data"), files);
  f.Db.Open("testnet", f.Folder.File("data"), nullptr);
  // These holding IDs belong to the chain that was replaced, so they must not be used as payers on
  // the restored one.
  Coins.clear();
  // Four batches against three make the new chains longer. Batch numbers from 10 change the
  // payments too: the coin total is 50000 where the replaced chain had 6000, so a total kept from
  // it would not pass.
  for (int batch = 10; batch < 14; ++batch) AddBatch(batch);
  ExpectSameAsScan(index);
}
