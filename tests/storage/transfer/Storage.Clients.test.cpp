/*
 * Runs the upload and download clients against storages living in the test process, some working
 * and some failing by script, and checks what the user is told and what is left on disk. A test
 * registers storages first and files after them, because that order decides which storage holds a
 * block's first copy. It then puts content into an upload folder or straight into the stores,
 * starts a client and turns the shared Loop until the core's Journal shows an end. The clients
 * report through that core, so the journal, the stores, the folders and the connection counts are
 * the evidence. The fixtures differ in their storages: two working ones, a scripted one ahead of a
 * working one, or those a test starts itself.
 */
#include <gtest/gtest.h>

#include "Crypto.Encrypt.h"
#include "Lib.ExceptionHook.h"
#include "Lib.UIText.h"
#include "Storage.DownloadClient.h"
#include "Storage.UploadClient.h"
#include "StorageClientFixture.h"

namespace {

// Two white storages A and B, the primaries of every file registered after
// them, and the user's upload and download clients.
class StorageTransfers : public TStorageClientFixture {
 protected:
  // A has to start before B: the tests count on A holding the first locate of each block and B the
  // second. For a file of three blocks that makes locates 0, 2 and 4 A's, and 1, 3 and 5 B's.
  StorageTransfers() {
    A = StartWhite("a", ClientAddressA());
    B = StartWhite("b", ClientAddressB());
    Uploader.SetUploadDirectory(Folder / "user-upload");
    std::filesystem::create_directories(Folder / "user-upload");
    Downloader.SetDownloadDirectory(Folder / "downloads");
  }

  // Puts `content` into the upload folder under `identity`, registers it and
  // uploads it; its FileID.
  int64_t Upload(const std::string& identity, const TBytes& content, const std::string& password = "",
                 const std::string& name = "f.bin") {
    // The copy enters the upload folder under its identity before the registration exists, and
    // UploadQueue comes last, when the chain can already give a FileID for it. The registration is
    // made from the plain content, also when a password enciphers the copy.
    WriteFile(Folder / "source", content);
    Uploader.AddFile(identity, Folder / "source", password);
    const int64_t fileID = RegisterContent(identity, name, content);
    // Taken before the queue starts: the journal keeps the ends of earlier uploads, and a wait for
    // "at least one end" would be over at once on a test's second upload.
    const size_t ends = User.CallCount("DoEndUploadFile");
    Uploader.UploadQueue();
    EXPECT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") > ends; }));
    return fileID;
  }
  std::string UploadPath(const std::string& name) { return Folder / ("user-upload/" + name); }
  std::string Downloaded(const std::string& name) { return Folder / ("downloads/" + name); }
  // Waits for either outcome, an end or an exception, so that a failing download does not run into
  // the wait's limit. Which of the two came is left for the caller to check. The sum is taken
  // before the start, since the journal may hold outcomes of earlier downloads.
  void DownloadAndWait(TStorageDownloadClient& client, int64_t fileID, const std::string& password = "") {
    const size_t ends = User.CallCount("DoEndDownloadFile") + User.CallCount("HandleException");
    client.Download(fileID, password);
    EXPECT_TRUE(WaitFor(Loop, [&] {
      return User.CallCount("DoEndDownloadFile") + User.CallCount("HandleException") > ends;
    }));
  }

  // The order of these members matters: the clients are built with User and its Reports(), so User
  // must be declared before them. Members are destroyed in reverse, so the clients go first, then
  // the core they report to, then the storages they talk to.
  std::unique_ptr<TServiceNode> A, B;
  TStorageAppCore User;
  TStorageUploadClient Uploader{Queries, User, User.Reports()};
  TStorageDownloadClient Downloader{Queries, User, User.Reports(), false};
};

TEST_F(StorageTransfers, AFileOfTwoAndAHalfBlocksGoesToBothStoragesAndComesBackWhole) {
  // 2560 bytes are 2 * 1024 + 512: blocks 0 and 1 are full and block 2 is half full. With a copy
  // on each storage that makes six locates.
  const TBytes content = Content(2560, 1);
  const std::string identity = Identity("upload-a");
  const int64_t fileID = Upload(identity, content);
  EXPECT_TRUE(User.Has("DoUploadFileIdentity " + identity + " " + std::to_string(fileID)));
  EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(fileID) + " 1"));
  // Two copies of every block: the copy and its progress file are gone.
  EXPECT_FALSE(Exists(UploadPath(std::to_string(fileID))));
  EXPECT_FALSE(Exists(UploadPath(std::to_string(fileID) + "-uploaded")));
  // Each storage's copies go on a connection of its own.
  EXPECT_EQ(Uploader.Connections(), 2u);
  for (TServiceNode* node : {A.get(), B.get()}) {
    EXPECT_EQ(node->Service->Store()->GetBlockDescriptors().size(), 3u);
    // The third block: half a block of data, then zeros.
    const TBytes last = node->Service->Store()->Get(int32_t(fileID), 2);
    ASSERT_EQ(last.size(), 1024u);
    EXPECT_TRUE(std::equal(content.begin() + 2048, content.end(), last.begin()));
    EXPECT_TRUE(std::all_of(last.begin() + 512, last.end(), [](uint8_t b) { return b == 0; }));
  }
  DownloadAndWait(Downloader, fileID);
  EXPECT_TRUE(User.Has("DoEndDownloadFile " + std::to_string(fileID) + " " + Downloaded("f.bin")));
  EXPECT_EQ(ReadFile(Downloaded("f.bin")), content);
  EXPECT_EQ(User.CallCount("HandleException"), 0u);
  // Every block's first locate is on A: one connection serves them all.
  EXPECT_EQ(Downloader.Connections(), 1u);
}

