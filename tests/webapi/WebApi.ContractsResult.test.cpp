/*
 * Checks the feed that writes contract result blocks as JSON and decodes the records of the system
 * contracts. A table pairs raw records with the member text expected for them; the tests add such
 * records to a ledger and compare the reply, both with the table and with a golden file. Further
 * tests cover times, start positions, unknown contracts and writing in slices. The feed sets
 * bounds on a chain shared with other readers, so they must be cleared after success, after an
 * error and between slices.
 */
#include "WebApi.ContractsResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LedgerFixture.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.Dice.Types.h"
#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Smartcontract.System.ZorizOdur.Types.h"
#include "Smartcontract.System.h"
#include "TempFolder.h"

namespace {

constexpr TAmount kUnit = 10000000000;  // one unit with the 10 decimals of result records

// The result bytes of record R after `fill` has set its fields on zeros.
template <typename R, typename F>
TResultData Make(F fill) {
  R record;
  // Clears any padding along with the fields, so the packed bytes are the same on each run, as the
  // golden reply needs. The cast to void* keeps compilers from warning about memset on a class
  // type.
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  fill(record);
  return PackResult(record);
}

const TContractCurrency kZT = TContractCurrency::Create("ZT");
const TLottoNumbers kLottoNumbers{{3, 7, 19, 22, 40, 41}};

// The URI selects how Data is decoded. Name is more than a label: the golden reply test picks its
// rows by it, so a renamed row must be renamed there too.
struct TCase {
  const char* Name;
  const char* URI;
  TResultData Data;
  const char* Member;  // the decoded member with its leading comma; "" for none
};

const std::vector<TCase>& Cases() {
  // Built on the first call and then shared by the tests, which run after the constants above have
  // been set up.
  static const std::vector<TCase> cases = {
      {"coin game", kCoinGamesURI, Make<TResultCoinData>([](auto& r) {
         // Multiplying before dividing keeps 1.5 units exact in integers: 15 × kUnit / 10. The bet
         // side stays 0, and this feed writes sides as numbers, not as "head" or "tail".
         r.WinSide = 1, r.DataType = RESULT_TYPE_GAME, r.BetAmount = 15 * kUnit / 10, r.WinAmount = 3 * kUnit;
         r.Currency = kZT;
       }),
       R"(,"result":{"error":0,"bet_side":0,"win_side":1,"bet_amount":1.5,"win_amount":3,"currency":"ZT"})"},
      {"coin record of another type", kCoinGamesURI,
       Make<TResultCoinData>([](auto& r) { r.DataType = RESULT_TYPE_STOP, r.BetAmount = kUnit; }), ""},
      {"dice bet on faces 1 and 3", kDiceGamesURI, Make<TResultDiceData>([](auto& r) {
         // 0x05 has bits 0 and 2 set, which are faces 1 and 3. A record with an error code is
         // still decoded in full, and an unset currency becomes an empty string.
         r.WinNumber = 4, r.ErrorCode = 2, r.DataType = RESULT_TYPE_GAME, r.BetChoice = 0x05,
         r.BetAmount = kUnit;
       }),
       R"(,"result":{"error":2,"bet_sides":[1,3],"win_side":4,"bet_amount":1,"win_amount":0,"currency":""})"},
      {"dice mask bits past face 6", kDiceGamesURI, Make<TResultDiceData>([](auto& r) {
         // 0xD2 has bits 1, 4, 6 and 7 set; the first two give faces 2 and 5, and the last two lie
         // past face 6.
         r.WinNumber = 5, r.DataType = RESULT_TYPE_GAME, r.BetChoice = 0xD2, r.BetAmount = kUnit,
         r.WinAmount = 2 * kUnit, r.Currency = kZT;
       }),
       R"(,"result":{"error":0,"bet_sides":[2,5],"win_side":5,"bet_amount":1,"win_amount":2,"currency":"ZT"})"},
      {"unpaid invoice", kPaymentsContractURI, Make<TPaymentData>([](auto& r) {
         // Status decides the name under which Link is written: contract_link for 0 here,
         // payment_link for 1 in the next row.
         r.DataType = RESULT_TYPE_PAYMENT, r.Status = 0, r.Link = 7, r.Invoice = 42, r.Amount = kUnit / 4;
         r.Currency = TContractCurrency::Create("ABC"), r.ContractID = 9;
         // Distinct bytes 1 to 11 show that the data is written as decimal numbers in stored
         // order.
         for (uint8_t i = 0; i < kPaymentContractDataSize; ++i) r.ContractData[i] = uint8_t(i + 1);
       }),
       R"(,"payment":{"status":0,"contract_link":7,"invoice":42,"amount":0.25,"currency":"ABC","contract_id":9,)"
       R"("contract_data":"1,2,3,4,5,6,7,8,9,10,11"})"},
      {"paid status", kPaymentsContractURI, Make<TPaymentData>([](auto& r) {
         r.DataType = RESULT_TYPE_PAYMENT, r.Status = 1, r.Link = 8, r.Amount = 15 * kUnit / 10;
       }),
       R"(,"payment":{"status":1,"payment_link":8,"invoice":0,"amount":1.5,"currency":"","contract_id":0,)"
       R"("contract_data":"0,0,0,0,0,0,0,0,0,0,0"})"},
      // A bill's pay block is no payment: its bytes are not read as one.
      {"pay block", kPaymentsContractURI, Make<TPaymentData>([](auto& r) {
         // The fields match the paid row above except for DataType, so the type alone must keep
         // this record from being decoded.
         r.DataType = RESULT_TYPE_PAY, r.Status = 1, r.Link = 8, r.Amount = 15 * kUnit / 10;
       }),
       ""},
      {"lotto start", kLotto649URI, Make<TLottoStartData>([](auto& r) {
         r.DataType = RESULT_TYPE_START, r.Edition = 3, r.Jackpot = 100 * kUnit, r.Currency = kZT;
       }),
       R"(,"start":{"edition":3,"jackpot":100,"currency":"ZT"})"},
      {"lotto ticket", kLotto649URI, Make<TLottoTicketData>([](auto& r) {
         // A ticket's Link is written as payment_link; the win record below uses the same struct,
         // but there Link becomes start_link.
         r.DataType = RESULT_TYPE_TICKET, r.Link = 11, r.Edition = 3, r.Num = 5, r.Numbers = kLottoNumbers;
         r.Amount = kUnit / 2, r.Currency = kZT;
       }),
       R"(,"ticket":{"edition":3,"error":0,"payment_link":11,"number":5,"numbers":[3,7,19,22,40,41],)"
       R"("amount":0.5,"currency":"ZT"})"},
      {"lotto win", kLotto649URI, Make<TLottoTicketData>([](auto& r) {
         r.DataType = RESULT_TYPE_WIN, r.Error = 1, r.Link = 8, r.Edition = 3, r.Num = 5,
         r.Numbers = kLottoNumbers;
         // The win count and win amount appear just in the win form; the ticket row above has
         // neither member.
         r.Amount = kUnit / 2, r.Currency = kZT, r.WinCount = 3, r.WinAmount = 2 * kUnit;
       }),
       R"(,"win_ticket":{"edition":3,"error":1,"start_link":8,"number":5,"numbers":[3,7,19,22,40,41],)"
       R"("amount":0.5,"currency":"ZT","win_count":3,"win_amount":2})"},
      {"lotto draw", kLotto649URI, Make<TLottoStopData>([](auto& r) {
         r.DataType = RESULT_TYPE_STOP, r.Edition = 3, r.Amount = kUnit, r.GameAmount = 3 * kUnit,
         r.Currency = kZT;
         // WinCount is written as win_tickets in a draw, but as win_count in a winning ticket.
         r.WinNumbers = TLottoNumbers{{1, 2, 3, 4, 5, 6}}, r.WinAmount = 2 * kUnit, r.WinCount = 1;
       }),
       R"(,"draw":{"edition":3,"win_numbers":[1,2,3,4,5,6],"currency":"ZT","amount":1,"game_amount":3,)"
       R"("win_amount":2,"win_tickets":1})"},
      {"lotto type it does not list", kLotto649URI,
       Make<TLottoStartData>([](auto& r) { r.DataType = RESULT_TYPE_JACKPOT; }), ""},
      {"duzividudever jackpot", kDuziVidudEverURI, Make<TDuziVidudEverJackpotData>([](auto& r) {
         // The same type value gives no member for the lotto contract in the row above, so types
         // have to be judged per contract.
         r.DataType = RESULT_TYPE_JACKPOT;
         for (int i = 0; i < 6; ++i) r.Values[i] = TAmount(i + 1) * kUnit;
       }),
       R"(,"jackpot":{"values":[1,2,3,4,5,6]})"},
      {"duzividudever start", kDuziVidudEverURI, Make<TDuziVidudEverStartData>([](auto& r) {
         // This start record carries a link to a jackpot block where the lotto's start holds the
         // jackpot amount itself.
         r.DataType = RESULT_TYPE_START, r.Edition = 2, r.JackpotLink = 12, r.Currency = kZT;
       }),
       R"(,"start":{"edition":2,"jackpot_link":12,"currency":"ZT"})"},
      {"duzividudever win", kDuziVidudEverURI, Make<TDuziVidudEverTicketData>([](auto& r) {
         r.DataType = RESULT_TYPE_WIN, r.Link = 13, r.Edition = 2, r.Num = 1;
         // These numbers are digits and come out as one string, not as an array like the lotto's.
         // The win record also repeats the drawn numbers beside the player's.
         r.Numbers = TDuziVidudEverNumbers::FromString("123456");
         r.WinNumbers = TDuziVidudEverNumbers::FromString("123999");
         r.Amount = kUnit, r.Currency = kZT, r.WinCount = 3, r.WinAmount = 5 * kUnit;
       }),
       R"(,"win_ticket":{"edition":2,"error":0,"start_link":13,"number":1,"numbers":"123456",)"
       R"("win_numbers":"123999","amount":1,"currency":"ZT","win_count":3,"win_amount":5})"},
      {"duzividudever draw", kDuziVidudEverURI, Make<TDuziVidudEverStopData>([](auto& r) {
         r.DataType = RESULT_TYPE_STOP, r.Edition = 2, r.Amount = kUnit, r.Currency = kZT;
         // GameAmount is left at zero and is still expected, as "game_amount":0.
         r.WinNumbers = TDuziVidudEverNumbers::FromString("123999"), r.WinAmount = 5 * kUnit, r.WinCount = 1;
       }),
       R"(,"draw":{"edition":2,"win_numbers":"123999","currency":"ZT","amount":1,"game_amount":0,)"
       R"("win_amount":5,"win_tickets":1})"},
      {"dadoruzid ticket", kDadorUzidURI, Make<TDadorUzidTicketData>([](auto& r) {
         // The multiplier is stored in tenths: 25 is written as 2.5 here, and 10 as 1 in the win
         // row below.
         r.DataType = RESULT_TYPE_TICKET, r.Link = 4, r.Edition = 1, r.Num = 2;
         r.Numbers = TDadorUzidNumbers::FromString("1234567"), r.Amount = kUnit, r.Currency = kZT,
         r.WinMul = 25;
       }),
       R"(,"ticket":{"edition":1,"error":0,"payment_link":4,"number":2,"numbers":"1234567","win_mul":2.5,)"
       R"("amount":1,"currency":"ZT"})"},
      {"dadoruzid win", kDadorUzidURI, Make<TDadorUzidTicketData>([](auto& r) {
         r.DataType = RESULT_TYPE_WIN, r.Link = 6, r.Edition = 1, r.Num = 2;
         r.Numbers = TDadorUzidNumbers::FromString("1234567"), r.Amount = kUnit, r.Currency = kZT,
         r.WinMul = 10;
         r.WinCount = 7, r.WinAmount = 70 * kUnit;
       }),
       R"(,"win_ticket":{"edition":1,"error":0,"start_link":6,"number":2,"numbers":"1234567","win_mul":1,)"
       R"("amount":1,"currency":"ZT","win_count":7,"win_amount":70})"},
      {"dadoruzid jackpot", kDadorUzidURI, Make<TDadorUzidJackpotData>([](auto& r) {
         r.DataType = RESULT_TYPE_JACKPOT;
         // Falling values from 0.7 to 0.1 show that the order of the array is kept: (7 - 0) ×
         // kUnit / 10 is 0.7 units.
         for (int i = 0; i < 7; ++i) r.Values[i] = TAmount(7 - i) * kUnit / 10;
       }),
       R"(,"jackpot":{"values":[0.7,0.6,0.5,0.4,0.3,0.2,0.1]})"},
      {"zorizodur start", kZorizOdurURI, Make<TZorizOdurStartData>([](auto& r) {
         r.DataType = RESULT_TYPE_START, r.Edition = 5, r.Currency = kZT;
       }),
       R"(,"start":{"edition":5,"currency":"ZT"})"},
      {"zorizodur win", kZorizOdurURI, Make<TZorizOdurTicketData>([](auto& r) {
         r.DataType = RESULT_TYPE_WIN, r.Link = 20, r.Edition = 5, r.Num = 9;
         // The seventh entry is a letter kept in the same array as the numbers; it must come out
         // as the string "E", not as its character code.
         r.Numbers = TZorizOdurNumbers{{1, 2, 3, 4, 5, 6, 'E'}}, r.Amount = kUnit, r.Currency = kZT;
         // A win here is described by its category, where the other games give a win count.
         r.WinCategory = 4, r.WinAmount = 12 * kUnit;
       }),
       R"(,"win_ticket":{"edition":5,"error":0,"start_link":20,"number":9,"numbers":[1,2,3,4,5,6,"E"],)"
       R"("amount":1,"currency":"ZT","win_category":4,"win_amount":12})"},
      {"zorizodur draw", kZorizOdurURI, Make<TZorizOdurStopData>([](auto& r) {
         r.DataType = RESULT_TYPE_STOP, r.Edition = 5, r.Currency = kZT;
         // Falling numbers show that the draw is written as stored, without sorting.
         r.WinNumbers = TZorizOdurNumbers{{16, 15, 14, 13, 12, 11, 'C'}};
       }),
       R"(,"draw":{"edition":5,"win_numbers":[16,15,14,13,12,11,"C"],"currency":"ZT","amount":0,)"
       R"("game_amount":0,"win_amount":0,"win_tickets":0})"},
      {"treasury", kTreasuryURI, Make<TLottoStartData>([](auto& r) { r.DataType = RESULT_TYPE_START; }), ""},
      {"zuduzaridu game", kZuduzariduURI,
       Make<TLottoStartData>([](auto& r) { r.DataType = RESULT_TYPE_TICKET; }), ""},
  };
  return cases;
}

// The ledger is a base class, so its Db exists before the Queries member that is built on it.
class ContractsResultFeed : public testing::Test, public TLedgerFixture {
 protected:
  ContractsResultFeed() : Queries(Db) {}

