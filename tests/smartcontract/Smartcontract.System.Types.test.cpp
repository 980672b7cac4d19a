#include "Smartcontract.System.Types.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(std::string(currency.Data, 6), c.Stored) << c.Text;
    EXPECT_EQ(currency.ToString(), c.Read) << c.Text;
  }
  TContractCurrency leadingZero = TContractCurrency::Create("XBTC");
  leadingZero.Data[0] = 0;
  EXPECT_EQ(leadingZero.ToString(), "");
  EXPECT_EQ(TContractCurrency::Create("ZETH"), TContractCurrency::Create("ZETH"));
  EXPECT_FALSE(TContractCurrency::Create("ZETH") == TContractCurrency::Create("zeth"));
}

}  // namespace