TEST_F(StorageTransfers, AnEncipheredFileIsDecipheredAndItsTemporaryCopyGoes) {
  const TBytes content = Content(5000, 9);
  const int64_t fileID = Upload(Identity("secret"), content, "pass word", "secret.txt");
  // The storages hold only the enciphered form.
  EXPECT_NE(A->Service->Store()->Get(int32_t(fileID), 0), TBytes(content.begin(), content.begin() + 1024));
  // Started without DownloadAndWait, because the temporary folder has to be examined while the
  // download runs: it is gone once the end is reported. Its name is already known when Download
  // returns, before the loop has turned.
  Downloader.Download(fileID, "pass word");
  const std::string temporary = Downloader.TemporaryFolder();
  ASSERT_FALSE(temporary.empty());
  // The mask keeps the read, write and execute bits of owner, group and others, so the comparison
  // means exactly 0700: nobody but the owner may enter the folder while it is in use.
  EXPECT_EQ(std::filesystem::status(temporary).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndDownloadFile") > 0; }));
  EXPECT_EQ(ReadFile(Downloaded("secret.txt")), content);
  EXPECT_FALSE(Exists(temporary));
  EXPECT_EQ(User.CallCount("HandleException"), 0u);
}

// The storages send their blocks whatever the password is, so a wrong one shows only when the
// deciphered bytes are hashed. The report therefore carries the password text in front of the hash
// error.
TEST_F(StorageTransfers, AWrongPasswordIsSaidToBeOneAndLeavesNoFile) {
  const TBytes content = Content(3000, 4);
  const int64_t fileID = Upload(Identity("secret"), content, "pass word", "secret.txt");
  Downloader.Download(fileID, "other word");
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("HandleException") > 0; }));
  // Has would need the complete line. Here the line is matched by its beginning, as the text after
  // "wrong file hash" is not what this test is about.
  bool said = false;
  for (const std::string& line : User.Journal)
    said = said ||
           line.starts_with("HandleException " + GetUIText(TUIText::WrongPassword) + ": wrong file hash");
  EXPECT_TRUE(said) << testing::PrintToString(User.Journal);
  EXPECT_FALSE(Exists(Downloaded("secret.txt")));
  EXPECT_EQ(User.CallCount("DoEndDownloadFile"), 0u);
}

TEST_F(StorageTransfers, FiveThousandBytesAreWrittenBlockByBlockAndCutToTheirSize) {
  // Four blocks take 4096 bytes, and the fifth carries the remaining 904 with 120 zeros behind
  // them. Written as stored, the file would be 5120 bytes long, so comparing it with the content
  // also checks the cut.
  const TBytes content = Content(5000, 3);
  const int64_t fileID = Upload(Identity("five"), content);
  DownloadAndWait(Downloader, fileID);
  EXPECT_EQ(ReadFile(Downloaded("f.bin")), content);
  // Blocks 0 to 4, each reported once.
  EXPECT_EQ(User.CallCount("DoProcessDownloadFile"), 5u);
  EXPECT_TRUE(User.Has("DoProcessDownloadFile " + std::to_string(fileID) + " 5 5"));
}

// Blocks are written while the next one travels, beside the file's name: a
// file that cannot take its name ends the download with its file error all
// the same.
TEST_F(StorageTransfers, ABlockThatCannotBeWrittenEndsTheDownloadWithItsError) {
  // 3000 bytes are three blocks, so the write can fail while a later block is still on its way.
  // 1000 bytes are a single block: no further block follows on which the error could be noticed,
  // and it must still end the download.
  for (const size_t size : {3000u, 1000u}) {
    SCOPED_TRACE(size);
    const std::string name = "unwritable" + std::to_string(size);
    const int64_t fileID = Upload(Identity(name), Content(size, 4), "", name);
    // A folder where the file goes cannot be opened for writing.
    std::filesystem::create_directories(Downloaded(name));
    DownloadAndWait(Downloader, fileID);
    EXPECT_TRUE(User.Has("HandleException Is a directory: " + Downloaded(name)));
    EXPECT_EQ(User.CallCount("DoEndDownloadFile " + std::to_string(fileID)), 0u);
    EXPECT_FALSE(Downloader.Active());
  }
}

TEST_F(StorageTransfers, AFailedDownloadLeavesTheUsersFileOfThatNameAndNothingElse) {
  // In each row both storages are in the same state for the named block, so there is no good copy
  // to turn to and the download has to fail. The letters A and B in the texts stand for the
  // storages' IDs, which are known only at run time.
  const struct {
    const char* Case;
    std::vector<int32_t> Wrong;    // blocks the storages hold other bytes for
    std::vector<int32_t> Missing;  // blocks no storage holds
    const char* Error;
  } rows[] = {
      {"a block missing",
       {},
       {2},
       "part download (some blocks not available; block 2: storage A not found, storage B not found)"},
      // Both copies agree: every storage that sent a block is named.
      {"a wrong block", {1}, {}, "wrong file hash (blocks from storage A, storage B)"},
  };
  // Longer than the 3000 bytes downloaded and made from another seed, so that an overwritten
  // beginning, a cut or a replacement of the user's file would each show in the comparison.
  const TBytes users = Content(7000, 42);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    const std::string name = std::string(row.Case) + ".bin";
    const TBytes content = Content(3000, 11);
    const int64_t fileID = RegisterContent(Identity(name), name, content);
    // The blocks go straight into the stores and not through the uploader, so that a block can be
    // left out or replaced. Part 2 has 3000 - 2048 = 952 bytes of content, and the zeroed block
    // supplies the other 72.
    for (int32_t part = 0; part < 3; ++part) {
      if (std::count(row.Missing.begin(), row.Missing.end(), part)) continue;
      const bool wrong = std::count(row.Wrong.begin(), row.Wrong.end(), part) != 0;
      TBytes block(1024, 0);
      std::copy_n(content.begin() + part * 1024, std::min<size_t>(1024, 3000 - part * 1024), block.begin());
      for (TServiceNode* node : {A.get(), B.get()})
        node->Service->Store()->Put(int32_t(fileID), part, wrong ? Content(1024, 99) : block);
    }
    WriteFile(Downloaded(name), users);
    // Has and CallCount search the whole journal, so the outcome of the row before must be gone
    // before this download starts.
    User.Journal.clear();
    DownloadAndWait(Downloader, fileID);
    std::string error = row.Error;
    // "storage " is eight characters long, so at + 8 is the letter itself, and that one character
    // gives way to the ID. Only the first place is replaced, which is enough because no text names
    // a storage twice.
    for (const auto& [letter, node] : {std::pair('A', A.get()), std::pair('B', B.get())})
      if (const size_t at = error.find(std::string("storage ") + letter); at != std::string::npos)
        error.replace(at + 8, 1, std::to_string(node->StorageID));
    EXPECT_TRUE(User.Has("HandleException " + error)) << testing::PrintToString(User.Journal);
    // Blocks were written, but never over the user's file, and nothing is left of them.
    EXPECT_GE(User.CallCount("DoProcessDownloadFile"), 1u);
    EXPECT_EQ(ReadFile(Downloaded(name)), users);
    // Counts whatever lies beside the user's file. A partly written download left under another
    // name would make this 1.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder / "downloads"))
      files += entry.path().filename() == name ? 0 : 1;
    EXPECT_EQ(files, 0u);
    // The next row uses another name but lists the same folder, and this file would be counted
    // there as a leftover.
    std::filesystem::remove(Downloaded(name));
  }
}

