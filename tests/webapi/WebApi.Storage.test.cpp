#include "WebApi.Storage.h"

#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "Queries.Core.h"

namespace {

class WebApiStorage : public testing::Test, public TLedgerFixture {
 protected:
  std::string Created(int64_t storageID) { return Db.StoragesChain()->Get(storageID).TimeEvent.ToString(); }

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
  const std::string fileID = std::to_string(file);

  const std::string expected =
      "{\"storages\":["
      "{\"id\":1,\"identity\":\"id-a\",\"name\":\"A\",\"endpoint\":\"10.0.0.2:7777\",\"create_time\":\"" +
      Created(a) +
      "\",\"owner\":4,\"status\":\"disabled\",\"size_kb\":20480,\"used_kb\":2,\"blocks\":["
      "{\"file_id\":" +
      fileID + ",\"block_index\":1},{\"file_id\":" + fileID +
      ",\"block_index\":0}]},"
      "{\"id\":2,\"identity\":\"id-b\",\"name\":\"B\",\"endpoint\":\"\",\"create_time\":\"" +
      Created(b) +
      "\",\"owner\":5,\"status\":\"active\",\"size_kb\":1024,\"used_kb\":1,\"blocks\":["
      "{\"file_id\":" +
      fileID +
      ",\"block_index\":0}]},"
      "{\"id\":3,\"identity\":\"id-c\",\"name\":\"C\",\"endpoint\":\"\",\"create_time\":\"" +
      Created(c) +
      "\",\"owner\":6,\"status\":\"deleted\",\"size_kb\":2048,\"used_kb\":0,\"blocks\":[]},"
      "{\"id\":4,\"identity\":\"id-d\",\"name\":\"D\",\"endpoint\":\"\",\"create_time\":\"" +
      Created(d) + "\",\"owner\":6,\"status\":\"unknown\",\"size_kb\":4096,\"used_kb\":0,\"blocks\":[]}]}";
  EXPECT_EQ(Api.DoGet(""), expected);
  EXPECT_EQ(Api.DoGet("?page=2"), expected);
}

TEST_F(WebApiStorage, RefusesAPathAfterTheRoute) {
  for (const std::string rest : {"x", "x?y=1", "/"})
    EXPECT_EQ(MessageOf([&] { Api.DoGet(rest); }), "bad request '" + rest + "'");
}

}  // namespace
