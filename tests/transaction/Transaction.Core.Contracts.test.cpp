/*
 * Checks the contract requests of Core twice over: first which message a wrong argument gives,
 * then what an accepted call puts into the request. The helpers return a closure instead of bytes,
 * so the builder runs when the check calls it, and a refusal can be compared as a message. An
 * empty expected message stands for an accepted call.
 */
#include "BuilderFixture.h"
#include "Transaction.Types.Storage.h"

namespace {

// Applies to the name of a payment contract: "Shop" fails for its capital and "abc" for its
// length, while "my_shop1" passes.
constexpr char kBadContractName[] =
    "Invalid contract name: use \"0..9\", \"a..z\" and \"_\" symbols and must length>3";

class TContractBuildersTest : public TBuilderFixture {
 protected:
  // Occupies one URI, which the duplicate cases below run into.
  TContractBuildersTest() { AddContract(History.Bob, "system://payments/shop"); }

  std::function<TBytes()> Add(const std::string& name, const std::string& uri,
                              const std::string& agent = "") {
    // The strings are captured by copy because the closure is called after this helper has
    // returned; references to its parameters would dangle by then.
    return [=, this] { return Core->GetRequestAddContract(int32_t(Dave), name, uri, "hash", agent); };
  }
  std::function<TBytes()> AddPayment(const std::string& vendor, const std::string& name) {
    return [=, this] { return Core->GetRequestAddPaymentContract(int32_t(Dave), vendor, name, ""); };
  }
  std::function<TBytes()> AddOwner(const std::string& name, const std::string& uri) {
    return [=, this] { return Core->GetRequestAddContractOwner(Dave, 7, name, uri, "hash"); };
  }
  std::function<TBytes()> Do(int64_t contractID, const std::string& method, const std::string& identity) {
    return [=, this] {
      // The literal of the parameters is split after \x01, since a following "2" would be read as
      // one more digit of the escape.
      return Core->GetRequestDoContract(int32_t(Dave), identity, contractID, method,
                                        "1\x01"
                                        "2");
    };
  }
};

}  // namespace

// Several rows are wrong in more than one argument and so fix the order of the checks: a blank
// name is told before a blank URI, a bad contract name before a missing vendor, and an unknown
// contract before a blank method or identity. "  Ven  " counts as three letters, because the
// blanks around it are not counted. URIs are compared with regard to case.
TEST_F(TContractBuildersTest, ContractChecksInOrder) {
  ExpectChecks({
      {"blank name", Add(" ", ""), "empty name"},
      {"blank uri", Add("Name", "\t"), "empty uri"},
      {"taken uri", Add("Name", "system://payments/shop"), "duplicate contract \"system://payments/shop\""},
      {"uri in other case", Add("Name", "system://payments/SHOP"), ""},
      {"name with a capital", AddPayment("Vendor", "Shop"), kBadContractName},
      {"three letters", AddPayment("", "abc"), kBadContractName},
      {"short vendor", AddPayment("  Ven  ", "abcd"), "Invalid vendor name: must length>3"},
      {"taken payment contract", AddPayment("Vendor", "shop"),
       "duplicate contract \"system://payments/shop\""},
      {"payment contract", AddPayment("Vendor", "my_shop1"), ""},
      {"owner: blank name", AddOwner("", ""), "empty name"},
      {"owner: blank uri", AddOwner("Name", ""), "empty uri"},
      {"owner: taken uri", AddOwner("Name", "system://payments/shop"),
       "duplicate contract \"system://payments/shop\""},
      {"owner", AddOwner("Name", "system://other"), ""},
      {"no contract", Do(0, " ", " "), "unknown contract"},
      {"blank method", Do(12, " ", " "), "empty method"},
      {"blank identity", Do(12, "Play", "\n"), "empty identity"},
      {"call", Do(12, "Play", "game-1"), ""},
  });
}

TEST_F(TContractBuildersTest, FillsTheContractRequests) {
  // Fields left empty still keep their separators, so later fields stay in place: a payment
  // contract has neither hash nor agent and shows three \x01 in a row. A call of contract 12 goes
  // to "#12", with the identity ahead of the caller's own parameters.
  struct {
    std::function<TBytes()> Call;
    int32_t SenderID;
    std::string Contract, Method, Params;
  } const cases[] = {
      // An integer agent is kept; an address becomes its account; an unknown one nothing.
      {Add("Name", "u1", "$1F"), 4, "Contract", "AddContract",
       "Name\x01u1\x01hash\x01$1F\x01"
       "1000\x01"
       "10000"},
      {Add("Name", "u1", "AliceAddress0000000000000000000A"), 4, "Contract", "AddContract",
       "Name\x01u1\x01hash\x01"
       "1\x01"
       "1000\x01"
       "10000"},
      {Add("Name", "u1", "Nowhere"), 4, "Contract", "AddContract",
       "Name\x01u1\x01hash\x01\x01"
       "1000\x01"
       "10000"},
      {AddPayment("Vendor", "shop2"), 4, "Contract", "AddContract",
       "Vendor\x01system://payments/shop2\x01\x01\x01"
       "1000\x01"
       "10000"},
      {AddOwner("Name", "u2"), 4, "Contract", "AddContractOwner", "7\x01Name\x01u2\x01hash"},
      {Do(12, "Play", "game-1"), 4, "#12", "Play",
       "game-1\x01"
       "1\x01"
       "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Params);
    const TRequest request = RequestOf(c.Call());
    EXPECT_EQ(request.SenderID, c.SenderID);
    EXPECT_EQ(request.UserRandomKey, "*");
    EXPECT_EQ(request.Contract, c.Contract);
    EXPECT_EQ(request.Method, c.Method);
    EXPECT_EQ(request.Params, c.Params);
  }
  // The sender of an owner registration is the low 32 bits of the account.
  const TBytes owner = Core->GetRequestAddContractOwner((int64_t(1) << 32) + Dave, 7, "Name", "u3", "");
  // 2^32 + 4 keeps 4 in its low half, which is Dave.
  EXPECT_EQ(RequestOf(owner).SenderID, Dave);
}
