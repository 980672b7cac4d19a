/*
 * Takes the six-of-49 lottery contract through whole editions: start, purchase, payment, draw and
 * the records and balances that result. Start, Buy, Pay and Draw build on each other through block
 * IDs, so a start ID must be kept and LastInvoice read before the next purchase. Winning numbers
 * are given at the start, committed to as a hash and revealed later, or left to the draw. Records
 * count money in 10 decimals and balances in 8, which is why kUnits and kCoin both appear.
 */
#include "Smartcontract.System.Lotto.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Crypto.Base64.h"
#include "Crypto.Digests.h"
#include "Lib.Log.h"
#include "LotteryFixture.h"
#include "TempFolder.h"

namespace {

class LottoContract : public TLotteryFixture {
 protected:
  LottoContract() { Lotto = AddContract(kOwner, "system://epic.lotto649"); }

  // Starts edition `edition`; the start block's ID.
  int64_t Start(nlohmann::json params, int64_t searchFrom = 0,
                const std::string& identity = "start-identity") {
    // A currency or jackpot given by the test is kept. Missing win_numbers are not filled in,
    // which leaves the numbers to the draw.
    params["currency"] = params.value("currency", "NUBX");
    params["jackpot"] = params.value("jackpot", 0.0);
    EXPECT_EQ(Call(Lotto, "DoStart", {identity, std::to_string(searchFrom), Json(params)}), "");
    return LastID();
  }
  // The amount is the price of the whole list, not of one ticket. The payer gets the invoice and
  // the holder gets the tickets; a holder of 0 means the payer.
  std::string Buy(int64_t start, int32_t edition, int64_t payer, double amount,
                  const std::vector<nlohmann::json>& tickets, int64_t holder = 0) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < tickets.size(); ++i) list.push_back({{"id", i + 1}, {"numbers", tickets[i]}});
    const nlohmann::json params = {{"account", payer},
                                   {"amount", amount},
                                   {"currency", "NUBX"},
                                   {"data",
                                    {{"payment", 77},
                                     {"edition", edition},
                                     {"account", holder == 0 ? payer : holder},
                                     {"tickets", list}}}};
    return Call(Lotto, "DoBuy", {"buy", std::to_string(start), Json(params)});
  }
  // Buys and pays the tickets.
  void BuyPaid(int64_t start, int32_t edition, int64_t payer, double amount,
               const std::vector<nlohmann::json>& tickets) {
    // ASSERT_EQ leaves a function without a value, so this helper has to return void. The payment
    // must follow at once, while LastInvoice is still the invoice of this purchase.
    ASSERT_EQ(Buy(start, edition, payer, amount, tickets), "");
    ASSERT_EQ(Pay(payer, LastInvoice()), "");
  }
  // The revealed JSON, with the numbers and the salt, is needed when the start stored a hash;
  // otherwise it stays empty.
  std::string Draw(int64_t start, const std::string& revealed = "") {
    return Call(Lotto, "DoDraw", {"draw", std::to_string(start), revealed});
  }

  int64_t Lotto = 0;
};

using J = nlohmann::json;

