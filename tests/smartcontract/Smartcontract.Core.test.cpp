#include "Smartcontract.Core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// Master entries as a list of their times; an entry the chain no longer holds
// (a discarded history) has none. An entry's hash follows from its index, its
// time and its version, so that an entry written anew has another hash.
struct TListedChain final : TRecordedChain {
  struct TEntry {
    std::optional<int64_t> Time;
    int Version = 0;
  };
  std::vector<TEntry> Entries{TEntry{0}};
  // Reading an entry raises EInOutError, as a chain file that cannot be read does.
  bool Failing = false;

  int64_t Count() override { return int64_t(Entries.size()); }
  bool Entry(int64_t index, TBlockHash& hash, int64_t& timeEvent) override {
    if (Failing) throw EInOutError("chain unreadable");
    const TEntry& entry = Entries[size_t(index)];
    if (!entry.Time) return false;
    const int64_t fields[] = {index, *entry.Time, entry.Version};
    hash = TBlockHash::Create(fields, sizeof fields);
    timeEvent = *entry.Time;
    return true;
  }
};

// The record holds a request only while its time is inside the window, and a
// record cut short by a crash is dropped when the file is read.
TEST(ExecutedRequests, KeepsTheRequestsOfTheWindowInTheirFile) {
  const TTempFolder folder;
  const std::string file = folder.File("executed");
  const TUnixTime now{1'700'000'000};
  TListedChain chain;
  const std::string early = TExecutedRequests::DigestOf({'e'}), recent = TExecutedRequests::DigestOf({'r'});
  {
    TExecutedRequests executed;
    executed.Use(file, now, chain);
    executed.AddPending(early, TUnixTime{now.Data - kRequestTimeWindow + 5});
    executed.AddPending(recent, now);
    executed.KeepPending(now);
    EXPECT_TRUE(executed.Contains(early) && executed.Contains(recent));
  }
  EXPECT_EQ(std::filesystem::file_size(file), 3 * 40u) << "two requests and the marker";
  std::ofstream(file, std::ios::binary | std::ios::app) << "cut";
  TExecutedRequests later;
  later.Use(file, TUnixTime{now.Data + 10}, chain);
  EXPECT_FALSE(later.Contains(early));
  EXPECT_TRUE(later.Contains(recent));
  EXPECT_EQ(std::filesystem::file_size(file), 2 * 40u);
  EXPECT_EQ(later.Coverage(), TRecordCoverage::InStep);
}

// The record of a batch is checked against the chain it belongs to. Behind
// it (a copy put back, a power loss before the file reached the disk) or of
// a coverage that cannot be told (a damaged marker, a chain written anew), it
// holds the node until the newest request whose result only the chain holds
// has left the window; every digest it holds stays, also when the chain was
// cut back behind it. A file of the version before, which has no marker at
// all, is taken as in step once and names the chain's last entry from then on.
TEST(ExecutedRequests, ARecordIsCheckedAgainstItsChain) {
  const TUnixTime now{1'700'000'000};
  const int64_t w = kRequestTimeWindow;
  const std::string kept = TExecutedRequests::DigestOf({'k'});
  struct TCase {
    const char* name;
    // Changes the chain and the file after a batch recorded `kept` with its
    // entry (time now − 100) as entry 1.
    std::function<void(TListedChain&, const std::string& file)> change;
    TRecordCoverage coverage;
    int64_t uncovered;
    int64_t heldUntil;  // 0: nothing held
  };
  const auto append = [](TListedChain& chain, int64_t time) { chain.Entries.push_back({time}); };
  const auto cutTo = [](const std::string& file, uintmax_t size) {
    std::filesystem::resize_file(file, size);
  };
  const TCase cases[] = {
      {"in step", [](TListedChain&, const std::string&) {}, TRecordCoverage::InStep, 0, 0},
      {"behind by a recent entry",
       [&](TListedChain& chain, const std::string&) { append(chain, now.Data - 50); },
       TRecordCoverage::Behind, 1, now.Data - 50 + w},
      {"behind by entries older than the window",
       [&](TListedChain& chain, const std::string&) {
         append(chain, now.Data - 2 * w);
         append(chain, now.Data - w - 1);
       },
       TRecordCoverage::Behind, 2, 0},
      // Of an entry before the newest the time is unknown: it ran no later
      // than the newest, whose request's time is at most a window after it ran.
      {"behind by an entry the chain no longer holds",
       [&](TListedChain& chain, const std::string&) {
         chain.Entries.push_back({});
         append(chain, now.Data - 10);
       },
       TRecordCoverage::Behind, 2, now.Data - 10 + 3 * w},
      {"behind by entries of which the old ones are no longer held",
       [&](TListedChain& chain, const std::string&) {
         chain.Entries.push_back({});
         append(chain, now.Data - 3 * w);
       },
       TRecordCoverage::Behind, 2, 0},
      {"of an earlier version, without marker",
       [&](TListedChain& chain, const std::string& file) {
         cutTo(file, 40);
         append(chain, now.Data - 20);
       },
       TRecordCoverage::InStep, 0, 0},
      {"with a damaged marker",
       [&](TListedChain&, const std::string& file) {
         std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
         stream.seekp(40 + 3);
         stream.put('\x7f');
       },
       TRecordCoverage::Unknown, 1, now.Data - 100 + w},
      {"of a chain written anew",
       [&](TListedChain& chain, const std::string&) { chain.Entries[1].Version = 1; },
       TRecordCoverage::Unknown, 1, now.Data - 100 + w},
      {"ahead of a chain cut back",
       [&](TListedChain& chain, const std::string&) { chain.Entries.pop_back(); }, TRecordCoverage::Ahead, 0,
       0},
  };
  for (const TCase& c : cases) {
    const TTempFolder folder;
    const std::string file = folder.File("executed");
    TListedChain chain;
    {
      TExecutedRequests executed;
      executed.Use(file, now, chain);
      executed.AddPending(kept, TUnixTime{now.Data - 100});
      chain.Entries.push_back({now.Data - 100});
      executed.KeepPending(now);
    }
    c.change(chain, file);
    TExecutedRequests read;
    read.Use(file, now, chain);
    EXPECT_EQ(read.Coverage(), c.coverage) << c.name;
    EXPECT_EQ(read.Uncovered(), c.uncovered) << c.name;
    EXPECT_EQ(read.HeldUntil().Data > now.Data ? read.HeldUntil().Data : 0, c.heldUntil) << c.name;
    EXPECT_TRUE(read.Contains(kept)) << c.name;
    // A hold outlasts a restart: read again, the file names the chain's last
    // entry and holds as long.
    TExecutedRequests again;
    again.Use(file, now, chain);
    EXPECT_EQ(again.HeldUntil().Data, read.HeldUntil().Data) << c.name;
    if (c.heldUntil != 0) {
      EXPECT_EQ(again.Coverage(), TRecordCoverage::InStep) << c.name;
    }
  }
}

// A check that could not read the chain leaves the record unread: the next
// use reads and checks it again, and holds as the check finds.
TEST(ExecutedRequests, ACheckThatFailedIsRunAgain) {
  const TTempFolder folder;
  const TUnixTime now{1'700'000'000};
  TListedChain chain;
  chain.Entries.push_back({now.Data - 100});
  chain.Failing = true;
  TExecutedRequests executed;
  EXPECT_THROW(executed.Use(folder.File("executed"), now, chain), EInOutError);
  chain.Failing = false;
  EXPECT_TRUE(executed.Use(folder.File("executed"), now, chain));
  EXPECT_EQ(executed.HeldUntil().Data, now.Data - 100 + kRequestTimeWindow);
}

// Blocks that came from other nodes are covered as they come, so that the next
// read finds the record in step; a batch undone takes its marker with it.
TEST(ExecutedRequests, FollowsTheBlocksOfOtherNodesAndForgetsAnUndoneBatch) {
  const TTempFolder folder;
  const std::string file = folder.File("executed");
  const TUnixTime now{1'700'000'000};
  TListedChain chain;
  TExecutedRequests executed;
  executed.Use(file, now, chain);
  chain.Entries.push_back({now.Data - 10});
  executed.Cover();
  executed.AddPending(TExecutedRequests::DigestOf({'u'}), now);
  chain.Entries.push_back({now.Data});
  executed.WritePending();
  executed.UndoWritten();
  chain.Entries.pop_back();
  executed.Cover();
  TExecutedRequests read;
  read.Use(file, now, chain);
  EXPECT_EQ(read.Coverage(), TRecordCoverage::InStep);
  EXPECT_LE(read.HeldUntil().Data, now.Data);
}

// Once the records that left the window outnumber the rest, the file is
// rewritten: the digests still inside are held as before, those outside not.
TEST(ExecutedRequests, ARewriteForgetsOnlyTheRequestsOutsideTheWindow) {
  const TTempFolder folder;
  const TUnixTime now{1'700'000'000};
  const auto digest = [](int i) { return TExecutedRequests::DigestOf({uint8_t(i), uint8_t(i >> 8)}); };
  TListedChain chain;
  TExecutedRequests executed;
  executed.Use(folder.File("executed"), now, chain);
  for (int i = 0; i < 300; ++i) executed.AddPending(digest(i), TUnixTime{now.Data - (i < 200 ? 100 : 0)});
  executed.KeepPending(now);
  executed.AddPending(digest(300), now);
  executed.KeepPending(TUnixTime{now.Data + kRequestTimeWindow - 50});
  EXPECT_EQ(std::filesystem::file_size(folder.File("executed")), 102u * 40) << "with the marker";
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
