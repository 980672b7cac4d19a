/*
 * Checks lookups of contracts, of their results per account and of the editions of two games, on
 * contracts added after the common history. Block 0 of the contract chain is a real record with an
 * empty URI, and it also serves as the answer for a contract that is missing but not required.
 * With the required flag set, the same miss throws a message naming what was sought. Results are
 * read from a start position up to the end of the chain, so a caller can go on from where it
 * stopped. Edition lookups remember what they scanned, yet must notice results added later.
 */
#include "Queries.Contracts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueriesFixture.h"

namespace {

constexpr char kLotto[] = "system://epic.lotto649";
constexpr char kZudu[] = "system://zuduzaridu";
// Kinds of game result. The start queries pick blocks of the first kind and the stop queries
// blocks of the second; a kind such as 0x10 belongs to neither.
constexpr uint8_t kStart = 0x3A, kStop = 0x3B;

class QueriesContracts : public ::testing::Test {
 protected:
  void SetUp() override {
    F.BuildHistory();
    const auto& h = F.History;
    // The order matters, because the tests rely on the IDs: Bob's four contracts follow one
    // another, and his first marketplace contract is added before his second.
    Lotto = F.AddContract(h.Alice, kLotto);
    Zudu = F.AddContract(h.Bob, kZudu);
    Market = F.AddContract(h.Bob, "system://marketplace/bob");
    Other = F.AddContract(h.Bob, "system://other");
    F.AddContract(h.Bob, "system://marketplace/second");
  }

  std::vector<int64_t> IDs(const std::vector<TQueriesContracts::TResultBlock>& blocks) {
    std::vector<int64_t> ids;
    for (const auto& b : blocks) ids.push_back(b.ID);
    return ids;
  }

  TQueriesFixture F;
  TQueriesContracts Q{F.Db};
  int64_t Lotto = 0, Zudu = 0, Market = 0, Other = 0;
};

TEST_F(QueriesContracts, ContractsByUriAndId) {
  const struct {
    std::string uri;
    bool required;
    int64_t id;
    const char* message;
  } byURI[] = {
      {kLotto, true, Lotto, "no exception"},
      {"SYSTEM://EPIC.LOTTO649", false, 0, "no exception"},  // case-sensitive
      {"", true, 0, "no exception"},                         // the initial block
      {"system://none", false, 0, "no exception"},
      {"system://none", true, 0, "unknown contract 'system://none'"},
  };
  for (const auto& c : byURI) {
    // The value -1 is no valid answer, so a lookup that wrongly leaves it unset is noticed. A
    // throw also leaves it at -1, which is why the ID is compared only when no exception is
    // expected.
    int64_t id = -1;
    EXPECT_EQ(MessageOf([&] { id = Q.GetContract(c.uri, c.required).ID; }), c.message) << c.uri;
    if (std::string(c.message) == "no exception") {
      EXPECT_EQ(id, c.id) << c.uri;
    }
  }
  const Queries::TContract lotto = Q.GetContract(Lotto, true);
  EXPECT_EQ(lotto.URI, kLotto);
  EXPECT_EQ(lotto.Name, std::string("contract ") + kLotto);
  EXPECT_EQ(lotto.OwnerID, F.History.Alice);
  EXPECT_EQ(lotto.SourceHash, F.Db.ContractsChain()->Get(Lotto).Data.SourceHash.ToString());
  EXPECT_EQ(lotto.CreateTime, F.Db.ContractsChain()->Get(Lotto).TimeEvent);
  // ID 0 exists, so a required lookup returns the initial block and does not throw.
  EXPECT_EQ(Q.GetContract(int64_t(0), true).URI, "");
  // IDs start at 0, so the count is the first ID that is not in use.
  const int64_t count = F.Db.ContractsChain()->Count();
  EXPECT_EQ(MessageOf([&] { Q.GetContract(count, true); }),
            "unknown contract '" + std::to_string(count) + "'");
  EXPECT_EQ(Q.GetContract(int64_t(-1), false).ID, 0);
}

TEST_F(QueriesContracts, MissesAreNotCached) {
  // If this miss were remembered, the contract added next would stay unknown to the second lookup.
  EXPECT_EQ(Q.GetContract("system://late", false).ID, 0);
  const int64_t late = F.AddContract(F.History.Carol, "system://late");
  EXPECT_EQ(Q.GetContract("system://late", false).ID, late);
}

TEST_F(QueriesContracts, OwnedAndMarketContracts) {
  std::vector<int64_t> owned;
  for (const auto& c : Q.GetOwnedContracts(F.History.Bob)) owned.push_back(c.ID);
  // Market + 2 is the second marketplace contract, whose ID the fixture does not keep: Other is
  // Market + 1 and the next one follows it.
  EXPECT_EQ(owned, (std::vector<int64_t>{Zudu, Market, Other, Market + 2}));
  // Account 0 owns just the initial block, so the list has one entry and is not empty.
  const Queries::TContracts none = Q.GetOwnedContracts(0);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].ID, 0);
  // Bob has two marketplace contracts, and the one added first is returned.
  EXPECT_EQ(Q.GetMarketContract(F.History.Bob, true).ID, Market);
  EXPECT_EQ(Q.GetMarketContract(F.History.Alice, false).ID, 0);
  EXPECT_EQ(MessageOf([&] { Q.GetMarketContract(F.History.Alice, true); }), "market contract not found");
}