TEST_F(LottoContract, AFullEditionPaysWhatItsRulesSayAndCreatesNoMoney) {
  const int64_t start = Start({{"edition", 1}, {"win_numbers", {1, 2, 3, 4, 5, 6}}});
  // Off the main network the owner's numbers are kept, enciphered under the identity.
  EXPECT_EQ(Record<TLottoStartData>(start).HashLen, 0x86);

  // Read before the purchase, so the differences below contain the price as well as the prizes.
  const TAmount before = AllBalances(), owner = Held(kOwner), player = Held(kPlayer);
  ASSERT_EQ(
      Buy(start, 1, kPlayer, 10, {J{1, 2, 3, 4, 5, 6}, J{1, 2, 3, 10, 11, 12}, J{1, 2, 20, 21, 22, 23}}), "");
  const int64_t invoice = LastInvoice();
  const auto tickets = Results(Lotto, RESULT_TYPE_TICKET);
  ASSERT_EQ(tickets.size(), 3u);
  for (const auto& ticket : tickets) {
    // The price of 10 is split over three tickets and rounded down: 100000000000 / 3 =
    // 33333333333. The invoice still asks for the full 10.
    EXPECT_EQ(Record<TLottoTicketData>(ticket.ID).Amount, 33333333333u);
    EXPECT_EQ(Record<TLottoTicketData>(ticket.ID).Link, invoice);
    EXPECT_EQ(ticket.Data.AccountID, kPlayer);
  }
  EXPECT_EQ(Record<TPaymentData>(invoice).Amount, 10 * kUnits);
  ASSERT_EQ(Pay(kPlayer, invoice), "");
  // An unpaid ticket takes no part in the draw.
  ASSERT_EQ(Buy(start, 1, kSecond, 5, {J{1, 2, 3, 4, 5, 6}}), "");
  // Kept to be paid after the draw, when the edition must no longer accept it.
  const int64_t unpaid = LastInvoice();

  ASSERT_EQ(Draw(start), "");
  // The total is the sum of the three rounded shares, 3 × 33333333333, and thus one below 10. The
  // pool is 60 % of it, 59999999999.4, recorded as 59999999999.
  const TAmount total = 99999999999, pool = 59999999999;
  const auto wins = Results(Lotto, RESULT_TYPE_WIN);
  ASSERT_EQ(wins.size(), 3u);
  // Six and three matches take 30 % of the pool each, 17999999999.7 rounded to 18000000000. Two
  // matches give back the ticket's own price.
  const struct {
    uint8_t Matches;
    TAmount Prize;
  } expected[] = {{6, 18000000000}, {3, 18000000000}, {2, 33333333333}};
  TAmount paid = 0;
  for (size_t i = 0; i < 3; ++i) {
    const auto win = Record<TLottoTicketData>(wins[i].ID);
    EXPECT_EQ(win.WinCount, expected[i].Matches);
    EXPECT_EQ(win.WinAmount, expected[i].Prize);
    // A win record links to the start, whereas the ticket record links to its invoice.
    EXPECT_EQ(win.Link, start);
    EXPECT_EQ(win.Error, 0);
    paid += expected[i].Prize;
  }
  const auto stop = Record<TLottoStopData>(LastID());
  EXPECT_EQ(stop.DataType, RESULT_TYPE_STOP);
  EXPECT_EQ(stop.Amount, total);
  EXPECT_EQ(stop.GameAmount, pool);
  EXPECT_EQ(stop.WinAmount, paid);
  EXPECT_EQ(stop.WinCount, 3);
  EXPECT_EQ(stop.WinNumbers.ToString(), "[1,2,3,4,5,6]");

  // The player paid 10 and received 90 % of the prizes, from the owner.
  EXPECT_EQ(AllBalances(), before);
  // The price is added back because the balance was read before the purchase. 6.93333333333 × 0.9
  // gives 6.24, and adding 0.5 rounds it to the nearest balance unit.
  EXPECT_EQ(Held(kPlayer) - player + 10 * kCoin, TAmount(6.93333333333L * 0.9L * kCoin + 0.5L));
  // The player is down 10 - 6.24 = 3.76 and the owner up by the same, so no third account took a
  // part.
  EXPECT_EQ(owner - Held(kOwner), Held(kPlayer) - player);

  EXPECT_EQ(Draw(start), "edition closed");
  ASSERT_EQ(Pay(kSecond, unpaid), "");
  EXPECT_EQ(Record<TPaymentData>(LastID()).Status, PAYMENT_CONTRACT_CLOSED);
  EXPECT_EQ(AllBalances(), before);
}

TEST_F(LottoContract, TwoSixMatchTicketsShareThePoolAndTheJackpot) {
  // The jackpot is the smallest step of a balance, which is 100 in the 10 decimals of a record.
  const int64_t start = Start({{"edition", 1}, {"jackpot", 0.00000001}, {"win_numbers", {1, 2, 3, 4, 5, 6}}});
  EXPECT_EQ(Record<TLottoStartData>(start).Jackpot, 100u);
  // The price is 1000 record units, so the pool is 600. The first ticket lists the numbers
  // backwards, since their order must not matter.
  BuyPaid(start, 1, kPlayer, 0.0000001, {J{6, 5, 4, 3, 2, 1}, J{1, 2, 3, 4, 5, 6}});
  ASSERT_EQ(Draw(start), "");
  for (const auto& win : Results(Lotto, RESULT_TYPE_WIN))
    EXPECT_EQ(Record<TLottoTicketData>(win.ID).WinAmount, 140u);  // 600 × 30 % / 2 + 100 / 2
  // The jackpot is part of the recorded game amount: 600 + 100.
  EXPECT_EQ(Record<TLottoStopData>(LastID()).GameAmount, 700u);
}

