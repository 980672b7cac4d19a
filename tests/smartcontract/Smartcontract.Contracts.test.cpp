/*
 * Tests how contracts are registered and how a call to "#" and a number reaches the system
 * contract behind that block. A probe contract, registered once under its own URI, copies what it
 * was given into a global log that the tests read after the call. The registration tests cover
 * ownership, duplicate URIs, the fee for payment contracts and the URIs reserved for the
 * administrator. Calls return their error as text, empty on success, and where a failure must
 * leave nothing behind the data files are compared.
 */
#include "Smartcontract.Contracts.h"

#include <gtest/gtest.h>

#include "Lib.Types.h"
#include "Smartcontract.System.Types.h"
#include "TokenFixture.h"
#include "Transaction.Types.Storage.h"

namespace {

constexpr char kProbeURI[] = "system://probe.games";

// What the last probe saw.
struct TSystemProbeLog {
  int64_t ContractID = 0, OwnerID = 0;
  std::string Method, Params;
  bool ValidSigned = false;
  int Alive = 0;
};
// The dispatcher creates and destroys the probe within one call, so a test cannot reach the object
// and reads this copy instead.
TSystemProbeLog SystemProbeLog;

// A system contract that records how it was made. "Result" appends a result
// about the sender with the identity of its parameters, "Owner" requires the
// owner, "Fail" appends a result and raises.
class TProbeSystem : public TContractSystem {
 public:
  TProbeSystem(const TContractsChain::TBlock& contractBlock, const TRequest& request, TBlockchain& blockchain)
      : TContractSystem(contractBlock, request, blockchain) {
    // Counted up here and down in the destructor, so 0 after a call shows that the contract was
    // freed, also when it raised.
    ++SystemProbeLog.Alive;
  }
  ~TProbeSystem() override { --SystemProbeLog.Alive; }

