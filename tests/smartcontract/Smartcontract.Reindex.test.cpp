// The state chains that an importing node rebuilds are, byte for byte, those
// the contracts wrote on the producing node: every write of the producer here
// is a signed request run by the dispatcher, and the importer only appends the
// streamed blocks and rebuilds its state from them.

#include <gtest/gtest.h>

#include <functional>

#include "ContractFixture.h"
#include "Crypto.Address.h"

namespace {

class ContractsReindex : public TContractFixture {
 protected:
  // Runs `produce` on the producer as one batch and imports its new blocks.
  void Sync(const std::function<void()>& produce) {
    Db.RememberCount();
    produce();
    Db.RangeEndToCount();
    TMemoryStream stream;
    Db.WriteTo(stream);
    stream.SetPosition(0);
    Importer.Db.RememberCount();
    Importer.Db.ReadFrom(stream);
    Importer.Db.Reindex();
  }
  void Run(const TBytes& signedRequest) { ASSERT_EQ(ErrorOf(signedRequest), ""); }

  TLedgerFixture Importer;
};

TEST_F(ContractsReindex, TheImporterEndsWithTheStateChainsTheContractsWrote) {
  int64_t admin = 0, alice = 0, bob = 0;
  Sync([&] {
    admin = RegisterWithKey("admin@example.com", 0);
    alice = RegisterWithKey("alice@example.com", 1);
    bob = RegisterWithKey("bob@example.com", 2);
  });
  const auto a = int32_t(alice);
  Sync([&] {
    // The staked coin; paying Alice opens her holding, and naming Bob the fee
    // account his.
    Run(As(admin, Key(0))
            .GetRequestCrowdsale(int32_t(admin), "", "Qvx", "Qvx", "QVX", 2, 1000, 10, 45000, 45001, 1, 1,
                                 0));
    Run(As(admin, Key(0)).GetRequestTransferToken(int32_t(admin), "", "QVX", "", "", int32_t(admin), a, 100));
    Run(As(admin, Key(0)).GetRequestIcoFee(int32_t(admin), "", "QVX", int32_t(bob), 1, 0));
    Run(As(admin, Key(0)).GetRequestIcoDetail(int32_t(admin), "", "QVX", 2.5, 1, 0));
  });
  Sync([&] {
    Run(As(alice, Key(1)).GetRequestStakeToken(a, "QVX", 30, 0, 0));
    Run(As(alice, Key(1)).GetRequestStakeToken(a, "QVX", 20, 0, 30));
    Run(As(alice, Key(1)).GetRequestUnstakeToken(a, int32_t(Db.StakingChain()->Count() - 2)));
    Run(As(alice, Key(1)).GetRequestSignInto(a, "urk", "", "password"));
    Run(As(alice, Key(1)).GetRequestSetAccountAddress(a, EncodeAccountAddress(alice, 32)));
    Run(As(alice, Key(1)).GetRequestUpdate(a, "node-1", "https://a.example/1"));
    Run(As(alice, Key(1)).GetRequestUpdate(a, "node-1", "https://a.example/2"));
    Run(As(bob, Key(2)).GetRequestAddStorage(int32_t(bob), "storage-1", "Bob", "", 1024));
  });
  Sync([&] {
    // The fee coin pays for a file on Bob's storage and an NFT of it, whose
    // item Alice gives Bob.
    Run(As(admin, Key(0))
            .GetRequestCrowdsale(int32_t(admin), "", "Nubx", "Nubx", "NUBX", 8, 1000000, 0, 45000, 45001, 1,
                                 1, 0));
    Run(As(admin, Key(0))
            .GetRequestTransferToken(int32_t(admin), "", "NUBX", "", "", int32_t(admin), a, 10000));
    Run(As(alice, Key(1))
            .GetRequestAddFile(a, std::string(32, 'f'), "photo.jpg", "a photo", 3000, std::string(64, 'a'),
                               2));
    const int64_t file = Db.FilesChain()->Count() - 1;
    Run(As(alice, Key(1))
            .GetRequestNftForge(a, "Art", "about", "https://a.example/art", "", false, true, false, 10, {},
                                {}, 2, "", file, 0, 0));
    const int64_t nft = Db.NftChain()->Count() - 1;
    Run(As(alice, Key(1)).GetRequestNftForgeItem(a, nft, 1, "a=1"));
    const int64_t item = Db.NftStateChain()->Get(nft).Data.LastItemBlock;
    Run(As(alice, Key(1)).GetRequestNftTransfer(a, int32_t(item), int32_t(bob)));
  });
  ASSERT_GT(Db.OwnedTokenChain()->Count(), 3);
  ASSERT_GT(Db.NftItemsChain()->Count(), 1);
  EXPECT_EQ(FolderDifferences(DataFiles(), Importer.DataFiles()), "");

  // A rebuild of the whole history gives the same state again.
  Importer.Db.ResetRememberCount();
  Importer.Db.Reindex();
  EXPECT_EQ(FolderDifferences(DataFiles(), Importer.DataFiles()), "");
}

}  // namespace
