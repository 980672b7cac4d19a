#include "BuilderFixture.h"
#include "Transaction.Types.Storage.h"

namespace {

class TStorageBuildersTest : public TBuilderFixture {
 protected:
  TStorageBuildersTest() {
    StorageID = AddStorage(Dave, "store-1", "Store", "127.0.0.1:7777", 100);
    // 40 KiB of the storage are used.
    auto locate = Db.FilesLocateChain()->NewBlock();
    locate.Data.StorageID = StorageID;
    locate.Data.StorageUsedKb = 40;
    auto state = Db.StoragesStateChain()->Get(StorageID);
    state.Data.LastFileLocate = AddWithMaster(*Db.FilesLocateChain(), 12, locate);
    Db.StoragesStateChain()->Update(StorageID, state);
    AddStorage(History.Bob, "store-2", "Bob's", "", 100);
  }
  std::function<TBytes()> Change(const std::string& identity, int64_t sizeKb, int32_t flags) {
    return [=, this] { return Core->GetRequestChangeStorage(int32_t(Dave), identity, sizeKb, flags); };
  }

  int64_t StorageID = 0;
};

}  // namespace

TEST_F(TStorageBuildersTest, StorageChecksInOrder) {
  const auto add = [this](const std::string& identity, const std::string& name) {
    return [=, this] { return Core->GetRequestAddStorage(int32_t(Dave), identity, name, "", 10); };
  };
  ExpectChecks({
      {"no name", add("", ""), "wrong name"},
      {"no identity", add("", "Name"), "wrong Identity"},
      {"taken identity", add("store-1", "Name"), "storage already exists"},
      {"new storage", add("store-3", "Name"), ""},
      {"unknown storage", Change("store-9", 50, 0), "unknown storage"},
      {"another's storage", Change("store-2", 50, 0), "not owned storage"},
      {"smaller than used", Change("store-1", 40, 0), "size is used"},
      {"size kept", Change("store-1", 0, 1), ""},
      {"larger than used", Change("store-1", 41, 1), ""},
  });
  const TRequest added = RequestOf(add("store-3", "Name")());
  EXPECT_EQ(added.UserRandomKey, "*");
  EXPECT_EQ(added.Contract + "." + added.Method, "Storage.AddStorage");
  EXPECT_EQ(added.Params,
            "store-3\x01Name\x01\x01"
            "10");
}

TEST_F(TStorageBuildersTest, ChangeOfStorageKeepsTheFlagsWithMinusOne) {
  EXPECT_EQ(ParamsOf(Change("store-1", 0, -1)()), std::to_string(StorageID) +
                                                      "\x01"
                                                      "0\x01"
                                                      "0");
  EXPECT_EQ(ParamsOf(Change("store-1", 60, 2)()), std::to_string(StorageID) +
                                                      "\x01"
                                                      "60\x01"
                                                      "2");
}

TEST_F(TStorageBuildersTest, FileAndNoteRequests) {
  const TRequest file = RequestOf(Core->GetRequestAddFile(int32_t(Dave), "id", "a.txt", "text", 5, "ff", 3));
  EXPECT_EQ(file.Contract + "." + file.Method, "Storage.AddFileCategory");
  // The fee is always paid in NUBX.
  EXPECT_EQ(file.Params,
            "id\x01"
            "a.txt\x01text\x01"
            "5\x01"
            "ff\x01"
            "3\x01"
            "1");

  const auto note = [this](const std::string& text) {
    return [=, this] { return Core->GetRequestAddNote(int32_t(Dave), text, "#tag", 7); };
  };
  ExpectChecks({
      {"only blanks", note(" \t\n "), "empty note"},
      {"empty", note(""), "empty note"},
      {"text", note(" hi "), ""},
  });
  const TRequest sent = RequestOf(note(" hi ")());
  EXPECT_EQ(sent.Contract + "." + sent.Method, "Notes.AddNote");
  EXPECT_EQ(sent.Params,
            " hi \x01#tag\x01"
            "7");
}
