#include "Smartcontract.Core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Lib.Log.h"

#include "Blockchain.Notes.h"
#include "ContractFixture.h"
#include "Transaction.Types.Storage.h"
#include "Transaction.Types.h"

namespace {

// What the last probe saw, and how many probes are alive.
struct TProbeLog {
  std::string Contract;
  bool ValidSigned = false;
  TBytes AccountPublicKey, RequestPublicKey;
  int Alive = 0;
};
TProbeLog ProbeLog;

// A contract that records what the dispatcher gave it; method "Fail" appends a
// note with its master entry and then raises.
class TProbeContract : public TContract {
 public:
  TProbeContract(const TRequest& request, TBlockchain& blockchain) : TContract(request, blockchain) {
    ++ProbeLog.Alive;
  }
  ~TProbeContract() override { --ProbeLog.Alive; }

  void DoTransaction() override {
    ProbeLog.Contract = Request.Contract;
    ProbeLog.ValidSigned = ValidSigned;
    ProbeLog.AccountPublicKey = AccountPublicKey;
    ProbeLog.RequestPublicKey = RequestPublicKey;
    if (Request.Method != "Fail") return;
    auto note = Blockchain.NotesChain()->NewBlock();
    AppendBlock(Blockchain, *Blockchain.NotesChain(), note, Request.TimeEvent);
    Require(false, "probe failed");
  }
};

void RegisterProbes() {
  static const bool registered = [] {
    RegisterContract("Probe", NewContract<TProbeContract>);
    return true;
  }();
  (void)registered;
}

class ContractCore : public TContractFixture {
 protected:
  ContractCore() {
    RegisterProbes();
    ProbeLog = {};
    Signer = RegisterWithKey("signer@example.com", 0);
  }
  int64_t Signer = 0;
};

TEST(RequestTime, AcceptedStrictlyInsideFourHoursEitherSide) {
  const TUnixTime now{1800000000};
  const struct {
    int64_t Offset;
    bool Accepted;
  } cases[] = {{0, true}, {-14399, true}, {14399, true}, {-14400, false}, {14400, false}, {-86400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Offset);
    EXPECT_EQ(IsRequestTimeAccepted(TUnixTime{now.Data + c.Offset}, now), c.Accepted);
  }
}

TEST(ContractCallText, MasksTheSecretsOfTheAccountsRequestsOnly) {
  TDataRegistrationLight registration;
  registration.Email = "a@b.io";
  registration.Password = "pw";
  registration.ReferID = 7;
  registration.PassPhrase = "phrase";
  registration.TokenAddress1 = TAddress::Create("A1");
  registration.TokenAddress2 = TAddress::Create("A2");
  TDataSignInto signInto;
  signInto.AccountID = 42;
  signInto.Password = "pw";
  TDataNote note;
  note.Note = "pw";
  note.Hashtags = "#x";
  const struct {
    TRequest Request;
    std::string Text;
  } cases[] = {
      {{0, "", {}, "Accounts", "RegistrationLight", registration.Format()},
       "Accounts RegistrationLight a@b.io ****** 7 ****** A1 A2"},
      {{42, "", {}, "Accounts", "SignInto", signInto.Format()}, "Accounts SignInto 42 ******"},
      {{42, "", {}, "Notes", "AddNote", note.Format()}, "Notes AddNote pw #x 0"},
      {{42, "", {}, "Accounts", "SignInto", "42"}, "Accounts SignInto 42"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContractCallText(c.Request), c.Text);
}

TEST_F(ContractCore, LogsEveryCallWithItsSecretsMasked) {
  SetLogFolder(Folder.File("logs"));
  const TBytes signInto = As(Signer, Key(0)).GetRequestSignInto(int32_t(Signer), "urk", "", "top-secret");
  const std::string error = ErrorOf(signInto);
  SetLogFolder("");
  EXPECT_EQ(error, "");
  std::ifstream log(Folder.File("logs/net.log"));
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("DoTransaction(Accounts SignInto " + std::to_string(Signer) + " ******)"),
            std::string::npos);
  EXPECT_EQ(text.str().find("top-secret"), std::string::npos);
}

TEST_F(ContractCore, DispatchesByExactNameAndSystemContractsByHash) {
  EXPECT_EQ(ContractLookupName("#7"), "#");
  // The Contract contract takes every "#" call: contract 7 is not on the chain.
  EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(Signer), "#7", "Any", ""), Signer, Key(0))),
            "unknown contract 7");

  const struct {
    std::string Contract, Error;
  } refused[] = {{"Nothing", "unregistered contract: Nothing"},
                 {"accounts", "unregistered contract: accounts"},
                 {"probe", "unregistered contract: probe"},
                 {"", "unregistered contract: "}};
  for (const auto& c : refused)
    EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(Signer), c.Contract, "Any", ""), Signer, Key(0))), c.Error);
}

