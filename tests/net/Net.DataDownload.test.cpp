/*
 * Downloads archives over HTTPS from a test server and checks the stored file, the progress
 * events, the failure messages and the state after an abort. The handlers of the worker write to
 * End and Progress; Get clears both, starts a transfer and runs the loop until End has a result.
 * The abort test starts its transfer itself, since it must act before there is a result.
 */
#include "Net.DataDownload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SnapshotTestSupport.h"

namespace {

class DataDownload : public ::testing::Test, public TSnapshotFixture {
 protected:
  DataDownload() {
    Download.SetSettings(Settings);
    Download.SetDownloadPath(Folder / "temp/downloads");
    Download.OnReceiveData = [this](int64_t contentLength, int64_t readCount) {
      Progress.push_back({contentLength, readCount});
    };
    Download.OnReceived = End.DoneHandler();
    Download.OnException = End.FailureHandler();
  }

  void Get(const std::string& url) {
    // Reset in place, because the handlers were bound to this End in the constructor and go on
    // writing to it.
    End = {};
    Progress.clear();
    Download.GetData(url);
    // Checked before the loop is waited on, so GetData has to return with the job still active,
    // even for an address that then fails.
    EXPECT_TRUE(Download.Active());
    ASSERT_TRUE(WaitFor(Loop, [&] { return End.Ended(); }));
    EXPECT_FALSE(Download.Active());
  }

  static std::string Archive(size_t size) {
    std::string body(size, '\0');
    // The i / 251 term shifts the pattern: byte 0 is 0 but byte 256 is 1, so neighbouring 256-byte
    // blocks differ and a lost or swapped one shows in the comparison.
    for (size_t i = 0; i < size; ++i) body[i] = char(i * 7 + i / 251);
    return body;
  }

  TNetDataDownload Download;
  TJobEnd End;
  std::vector<std::pair<int64_t, int64_t>> Progress;
};

}  // namespace

TEST_F(DataDownload, StoresTheArchiveWithAboutOneProgressEventPerCent) {
  const std::string archive = Archive(1000000);
  Server.SetAnswer("/snapshots/mainnet-full.zip", {200, "OK", archive, 8 * 1024});
  Get(Server.BaseURL() + "/snapshots/mainnet-full.zip");
  ASSERT_EQ(End.Done, 1) << End.Message;
  EXPECT_EQ(Download.DownloadedFileName(), Folder / "temp/downloads/mainnet-full.zip");
  EXPECT_EQ(ReadFile(Download.DownloadedFileName()), archive);
  // One per cent of 1000000 bytes is 10000, which makes about 100 events; the bounds allow ten
  // either way.
  EXPECT_GE(Progress.size(), 90u);
  EXPECT_LE(Progress.size(), 110u);
  for (size_t i = 1; i < Progress.size(); ++i) EXPECT_LT(Progress[i - 1].second, Progress[i].second);
  EXPECT_EQ(Progress.front().first, 1000000);
  EXPECT_GE(Progress.back().second, 990000);  // the last per cent may pass without an event

  // A second download of the same name replaces the file.
  Server.SetAnswer("/snapshots/mainnet-full.zip", {200, "OK", "short"});
  Get(Server.BaseURL() + "/snapshots/mainnet-full.zip");
  EXPECT_EQ(ReadFile(Download.DownloadedFileName()), "short");
  Download.DeleteDownloadedFile();
  EXPECT_FALSE(std::filesystem::exists(Download.DownloadedFileName()));
}

TEST_F(DataDownload, AFailedDownloadLeavesNoFile) {
  const std::string base = Server.BaseURL();
  const struct {
    std::string url;
    std::string message;  // empty: only that it failed
  } cases[] = {
      {base + "/missing.zip", "404 Not Found"},
      {"http://" + Server.Host() + "/plain.zip", ""},  // HTTPS only
      {base + "/", "invalid archive address: " + base + "/"},
      {base + "/..", ""},  // the name of the parent folder never leaves the folder
  };
  for (const auto& c : cases) {
    Get(c.url);
    EXPECT_EQ(End.Failed, 1) << c.url;
    if (!c.message.empty()) {
      EXPECT_EQ(End.Message, c.message) << c.url;
    }
  }
  // is_empty throws for a path that does not exist, so the folder itself has to be there after the
  // failures.
  EXPECT_TRUE(std::filesystem::is_empty(Folder / "temp/downloads"));

  // Before its folder is set, a worker has nowhere to write.
  TNetDataDownload unplaced;
  unplaced.OnException = End.FailureHandler();
  End = {};
  unplaced.GetData(base + "/a.zip");
  ASSERT_TRUE(WaitFor(Loop, [&] { return End.Ended(); }));
  EXPECT_EQ(End.Message, "invalid archive address: " + base + "/a.zip");

  // Without the authority the certificate check refuses the server.
  TSnapshotSettings untrusted = Settings;
  untrusted.CAFile.clear();
  Download.SetSettings(untrusted);
  // With an answer in place for /a.zip, the failure cannot come from a missing file.
  Server.SetAnswer("/a.zip", {200, "OK", "zip"});
  Get(base + "/a.zip");
  EXPECT_EQ(End.Failed, 1);
  EXPECT_TRUE(std::filesystem::is_empty(Folder / "temp/downloads"));
}

TEST_F(DataDownload, AbortStopsTheTransferAndDeletesThePartialArchive) {
  Server.SetAnswer("/slow.zip", {200, "OK", Archive(400000), 4 * 1024, std::chrono::milliseconds(20)});
  Download.GetData(Server.BaseURL() + "/slow.zip");
  Download.GetData(Server.BaseURL() + "/other.zip");  // ignored while one runs
  ASSERT_TRUE(WaitFor(Loop, [&] { return !Progress.empty(); }));
  const auto started = std::chrono::steady_clock::now();
  Download.Abort();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(Download.Active());
  // Looked at before the loop runs again, so Abort has to have removed the file by the time it
  // returns.
  EXPECT_FALSE(std::filesystem::exists(Folder / "temp/downloads/slow.zip"));
  const size_t events = Progress.size();
  // Gives events still queued at the abort a chance to arrive and be counted.
  RunFor(Loop, std::chrono::milliseconds(200));
  EXPECT_FALSE(End.Ended());
  EXPECT_EQ(Progress.size(), events);
  EXPECT_EQ(Server.Requests(), 1);
}
