/*
 * Runs Validate on intact and damaged ledgers and compares the message it raises. Each case starts
 * from a new fixture, lets `change` prepare or damage it, and expects either "no exception" or one
 * exact message. Validation must also leave the data files as they were, whether it passes or
 * raises.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "LedgerFixture.h"

namespace {

TEST(Validate, ChecksStructureLinksAndBalances) {
  const struct {
    const char* what;
    std::function<void(TLedgerFixture&)> change;
    std::string message;
  } cases[] = {
      {"a fresh database", [](TLedgerFixture&) {}, "no exception"},
      {"a whole history", [](TLedgerFixture& f) { f.BuildWideHistory(); }, "no exception"},
      {"a history whose older blocks were discarded",
       [](TLedgerFixture& f) {
         f.BuildWideHistory();
         const auto config = nlohmann::json::parse(R"({"blockchain": {"discard": true}})");
         // The database is opened again on the same folder so that the discard setting applies
         // before Discard runs.
         f.Db.Open("testnet", f.Folder.File("data"), &config);
         f.Db.Discard();
       },
       "no exception"},
      {"a balance changed by hand",
       [](TLedgerFixture& f) {
         f.BuildHistory();
         auto state = f.Db.StateTokenChain()->Get(f.History.BobAbc);
         // No transfer accounts for the extra unit, so the stored balance of holding 3 disagrees
         // with the chain.
         ++state.Data.Amount;
         f.Db.StateTokenChain()->Update(state.ID, state);
       },
       "invalid balance token_id=3"},
      {"a transfer that pays a holding that does not exist",
       [](TLedgerFixture& f) {
         f.BuildHistory();
         auto transfer = f.Db.TransferChain()->NewBlock();
         transfer.Data.Delta = 1;
         transfer.Data.Tkn[1].TokenID = 99;
         f.Db.TransferChain()->Add(transfer);
       },
       "invalid balance token_id=99"},
      {"a transfer paying more than the holding has",
       [](TLedgerFixture& f) {
         f.BuildHistory();
         // These blocks are added directly, without the overdraft check that a transfer through
         // the fixture meets. Carol has received 100 in the history, which cannot cover the 1 and
         // 200 paid here.
         auto transfer = f.Db.TransferChain()->NewBlock();
         transfer.Data.Delta = 1;
         transfer.Data.Tkn[0].TokenID = f.History.CarolAbc;
         transfer.Data.Tkn[0].Amount = 100;
         f.Db.TransferChain()->Add(transfer);
         transfer = f.Db.TransferChain()->NewBlock();
         transfer.Data.Delta = 200;
         transfer.Data.Tkn[0].TokenID = f.History.CarolAbc;
         f.Db.TransferChain()->Add(transfer);
       },
       "amount overflow"},
      {"a transfer block changed in its file",
       [](TLedgerFixture& f) {
         f.BuildHistory();
         auto transfer = f.Db.TransferChain()->Get(f.History.PayBob);
         transfer.Data.Delta = 1;
         // Rewriting the record in place leaves the next block with the hash of the old content.
         f.Db.TransferChain()->WriteRecords(transfer.ID, 1, &transfer);
       },
       "tokens-transfer wrong previous hash"},
  };
  for (const auto& c : cases) {
    TLedgerFixture f;
    c.change(f);
    // The snapshot is taken after the change, so only what Validate itself writes would show.
    const auto before = f.DataFiles();
    EXPECT_EQ(MessageOf([&] { f.Db.Validate(); }), c.message) << c.what;
    EXPECT_EQ(f.DataFiles(), before) << c.what;
  }
}

}  // namespace