TEST_F(LottoContract, WhatAnEditionDidNotPayOutCarriesOverInItsCurrency) {
  const int64_t first = Start({{"edition", 1}, {"win_numbers", {1, 2, 3, 4, 5, 6}}});
  // None of these numbers is drawn, so the whole pool, 60 % of 1, stays unpaid.
  BuyPaid(first, 1, kPlayer, 1, {J{40, 41, 42, 43, 44, 45}});
  ASSERT_EQ(Draw(first), "");
  const TAmount unpaidPool = Record<TLottoStopData>(LastID()).GameAmount;
  EXPECT_EQ(unpaidPool, 6'000'000'000u);

  // The second argument tells DoStart where to find the earlier edition; its remainder becomes the
  // new jackpot although 0 was passed.
  EXPECT_EQ(Record<TLottoStartData>(Start({{"edition", 2}}, first)).Jackpot, unpaidPool);
  CreateToken(kAdministrator, "QVX", "qvx", 0, 8, 0);
  // The same remainder is in NUBX and must not turn into an equal amount of QVX.
  EXPECT_EQ(Record<TLottoStartData>(Start({{"edition", 3}, {"currency", "QVX"}}, first)).Jackpot, 0u);
  EXPECT_EQ(Call(Lotto, "DoStart",
                 {"s", std::to_string(first), Json({{"edition", 1}, {"jackpot", 0}, {"currency", "NUBX"}})}),
            "wrong edition number");
}

TEST_F(LottoContract, RefusesWrongTicketsAndCallsWritingNothing) {
  const int64_t start = Start({{"edition", 1}});
  // The other contract's edition has the same number 1, so its start can be refused for the
  // contract alone.
  const int64_t other = AddContract(kOwner, "system://epic.zorizodur");
  ASSERT_EQ(Call(other, "DoStart", {"z", Json({{"edition", 1}, {"currency", "NUBX"}})}), "");
  const int64_t otherStart = LastID();
  // Taken after all the setup, so that a single byte written by a refused call would show at the
  // end.
  const auto files = DataFiles();
  const struct {
    const char* Name;
    // The calls are wrapped in functions to run in the loop below, after the table is built.
    std::function<std::string()> Send;
    std::string Error;
  } cases[] = {
      {"a repeated number",
       [&] {
         return Buy(start, 1, kPlayer, 1, {J{1, 1, 1, 1, 1, 1}});
       },
       "wrong numbers"},
      {"number 50",
       [&] {
         return Buy(start, 1, kPlayer, 1, {J{1, 2, 3, 4, 5, 50}});
       },
       "wrong numbers"},
      {"number 0",
       [&] {
         return Buy(start, 1, kPlayer, 1, {J{0, 2, 3, 4, 5, 6}});
       },
       "wrong numbers"},
      {"five numbers",
       [&] {
         return Buy(start, 1, kPlayer, 1, {J{1, 2, 3, 4, 5}});
       },
       "wrong numbers"},
      {"another edition",
       [&] {
         return Buy(start, 2, kPlayer, 1, {J{1, 2, 3, 4, 5, 6}});
       },
       "wrong edition"},
      {"another contract's start",
       [&] {
         return Buy(otherStart, 1, kPlayer, 1, {J{1, 2, 3, 4, 5, 6}});
       },
       "wrong contract"},
      {"not JSON",
       [&] {
         return Call(Lotto, "DoBuy", {"b", std::to_string(start), "nope"});
       },
       "wrong JSON"},
      {"no start index",
       [&] {
         return Call(Lotto, "DoDraw", {"d", "x", ""});
       },
       "wrong block index"},
      {"two parts",
       [&] {
         // DoDraw takes three parts even when nothing is revealed: an empty third part counts, a
         // missing one does not.
         return Call(Lotto, "DoDraw", {"d", "1"});
       },
       "wrong params count"},
      {"not the owner",
       [&] {
         return Call(Lotto, "DoDraw", {"d", std::to_string(start), ""}, kPlayer);
       },
       "only contract owner can call this method"},
      {"unknown method", [&] { return Call(Lotto, "DoFoo", {}); }, "unknown call DoFoo"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Send(), c.Error) << c.Name;
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(LottoContract, TheWinningNumbersCannotBeKnownBeforeTheDraw) {
  TTempFolder logs;
  SetLogFolder(logs.Path());
  // Runs even when an ASSERT ends the test early. Being declared after the folder, it is destroyed
  // first, so logging stops before the folder goes away.
  const TDefer logsOff([] { SetLogFolder(""); });
  NextDraw = 1234;
  const int64_t start = Start({{"edition", 1}});
  // The start drew nothing and its record holds no trace of numbers.
  EXPECT_EQ(Draws, 0);
  const TResultData startData = Result(start).Data.ResultData;
  // Byte 22 is the HashLen field; the bytes from 23 on would hold given numbers or a hash.
  EXPECT_EQ(startData.Data[22], kDrawnAtDraw);
  for (size_t i = 23; i < 64; ++i) EXPECT_EQ(startData.Data[i], 0) << i;
  BuyPaid(start, 1, kPlayer, 1, {J{1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(Draws, 0);

  // A failed payment is logged before the draw too.
  ASSERT_EQ(Buy(start, 1, kSecond, 5000, {J{1, 2, 3, 4, 5, 6}}), "");
  ASSERT_EQ(Pay(kSecond, LastInvoice()), "");
  // Without this the search below could pass simply because no log was written.
  ASSERT_TRUE(std::filesystem::exists(logs.Path() + "/net.log"));
  // The snapshot of data files and logs, by path, must be complete before the draw, which writes
  // the numbers openly.
  auto written = DataFiles();
  for (const auto& entry : std::filesystem::directory_iterator(logs.Path()))
    written[entry.path().string()] = ReadFile(entry.path().string());

  // The draw's own source decides.
  NextDraw = 9876;
  const TLottoNumbers expected = TLottoNumbers::FromBytes(RandomDistinctNumbers(1, 49, 6, true));
  ASSERT_EQ(Draw(start), "");
  const TLottoNumbers drawn = Record<TLottoStopData>(LastID()).WinNumbers;
  EXPECT_EQ(drawn, expected);
  // Nothing written before the draw holds them, in bytes or as text.
  const std::string bytes(drawn.Data, drawn.Data + 6), text = drawn.ToString();
  for (const auto& [name, content] : written) {
    EXPECT_EQ(content.find(bytes), std::string::npos) << name;
    // The brackets are cut off so that the list is also found inside other text.
    EXPECT_EQ(content.find(text.substr(1, text.size() - 2)), std::string::npos) << name;
  }
}

TEST_F(LottoContract, OnTheMainNetworkNoCallerFixesTheNumbers) {
  const std::string path = Db.DataPath();
  // Opens the same data folder under another network name, so the contract and token made by the
  // fixture remain usable.
  Db.Open("mainnet", path, nullptr);
  // Given, or as a hash that six numbers without salt are found from by trying.
  const nlohmann::json fixed[] = {J{1, 2, 3, 4, 5, 6}, Commitment({1, 2, 3, 4, 5, 6}, "")};
  int32_t edition = 0;
  for (const nlohmann::json& numbers : fixed) {
    const int64_t start = Start({{"edition", ++edition}, {"win_numbers", numbers}});
    // The caller's numbers are ignored, not refused: Start expects the call to pass, and the
    // record says that the draw decides.
    EXPECT_EQ(Record<TLottoStartData>(start).HashLen, kDrawnAtDraw) << numbers;
  }
}

TEST_F(LottoContract, RevealedNumbersAreCheckedLikeATicket) {
  const TBytes zeros(6, 0), repeated = {7, 7, 8, 9, 10, 11}, high = {1, 2, 3, 4, 5, 50};
  int32_t edition = 0;
  for (const TBytes& numbers : {zeros, repeated, high}) {
    // The commitment is made from the bad numbers themselves, so the hash matches at the draw and
    // the numbers are what is refused.
    const int64_t start = Start({{"edition", ++edition}, {"win_numbers", Commitment(numbers, "pepper")}});
    BuyPaid(start, edition, kPlayer, 1, {J{1, 2, 3, 4, 5, 6}});
    const auto files = DataFiles();
    const J revealed(std::vector<int>(numbers.begin(), numbers.end()));
    EXPECT_EQ(Draw(start, Json({{"win_numbers", revealed}, {"salt", "pepper"}})), "wrong numbers")
        << revealed;
    // The refusal comes before the first write, so no win or stop record is left half done.
    EXPECT_EQ(DataFiles(), files);
  }
}

TEST_F(LottoContract, ATicketIsHeldByAnAccountThatExists) {
  const int64_t start = Start({{"edition", 1}, {"win_numbers", {1, 2, 3, 4, 5, 6}}});
  const auto files = DataFiles();
  EXPECT_EQ(Buy(start, 1, kPlayer, 10, {J{1, 2, 3, 4, 5, 6}}, 999), "unknown account");
  EXPECT_EQ(DataFiles(), files);

  // A winning ticket of a missing account, as older purchases could write one:
  // its prize is recorded unpaid and the draw completes.
  BuyPaid(start, 1, kPlayer, 10, {J{1, 2, 3, 4, 5, 6}});
  // Writes the record past DoBuy, which would refuse account 999. The copy keeps the link to the
  // paid invoice, so the draw counts this ticket as paid.
  AddResult(Lotto, 999, PackResult(Record<TLottoTicketData>(Results(Lotto, RESULT_TYPE_TICKET).back().ID)));
  ASSERT_EQ(Draw(start), "");
  const auto wins = Results(Lotto, RESULT_TYPE_WIN);
  ASSERT_EQ(wins.size(), 2u);
  // Both tickets match all six numbers; the error is set for the missing account and not for the
  // one that could be paid.
  for (const auto& win : wins)
    EXPECT_EQ(Record<TLottoTicketData>(win.ID).Error, win.Data.AccountID == 999 ? 1 : 0)
        << win.Data.AccountID;
}

TEST_F(LottoContract, AHashCommitmentMustMatchTheRevealedNumbers) {
  // The hash covers the six numbers as single bytes followed directly by the salt's characters, so
  // the order and width of these bytes are part of the rule.
  const TBytes committed = {3, 7, 19, 22, 40, 41, 's', 'a', 'l', 't'};
  const T256BitDigest digest = SHA256OfBuffer(committed.data(), int32_t(committed.size()));
  const TBytes hash(reinterpret_cast<const uint8_t*>(&digest),
                    reinterpret_cast<const uint8_t*>(&digest) + 32);
  const int64_t start = Start({{"edition", 1}, {"win_numbers", EncodeBase64(hash, false)}});
  EXPECT_EQ(Record<TLottoStartData>(start).HashLen, 32);
  BuyPaid(start, 1, kPlayer, 1, {J{3, 7, 19, 22, 40, 41}});

  // First the numbers are wrong, then the salt is missing. Neither attempt closes the edition, so
  // the correct reveal after them still succeeds.
  EXPECT_EQ(Draw(start, Json({{"win_numbers", {1, 2, 3, 4, 5, 6}}, {"salt", "salt"}})),
            "win_numbers do not match the hash");
  EXPECT_EQ(Draw(start, Json({{"win_numbers", {3, 7, 19, 22, 40, 41}}})),
            "win_numbers do not match the hash");
  ASSERT_EQ(Draw(start, Json({{"win_numbers", {3, 7, 19, 22, 40, 41}}, {"salt", "salt"}})), "");
  // A hash the draw could not check is refused at the start.
  const TBytes longer(40, 1);
  EXPECT_EQ(Call(Lotto, "DoStart",
                 {"s", "0",
                  Json({{"edition", 2},
                        {"jackpot", 0},
                        {"currency", "NUBX"},
                        {"win_numbers", EncodeBase64(longer, false)}})}),
            "wrong numbers hash");
  // The stop record is still the last block, which also shows that the refused start wrote
  // nothing.
  EXPECT_EQ(Record<TLottoStopData>(LastID()).WinNumbers.ToString(), "[3,7,19,22,40,41]");
}

TEST_F(LottoContract, TheReferralOwnerAndTheEtHoldersTakeTheirShares) {
  const int64_t et = CreateToken(kAdministrator, "ET", "et", 1000, 0, 0);
  Fund(kPlayer, et, 300);
  Fund(kSecond, et, 100);
  AddContract(kThird, "system://epic.referral");
  // The ticket bought below matches nothing, so the draw moves the shares and no prizes.
  const int64_t start = Start({{"edition", 1}, {"win_numbers", {1, 2, 3, 4, 5, 6}}});
  BuyPaid(start, 1, kPlayer, 10, {J{40, 41, 42, 43, 44, 45}});
  // Read after the payment, so the differences show what the draw alone moved.
  const TAmount before = AllBalances(), owner = Held(kOwner), player = Held(kPlayer), second = Held(kSecond),
                referral = Held(kThird);
  ASSERT_EQ(Draw(start), "");
  // 10 % of 40 % of the prices; 15 % of the 40 % outside the pool, 3 : 1.
  EXPECT_EQ(Held(kThird) - referral, 40'000'000u);
  EXPECT_EQ(Held(kPlayer) - player, 45'000'000u);
  EXPECT_EQ(Held(kSecond) - second, 15'000'000u);
  EXPECT_EQ(owner - Held(kOwner), 100'000'000u);
  EXPECT_EQ(AllBalances(), before);
}

TEST_F(LottoContract, NoReferralShareGoesToTheLotteryOwner) {
  // The same account owns both contracts here. There is no ET token and no winning ticket, so a
  // changed balance could come just from the referral share.
  AddContract(kOwner, "system://epic.referral");
  const int64_t start = Start({{"edition", 1}, {"win_numbers", {1, 2, 3, 4, 5, 6}}});
  BuyPaid(start, 1, kPlayer, 10, {J{40, 41, 42, 43, 44, 45}});
  const TAmount owner = Held(kOwner);
  ASSERT_EQ(Draw(start), "");
  EXPECT_EQ(Held(kOwner), owner);
}

}  // namespace