TEST_F(ContractCore, RefusesARequestMadeOutsideTheTimeWindow) {
  TRequest request = NewRequest(int32_t(Signer), "Probe", "Any", "");
  request.TimeEvent.Data -= kRequestTimeWindow + 60;
  EXPECT_EQ(ErrorOf(Sign(request, Signer, Key(0))), "time not accepted");
  EXPECT_EQ(ProbeLog.Contract, "");
}

TEST_F(ContractCore, SignedOnlyWhenTheSignatureIsGoodAndItsAccountIsTheSender) {
  const int64_t other = RegisterWithKey("other@example.com", 1);
  const struct {
    std::string Name;
    int32_t Sender;
    int64_t Account;
    const TBytes& Key;
    TBytes Carried;
    bool Valid;
  } cases[] = {
      // The registered key is checked as its 200-byte record holds it.
      {"own key", int32_t(Signer), Signer, Key(0), {}, true},
      {"another account's key", int32_t(Signer), Signer, Key(1), {}, false},
      {"signer not the sender", int32_t(other), Signer, Key(0), {}, false},
      {"registration with its key", 0, 0, Key(2), PublicKey(2), true},
      {"registration with another key", 0, 0, Key(2), PublicKey(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ProbeLog = {};
    ASSERT_EQ(ErrorOf(Sign(NewRequest(c.Sender, "Probe", "Any", ""), c.Account, c.Key, c.Carried)), "");
    EXPECT_EQ(ProbeLog.ValidSigned, c.Valid);
    EXPECT_EQ(ProbeLog.RequestPublicKey, c.Carried);
    if (c.Account == 0) {
      EXPECT_EQ(ProbeLog.AccountPublicKey, c.Carried);
    }
  }
}

TEST_F(ContractCore, AFailingContractIsFreedAndLeavesEveryChainUnchanged) {
  const auto files = DataFiles();
  EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(Signer), "Probe", "Fail", ""), Signer, Key(0))), "probe failed");
  EXPECT_EQ(ProbeLog.Alive, 0);
  EXPECT_EQ(Db.NotesChain()->Count(), 1);
  EXPECT_EQ(DataFiles(), files);
}

// A request sent twice (again by its client, by a relaying node, by anyone on
// the path) runs once, also after a restart; one whose batch was undone may run again.
TEST_F(ContractCore, ARequestIsExecutedOnce) {
  const TBytes request = Sign(NewRequest(int32_t(Signer), "Probe", "Once", ""), Signer, Key(0));
  ASSERT_EQ(ErrorOf(request), "");
  EXPECT_EQ(ErrorOf(request), "request already executed");
  Contracts.KeepExecuted();
  TContractCore restarted(Db);
  EXPECT_EQ(MessageOf([&] { restarted.DoTransaction(TRequestSign::FromBytes(request)); }),
            "request already executed");

  const TBytes undone = Sign(NewRequest(int32_t(Signer), "Probe", "Undone", ""), Signer, Key(0));
  ASSERT_EQ(ErrorOf(undone), "");
  Contracts.DropExecuted();
  EXPECT_EQ(ErrorOf(undone), "");
}

