/*
 * Pins down how contract results are stored as bytes and read back. Currency symbols go into a
 * fixed field of six bytes, and result records are told apart by a type byte that the reader
 * checks before it hands out a record. A mismatch throws from ReadResult but only returns false
 * from TryReadResult.
 */
#include "Smartcontract.System.Types.h"

#include <gtest/gtest.h>

#include <functional>

#include "Lib.Types.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.Payment.Types.h"

namespace {

TEST(ContractCurrency, KeepsSixBytesOfTheSymbol) {
  const struct {
    std::string Text, Stored, Read;
  } cases[] = {
      {"BTC", std::string("BTC\0\0\0", 6), "BTC"},
      {"ABCDEFGH", "ABCDEF", "ABCDEF"},
      {"", std::string(6, '\0'), ""},
      {"ZUSDT1", "ZUSDT1", "ZUSDT1"},
  };
  for (const auto& c : cases) {
    const TContractCurrency currency = TContractCurrency::Create(c.Text);
    // Compared with an explicit length because a full symbol has no terminating zero and a short
    // one is padded with zeros.
    EXPECT_EQ(std::string(currency.Data, 6), c.Stored) << c.Text;
    EXPECT_EQ(currency.ToString(), c.Read) << c.Text;
  }
  TContractCurrency leadingZero = TContractCurrency::Create("XBTC");
  // Reading stops at the first zero byte, so the "BTC" still behind it is not returned.
  leadingZero.Data[0] = 0;
  EXPECT_EQ(leadingZero.ToString(), "");
  EXPECT_EQ(TContractCurrency::Create("ZETH"), TContractCurrency::Create("ZETH"));
  EXPECT_FALSE(TContractCurrency::Create("ZETH") == TContractCurrency::Create("zeth"));
}

TEST(ResultReader, TakesARecordOnlyFromBytesOfItsType) {
  TPaymentData invoice{};
  invoice.DataType = RESULT_TYPE_PAYMENT;
  invoice.Amount = 125;
  TPayData pay{};
  pay.DataType = RESULT_TYPE_PAY;
  pay.ToClientID = 9;
  TResultCoinData game{};
  game.DataType = RESULT_TYPE_GAME;  // at offset 2; byte 0 is the drawn side
  game.WinSide = 1;
  TLottoTicketData win{};
  win.DataType = RESULT_TYPE_WIN;

  EXPECT_EQ(ReadResult<TPaymentData>(ToResultData(invoice), RESULT_TYPE_PAYMENT).Amount, 125u);
  EXPECT_EQ(ReadResult<TResultCoinData>(ToResultData(game), RESULT_TYPE_GAME).WinSide, 1);
  // Tickets and wins share one struct, so a reader that takes both lists both types. Asking for a
  // ticket alone refuses the win below.
  EXPECT_EQ(ReadResult<TLottoTicketData>(PackResult(win), {RESULT_TYPE_TICKET, RESULT_TYPE_WIN}).DataType,
            RESULT_TYPE_WIN);
  const struct {
    const char* What;
    std::function<void()> Read;
  } refused[] = {
      {"a pay block as an invoice",
       [&] { ReadResult<TPaymentData>(ToResultData(pay), RESULT_TYPE_PAYMENT); }},
      {"an invoice as a pay block", [&] { ReadResult<TPayData>(ToResultData(invoice), RESULT_TYPE_PAY); }},
      {"a game as a payment", [&] { ReadResult<TPaymentData>(ToResultData(game), RESULT_TYPE_PAYMENT); }},
      {"a win as a ticket", [&] { ReadResult<TLottoTicketData>(PackResult(win), RESULT_TYPE_TICKET); }},
      {"zero bytes", [&] { ReadResult<TPaymentData>(TResultData{}, RESULT_TYPE_PAYMENT); }},
  };
  for (const auto& c : refused) {
    try {
      // A successful read falls through to ADD_FAILURE; only the expected exception skips it.
      c.Read();
      ADD_FAILURE() << c.What << " was read";
    } catch (const ERequireException& e) {
      EXPECT_STREQ(e.what(), "wrong contract data") << c.What;
    }
  }
  TPaymentData untouched{};
  // A nonzero marker shows that a refused read leaves the caller's record as it was.
  untouched.Invoice = 4;
  EXPECT_FALSE(TryReadResult(ToResultData(pay), RESULT_TYPE_PAYMENT, untouched));
  EXPECT_EQ(untouched.Invoice, 4);
}

}  // namespace