TEST_F(StorageTransfers, ABadCopyIsFetchedAgainFromTheOtherStorage) {
  // In the first row B has a good copy of block 1, so the file can be made whole. In the second, A
  // is wrong at block 1 and B at block 2: neither storage has the whole file, and the error names
  // both blocks with both storages. Block 0 is the same on both and is not named.
  const struct {
    const char* Case;
    std::vector<int32_t> BadOnA, BadOnB;
    std::vector<int32_t> Named;  // the blocks the error names; none: downloaded whole
  } rows[] = {
      {"one bad copy", {1}, {}, {}},
      {"a bad copy on each", {1}, {2}, {1, 2}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    const std::string name = std::string(row.Case) + ".bin";
    const TBytes content = Content(3000, 13);
    const int64_t fileID = RegisterContent(Identity(name), name, content);
    for (int32_t part = 0; part < 3; ++part) {
      TBytes block(1024, 0);
      std::copy_n(content.begin() + part * 1024, std::min<size_t>(1024, 3000 - part * 1024), block.begin());
      for (const auto& [node, bad] : {std::pair(A.get(), &row.BadOnA), std::pair(B.get(), &row.BadOnB)}) {
        const bool wrong = std::count(bad->begin(), bad->end(), part) != 0;
        node->Service->Store()->Put(int32_t(fileID), part, wrong ? Content(1024, 77) : block);
      }
    }
    User.Journal.clear();
    DownloadAndWait(Downloader, fileID);
    if (row.Named.empty()) {
      EXPECT_EQ(User.CallCount("HandleException"), 0u);
      EXPECT_EQ(ReadFile(Downloaded(name)), content);
      continue;
    }
    // Builds the text in the order of the row: for {1, 2} it is "block 1 from storage X or Y,
    // block 2 from storage X or Y", with the IDs of A and B for X and Y.
    std::string blocks;
    for (const int32_t block : row.Named)
      blocks += (blocks.empty() ? "" : ", ") + std::string("block ") + std::to_string(block) +
                " from storage " + std::to_string(A->StorageID) + " or " + std::to_string(B->StorageID);
    EXPECT_TRUE(User.Has("HandleException wrong file hash (" + blocks + ")"))
        << testing::PrintToString(User.Journal);
    EXPECT_FALSE(Exists(Downloaded(name)));
  }
}

TEST_F(StorageTransfers, AValidLocalCopyIsNotDownloadedAgain) {
  const TBytes content = Content(3000, 4);
  const int64_t fileID = Upload(Identity("local"), content);
  WriteFile(Downloaded("f.bin"), content);
  // The count is compared after the download: if it has not moved, no storage was connected to and
  // the local copy alone satisfied the request.
  const uint64_t connections = Downloader.Connections();
  Downloader.Download(fileID, "");
  // The copy is hashed on a worker: its result comes through the loop.
  EXPECT_EQ(User.CallCount("DoEndDownloadFile"), 0u);
  EXPECT_TRUE(Downloader.IsDownloading(fileID));
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndDownloadFile") > 0; }));
  EXPECT_EQ(Downloader.Connections(), connections);
  EXPECT_FALSE(Downloader.Active());
  EXPECT_TRUE(User.Has("DoBeginDownloadFile " + std::to_string(fileID)));
  EXPECT_TRUE(User.Has("DoEndDownloadFile " + std::to_string(fileID) + " " + Downloaded("f.bin")));
}

// The local file is 3000 bytes and the true one 2048. Writing two full blocks over it without a
// cut would leave 952 old bytes at the end. The test accepts success or failure, but success may
// be reported only if the file on disk equals the content.
TEST_F(StorageTransfers, AStaleLongerLocalCopyIsNeverReportedGood) {
  // Two whole blocks: the last one written ends exactly at the file's size.
  const TBytes content = Content(2048, 6);
  const int64_t fileID = Upload(Identity("stale"), content);
  WriteFile(Downloaded("f.bin"), Content(3000, 7));
  DownloadAndWait(Downloader, fileID);
  const bool reportedGood = User.CallCount("HandleException") == 0;
  EXPECT_EQ(reportedGood, ReadFile(Downloaded("f.bin")) == content);
}

TEST_F(StorageTransfers, DownloadOfFileZeroReportsBeginAndEndOnly) {
  // File 0 ends inside the call: the loop is never turned here. The whole journal is compared, so
  // an additional report would fail the test too, and the end carries an empty file name, hence
  // the blank after the 0.
  Downloader.Download(0, "");
  EXPECT_EQ(User.Journal, (std::vector<std::string>{"DoBeginDownloadFile 0", "DoEndDownloadFile 0 "}));
  EXPECT_FALSE(Downloader.Active());
}

// A storage that already has a block keeps it, so the upload cannot get block 1 confirmed
// anywhere. It ends with 0 and the copy stays in the folder. The download then finds the same
// wrong bytes on both storages and has no better copy to fetch.
TEST_F(StorageTransfers, APreStoredWrongBlockEndsWithAWrongFileHash) {
  const TBytes content = Content(2048, 5);
  const std::string identity = Identity("wrong");
  WriteFile(Folder / "source", content);
  Uploader.AddFile(identity, Folder / "source", "");
  const int64_t fileID = RegisterContent(identity, "f.bin", content);
  // Both storages already hold other bytes as block 1: neither stores the true one.
  for (TServiceNode* node : {A.get(), B.get()})
    node->Service->Store()->Put(int32_t(fileID), 1, Content(1024, 99));
  Uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") > 0; }));
  EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(fileID) + " 0"));
  EXPECT_TRUE(Exists(UploadPath(std::to_string(fileID))));
  DownloadAndWait(Downloader, fileID);
  EXPECT_TRUE(User.Has("HandleException wrong file hash (blocks from storage " +
                       std::to_string(A->StorageID) + ", storage " + std::to_string(B->StorageID) + ")"))
      << testing::PrintToString(User.Journal);
  EXPECT_EQ(User.CallCount("DoEndDownloadFile"), 0u);
}