// A request its contract refused is final: the same bytes are not run again
// when the chains have changed, also after a restart. Only the sender's own
// signature makes it so: a copy signed by anybody else leaves the sender's
// request free to run.
TEST_F(ContractCore, ARefusalIsFinal) {
  const TRequest request = NewRequest(int32_t(Signer), "Probe", "Fail", "");
  const TBytes forged = Sign(request, Signer, Key(1)), failing = Sign(request, Signer, Key(0));
  EXPECT_EQ(ErrorOf(forged), "probe failed");
  EXPECT_EQ(ErrorOf(forged), "probe failed");
  EXPECT_EQ(ErrorOf(failing), "probe failed");
  EXPECT_EQ(ErrorOf(failing), "request already executed");
  EXPECT_EQ(ErrorOf(forged), "request already executed");
  Contracts.KeepExecuted();
  TContractCore restarted(Db);
  EXPECT_EQ(MessageOf([&] { restarted.DoTransaction(TRequestSign::FromBytes(failing)); }),
            "request already executed");
}

// The record holds a request only while its time is inside the window, and a
// record cut short by a crash is dropped when the file is read.
TEST(ExecutedRequests, KeepsTheRequestsOfTheWindowInTheirFile) {
  const TTempFolder folder;
  const std::string file = folder.File("executed");
  const TUnixTime now{1'700'000'000};
  const std::string early = TExecutedRequests::DigestOf({'e'}), recent = TExecutedRequests::DigestOf({'r'});
  {
    TExecutedRequests executed;
    executed.Use(file, now);
    executed.AddPending(early, TUnixTime{now.Data - kRequestTimeWindow + 5});
    executed.AddPending(recent, now);
    executed.KeepPending(now);
    EXPECT_TRUE(executed.Contains(early) && executed.Contains(recent));
  }
  EXPECT_EQ(std::filesystem::file_size(file), 80u);
  std::ofstream(file, std::ios::binary | std::ios::app) << "cut";
  TExecutedRequests later;
  later.Use(file, TUnixTime{now.Data + 10});
  EXPECT_FALSE(later.Contains(early));
  EXPECT_TRUE(later.Contains(recent));
  EXPECT_EQ(std::filesystem::file_size(file), 40u);
}

// Once the records that left the window outnumber the rest, the file is
// rewritten: the digests still inside are held as before, those outside not.
TEST(ExecutedRequests, ARewriteForgetsOnlyTheRequestsOutsideTheWindow) {
  const TTempFolder folder;
  const TUnixTime now{1'700'000'000};
  const auto digest = [](int i) { return TExecutedRequests::DigestOf({uint8_t(i), uint8_t(i >> 8)}); };
  TExecutedRequests executed;
  executed.Use(folder.File("executed"), now);
  for (int i = 0; i < 300; ++i) executed.AddPending(digest(i), TUnixTime{now.Data - (i < 200 ? 100 : 0)});
  executed.KeepPending(now);
  executed.AddPending(digest(300), now);
  executed.KeepPending(TUnixTime{now.Data + kRequestTimeWindow - 50});
  EXPECT_EQ(std::filesystem::file_size(folder.File("executed")), 101u * 40);
  for (int i = 0; i < 302; ++i) EXPECT_EQ(executed.Contains(digest(i)), i >= 200 && i <= 300) << i;
}

TEST_F(ContractCore, AnAccountOutsideTheChainsFailsInTheKeyLookup) {
  EXPECT_NE(ErrorOf(Sign(NewRequest(99, "Probe", "Any", ""), 99, Key(0))), "");
  EXPECT_EQ(ProbeLog.Contract, "");
}

TEST_F(ContractCore, EveryContractRefusesAnUnknownMethod) {
  for (const std::string contract : {"Accounts", "Update", "Storage", "Notes", "Contract"})
    EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(Signer), contract, "Nothing", ""), Signer, Key(0))),
              "unknown call Nothing");
}

}  // namespace
