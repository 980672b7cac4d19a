/*
 * Answers the storage list by joining four chains per storage. The state record with a storage's
 * number names its newest settings record and its newest file record, so DoGet reads the state
 * first and follows those numbers into the other chains.
 */
#include "WebApi.Storage.h"

#include "Blockchain.Core.h"
#include "Blockchain.Storage.h"
#include "Lib.Types.h"

namespace {

// Compares the whole value rather than single bits, so 3 gives "unknown", not a mix of disabled
// and deleted.
std::string StatusText(int32_t flags) {
  switch (flags) {
    case 0: return "active";
    case 1: return "disabled";
    case 2: return "deleted";
    default: return "unknown";
  }
}

}  // namespace

std::string TWebApiStorage::DoGet(const std::string& rest) {
  Query = TWebQuery(rest);
  Require(Query.Path.empty(), "bad request '" + rest + "'");

  TJSON reply = TJSON::object();
  TJSON& storages = AddJSONArray(reply, "storages");
  // Held open for the whole list rather than opened again for every record.
  const TDefer holds[] = {
      Blockchain.StoragesStateChain()->OpenDefer(), Blockchain.StoragesChain()->OpenDefer(),
      Blockchain.StoragesSettingsChain()->OpenDefer(), Blockchain.FilesLocateChain()->OpenDefer()};
  const int64_t count = Blockchain.StoragesStateChain()->Count();
  // Record 0 is skipped: a count of 4 lists storages 1 to 3, and a count of 1 leaves the array
  // empty.
  for (int64_t id = 1; id < count; ++id) {
    const auto state = Blockchain.StoragesStateChain()->Get(id);
    const auto storage = Blockchain.StoragesChain()->Get(id);
    const auto settings = Blockchain.StoragesSettingsChain()->Get(state.Data.LastSettings);
    TJSON& item = AddJSONObject(storages);
    item["id"] = storage.ID;
    item["identity"] = storage.Data.Identity.ToString();
    item["name"] = storage.Data.Name.ToString();
    item["endpoint"] = storage.Data.EndPoint.ToString();
    item["create_time"] = storage.TimeEvent.ToString();
    item["owner"] = storage.Data.OwnerID;
    item["status"] = StatusText(settings.Data.Flags);
    item["size_kb"] = settings.Data.SizeKb;
    TJSON blocks = TJSON::array();
    int64_t usedKb = 0;
    // Follows the file records from the newest back until a link of 0. With links 9, 4, 0 it lists
    // 9, then 4, and takes the used size from 9 alone; a storage without files reports 0.
    for (int64_t link = state.Data.LastFileLocate; link != 0;) {
      const auto locate = Blockchain.FilesLocateChain()->Get(link);
      if (link == state.Data.LastFileLocate) usedKb = locate.Data.StorageUsedKb;
      TJSON& block = AddJSONObject(blocks);
      block["file_id"] = locate.Data.FileID;
      block["block_index"] = locate.Data.BlockIndex;
      link = locate.Data.FromStorageBlock;
    }
    item["used_kb"] = usedKb;
    item["blocks"] = std::move(blocks);
  }
  return JSONText(reply);
}