  // The log is filled before anything can raise, so refused calls are recorded too. "Fail" appends
  // its result first and raises last, which gives the rollback a block to undo.
  void DoTransaction() override {
    SystemProbeLog.ContractID = ContractBlock.ID;
    SystemProbeLog.OwnerID = ContractBlock.Data.OwnerID;
    SystemProbeLog.Method = Request.Method;
    SystemProbeLog.Params = Request.Params;
    SystemProbeLog.ValidSigned = ValidSigned;
    if (Request.Method == "Owner") RequireOwner();
    if (Request.Method == "Result" || Request.Method == "Fail") {
      TResultData data;
      data.Data[0] = RESULT_TYPE_PAYMENT;
      data.Data[63] = 7;
      AddResult(Request.SenderID, Request.Params, data);
    }
    Require(Request.Method != "Fail", "probe failed");
  }
};

class ContractContract : public TTokenFixture {
 protected:
  ContractContract() {
    // A fixture is built for each test, but the registration belongs to the whole process; the
    // static initializer runs it once.
    static const bool registered = [] {
      RegisterSystemContract(kProbeURI, NewSystemContract<TProbeSystem>);
      return true;
    }();
    (void)registered;
    SystemProbeLog = {};
    Nubx = CreateToken(kAdministrator, "NUBX", "nubx", 0, 8, 0);
    // With 8 decimals this is 1000 NUBX for each of accounts 1 to 5. Account 6 is left without a
    // holding on purpose: the fee test relies on it.
    for (int64_t account = 1; account <= 5; ++account) Fund(account, Nubx, 100'000'000'000);
  }

  std::string AddContract(int64_t sender, const std::string& uri, const std::string& sourceHash = "") {
    TDataContract data;
    data.Name = "contract of " + std::to_string(sender);
    data.URI = uri;
    data.SourceHash = sourceHash;
    data.Agent = "";
    data.Fee = "1000";
    data.Params = "10000";
    return CallContract(sender, "Contract", "AddContract", data.Format());
  }
  // Unlike AddContract, the owner is named in the parameters and may differ from the sender.
  std::string AddContractOwner(int64_t sender, int64_t owner, const std::string& uri) {
    TDataContractOwner data;
    data.OwnerID = owner;
    data.Name = "contract of " + std::to_string(owner);
    data.URI = uri;
    return CallContract(sender, "Contract", "AddContractOwner", data.Format());
  }
  TContractsChain::TBlock LastContract() {
    return Db.ContractsChain()->Get(Db.ContractsChain()->Count() - 1);
  }

  int64_t Nubx = 0;
};

// The first contract added gets number 1, and the master chain's last entry must name the
// contracts chain, 18, and that block. A second contract with the same URI is refused whatever its
// sender or source hash.
TEST_F(ContractContract, AddContractRegistersAContractOwnedByItsSender) {
  const std::string hash = "ab" + std::string(62, '0');
  ASSERT_EQ(AddContract(4, "https://example.com/vote", hash), "");
  const auto contract = LastContract();
  EXPECT_EQ(contract.ID, 1);
  EXPECT_EQ(contract.Status, 1);
  EXPECT_EQ(contract.Data.OwnerID, 4);
  EXPECT_EQ(contract.Data.Name.ToString(), "contract of 4");
  EXPECT_EQ(contract.Data.URI.ToString(), "https://example.com/vote");
  EXPECT_EQ(contract.Data.SourceHash.ToString(), hash);
  const auto master = Db.MasterChain()->Get(Db.MasterChain()->Count() - 1);
  EXPECT_EQ(master.Data.ChainID, 18);
  EXPECT_EQ(master.Data.BlockIndex, 1);

  const auto files = DataFiles();
  EXPECT_EQ(AddContract(5, "https://example.com/vote", "cd"), "duplicate source");
  EXPECT_EQ(AddContractOwner(kAdministrator, 5, "https://example.com/vote"), "duplicate source");
  // A URI is kept cut at 101 characters: one that only differs after them is the same.
  ASSERT_EQ(AddContract(4, std::string(101, 'u') + "1"), "");
  EXPECT_EQ(AddContract(5, std::string(101, 'u') + "2"), "duplicate source");
  EXPECT_EQ(LastContract().Data.URI.ToString(), std::string(101, 'u'));
}

TEST_F(ContractContract, PaymentContractsCostFiftyNubxAfterTheirBlock) {
  const struct {
    int64_t Sender;
    std::string URI;
    TAmount Fee;
  } cases[] = {
      {4, "system://payments/shop", 5'000'000'000},
      {3, "system://payments/platform", 0},
      {1, "system://payments/admin", 0},
      {5, "system://marketplace/art", 0},
      {2, "system://paymentsx", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.URI);
    const TAmount sender = BalanceOf(c.Sender, Nubx), platform = BalanceOf(kPlatform, Nubx);
    ASSERT_EQ(AddContract(c.Sender, c.URI), "");
    EXPECT_EQ(LastContract().Data.URI.ToString(), c.URI);
    if (c.Sender == kPlatform) continue;
    EXPECT_EQ(BalanceOf(c.Sender, Nubx), sender - c.Fee);
    EXPECT_EQ(BalanceOf(kPlatform, Nubx), platform + c.Fee);
  }

  // Account 6 holds no NUBX: the contract block goes with the failed fee.
  const auto files = DataFiles();
  // The error comes from the fee, after the contract's block was appended, so equal files show
  // that the block was undone.
  EXPECT_EQ(AddContract(6, "system://payments/unpaid"), "token not found");
  EXPECT_EQ(DataFiles(), files);
}

// Both ways of adding a contract must refuse these URIs to an ordinary sender, otherwise one would
// bypass the other. The administrator may register one for another owner. In the last case the
// explicit length of 19 keeps the zero character and the "x" after the 17 visible characters;
// without it the string would end at the zero.
TEST_F(ContractContract, OnlyTheAdministratorRegistersSystemContracts) {
  for (const std::string uri :
       {"system://coin.games", "system://dice.games", "system://payments", "system://epic.lotto649",
        "system://epic.duzividudever", "system://epic.dadoruzid", "system://epic.zorizodur",
        "system://treasury", "system://zuduzaridu"}) {
    SCOPED_TRACE(uri);
    EXPECT_TRUE(IsSystemContractURI(uri));
    EXPECT_EQ(AddContract(4, uri), "forbidden sender");
    EXPECT_EQ(AddContractOwner(4, 4, uri), "forbidden sender");
  }
  EXPECT_EQ(AddContract(kAdministrator, "system://coin.games"), "");
  EXPECT_EQ(LastContract().Data.OwnerID, kAdministrator);
  EXPECT_EQ(AddContractOwner(kAdministrator, 4, "system://dice.games"), "");
  EXPECT_EQ(LastContract().Data.OwnerID, 4);
  // Matched exactly: another spelling is an ordinary contract.
  EXPECT_EQ(AddContract(4, "system://Treasury"), "");
  // A zero character ends the stored text: the contract would read back as the treasury.
  EXPECT_EQ(AddContract(4, std::string("system://treasury\0x", 19)), "forbidden sender");
}

TEST_F(ContractContract, AHashCallRunsTheSystemContractOfTheBlockItNames) {
  // Eleven fillers give the probe number 12, so the call must read both digits after the "#". The
  // qualified name is needed because this fixture has its own AddContract, which goes through a
  // contract call.
  for (int i = 1; i <= 11; ++i) TLedgerFixture::AddContract(1, "contract " + std::to_string(i));
  const int64_t probe = TLedgerFixture::AddContract(5, kProbeURI);
  ASSERT_EQ(probe, 12);

  TDataDoContract call;
  call.Identity = "game-1";
  call.Params = "heads";
  ASSERT_EQ(CallContract(4, "#12", "Play", call.Format()), "");
  EXPECT_EQ(SystemProbeLog.ContractID, 12);
  EXPECT_EQ(SystemProbeLog.OwnerID, 5);
  EXPECT_EQ(SystemProbeLog.Method, "Play");
  // The parameters reach the contract as they were sent, still in their formatted form.
  EXPECT_EQ(SystemProbeLog.Params, call.Format());
  EXPECT_TRUE(SystemProbeLog.ValidSigned);
  EXPECT_EQ(SystemProbeLog.Alive, 0);

  // This block exists, but no system contract is registered for its URI, which gives a different
  // error from a number that is not on the chain. A missing, zero or non-numeric number is refused
  // earlier as indefinite.
  const int64_t other = TLedgerFixture::AddContract(4, "system://payments/shop");
  const struct {
    std::string Contract, Error;
  } refused[] = {
      {"#abc", "indefinite contract"},
      {"#0", "indefinite contract"},
      {"#", "indefinite contract"},
      {"#99", "unknown contract 99"},
      {"#" + std::to_string(other), "not implemented contract system://payments/shop"},
  };
  for (const auto& c : refused) EXPECT_EQ(CallContract(4, c.Contract, "Play", "x"), c.Error);
  // Without the "#", the name addresses the Contract contract itself, which has no such method.
  EXPECT_EQ(CallContract(4, "Contract", "Play", "x"), "unknown call Play");
}

// The probe's block belongs to account 5, so account 4 fails the owner check and 5 passes.
// Results, in contrast, may be appended for a sender who is not the owner.
TEST_F(ContractContract, ASystemContractAppendsItsResultsAndMayRequireItsOwner) {
  const int64_t probe = TLedgerFixture::AddContract(5, kProbeURI);
  const std::string call = "#" + std::to_string(probe);

  EXPECT_EQ(CallContract(4, call, "Owner", "x"), "only contract owner can call this method");
  EXPECT_EQ(CallContract(5, call, "Owner", "x"), "");

  // The request is kept in a variable because its time must reappear in the result block. Its
  // parameters serve as the identity, which is stored cut to 32 characters and so ends at "two-".
  const TRequest request = NewRequest(4, call, "Result", "identity-longer-than-thirty-two-bytes");
  ASSERT_EQ(ErrorOf(Sign(request, 4, Key(0))), "");
  const auto result = Db.ContractsResultChain()->Get(Db.ContractsResultChain()->Count() - 1);
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.TimeEvent.Data, request.TimeEvent.Data);
  EXPECT_EQ(result.Data.ContractID, probe);
  EXPECT_EQ(result.Data.AccountID, 4);
  EXPECT_EQ(result.Data.Identity.ToString(), "identity-longer-than-thirty-two-");
  EXPECT_EQ(result.Data.ResultData.Data[0], RESULT_TYPE_PAYMENT);
  EXPECT_EQ(result.Data.ResultData.Data[63], 7);
  const auto master = Db.MasterChain()->Get(Db.MasterChain()->Count() - 1);
  EXPECT_EQ(master.Data.ChainID, 19);
  EXPECT_EQ(master.Data.BlockIndex, result.ID);

  const auto files = DataFiles();
  // The probe has already appended a result when it raises; the result must vanish and the
  // contract object must still be freed.
  EXPECT_EQ(CallContract(4, call, "Fail", "x"), "probe failed");
  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(SystemProbeLog.Alive, 0);
}

}  // namespace
