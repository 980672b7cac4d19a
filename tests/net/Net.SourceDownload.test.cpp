/*
 * Drives a TNetSourceDownload against an HTTPS test server and checks what it keeps of a JSON
 * descriptor that maps networks to archive URLs and a master count. A test sets the server's
 * answer, switches the network and fetches; the outcome lands in End through the two handlers, the
 * values stay in Source. A count of -1 means nothing was read since the last switch, 0 that an
 * answer gave no usable number.
 */
#include "Net.SourceDownload.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ChainTestSupport.h"
#include "SnapshotTestSupport.h"

namespace {

// testnet has no path-sparse at all, so its sparse case meets a missing member and its other case
// an ill-typed one.
const char kDescriptor[] = R"({
  "mainnet": {"path": "https://files/full.zip", "path-sparse": "https://files/sparse.zip", "master-count": 912345},
  "testnet": {"path": 7, "master-count": "12"}
})";

class SourceDownload : public ::testing::Test, public TSnapshotFixture {
 protected:
  SourceDownload() {
    Source.SetSettings(Settings);
    // The handlers write into End, which each fetch starts afresh.
    Source.OnReceived = End.DoneHandler();
    Source.OnException = End.FailureHandler();
  }

  // Fetches the entry of the network switched to and waits for the end.
  void Fetch(bool sparse) {
    End = {};
    Source.GetSource(sparse);
    // The end must come through Loop and not from inside GetSource, even when the settings are
    // empty.
    EXPECT_TRUE(Source.Active());
    // A timeout here returns from Fetch only; the calling test runs on.
    ASSERT_TRUE(WaitFor(Loop, [&] { return End.Ended(); }));
    EXPECT_FALSE(Source.Active());
  }

  TNetSourceDownload Source;
  TJobEnd End;
};

}  // namespace

TEST_F(SourceDownload, ReadsTheNetworksEntry) {
  Server.SetAnswer("/data.json", {200, "OK", kDescriptor});
  const struct {
    std::string network;
    bool sparse;
    std::string url;
    int64_t count;
  } cases[] = {
      {"mainnet", false, "https://files/full.zip", 912345},
      {"mainnet", true, "https://files/sparse.zip", 912345},
      {"devnet", false, "", 0},   // no entry
      {"testnet", false, "", 0},  // members of the wrong kind
      {"testnet", true, "", 0},
  };
  for (const auto& c : cases) {
    Source.DoSwitchNetwork(c.network);
    Fetch(c.sparse);
    // A missing or ill-typed entry still ends as done, not as a failure.
    EXPECT_EQ(End.Done, 1) << c.network << " " << End.Message;
    EXPECT_EQ(Source.DataURL(), c.url) << c.network << " " << c.sparse;
    EXPECT_EQ(Source.MasterCount(), c.count) << c.network << " " << c.sparse;
  }
  // The last case left a count of 0, so the -1 shows that switching itself resets it, without a
  // fetch.
  Source.DoSwitchNetwork("mainnet");
  EXPECT_EQ(Source.MasterCount(), -1);
  EXPECT_EQ(Source.DataURL(), "");
}

TEST_F(SourceDownload, FailuresReachOnExceptionWithTheirText) {
  Source.DoSwitchNetwork("mainnet");
  Server.SetAnswer("/data.json", {200, "OK", kDescriptor});
  Fetch(false);
  ASSERT_EQ(Source.MasterCount(), 912345);

  // An error status keeps what was read before.
  Server.SetAnswer("/data.json", {404, "Not Found", "gone"});
  Fetch(false);
  EXPECT_EQ(End.Failed, 1);
  EXPECT_EQ(End.Message, "404 Not Found");
  EXPECT_EQ(Source.MasterCount(), 912345);

  // The status is good but the JSON breaks off, and unlike the 404 this replaces the earlier
  // 912345 with 0.
  Server.SetAnswer("/data.json", {200, "OK", "{\"mainnet\": "});
  Fetch(false);
  EXPECT_EQ(End.Failed, 1);
  EXPECT_EQ(End.ClassName, "EConvertError");
  EXPECT_EQ(Source.MasterCount(), 0);
  EXPECT_EQ(Source.DataURL(), "");
}

TEST_F(SourceDownload, TrustsOnlyTheConfiguredAuthority) {
  Server.SetAnswer("/data.json", {200, "OK", kDescriptor});
  TSnapshotSettings untrusted = Settings;
  untrusted.CAFile.clear();  // the system's authorities never signed the test server
  Source.SetSettings(untrusted);
  Source.DoSwitchNetwork("mainnet");
  Fetch(false);
  EXPECT_EQ(End.Failed, 1);
  EXPECT_EQ(Source.MasterCount(), -1);

  Source.SetSettings(TSnapshotSettings{});
  Fetch(false);
  EXPECT_EQ(End.Message, "snapshot service not configured");
}

TEST_F(SourceDownload, AnAbortedFetchReportsNothing) {
  THttpsTestServer::TAnswer slow{200, "OK", kDescriptor, 8, std::chrono::milliseconds(100)};
  Server.SetAnswer("/data.json", slow);
  Source.DoSwitchNetwork("mainnet");
  Source.GetSource(false);
  Source.GetSource(false);  // ignored while the first runs
  // Once the request has arrived, Abort hits a fetch under way rather than one not yet begun.
  ASSERT_TRUE(WaitFor(Loop, [&] { return Server.Requests() == 1; }));
  Source.Abort();
  EXPECT_FALSE(Source.Active());
  RunFor(Loop, std::chrono::milliseconds(200));
  EXPECT_FALSE(End.Ended());
  EXPECT_EQ(Source.MasterCount(), -1);
  EXPECT_EQ(Server.Requests(), 1);
}

TEST(SnapshotSettings, ReadFromTheConfiguration) {
  const nlohmann::json config =
      nlohmann::json::parse(R"({"snapshot": {"host": "snap.example:8443", "ca_file": "/etc/ca.pem"}})");
  const TSnapshotSettings settings = ReadSnapshotSettings(&config);
  EXPECT_EQ(settings.DescriptorURL(), "https://snap.example:8443/data.json");
  EXPECT_EQ(settings.CAFile, "/etc/ca.pem");
  EXPECT_EQ(ReadSnapshotSettings(nullptr).Host, "");
  // Unlike the descriptor's members, a setting of the wrong type is refused, and named by its full
  // key.
  const nlohmann::json wrong = nlohmann::json::parse(R"({"snapshot": {"path": 1}})");
  EXPECT_EQ(MessageOf([&] { ReadSnapshotSettings(&wrong); }), "snapshot.path is not a text");
}
