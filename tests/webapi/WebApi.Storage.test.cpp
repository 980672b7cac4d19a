#include "WebApi.Storage.h"

#include <gtest/gtest.h>

#include "GoldenFile.h"
#include "LedgerFixture.h"
#include "Queries.Core.h"

namespace {

class WebApiStorage : public testing::Test, public TLedgerFixture {
 protected:
  TQueriesCore Queries{Db};
  TWebApiStorage Api{Db, Queries};
};

TEST_F(WebApiStorage, ListsEveryStorageWithItsStatusAndBlocksNewestFirst) {
  EXPECT_EQ(Api.DoGet(""), "{\"storages\":[]}");

  const int64_t a = AddStorage(4, "id-a", "A", "10.0.0.2:7777", 10240);
  const int64_t b = AddStorage(5, "id-b", "B", "", 1024);
  const int64_t c = AddStorage(6, "id-c", "C", "", 2048);
  const int64_t d = AddStorage(6, "id-d", "D", "", 4096);
  ChangeStorage(a, 20480, 1);
  ChangeStorage(c, 2048, 2);
  ChangeStorage(d, 4096, 7);
  // Three blocks of 1 KiB: the first on A and B, the second on A, the third nowhere.
  const int64_t file = AddFile(4, "f.bin", 3072, {{a, b}, {a}, {}});
  ASSERT_EQ(file, 1);

  // A disabled with 2 KiB used, B active, C deleted, D of an unknown status;
  // A's blocks newest first.
  const std::string reply = Api.DoGet("");
  ExpectGolden("storage-list.json", reply);
  EXPECT_EQ(Api.DoGet("?page=2"), reply);
}

TEST_F(WebApiStorage, RefusesAPathAfterTheRoute) {
  for (const std::string rest : {"x", "x?y=1", "/"})
    EXPECT_EQ(MessageOf([&] { Api.DoGet(rest); }), "bad request '" + rest + "'");
}

}  // namespace