TEST_F(StorageTransfers, UploadResumesFromItsProgressFile) {
  const TBytes content = Content(2560, 6);
  const std::string identity = Identity("resume");
  WriteFile(UploadPath(identity), content);
  const int64_t fileID = RegisterContent(identity, "f.bin", content);
  // Locates 0 and 2 (blocks 0 and 1 on A) were confirmed before.
  const int64_t positions[] = {0, 2};
  {
    std::ofstream progress(UploadPath(std::to_string(fileID) + "-uploaded"), std::ios::binary);
    progress.write(reinterpret_cast<const char*>(positions), sizeof positions);
    // A record cut short by a crash.
    progress.write("\x01\x02\x03", 3);
  }
  // The copy is named by its FileID, which is also the stem of the progress file's name. Only
  // under that name do the two belong together.
  WriteFile(UploadPath(std::to_string(fileID)), content);
  std::filesystem::remove(UploadPath(identity));
  Uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") > 0; }));
  EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(fileID) + " 1"));
  // B's locates 1, 3 and 5 go on one connection, A's locate 4 on another.
  EXPECT_EQ(Uploader.Connections(), 2u);
  // A was never given blocks 0 and 1 in this test. Their absence shows that the upload believed
  // the progress file and skipped them, while block 2 and all three copies for B were sent.
  EXPECT_FALSE(A->Service->Store()->Has(int32_t(fileID), 0));
  EXPECT_FALSE(A->Service->Store()->Has(int32_t(fileID), 1));
  EXPECT_TRUE(A->Service->Store()->Has(int32_t(fileID), 2));
  EXPECT_EQ(B->Service->Store()->GetBlockDescriptors().size(), 3u);
}

// The failing file must not block the queue. The wait is for two ends, so the test does not depend
// on which of the files is taken first. The copy with the unknown ID stays in the folder.
TEST_F(StorageTransfers, AnUnknownFileIDEndsFalseAndTheNextFileStarts) {
  const TBytes content = Content(1000, 7);
  const std::string identity = Identity("next");
  WriteFile(UploadPath("99999"), content);
  WriteFile(UploadPath(identity), content);
  const int64_t fileID = RegisterContent(identity, "f.bin", content);
  Uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") == 2; }));
  EXPECT_TRUE(User.Has("DoEndUploadFile 99999 0"));
  EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(fileID) + " 1"));
  EXPECT_TRUE(Exists(UploadPath("99999")));
  EXPECT_FALSE(Uploader.Active());
}

// The copy is named by an identity for which nothing was registered, so there is no FileID to
// upload it under. It is neither queued nor reported as begun, and it is left where it is for a
// later call.
TEST_F(StorageTransfers, ACopyWhoseRegistrationIsNotOnChainWaits) {
  const std::string identity = Identity("waiting");
  WriteFile(UploadPath(identity), Content(100, 1));
  Uploader.UploadQueue();
  EXPECT_TRUE(Exists(UploadPath(identity)));
  EXPECT_TRUE(Uploader.FilesQueue().empty());
  EXPECT_FALSE(Uploader.Active());
  EXPECT_EQ(User.CallCount("DoBeginUploadFile"), 0u);
}

// A core that cancels a download from its progress report.
class TCancellingCore : public TStorageAppCore {
 public:
  TStorageDownloadClient* Client = nullptr;
  int64_t CancelID = 0;
  // The base is called first so that the report is in the journal before the cancel. Cancel then
  // re-enters the client from within its own report, while it is still busy with that block.
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    TStorageAppCore::DoProcessDownloadFile(fileID, size, position);
    if (fileID == CancelID) Client->Cancel(fileID);
  }
};

TEST_F(StorageTransfers, ACancelFromAProgressReportLeavesTheNextDownloadWhole) {
  const TBytes one = Content(3000, 1), two = Content(3000, 2);
  const int64_t first = Upload(Identity("cancel-one"), one, "", "one.bin");
  const int64_t second = Upload(Identity("cancel-two"), two, "", "two.bin");
  // The client needs the core when it is built and the core needs the client to cancel, so the
  // pointer is set afterwards. It must be set before the first Download, as the progress report
  // uses it without a check.
  TCancellingCore core;
  TStorageDownloadClient client(Queries, core, core.Reports(), false);
  core.Client = &client;
  core.CancelID = first;
  client.SetDownloadDirectory(Folder / "cancel");
  client.Download(first, "");
  client.Download(second, "");
  // A cancelled download reports no end, so the first end to appear belongs to the second file.
  // Had the cancel disturbed that one, an exception would end the wait and the checks below would
  // fail.
  ASSERT_TRUE(WaitFor(
      Loop, [&] { return core.CallCount("DoEndDownloadFile") + core.CallCount("HandleException") > 0; }));
  EXPECT_TRUE(core.Has("DoEndDownloadFile " + std::to_string(second) + " " + Folder / "cancel/two.bin"));
  EXPECT_EQ(ReadFile(Folder / "cancel/two.bin"), two);
  EXPECT_EQ(core.CallCount("DoProcessDownloadFile " + std::to_string(first)), 1u);
  // One block of the first file, then the three of the second on one connection
  // to their first locates' storage: the cancel ended the first connection.
  EXPECT_EQ(client.Connections(), 2u);
}