  int64_t Contract(const std::string& uri) {
    auto found = Contracts.find(uri);
    // A contract is registered once per URI, so repeated results of one URI belong to the same
    // contract.
    if (found == Contracts.end()) found = Contracts.emplace(uri, AddContract(1, uri)).first;
    return found->second;
  }
  int64_t Result(const std::string& uri, const TResultData& data = {}) {
    return AddResult(Contract(uri), 7, data);
  }
  std::string Feed(int64_t index) { return ContractsResultJSON(Db, Queries.Contracts(), index); }

  TQueriesCore Queries;
  std::map<std::string, int64_t> Contracts;
};

TEST_F(ContractsResultFeed, DecodesTheRecordsOfTheSystemContracts) {
  for (const TCase& c : Cases()) {
    const int64_t id = Result(c.URI, c.Data);
    // The block is the last one, so the reply holds it alone.
    const std::string reply = Feed(id);
    // The reply is compared at both ends because the members in between, such as the time, differ
    // from block to block.
    const std::string head = "{\"contracts_result\":[{\"index\":" + std::to_string(id) + ",";
    const std::string tail = "\"data\":\"" + c.Data.ToString() + "\"" + c.Member + "}]}";
    EXPECT_EQ(reply.substr(0, head.size()), head) << c.Name;
    // Guards the subtraction below: with a shorter reply the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GE(reply.size(), tail.size()) << c.Name;
    EXPECT_EQ(reply.substr(reply.size() - tail.size()), tail) << c.Name;
  }
}

TEST_F(ContractsResultFeed, MatchesTheGoldenReply) {
  // The blocks are added in the order of this list, which the golden reply depends on.
  for (const char* name :
       {"coin game", "dice bet on faces 1 and 3", "unpaid invoice", "lotto win", "treasury"})
    for (const TCase& c : Cases())
      if (std::string(c.Name) == name) Result(c.URI, c.Data);
  EXPECT_EQ(Feed(1), ReadFile(ZT_TEST_FIXTURES "/webapi/contracts_result.json"));
}

TEST_F(ContractsResultFeed, WritesEveryTimeInFull) {
  // Times within a day, across midnight, before 1970 and back to an earlier day.
  const int64_t times[] = {86399, 86400, 86400 + 5 * 3600 + 61, 86400 + 86399, -1, -86400, 0, 1700000000, 59};
  // Registered ahead of the loop, so that no other block comes between setting a time and adding
  // its result.
  const int64_t treasury = Contract(kTreasuryURI);
  for (const int64_t time : times) {
    // The block is expected to carry a time one second later than the one set here, hence the
    // minus one.
    Time.Data = time - 1;
    AddResult(treasury, 7);
  }
  const nlohmann::json reply = nlohmann::json::parse(Feed(1));
  // Fatal on purpose, since the loop below indexes the array up to this size.
  ASSERT_EQ(reply["contracts_result"].size(), std::size(times));
  for (size_t i = 0; i < std::size(times); ++i) {
    EXPECT_EQ(reply["contracts_result"][i]["time"], TUnixTime{times[i]}.ToString()) << times[i];
    EXPECT_EQ(reply["contracts_result"][i]["timestamp"], times[i]);
  }
}

TEST_F(ContractsResultFeed, StartsAtTheAskedPosition) {
  const int64_t first = Result(kTreasuryURI);
  const int64_t second = Result(kTreasuryURI);
  const auto indexes = [this](int64_t start) {
    std::vector<int64_t> listed;
    const std::string reply = Feed(start);
    // The searched text is 8 characters long, so at + 8 is the first digit, and stoll stops at the
    // comma after the number.
    for (size_t at = reply.find("\"index\":"); at != std::string::npos; at = reply.find("\"index\":", at + 1))
      listed.push_back(std::stoll(reply.substr(at + 8)));
    return listed;
  };
  struct TStart {
    int64_t Index;
    std::vector<int64_t> Listed;
  };
  // A start of 0 or below lists from block 1, without the genesis block. Starts past the last
  // block give an empty list, and INT64_MAX must not overflow on the way there.
  const TStart starts[] = {
      {1, {first, second}}, {0, {first, second}}, {-3, {first, second}},
      {second, {second}},   {second + 1, {}},     {INT64_MAX, {}},
  };
  for (const TStart& s : starts) EXPECT_EQ(indexes(s.Index), s.Listed) << s.Index;
  EXPECT_EQ(Feed(second + 1), "{\"contracts_result\":[]}");
}

TEST_F(ContractsResultFeed, FailsOnAResultOfAnUnknownContract) {
  Result(kTreasuryURI);
  // No contract has this ID. The valid block before it does not soften the outcome: the whole call
  // throws.
  AddResult(99, 7);
  try {
    Feed(1);
    // Reached when nothing was thrown, so a missing error fails the test too.
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "unknown contract '99'");
  }
}

