/*
 * Packs the data files of one ledger into zip archives, unpacks them over the chain of a second
 * ledger and checks that the chain is either replaced as a whole or left as it was. MakeZip writes
 * the archive, Run unpacks it and waits on the loop for End, and the tests then compare the node's
 * files with SnapshotFiles or OldFiles, both recorded in the constructor. Damaged archives are
 * made by changing entries before packing or bytes afterwards.
 */
#include "Net.DataUnzip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "LedgerFixture.h"
#include "SnapshotTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct TZipEntry {
  std::string Name;
  std::string Data;
  bool Stored = false;
  bool Link = false;
};

// An archive of `entries` made with libzip, Deflate unless an entry says otherwise.
void MakeZip(const std::string& fileName, const std::vector<TZipEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const TZipEntry& entry : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it when zip_close writes
    // the archive, so entries must outlive that call.
    zip_source_t* source = zip_source_buffer(archive, entry.Data.data(), entry.Data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << entry.Name;
    zip_set_file_compression(archive, zip_uint64_t(index), entry.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
    // The Unix file type and permissions go in the upper 16 bits of the attributes: a link has
    // mode 0xA1FF, stored as 0xA1FF0000, a regular file 0x81A4.
    const zip_uint32_t mode = entry.Link ? S_IFLNK | 0777 : S_IFREG | 0644;
    zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::vector<TZipEntry> EntriesOf(const std::map<std::string, std::string>& files) {
  std::vector<TZipEntry> entries;
  for (const auto& [name, data] : files) entries.push_back({name, data});
  return entries;
}

class DataUnzip : public ::testing::Test {
 protected:
  DataUnzip() {
    Source.BuildHistory();
    SnapshotFiles = Source.DataFiles();
    Node.Register("old@node.ab", "pw", "phrase", "key");
    OldFiles = Node.DataFiles();
    Unzipper.OnUnzip = [this](int64_t total, int64_t position, const std::string& name, int64_t size,
                              int64_t filePosition) {
      Progress.push_back({total, position, name, size, filePosition});
    };
    Unzipper.OnUnziped = End.DoneHandler();
    Unzipper.OnException = End.FailureHandler();
  }

  void Unpack(const std::vector<TZipEntry>& entries) {
    MakeZip(ZipFile, entries);
    Run();
  }
  // Unpacks ZipFile as it stands, so a test can damage the archive between MakeZip and this call.
  void Run() {
    End = {};
    Progress.clear();
    Unzipper.Unzip(ZipFile, Node.Db.DataPath());
    ASSERT_TRUE(WaitFor(
        Loop, [&] { return End.Ended(); }, std::chrono::seconds(30)));
  }
  // The node's chain is the one it had, still open, and nothing was left beside it.
  void ExpectOldChain(const std::string& what) {
    EXPECT_EQ(End.Failed, 1) << what;
    EXPECT_EQ(Node.DataFiles(), OldFiles) << what;
    EXPECT_TRUE(Node.Db.Opened()) << what;
    EXPECT_FALSE(fs::exists(Node.Db.DataPath() + "-unzip")) << what;
  }

  // Position and Total count unpacked bytes over the whole archive, FilePosition and Size those of
  // the entry Name.
  struct TProgress {
    int64_t Total, Position;
    std::string Name;
    int64_t Size, FilePosition;
  };

  TPlainMainLoop Loop;
  TLedgerFixture Source;
  TLedgerFixture Node;
  std::map<std::string, std::string> SnapshotFiles;
  std::map<std::string, std::string> OldFiles;
  // Members are initialized in declaration order, so ZipFile and Unzipper, which use Node, have to
  // stay below it. Unzipper is then also destroyed before Node.
  std::string ZipFile = Node.Folder / "snapshot.zip";
  TNetDataUnzip Unzipper{Node.Db};
  TJobEnd End;
  std::vector<TProgress> Progress;
};

}  // namespace

TEST_F(DataUnzip, TheValidatedArchiveReplacesTheChain) {
  Unpack(EntriesOf(SnapshotFiles));
  ASSERT_EQ(End.Done, 1) << End.Message;
  EXPECT_EQ(Node.DataFiles(), SnapshotFiles);
  ASSERT_TRUE(Node.Db.Opened());
  EXPECT_EQ(Node.Db.MasterChain()->Count(), Source.Db.MasterChain()->Count());
  EXPECT_EQ(Node.Db.Network(), "testnet");
  EXPECT_FALSE(fs::exists(Node.Db.DataPath() + "-unzip"));

  int64_t total = 0;
  for (const auto& [name, data] : SnapshotFiles) total += int64_t(data.size());
  ASSERT_FALSE(Progress.empty());
  for (size_t i = 1; i < Progress.size(); ++i) EXPECT_LT(Progress[i - 1].Position, Progress[i].Position);
  EXPECT_EQ(Progress.back().Total, total);
  // The last event has to stand at the very end, both of the archive and of its last entry.
  EXPECT_EQ(Progress.back().Position, total);
  EXPECT_EQ(Progress.back().FilePosition, Progress.back().Size);
  EXPECT_EQ(SnapshotFiles.at(Progress.back().Name).size(), size_t(Progress.back().Size));
}

TEST_F(DataUnzip, ABadArchiveLeavesTheOldChain) {
  const std::string outside = Node.Folder / "evil";
  std::map<std::string, std::string> corrupt = SnapshotFiles;
  std::string& master = corrupt.at("master");
  // XOR with a nonzero value changes the byte for certain and keeps the file's length. It has to
  // happen before the table below copies corrupt.
  master[master.size() / 2] ^= 0x5A;
  // The name a/../../evil goes down one folder and up two, so it leads to the same place as
  // ../evil without beginning with a parent step.
  const struct {
    std::string what;
    std::vector<TZipEntry> extra;  // placed first
    std::map<std::string, std::string> files;
    std::string message;  // the start of it
  } cases[] = {
      {"stored entry",
       {{"notes", "plain", true}},
       SnapshotFiles,
       "Unsupported compression method 0 of entry \"notes\""},
      {"parent step", {{"../evil", "x"}}, SnapshotFiles, "unsafe entry name \"../evil\""},
      {"inner parent step", {{"a/../../evil", "x"}}, SnapshotFiles, "unsafe entry name"},
      {"absolute name", {{outside, "x"}}, SnapshotFiles, "unsafe entry name"},
      {"link", {{"nodes", "/etc/passwd", false, true}}, SnapshotFiles, "entry \"nodes\" is not a plain file"},
      {"invalid database", {}, corrupt, "master wrong"},
  };
  for (const auto& c : cases) {
    // An extra entry takes the place of the chain file of its name.
    std::map<std::string, std::string> files = c.files;
    // zip_file_add refuses a name the archive already has unless told to overwrite, so the chain
    // file must go first. Erasing an absent name does nothing.
    for (const TZipEntry& entry : c.extra) files.erase(entry.Name);
    std::vector<TZipEntry> entries = EntriesOf(files);
    entries.insert(entries.begin(), c.extra.begin(), c.extra.end());
    Unpack(entries);
    ExpectOldChain(c.what);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(End.Message.rfind(c.message, 0), 0u) << c.what << ": " << End.Message;
    EXPECT_FALSE(fs::exists(outside)) << c.what;
  }

  // An archive cut short, as a broken download leaves it.
  MakeZip(ZipFile, EntriesOf(SnapshotFiles));
  // The central directory lies at the end of a zip file, so the remaining half is without it.
  fs::resize_file(ZipFile, fs::file_size(ZipFile) / 2);
  Run();
  ExpectOldChain("cut archive");
  EXPECT_EQ(End.ClassName, "EZipException");

  // An entry that holds more than its headers declare.
  MakeZip(ZipFile, {{"accounts", std::string(100000, 'a')}});
  std::string bytes = ReadFile(ZipFile);
  // Both headers get the same 1000 as uncompressed size, so they agree with each other and only
  // the 100000 bytes of data contradict them. On a little-endian machine memcpy writes E8 03 00
  // 00, the byte order zip uses.
  const auto understate = [&](const std::string& signature, size_t sizeOffset) {
    const size_t at = bytes.find(signature);
    ASSERT_NE(at, std::string::npos);
    const uint32_t declared = 1000;
    std::memcpy(&bytes[at + sizeOffset], &declared, sizeof declared);
  };
  understate(std::string("PK\x03\x04", 4), 22);  // local header
  understate(std::string("PK\x01\x02", 4), 24);  // central directory
  // The temporary stream is closed at the end of the statement, so the bytes are written out
  // before Run opens the file.
  std::ofstream(ZipFile, std::ios::binary | std::ios::trunc) << bytes;
  Run();
  ExpectOldChain("understated size");
  EXPECT_EQ(End.Message, "entry \"accounts\" exceeds its size");
}

TEST_F(DataUnzip, AbortStopsAndRemovesWhatWasUnpacked) {
  // A large first entry, so that the abort comes while it is unpacked.
  std::map<std::string, std::string> files = SnapshotFiles;
  files.erase("accounts");
  std::vector<TZipEntry> entries = EntriesOf(files);
  entries.insert(entries.begin(), {"accounts", std::string(32 * 1024 * 1024, '\0')});
  MakeZip(ZipFile, entries);
  // Abort is called from inside the very event it has to silence. Recording comes after it, so a
  // nonempty Progress means that Abort has returned.
  Unzipper.OnUnzip = [this](int64_t, int64_t, const std::string&, int64_t, int64_t) {
    Unzipper.Abort();
    Progress.push_back({});
  };
  // Run is not used here, as it would wait for an end that an aborted job does not report.
  Unzipper.Unzip(ZipFile, Node.Db.DataPath());
  ASSERT_TRUE(WaitFor(Loop, [&] { return !Progress.empty(); }));
  RunFor(Loop, std::chrono::milliseconds(100));
  EXPECT_EQ(Progress.size(), 1u);  // nothing is reported after the abort
  EXPECT_FALSE(End.Ended());
  EXPECT_EQ(Node.DataFiles(), OldFiles);
  EXPECT_FALSE(fs::exists(Node.Db.DataPath() + "-unzip"));
}

TEST_F(DataUnzip, ANodeThatDiscardsHistoryGetsTheArchiveDiscarded) {
  const nlohmann::json discard = {{"blockchain", {{"discard", true}}}};
  const std::string dataPath = Node.Db.DataPath();
  Node.Db.Open("testnet", dataPath, &discard);
  Unpack(EntriesOf(SnapshotFiles));
  ASSERT_EQ(End.Done, 1) << End.Message;
  ASSERT_TRUE(Node.Db.Sparse());
  // The node's master file ends up shorter than the snapshot's, so the files cannot be compared
  // byte for byte as in the first test. The length of the chain still has to match.
  EXPECT_LT(Node.DataFiles().at("master").size(), SnapshotFiles.at("master").size());
  Node.Db.Discard();  // what every opening of a discarded database needs
  Node.Db.Validate();
  EXPECT_EQ(Node.Db.MasterChain()->Count(), Source.Db.MasterChain()->Count());
}