// A core whose every report of the transfers raises, as a screen that failed would.
class TRaisingCore : public TStorageAppCore {
 public:
  void DoBeginDownloadFile(int64_t fileID) override {
    TStorageAppCore::DoBeginDownloadFile(fileID);
    throw Exception("begin download");
  }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    TStorageAppCore::DoProcessDownloadFile(fileID, size, position);
    throw Exception("download progress");
  }
  void DoEndDownloadFile(int64_t fileID, const std::string& fileName) override {
    TStorageAppCore::DoEndDownloadFile(fileID, fileName);
    throw Exception("end download");
  }
  void DoBeginUploadFile(int64_t fileID) override {
    TStorageAppCore::DoBeginUploadFile(fileID);
    throw Exception("begin upload");
  }
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override {
    TStorageAppCore::DoProcessUploadFile(fileID, size, position);
    throw Exception("upload progress");
  }
  void DoChangeUploadFiles(const std::vector<std::string>& files) override {
    TStorageAppCore::DoChangeUploadFiles(files);
    throw Exception("upload queue");
  }
  void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) override {
    TStorageAppCore::DoEndUploadFile(fileID, success, reason);
    throw Exception("end upload");
  }
};

TEST_F(StorageTransfers, ReportsThatRaiseStopNeitherQueue) {
  std::vector<std::string> reported;
  // Gathers the text of each exception given to the hook. The pointer has to be rethrown to reach
  // its what(). The lambda holds a reference to the local vector, so the hook may not outlive this
  // test.
  SetExceptionHook([&reported](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reported.push_back(x.what());
    }
  });
  // Takes the hook away however the test is left, also when an ASSERT returns early. Declared
  // after the vector and before the clients, it runs once the clients are gone and while the
  // vector still exists.
  const TDefer restore([] { SetExceptionHook(nullptr); });
  TRaisingCore core;
  TStorageUploadClient uploader(Queries, core, core.Reports());
  uploader.SetUploadDirectory(Folder / "raising");
  // The first cannot start (the chain does not know it), the second is uploaded.
  const TBytes content = Content(2500, 4);
  const int64_t fileID = RegisterContent(Identity("raising"), "r.bin", content);
  WriteFile(Folder / "raising/99999", content);
  WriteFile(Folder / ("raising/" + std::to_string(fileID)), content);
  EXPECT_NO_THROW(uploader.UploadQueue());
  ASSERT_TRUE(WaitFor(Loop, [&] { return core.CallCount("DoEndUploadFile") == 2; }));
  EXPECT_TRUE(core.Has("DoEndUploadFile 99999 0"));
  EXPECT_TRUE(core.Has("DoEndUploadFile " + std::to_string(fileID) + " 1"));
  EXPECT_FALSE(uploader.Active());
  EXPECT_TRUE(uploader.FilesQueue().empty());
  // The queue is free: a file put in later starts too.
  const int64_t later = RegisterContent(Identity("raising-later"), "l.bin", content);
  WriteFile(Folder / ("raising/" + std::to_string(later)), content);
  EXPECT_NO_THROW(uploader.UploadQueue());
  ASSERT_TRUE(WaitFor(Loop, [&] { return core.CallCount("DoEndUploadFile") == 3; }));
  EXPECT_TRUE(core.Has("DoEndUploadFile " + std::to_string(later) + " 1"));

  TStorageDownloadClient downloader(Queries, core, core.Reports(), false);
  downloader.SetDownloadDirectory(Folder / "raising-downloads");
  EXPECT_NO_THROW(downloader.Download(fileID, ""));
  EXPECT_NO_THROW(downloader.Download(later, ""));
  ASSERT_TRUE(WaitFor(Loop, [&] { return core.CallCount("DoEndDownloadFile") == 2; }));
  EXPECT_EQ(ReadFile(Folder / "raising-downloads/r.bin"), content);
  EXPECT_EQ(ReadFile(Folder / "raising-downloads/l.bin"), content);
  EXPECT_FALSE(downloader.Active());
  // Every raise was reported, none as a failed transfer.
  EXPECT_EQ(core.CallCount("HandleException"), 0u);
  EXPECT_FALSE(reported.empty());
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "end upload"), 3);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "end download"), 2);
}

TEST(StorageLocalNames, OnlyAPlainNameOfTheChainsFileNameIsUsed) {
  // What follows the last slash or backslash is kept and control characters are dropped. If
  // nothing usable remains, or only "..", the FileID serves as the name: "dir/.." leaves "..",
  // which becomes "42". A separator or ".." that survived could lead out of the folder the name is
  // joined to. Blanks and "~" are ordinary characters and stay.
  const struct {
    const char* fileName;
    const char* local;
  } cases[] = {
      {"photo.jpg", "photo.jpg"},
      {"../x", "x"},
      {"a/b", "b"},
      {"", "42"},
      {"..", "42"},
      {"dir/..", "42"},
      {"a\\b", "b"},
      {"x\ny\t.txt", "xy.txt"},
      {"\x01\x02", "42"},
      {"/", "42"},
      {"name ~", "name ~"},
  };
  for (const auto& c : cases) EXPECT_EQ(StorageLocalName(c.fileName, 42), c.local) << c.fileName;
}