TEST_F(ContractsResultFeed, LeavesTheChainsBoundsCleared) {
  const int64_t first = Result(kTreasuryURI);
  Result(kCoinGamesURI);
  auto& chain = *Db.ContractsResultChain();
  // Starting at 2 leaves out the first result. A start bound left behind would make the FindFirst
  // below miss it as well.
  Feed(2);
  EXPECT_EQ(chain.EnumerationStartIndex(), 0);
  EXPECT_EQ(chain.FindFirst([](const auto& block) { return block.ID > 0; })->ID, first);

  AddResult(99, 7);
  // The error strikes in the middle of the walk, with the bounds set, so they must be cleared on
  // the way out as well.
  EXPECT_THROW(Feed(2), ERequireException);
  EXPECT_EQ(chain.EnumerationStartIndex(), 0);
  EXPECT_EQ(chain.EnumerationEndIndex(), 0);
}

TEST_F(ContractsResultFeed, WritesTheSameTextInSlicesOverGaps) {
  for (int i = 0; i < 70; ++i) Result(i % 2 != 0 ? kCoinGamesURI : kTreasuryURI);
  auto& chain = *Db.ContractsResultChain();
  // The condition names the blocks to keep: IDs divisible by 3 vanish, and the assertion below
  // confirms that 3 is gone before the gaps are relied on.
  chain.Discard([](const auto& block) { return block.ID % 3 != 0; });
  const std::string whole = Feed(2);
  ASSERT_EQ(whole.find("\"index\":3,"), std::string::npos);
  // The last slices end once their time is spent, after a step of blocks.
  for (const TSliceLimit& limit : {TSliceLimit(1), TSliceLimit(2), TSliceLimit(5),
                                   TSliceLimit(1000, std::chrono::steady_clock::time_point::min())}) {
    // One writer lives through all slices of a limit, since it has to remember where the previous
    // slice stopped.
    TContractsResultWriter writer(Db, Queries.Contracts(), 2);
    std::string sliced;
    // WriteSlice appends to the text and returns true once the reply is complete. Wherever the
    // cuts fall, even inside a gap, the joined text must equal the reply written in one go.
    while (!writer.WriteSlice(sliced, limit)) {
      // Between slices the chain is free for other readers.
      EXPECT_EQ(chain.EnumerationStartIndex(), 0);
      EXPECT_EQ(chain.EnumerationEndIndex(), 0);
    }
    EXPECT_EQ(sliced, whole) << limit.Records;
  }
}

}  // namespace
