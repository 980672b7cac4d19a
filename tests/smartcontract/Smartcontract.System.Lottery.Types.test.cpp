/*
 * Checks the number types and result records of the lotteries without running a contract. The
 * first tests convert numbers between JSON, text and bytes, and separate what a conversion refuses
 * by throwing from what a later validity check refuses. The last test packs records into their 64
 * bytes and compares single offsets, because readers of stored results depend on that layout.
 */
#include <gtest/gtest.h>

#include "Lib.Types.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.ZorizOdur.Types.h"
#include "Smartcontract.System.Zuduzaridu.Types.h"

namespace {

// FromBytes checks the count but not the range, so this can also build sets with 0, 50 or repeats
// for the checks below.
TLottoNumbers Lotto(std::initializer_list<uint8_t> numbers) {
  return TLottoNumbers::FromBytes(TBytes(numbers));
}

// Gives the message of a thrown Exception, or "" when nothing was thrown. An exception of an
// unrelated type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& make) {
  try {
    make();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

TEST(LotteryRecords, LottoNumbersConvertAndRefuseWrongCounts) {
  const TLottoNumbers numbers = TLottoNumbers::FromJson(nlohmann::json::parse("[3,7,19,22,40,41]"));
  EXPECT_EQ(numbers.ToString(), "[3,7,19,22,40,41]");
  EXPECT_EQ(numbers.ToJson().dump(), "[3,7,19,22,40,41]");
  EXPECT_EQ(Lotto({1, 2, 3, 4, 5, 6}).ToString(), "[1,2,3,4,5,6]");
  // Too few, too many, an element that is no number, and no array at all give the same message.
  const struct {
    const char* Json;
    const char* Error;
  } refused[] = {
      {"[1,2,3,4,5]", "wrong numbers"},
      {"[1,2,3,4,5,6,7]", "wrong numbers"},
      {"[1,2,3,4,5,\"x\"]", "wrong numbers"},
      {"{}", "wrong numbers"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(ErrorOf([&] { TLottoNumbers::FromJson(nlohmann::json::parse(c.Json)); }), c.Error) << c.Json;
  // A wrong count in bytes has a message of its own, which tells damaged data from wrong input.
  EXPECT_EQ(ErrorOf([] { TLottoNumbers::FromBytes({1, 2, 3, 4, 5}); }), "wrong number data");
}

TEST(LotteryRecords, AMatchCountsEachDifferentNumberOnce) {
  const TLottoNumbers drawn = Lotto({1, 9, 10, 11, 12, 13});
  EXPECT_TRUE(drawn.Contains(9));
  EXPECT_FALSE(drawn.Contains(2));
  const struct {
    TLottoNumbers Ticket;
    uint8_t Matches;
  } cases[] = {
      {Lotto({1, 1, 2, 3, 4, 5}), 1},  // the repeated 1 matches once
      {Lotto({1, 1, 1, 1, 1, 1}), 1},
      {Lotto({1, 9, 10, 11, 12, 13}), 6},
      {Lotto({2, 3, 4, 5, 6, 7}), 0},
  };
  // The ticket stands on the left and the drawn numbers on the right. For {1,1,2,3,4,5} just the 1
  // was drawn, and its repeat adds nothing, so the result is 1.
  for (const auto& c : cases) EXPECT_EQ(c.Ticket * drawn, c.Matches) << c.Ticket.ToString();
  // Both bounds belong to the range: 49 passes, while 50, 0 and a repeated 5 each fail the whole
  // set.
  EXPECT_TRUE(Lotto({1, 2, 3, 4, 5, 49}).DistinctIn(1, 49));
  EXPECT_FALSE(Lotto({1, 2, 3, 4, 5, 50}).DistinctIn(1, 49));
  EXPECT_FALSE(Lotto({0, 2, 3, 4, 5, 6}).DistinctIn(1, 49));
  EXPECT_FALSE(Lotto({1, 2, 3, 4, 5, 5}).DistinctIn(1, 49));
}

TEST(LotteryRecords, DigitNumbersAreCutPaddedAndChecked) {
  // FromString is lenient and keeps the first seven characters; Ticket below refuses the same
  // input.
  EXPECT_EQ(TDadorUzidNumbers::FromString("12345678").ToString(), "1234567");
  // Unfilled places are not the digit 0: this value prints as nothing, while 0000007 keeps its
  // leading zeros.
  const TDadorUzidNumbers empty = TDadorUzidNumbers::FromString("");
  EXPECT_EQ(empty, TDadorUzidNumbers{});
  EXPECT_EQ(empty.ToString(), "");
  // Positions are compared one by one; the first five agree and 0 against 6 does not.
  EXPECT_EQ(TDuziVidudEverNumbers::FromString("123450").MatchingPositions(
                TDuziVidudEverNumbers::FromString("123456")),
            5);
  EXPECT_EQ(TDadorUzidNumbers::Ticket("0000007").ToString(), "0000007");
  for (const char* wrong : {"123456", "12345678", "12345a7", ""})
    EXPECT_EQ(ErrorOf([&] { TDadorUzidNumbers::Ticket(wrong); }), "wrong numbers") << wrong;
}

TEST(LotteryRecords, ZorizOdurNumbersCarryALetter) {
  const nlohmann::json array = nlohmann::json::parse(R"([1,2,3,4,5,6,"P"])");
  const TZorizOdurNumbers numbers = TZorizOdurNumbers::FromJson(array);
  // The letter is stored in the seventh byte as its character code, 0x50 for P.
  EXPECT_EQ(TBytes(numbers.Data, numbers.Data + 7), TBytes({1, 2, 3, 4, 5, 6, 0x50}));
  EXPECT_EQ(numbers.ToJson(), array);
  EXPECT_TRUE(numbers.IsValid());
  // FromJson takes these without throwing, so a caller has to ask IsValid as well. A missing
  // letter, below, is refused by FromJson itself.
  for (const char* wrong : {R"([1,2,3,4,5,6,"R"])", R"([1,2,3,4,5,17,"E"])", R"([1,1,3,4,5,6,"C"])"})
    EXPECT_FALSE(TZorizOdurNumbers::FromJson(nlohmann::json::parse(wrong)).IsValid()) << wrong;
  EXPECT_EQ(ErrorOf([] { TZorizOdurNumbers::FromJson(nlohmann::json::parse("[1,2,3,4,5,6]")); }),
            "wrong win_numbers");
  EXPECT_EQ(ErrorOf([] { TZorizOdurNumbers::FromBytes({1, 2, 3, 4, 5, 6}); }), "wrong number data");
}

TEST(LotteryRecords, RecordsPackAtTheirOffsetsWithTheRestZero) {
  TLottoTicketData ticket{};
  ticket.DataType = RESULT_TYPE_WIN;
  ticket.Error = 1;
  // Eight different bytes show the byte order: the lowest, 0x08, must come first, at offset 8.
  ticket.Link = 0x0102030405060708;
  ticket.Edition = 7;
  ticket.Numbers = Lotto({3, 7, 19, 22, 40, 41});
  ticket.Currency = TContractCurrency::Create("NUBX");
  ticket.WinCount = 6;
  ticket.WinAmount = 140;
  const TResultData data = PackResult(ticket);
  EXPECT_EQ(data.Data[0], 0x3E);
  EXPECT_EQ(data.Data[1], 1);
  EXPECT_EQ(data.Data[8], 0x08);
  EXPECT_EQ(data.Data[16], 7);
  EXPECT_EQ(data.Data[24], 3);
  EXPECT_EQ(data.Data[29], 41);
  EXPECT_EQ(data.Data[40], 'N');
  EXPECT_EQ(data.Data[46], 6);
  EXPECT_EQ(data.Data[48], 140);
  // WinAmount fills bytes 48 to 55, and the tail behind it has to be zero.
  for (size_t i = 56; i < 64; ++i) EXPECT_EQ(data.Data[i], 0);
  EXPECT_EQ(ReadResult<TLottoTicketData>(data, RESULT_TYPE_WIN).WinAmount, 140u);

  TZuduzariduProfitData profit{};
  profit.DataType = RESULT_TYPE_PROFIT;
  profit.Amount = 5;
  profit.CountHolder = 3;
  profit.Currency = TContractCurrency::Create("ZAVIDU");
  const TResultData profitData = PackResult(profit);
  EXPECT_EQ(profitData.Data[0], 0x2A);
  EXPECT_EQ(profitData.Data[8], 5);
  EXPECT_EQ(profitData.Data[16], 3);
  // The currency follows the four-byte holder count directly, at 16 + 4 = 20.
  EXPECT_EQ(profitData.Data[20], 'Z');
  for (size_t i = 32; i < 64; ++i) EXPECT_EQ(profitData.Data[i], 0);
}

}  // namespace