// A storage that fails as scripted, registered before A and B, is the first
// locate of every block.
class HostileStorages : public TStorageClientFixture {
 protected:
  // The hostile storage is registered before A, which gives it the first locate of each block, and
  // the file comes after both. A test calls this before it uses Block, FileID or Downloader, as
  // they are filled here.
  void Start(TScriptedStorage::TMode mode, std::chrono::milliseconds timeout = kStorageReplyTimeout) {
    Hostile = std::make_unique<TScriptedStorage>(ScriptedAddress(1), mode);
    HostileID = RegisterStorage(Identity("hostile"), EndPointOf(ScriptedAddress(1)), 200'000);
    A = StartWhite("a", ClientAddressA());
    Content3 = Content(3000, 8);
    FileID = RegisterContent(Identity("hostile-file"), "h.bin", Content3);
    // Both storages get the true blocks. A must be able to deliver the whole file alone, and the
    // scripted one needs them for the modes in which it answers properly.
    for (int32_t part = 0; part < 3; ++part) {
      const TBytes block = Block(part);
      A->Service->Store()->Put(int32_t(FileID), part, block);
      Hostile->Blocks[{int32_t(FileID), part}] = block;
    }
    // Built here and not with the fixture, because each test chooses its own time-out.
    Downloader = std::make_unique<TStorageDownloadClient>(Queries, User, User.Reports(), false, timeout);
    Downloader->SetDownloadDirectory(Folder / "downloads");
  }
  // Gives a block as a storage holds it, always 1024 bytes. Part 2 of the 3000 bytes starts at
  // 2048, so 952 bytes are copied and 72 zeros follow. The part must lie within the content, or
  // the subtraction would wrap around.
  TBytes Block(int32_t part) const {
    TBytes block(1024, 0);
    const size_t from = size_t(part) * 1024, size = std::min<size_t>(1024, Content3.size() - from);
    std::copy_n(Content3.begin() + std::ptrdiff_t(from), size, block.begin());
    return block;
  }
  void ExpectDownloadedAfterOneTry() {
    ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndDownloadFile") > 0; }));
    EXPECT_EQ(ReadFile(Folder / "downloads/h.bin"), Content3);
    EXPECT_EQ(User.CallCount("HandleException"), 0u);
    // The loop goes on turning after the end, so that a late second connection to the failed
    // storage would still be accepted and counted.
    RunFor(Loop, std::chrono::milliseconds(200));
    // The failed storage is not asked again, for this block or later ones.
    EXPECT_EQ(Hostile->Accepted, 1);
  }

  std::unique_ptr<TScriptedStorage> Hostile;
  std::unique_ptr<TServiceNode> A;
  int64_t HostileID = 0, FileID = 0;
  TBytes Content3;
  TStorageAppCore User;
  std::unique_ptr<TStorageDownloadClient> Downloader;
};

TEST_F(HostileStorages, AWrongReplyMovesOnToTheNextLocate) {
  for (const auto mode :
       {TScriptedStorage::WrongPart, TScriptedStorage::WrongLength, TScriptedStorage::WrongFile}) {
    SCOPED_TRACE(int(mode));
    User.Journal.clear();
    // A valid file left from the mode before would be taken as the local copy, and no storage
    // would be asked at all.
    std::filesystem::remove(Folder / "downloads/h.bin");
    if (Hostile) {
      // The scripted storage and the registrations are kept for all modes; only the mode and the
      // count start afresh. Since exactly one connection is expected again, the client has to try
      // the storage that failed before, which is what Reset is called for.
      Hostile->Mode = mode;
      Hostile->Accepted = 0;
      Downloader->Reset();
    } else {
      Start(mode);
    }
    Downloader->Download(FileID, "");
    ExpectDownloadedAfterOneTry();
  }
}

TEST_F(HostileStorages, AStorageThatAcceptsAndClosesIsBadWithoutALoop) {
  Start(TScriptedStorage::CloseOnAccept);
  Downloader->Download(FileID, "");
  ExpectDownloadedAfterOneTry();
}

// A storage that closes each connection once it has answered on it still
// serves every block: the request that met the closed connection goes again
// on a new one.
TEST_F(HostileStorages, AStorageThatClosesAfterEachAnswerServesEveryBlock) {
  Start(TScriptedStorage::AnswerAndClose);
  Downloader->Download(FileID, "");
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndDownloadFile") > 0; }));
  EXPECT_EQ(ReadFile(Folder / "downloads/h.bin"), Content3);
  EXPECT_EQ(User.CallCount("HandleException"), 0u);
  // The list is compared exactly: each block was asked for once, in order, and none was answered
  // twice. With a connection closed after each answer, three blocks take three connections. The
  // closing storage is not given up for A.
  EXPECT_EQ(Hostile->Requests, (std::vector<std::pair<int32_t, int32_t>>{
                                   {int32_t(FileID), 0}, {int32_t(FileID), 1}, {int32_t(FileID), 2}}));
  EXPECT_EQ(Hostile->Accepted, 3);
}

TEST_F(HostileStorages, ASilentStorageFailsAfterTheTimeOut) {
  Start(TScriptedStorage::Silent, std::chrono::milliseconds(300));
  // The clock starts before the request, so the 300 ms must lie between the two readings. A client
  // that gave up early would fail here. The single request shows that blocks 1 and 2 went to A
  // without asking the silent storage first.
  const auto started = std::chrono::steady_clock::now();
  Downloader->Download(FileID, "");
  ExpectDownloadedAfterOneTry();
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_EQ(Hostile->Requests.size(), 1u);
}

// A storage alone that closes each connection once it has answered an upload
// gets every block whole: a block sent on a kept connection that had closed
// goes again, read again, on a new one.
TEST_F(HostileStorages, AStorageThatClosesAfterEachUploadAnswerGetsEveryBlockWhole) {
  // Start is not called, so A does not exist and this storage is the only locate of each block.
  // With no second copy to fall back on, success depends on sending again over a new connection.
  Hostile = std::make_unique<TScriptedStorage>(ScriptedAddress(1), TScriptedStorage::AnswerAndClose);
  RegisterStorage(Identity("closing"), EndPointOf(ScriptedAddress(1)), 200'000);
  const TBytes content = Content(3000, 8);
  const int64_t fileID = RegisterContent(Identity("closing-file"), "c.bin", content);
  TStorageUploadClient uploader(Queries, User, User.Reports(), std::chrono::milliseconds(300));
  uploader.SetUploadDirectory(Folder / "up");
  WriteFile(Folder / ("up/" + std::to_string(fileID)), content);
  uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") > 0; }));
  // One locate a block, all the network holds: each block went once, whole.
  EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(fileID) + " 1"));
  EXPECT_EQ(Hostile->Requests, (std::vector<std::pair<int32_t, int32_t>>{
                                   {int32_t(fileID), 0}, {int32_t(fileID), 1}, {int32_t(fileID), 2}}));
  // The last block has 952 bytes of data but travels as a full 1024. A block sent again with part
  // of it already consumed would show up as a smaller size.
  EXPECT_EQ(Hostile->UploadSizes, std::vector<size_t>(3, 1024));
}

