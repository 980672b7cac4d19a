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
      // Their contracts answer once they exist; until then nothing is accepted.
      {"system://epic.lotto649", "not implemented contract system://epic.lotto649", ""},
      {"system://epic.duzividudever", "not implemented contract system://epic.duzividudever", ""},
      {"system://epic.dadoruzid", "not implemented contract system://epic.dadoruzid", ""},
      {"system://epic.zorizodur", "not implemented contract system://epic.zorizodur", ""},
      {"system://zuduzaridu", "not implemented contract system://zuduzaridu", ""},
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

TEST_F(PaidContract, ReceivesNoRequests) {
  EXPECT_THROW(Paid.DoTransaction(), ERequireException);
}

}  // namespace
