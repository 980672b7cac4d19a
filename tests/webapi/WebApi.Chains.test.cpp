/*
 * Checks the two chain requests of the web API: the list of chains with their newest index, and
 * one page of a chain's blocks. The fixture binds the API to a ledger of its own, and PageIDs
 * reduces a page to its block IDs so that paging can be compared as short strings. A page works by
 * setting a range on the shared chain, so the tests also require that range to be gone afterwards.
 */
#include "WebApi.Chains.h"

#include <string>

#include <gtest/gtest.h>

#include "GoldenFile.h"
#include "LedgerFixture.h"
#include "Lib.JSON.h"

namespace {

class ChainsTest : public ::testing::Test {
 protected:
  // Has to stay above the API object: members are built in declaration order, and the API is given
  // this ledger's Db.
  TLedgerFixture fx;
  TWebApiChains api{fx.Db};

  // The IDs of the blocks of one page, as the reply lists them.
  std::string PageIDs(const std::string& name, int64_t page, int64_t pageSize) {
    const TJSON reply = TJSON::parse(api.GetChain(name, page, pageSize));
    EXPECT_EQ(reply["name"], name);
    std::string ids;
    for (const auto& block : reply["data"])
      ids += (ids.empty() ? "" : ",") + std::to_string(int64_t(block["id"]));
    return ids;
  }
};

}  // namespace

TEST_F(ChainsTest, ListsEveryDistributedChainWithItsNewestIndex) {
  fx.BuildWideHistory();
  const std::string reply = api.GetChains();
  EXPECT_TRUE(
      reply.starts_with("{\"chains\":[{\"accounts\":3},{\"accounts-detail\":3},{\"accounts-keys\":4},"))
      << reply;
  // State chains such as accounts-state are not distributed, so no such name may show up in the
  // list.
  EXPECT_EQ(reply.find("state"), std::string::npos);
  EXPECT_TRUE(reply.ends_with(",{\"master\":" + std::to_string(fx.Db.MasterChain()->Count() - 1) + "}]}"));
  ExpectGolden("chains-list.json", reply);
}

TEST_F(ChainsTest, GenesisOnlyChainIsListedAsZeroAndHasNoPage) {
  EXPECT_NE(api.GetChains().find("{\"notes\":0}"), std::string::npos);
  // With the genesis block alone there is no block 1 to start from, so even the first page is an
  // error rather than an empty list.
  EXPECT_EQ(MessageOf([&] { api.GetChain("notes", 1, 10); }), "invalid index range");
}

// A chain of 25 blocks (0 .. 24) in pages of 10, newest page first.
TEST_F(ChainsTest, PagesRunFromTheNewestAndNeverHoldTheGenesisBlock) {
  fx.BuildHistory();
  for (int i = 1; i <= 24; ++i) fx.AddNote(1, "note " + std::to_string(i), "#n", 0);
  // The rows fit an end of 24 - (Page - 1) × PageSize and a start of end - PageSize + 1, raised to
  // at least 1. Page 3 of 10 ends at 4 and starts at 1 instead of -5. Page 4 ends at -6, before
  // its start; page 0 ends at 34, past the count. The pages of ±2^62 multiply by 4 beyond 64 bits
  // and must still fail like ordinary pages on their side.
  struct TCase {
    int64_t Page, PageSize;
    const char* IDs;
    const char* Message;
  } cases[] = {
      {1, 10, "15,16,17,18,19,20,21,22,23,24", nullptr},
      {2, 10, "5,6,7,8,9,10,11,12,13,14", nullptr},
      {3, 10, "1,2,3,4", nullptr},
      {1, 1, "24", nullptr},
      {1, 100, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", nullptr},
      {4, 10, nullptr, "invalid index range"},
      {1, 0, nullptr, "invalid index range"},
      {1, -5, nullptr, "invalid index range"},
      {0, 10, nullptr, "index out of count"},
      {-3, 10, nullptr, "index out of count"},
      {-4611686018427387904LL, 4, nullptr, "index out of count"},
      {4611686018427387904LL, 4, nullptr, "invalid index range"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Page) + " x " + std::to_string(c.PageSize));
    // A null Message marks a row that yields a page; the other rows leave IDs null and expect the
    // error.
    if (c.Message == nullptr)
      EXPECT_EQ(PageIDs("notes", c.Page, c.PageSize), c.IDs);
    else
      EXPECT_EQ(MessageOf([&] { api.GetChain("notes", c.Page, c.PageSize); }), c.Message);
    // The page's range never stays on the chain, whether the page was written or not.
    EXPECT_FALSE(fx.Db.NotesChain()->ExistRangeData());
  }
}

TEST_F(ChainsTest, PageOfOneChainMatchesGoldenFile) {
  fx.BuildHistory();
  ExpectGolden("chain-accounts-detail-page1.json", api.GetChain("accounts-detail", 1, 2));
}

TEST_F(ChainsTest, NamesAreMatchedExactly) {
  // The last row is a name the ledger knows, so it gets past the lookup and fails for want of a
  // writer instead.
  struct TCase {
    const char* Name;
    const char* Message;
  } cases[] = {
      {"Notes", "unknown chain: Notes"},
      {"notes/1", "unknown chain: notes/1"},
      {"", "unknown chain: "},
      {"accounts-state", "unserialized chain \"accounts-state\""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MessageOf([&] { api.GetChain(c.Name, 1, 10); }), c.Message) << c.Name;
}