// A block's copies go out together: a storage that does not answer holds back
// none of the other storage's copies.
TEST_F(HostileStorages, ASilentStorageHoldsBackNoCopyOfTheOtherStorage) {
  Start(TScriptedStorage::Silent);
  const std::string copy = Folder / ("up/" + std::to_string(FileID));
  TStorageUploadClient uploader(Queries, User, User.Reports());
  uploader.SetUploadDirectory(Folder / "up");
  WriteFile(copy, Content3);
  uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] {
    // The progress file may not exist yet. This overload then returns the largest value instead of
    // throwing, so the wait just goes on. Three confirmed locates at eight bytes each make the 24
    // it waits for.
    std::error_code error;
    return std::filesystem::file_size(copy + kUploadedSuffix, error) == 3u * 8;
  }));
  for (int32_t part = 0; part < 3; ++part) EXPECT_TRUE(A->Service->Store()->Has(int32_t(FileID), part));
  // Block 0 still waits for the silent storage's answer.
  EXPECT_TRUE(uploader.Active());
  EXPECT_EQ(Hostile->Requests.size(), 1u);
}

// A block is read while its connection is made: one read for a storage that
// failed, even before it connected, goes to no other storage.
TEST_F(HostileStorages, AnUploadToAFailingStorageFailsForTheFileAfterTheOtherConfirmedEveryBlock) {
  // The row that does not listen must stay last: it destroys the scripted storage, and a row after
  // it would find none and call Start a second time, with new registrations. Its mode is not used,
  // so the value does not matter.
  const struct {
    TScriptedStorage::TMode Mode;
    bool Listening;
  } cases[] = {{TScriptedStorage::Silent, true}, {TScriptedStorage::CloseOnAccept, true}, {{}, false}};
  for (const auto& c : cases) {
    // One number tells the rows apart in a failure message: the mode, plus 10 if the storage
    // listens.
    SCOPED_TRACE(int(c.Mode) + 10 * c.Listening);
    if (!Hostile) Start(c.Mode, std::chrono::milliseconds(300));
    Hostile->Mode = c.Mode;
    Hostile->Accepted = 0;
    User.Journal.clear();
    if (!c.Listening) Hostile.reset();
    const std::string copy = Folder / ("up/" + std::to_string(FileID));
    // With the records of the row before, A's copies would count as confirmed and would not be
    // sent. A holds the same bytes from Start on and confirms them again.
    std::filesystem::remove(copy + kUploadedSuffix);
    // Each row gets a client of its own, so the pause that follows the failed upload of one row
    // does not hold back the same file in the next.
    TStorageUploadClient uploader(Queries, User, User.Reports(), std::chrono::milliseconds(300));
    uploader.SetUploadDirectory(Folder / "up");
    WriteFile(copy, Content3);
    uploader.UploadQueue();
    ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") > 0; }));
    // Each block has one storage besides the failing one: the file is not done,
    // and the report names the failing storage and its block.
    EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(FileID) + " 0"));
    ASSERT_FALSE(User.UploadFailures.empty());
    // Searching backwards from position 0 can match only at the beginning, so this is a prefix
    // test. The number of the block after it is left open.
    EXPECT_EQ(User.UploadFailures.back().rfind("storage " + std::to_string(HostileID) + ", block ", 0), 0u)
        << User.UploadFailures.back();
    if (c.Listening) {
      EXPECT_EQ(Hostile->Accepted, 1);
    }
    EXPECT_TRUE(Exists(copy));
    // A confirmed its three blocks.
    EXPECT_EQ(std::filesystem::file_size(copy + kUploadedSuffix), 3u * 8);
  }
}

TEST_F(HostileStorages, AFailedUploadWaitsAGrowingPauseBeforeItsNextTry) {
  Start(TScriptedStorage::CloseOnAccept, std::chrono::milliseconds(300));
  WriteFile(Folder / ("up/" + std::to_string(FileID)), Content3);
  const std::chrono::milliseconds first(1000);
  TStorageUploadClient uploader(Queries, User, User.Reports(), std::chrono::milliseconds(300), first);
  uploader.SetUploadDirectory(Folder / "up");
  // The pause doubles with each failure in a row: 1000 * (1 << 0) = 1000 ms after the first and
  // 1000 * (1 << 1) = 2000 ms after the second.
  for (int failures = 1; failures <= 2; ++failures) {
    SCOPED_TRACE(failures);
    const size_t ends = User.CallCount("DoEndUploadFile");
    uploader.UploadQueue();
    ASSERT_TRUE(WaitFor(Loop, [&] { return User.CallCount("DoEndUploadFile") > ends; }));
    EXPECT_TRUE(User.Has("DoEndUploadFile " + std::to_string(FileID) + " 0"));
    EXPECT_EQ(uploader.RetryPause(FileID), first * (1 << (failures - 1)));
    // Asked again at once, as each batch of blocks asks: nothing starts.
    const size_t begins = User.CallCount("DoBeginUploadFile");
    uploader.UploadQueue();
    EXPECT_EQ(User.CallCount("DoBeginUploadFile"), begins);
    EXPECT_FALSE(uploader.Active());
    // The pause has to run out before the next round, or its UploadQueue would start nothing and
    // the wait for another end would fail.
    RunFor(Loop, uploader.RetryPause(FileID));
  }
}

// One white storage only: every block has a single locate, which is as
// many copies as the network can hold.
class SingleStorage : public TStorageClientFixture {};

TEST_F(SingleStorage, ABlockOnTheNetworksOnlyStorageIsDoneWithItsOneCopy) {
  auto a = StartWhite("a", ClientAddressA());
  TStorageAppCore user;
  // A retry pause of zero removes the other reason for a file not to start again. When the second
  // UploadQueue below begins nothing, it is because the file is done, not because it is waiting.
  TStorageUploadClient uploader(Queries, user, user.Reports(), kStorageReplyTimeout,
                                std::chrono::milliseconds(0));
  uploader.SetUploadDirectory(Folder / "up");
  const TBytes content = Content(1500, 2);
  const int64_t fileID = RegisterContent(Identity("single"), "s.bin", content);
  WriteFile(Folder / ("up/" + std::to_string(fileID)), content);
  uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] { return user.CallCount("DoEndUploadFile") == 1; }));
  EXPECT_TRUE(user.Has("DoEndUploadFile " + std::to_string(fileID) + " 1"));
  EXPECT_FALSE(Exists(Folder / ("up/" + std::to_string(fileID))));
  EXPECT_FALSE(Exists(Folder / ("up/" + std::to_string(fileID) + "-uploaded")));
  // The upload's end empties the queue shown, also with nothing after it.
  ASSERT_FALSE(user.UploadQueues.empty());
  EXPECT_TRUE(user.UploadQueues.back().empty());
  // Done: asked again, nothing is left to start or to report.
  uploader.UploadQueue();
  EXPECT_EQ(user.CallCount("DoEndUploadFile"), 1u);
  EXPECT_EQ(user.CallCount("DoBeginUploadFile"), 1u);
  EXPECT_EQ(uploader.Connections(), 1u);
}

