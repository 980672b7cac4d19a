#include "Smartcontract.Paid.h"

#include <gtest/gtest.h>

#include "ContractFixture.h"

namespace {

class PaidContract : public TContractFixture {
 protected:
  // The failure of asking the contract of `uri` whether it takes a payment; "" when it does.
  std::string CheckOpenedError(const std::string& uri) {
    try {
      Paid.CheckOpened(Contract(uri), 1);
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }
  std::string HandleError(const std::string& uri, bool& handled) {
    try {
      handled = Paid.DoHandlePaidTransfer(Contract(uri), 4, 2, "NUBX", 1, 10);
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }
  TContractsChain::TBlock Contract(const std::string& uri) {
    return Db.ContractsChain()->Get(AddContract(2, uri));
  }

  TPaidContract Paid{NewRequest(4, "#1", "DoPayment", ""), Db};
};

TEST_F(PaidContract, AsksOnlyTheContractsThatSellOrSettle) {
  const struct {
    std::string URI, CheckOpened, Handle;
  } cases[] = {
      // Block 1 is no start block of theirs; the amount goes to their owner.
      {"system://epic.lotto649", "wrong block contract", ""},
      {"system://epic.duzividudever", "wrong block contract", ""},
      {"system://epic.dadoruzid", "wrong block contract", ""},
      {"system://epic.zorizodur", "wrong block contract", ""},
      {"system://zuduzaridu", "wrong block contract", ""},
      // Its burn: the payer (account 4) holds no NUBX, there is no such token.
      {"system://treasury", "", "invalid ico"},
      // The NFT contract: condition 1 offers no item.
      {"system://marketplace/art", "forbidden condition", "forbidden condition"},
      // Not asked: the amount goes to the contract's owner.
      {"system://marketplace", "", ""},
      {"system://payments/shop", "", ""},
      {"system://coin.games", "", ""},
      {"system://Treasury", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.URI);
    EXPECT_EQ(CheckOpenedError(c.URI), c.CheckOpened);
    bool handled = true;
    EXPECT_EQ(HandleError(c.URI, handled), c.Handle);
    if (c.Handle.empty()) {
      EXPECT_FALSE(handled);
    }
  }
}

TEST_F(PaidContract, ReceivesNoRequests) { EXPECT_THROW(Paid.DoTransaction(), ERequireException); }

}  // namespace