TEST_F(QueriesContracts, ResultsOfAnAccountAreReadIncrementally) {
  const int64_t first = F.AddResult(Other, F.History.Carol);
  F.AddResult(Other, F.History.Bob);
  const int64_t second = F.AddResult(Lotto, F.History.Carol);
  int64_t stop = 0;
  // The stop value is the length of the whole chain, not the position after Carol's last result,
  // so Bob's result in between is not read again either.
  const Queries::TContractResults results = Q.GetContractResultOfAccount(F.History.Carol, 0, stop);
  EXPECT_EQ(stop, F.Db.ContractsResultChain()->Count());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].ID, first);
  EXPECT_EQ(results[0].ContractURI, "system://other");
  EXPECT_EQ(results[0].ResultData.size(), 64u);
  EXPECT_EQ(results[1].ID, second);
  EXPECT_EQ(results[1].ContractURI, kLotto);
  EXPECT_TRUE(Q.GetContractResultOfAccount(F.History.Carol, stop, stop).empty());

  const int64_t third = F.AddResult(Zudu, F.History.Carol);
  const Queries::TContractResults more = Q.GetContractResultOfAccount(F.History.Carol, stop, stop);
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0].ID, third);
  // No contract has the ID 99. Each result is returned with its contract's URI, so a result that
  // names an unknown contract makes the whole call throw.
  F.AddResult(99, F.History.Carol);
  EXPECT_EQ(MessageOf([&] { Q.GetContractResultOfAccount(F.History.Carol, stop, stop); }),
            "unknown contract '99'");
}

TEST_F(QueriesContracts, EditionsOfTheGames) {
  // Lotto gets three starts but only one stop, so edition 2 has a start position and no stop. The
  // other results are mixed in between and must not show up among Lotto's editions.
  const int64_t start1 = F.AddGameResult(Lotto, kStart, 1);
  const int64_t stop1 = F.AddGameResult(Lotto, kStop, 1);
  const int64_t start2 = F.AddGameResult(Lotto, kStart, 2);
  const int64_t zudu1 = F.AddGameResult(Zudu, kStart, 1);
  F.AddGameResult(Lotto, 0x10, 5);    // another kind of result
  F.AddGameResult(Other, kStart, 6);  // not a game with editions
  const int64_t start3 = F.AddGameResult(Lotto, kStart, 3);

  const struct {
    const char* uri;
    int32_t edition;
    bool required;
    int64_t position;
    std::string message;
  } cases[] = {
      {kLotto, 2, false, start2, "no exception"},
      {kLotto, 1, true, start1, "no exception"},
      {kZudu, 1, true, zudu1, "no exception"},
      {kLotto, 5, false, 0, "no exception"},
      {"system://other", 6, false, 0, "no exception"},
      {"system://none", 1, false, 0, "no exception"},
      {kLotto, 9, true, 0, "unknown edition '9'"},
      {"system://none", 1, true, 0, "unknown contract 'system://none'"},
  };
  for (const auto& c : cases) {
    int64_t position = -1;
    EXPECT_EQ(MessageOf([&] { position = Q.GetStartEditionIndex(c.uri, c.edition, c.required); }), c.message)
        << c.uri << " " << c.edition;
    if (c.message == "no exception") {
      EXPECT_EQ(position, c.position) << c.uri << " " << c.edition;
    }
  }
  EXPECT_EQ(Q.GetStopEditionIndex(kLotto, 1, true), stop1);
  EXPECT_EQ(Q.GetStopEditionIndex(kLotto, 2, false), 0);

  // Edition 0 asks for all editions, while another number picks that one alone.
  EXPECT_EQ(IDs(Q.GetStartEditions(kLotto, 0)), (std::vector<int64_t>{start1, start2, start3}));
  EXPECT_EQ(IDs(Q.GetStartEditions(kLotto, 2)), (std::vector<int64_t>{start2}));
  EXPECT_EQ(IDs(Q.GetStopEditions(kLotto, 0)), (std::vector<int64_t>{stop1}));
  // Edition 2 was started but never stopped. The list query throws here, whereas the index query
  // above returns 0 when the edition is not required.
  EXPECT_EQ(MessageOf([&] { Q.GetStopEditions(kLotto, 2); }), "unknown edition '2'");
  EXPECT_EQ(MessageOf([&] { Q.GetStartEditions("system://none", 0); }), "unknown contract 'system://none'");
  EXPECT_EQ(Q.GetLastStartEditionIndex(kLotto), start3);
  EXPECT_EQ(Q.GetLastStopEditionIndex(kZudu), 0);

  // An edition started after the last scan is found by the next one.
  const int64_t start4 = F.AddGameResult(Lotto, kStart, 4);
  EXPECT_EQ(Q.GetStartEditionIndex(kLotto, 4, true), start4);
  EXPECT_EQ(Q.GetLastStartEditionIndex(kLotto), start4);
  // With the cache emptied, the scan has to begin at the start of the chain again and must find
  // the same positions, without listing an edition twice.
  Q.ResetCache();
  EXPECT_EQ(Q.GetStartEditionIndex(kLotto, 1, true), start1);
  EXPECT_EQ(IDs(Q.GetStartEditions(kLotto, 0)), (std::vector<int64_t>{start1, start2, start3, start4}));
}

}  // namespace