TEST_F(SingleStorage, ASecondQueueListsTheRunningFileLast) {
  // The silent storage is the only one here, so the first upload stays unfinished for the rest of
  // the test, and the second file has something to wait behind.
  TScriptedStorage silent(ScriptedAddress(1), TScriptedStorage::Silent);
  RegisterStorage(Identity("silent"), EndPointOf(ScriptedAddress(1)), 200'000);
  TStorageAppCore user;
  TStorageUploadClient uploader(Queries, user, user.Reports());
  uploader.SetUploadDirectory(Folder / "up");
  const int64_t first = RegisterContent(Identity("first"), "1.bin", Content(100, 1));
  WriteFile(Folder / ("up/" + std::to_string(first)), Content(100, 1));
  uploader.UploadQueue();
  ASSERT_TRUE(WaitFor(Loop, [&] { return silent.Requests.size() == 1; }));
  const int64_t second = RegisterContent(Identity("second"), "2.bin", Content(100, 2));
  WriteFile(Folder / ("up/" + std::to_string(second)), Content(100, 2));
  // Two calls in a row check for duplicates: the waiting file must not be queued twice, nor the
  // running one queued again. The list shown to the user has the waiting file first and the
  // running one last, while FilesQueue has only the waiting one.
  uploader.UploadQueue();
  uploader.UploadQueue();
  EXPECT_EQ(user.UploadQueues.back(),
            (std::vector<std::string>{std::to_string(second), std::to_string(first)}));
  EXPECT_EQ(uploader.FilesQueue(), std::vector<int64_t>{second});
}

// Storages with IDs from 11 on hold the file: downloads use every storage.
TEST_F(SingleStorage, StoragesWithIDsFromElevenOnServeDownloads) {
  // Ten storages without an end point are registered first to use up the low IDs, so the two real
  // ones come after them. The check on a's ID makes sure of that before the rest relies on it.
  for (int i = 0; i < 10; ++i) RegisterStorage(Identity("gray" + std::to_string(i)), "", 200'000);
  auto a = StartWhite("a", ClientAddressA());
  auto b = StartWhite("b", ClientAddressB());
  EXPECT_GE(a->StorageID, 11);
  const TBytes content = Content(2000, 12);
  const int64_t fileID = RegisterContent(Identity("late"), "late.bin", content);
  // Only b receives the blocks; a runs but has none of them. The download succeeds only if it
  // reaches b, whatever a answers. Block 1 has 2000 - 1024 = 976 bytes of data and 48 zeros.
  for (int32_t part = 0; part < 2; ++part) {
    TBytes block(1024, 0);
    std::copy_n(content.begin() + part * 1024, std::min<size_t>(1024, content.size() - size_t(part) * 1024),
                block.begin());
    b->Service->Store()->Put(int32_t(fileID), part, block);
  }
  TStorageAppCore user;
  TStorageDownloadClient downloader(Queries, user, user.Reports(), false);
  downloader.SetDownloadDirectory(Folder / "downloads");
  downloader.Download(fileID, "");
  ASSERT_TRUE(WaitFor(Loop, [&] { return user.CallCount("DoEndDownloadFile") > 0; }));
  EXPECT_EQ(ReadFile(Folder / "downloads/late.bin"), content);
}

}  // namespace

namespace {

TEST_F(SingleStorage, DownloadsWaitInAQueueOncePerFileAndCancelMovesOn) {
  TScriptedStorage silent(ScriptedAddress(1), TScriptedStorage::Silent);
  RegisterStorage(Identity("silent"), EndPointOf(ScriptedAddress(1)), 200'000);
  const int64_t first = RegisterContent(Identity("first"), "1.bin", Content(100, 1));
  const int64_t second = RegisterContent(Identity("second"), "2.bin", Content(100, 2));
  TStorageAppCore user;
  TStorageDownloadClient downloader(Queries, user, user.Reports(), true);
  downloader.SetDownloadDirectory(Folder / "cache");
  downloader.Download(first, "");
  // Once the request has arrived, the first download is certainly running and stuck at the silent
  // storage. What is asked for after this can only be ignored or queued.
  ASSERT_TRUE(WaitFor(Loop, [&] { return silent.Requests.size() == 1; }));
  // Asking for the running file again adds nothing. The second file is queued with password "a",
  // and the repeat with "b" neither adds an entry nor changes the password. IsDownloading is true
  // for a waiting file as well, though no begin has been reported for it.
  downloader.Download(first, "");
  downloader.Download(second, "a");
  downloader.Download(second, "b");
  ASSERT_EQ(downloader.FilesQueue().size(), 1u);
  EXPECT_EQ(downloader.FilesQueue()[0].Password, "a");
  EXPECT_TRUE(downloader.IsDownloading(second));
  EXPECT_EQ(user.CallCount("DoBeginDownloadFile"), 1u);
  // The next download begins inside Cancel: the loop is not turned between the call and the
  // checks. The second file leaves the queue at that moment and is the running one, so cancelling
  // it too leaves the client idle.
  downloader.Cancel(first);
  EXPECT_TRUE(user.Has("DoBeginDownloadFile " + std::to_string(second)));
  EXPECT_TRUE(downloader.Active());
  EXPECT_TRUE(downloader.FilesQueue().empty());
  downloader.Cancel(second);
  EXPECT_FALSE(downloader.Active());
  // A cancelled download reports no end.
  EXPECT_EQ(user.CallCount("DoEndDownloadFile"), 0u);
}

}  // namespace
