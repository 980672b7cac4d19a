#include "Data.Webhook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HttpsTestServer.h"
#include "LedgerFixture.h"
#include "Lib.Config.h"
#include "Lib.FileIO.h"
#include "Lib.JSON.h"
#include "Lib.PlainMainLoop.h"
#include "TempFolder.h"
#include "WebApi.BlockToJSON.h"
#include "Webhook.Post.h"

namespace {

using namespace std::chrono_literals;

class DataWebhookTest : public ::testing::Test {
 protected:
  DataWebhookTest() : Server(fx.Folder.File("ca.pem")) {
    Values.Open(fx.Folder.File("values"));
    Server.SetAnswer("/hook", {200, "OK", kConfirm});
  }

  std::unique_ptr<TDataWebhook> NewWebhook() {
    return std::make_unique<TDataWebhook>(fx.Db, Values, fx.Folder.File("ca.pem"));
  }
  std::string URL(const std::string& path = "/hook") const { return Server.BaseURL() + path; }
  // Runs the loop until the webhook has nothing to build or send; a busy
  // machine may take minutes over a sanitized build of three full windows.
  bool Settle(TDataWebhook& hook) {
    return Loop.RunUntil([&] { return !hook.Busy(); }, 600s);
  }
  void AddNotes(int64_t count) {
    fx.Db.SetChainsCachedUpdates(true);
    for (int64_t i = 0; i < count; ++i) fx.AddNote(1, "n", "#n", 0);
    fx.Db.ApplyUpdates();
    fx.Db.SetChainsCachedUpdates(false);
  }
  // The document of master entries first .. last built in one pass.
  std::string OneGoBody(int64_t first, int64_t last) {
    fx.Db.PrepareGetPartBlocks(first, last);
    TJSON changes = TJSON::array();
    for (const auto& chain : fx.Db.Chains()) {
      if (!chain->Distributed() || !chain->ExistRangeData()) continue;
      TJSON element;
      ChainToJSON(*chain, element);
      changes.push_back(std::move(element));
    }
    fx.Db.RememberCount();
    TJSON body;
    body["changes"] = std::move(changes);
    return JSONText(body);
  }
  // The first and last master ID of a delivered document.
  static std::pair<int64_t, int64_t> MasterSpan(const std::string& body) {
    const TJSON master = TJSON::parse(body)["changes"].back();
    EXPECT_EQ(master["name"], "master");
    return {master["data"].front()["id"], master["data"].back()["id"]};
  }
  // A redirect to `target` whose own body would confirm the delivery.
  static THttpsTestServer::TAnswer Redirect(const std::string& target) {
    THttpsTestServer::TAnswer answer{302, "Found", kConfirm};
    answer.Headers.push_back("Location: " + target);
    return answer;
  }
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const auto& request : Server.Seen()) bodies.push_back(request.Body);
    return bodies;
  }

  TPlainMainLoop Loop;
  TLedgerFixture fx;
  TValuesStorage Values;
  THttpsTestServer Server;
};

TEST_F(DataWebhookTest, SendsTheBacklogInWindowsBuiltSliceBySliceAsOneGoWouldBuildThem) {
  fx.BuildWideHistory();
  AddNotes(25000 - fx.Db.MasterChain()->Count());
  ASSERT_EQ(fx.Db.MasterChain()->Count(), 25000);
  auto hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  hook->SetWebhook(URL(), 0);
  ASSERT_TRUE(Settle(*hook));
  const std::vector<std::string> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  const std::pair<int64_t, int64_t> spans[] = {{0, 10000}, {10001, 20001}, {20002, 24999}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(MasterSpan(bodies[i]), spans[i]);
    EXPECT_EQ(bodies[i], OneGoBody(spans[i].first, spans[i].second)) << i;
    EXPECT_EQ(bodies[i].find_first_not_of(std::string(1, '\x20') +
                                          "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOP"
                                          "QRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
              std::string::npos);
    EXPECT_EQ(Server.Seen()[i].Header("Content-Type"), "application/json");
  }
  EXPECT_EQ(hook->MasterIndex(), 25000);
  EXPECT_EQ(Values.GetInt64("data_master_index"), 25000);
  for (const auto& chain : fx.Db.Chains()) EXPECT_FALSE(chain->ExistRangeData()) << chain->DataName();

  // New blocks make the next delivery.
  AddNotes(2);
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  ASSERT_EQ(Server.Requests(), 4);
  EXPECT_EQ(MasterSpan(Bodies()[3]), (std::pair<int64_t, int64_t>{25000, 25001}));
}

TEST_F(DataWebhookTest, AFailedDeliveryKeepsItsPositionAndIsSentAgain) {
  fx.BuildHistory();
  const THttpsTestServer::TAnswer failures[] = {
      {200, "OK", R"({"success":true,"status":500})"},
      {200, "OK", R"({"success":false,"status":200})"},
      {200, "OK", R"({"success":"yes","status":200})"},
      {404, "Not Found", kConfirm},
      {200, "OK", "<html>"},
      {200, "OK", std::string(2 * 1024 * 1024, ' ') + kConfirm},
      Redirect(URL()),
  };
  auto hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  for (const auto& failure : failures) {
    Server.SetAnswer("/hook", failure);
    hook->SetWebhook(URL(), 3);
    ASSERT_TRUE(Settle(*hook));
    EXPECT_EQ(hook->MasterIndex(), 3) << failure.Body.substr(0, 40);
  }
  const int sent = Server.Requests();
  EXPECT_EQ(sent, int(std::size(failures)));
  Server.SetAnswer("/hook", {200, "OK", kConfirm});
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(hook->MasterIndex(), fx.Db.MasterChain()->Count());
  for (const std::string& body : Bodies()) EXPECT_EQ(body, Bodies().front());
}

TEST_F(DataWebhookTest, AnEndpointThatStallsHoldsNoShutdownAndLosesNoWindow) {
  fx.BuildWideHistory();
  AddNotes(25000 - fx.Db.MasterChain()->Count());
  // Two windows are confirmed; the third is held until the test lets it go.
  std::atomic<bool> release{false};
  Server.SetHandler("/hook", [&](const THttpsTestServer::TRequest&) {
    if (Server.Requests() == 3)
      for (int i = 0; i < 600 && !release; ++i) std::this_thread::sleep_for(50ms);
    return THttpsTestServer::TAnswer{200, "OK", kConfirm};
  });
  auto hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  hook->SetWebhook(URL(), 0);
  // The loop hears nothing while the POST waits: look every 20 ms.
  for (int i = 0; i < 30000 && Server.Requests() < 3; ++i) Loop.RunUntil([] { return false; }, 20ms);
  ASSERT_EQ(Server.Requests(), 3);
  EXPECT_EQ(hook->MasterIndex(), 20002);

  // Bounds a hang, not a speed: the stalled POST is given up, not waited for.
  const auto start = std::chrono::steady_clock::now();
  hook.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  release = true;

  hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  EXPECT_EQ(hook->MasterIndex(), 20002);
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  const std::vector<std::string> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 4u);
  EXPECT_EQ(MasterSpan(bodies[2]), MasterSpan(bodies[3]));
  EXPECT_EQ(MasterSpan(bodies[3]), (std::pair<int64_t, int64_t>{20002, 24999}));
  EXPECT_EQ(hook->MasterIndex(), 25000);
}

TEST_F(DataWebhookTest, APositionIsKeptFromTheFirstSwitchOn) {
  fx.BuildHistory();
  const int64_t end = fx.Db.MasterChain()->Count();
  // A stored address without a position starts at the chain's end, saved at once.
  Values.SaveText("data_webhook", URL());
  {
    auto hook = NewWebhook();
    hook->DoSwitchNetwork("testnet", {});
    EXPECT_EQ(hook->MasterIndex(), end);
    EXPECT_EQ(Values.Get("data_master_index").size(), 8u);
  }
  AddNotes(3);  // arrive while no node runs
  auto hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  ASSERT_EQ(Server.Requests(), 1);
  EXPECT_EQ(MasterSpan(Bodies()[0]), (std::pair<int64_t, int64_t>{end, end + 2}));

  // A stored 0 means the first entry.
  Values.SaveInt64("data_master_index", 0);
  hook->DoSwitchNetwork("testnet", {});
  EXPECT_EQ(hook->MasterIndex(), 0);
  // An index past the end waits for the chain.
  hook->SetWebhook(URL(), end + 5);
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(Server.Requests(), 1);
  AddNotes(3);
  hook->DoWebhook();
  ASSERT_TRUE(Settle(*hook));
  ASSERT_EQ(Server.Requests(), 2);
  EXPECT_EQ(MasterSpan(Bodies()[1]), (std::pair<int64_t, int64_t>{end + 5, end + 5}));
}

TEST_F(DataWebhookTest, RefusesAddressesAndIndexesBeforeStoringAnything) {
  fx.BuildHistory();
  auto hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  const struct {
    std::string URL;
    int64_t Index;
    const char* Message;
  } cases[] = {
      {"ftp://example/hook", 0, "invalid webhook url"},
      {"file:///etc/passwd", 0, "invalid webhook url"},
      {"example/hook", 0, "invalid webhook url"},
      {URL(), -1, "invalid master index"},
  };
  for (const auto& c : cases) {
    try {
      hook->SetWebhook(c.URL, c.Index);
      ADD_FAILURE() << c.URL << " accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  EXPECT_TRUE(Values.Get("data_webhook").empty());
  // An empty address switches the webhook off.
  hook->SetWebhook("", 0);
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(Server.Requests(), 0);
}

TEST_F(DataWebhookTest, ANewAddressDuringAPostDropsItAndStartsOver) {
  fx.BuildHistory();
  Server.SetHandler("/slow", [](const THttpsTestServer::TRequest&) {
    std::this_thread::sleep_for(3s);
    return THttpsTestServer::TAnswer{200, "OK", kConfirm};
  });
  auto hook = NewWebhook();
  hook->DoSwitchNetwork("testnet", {});
  hook->SetWebhook(URL("/slow"), 0);
  ASSERT_TRUE(Loop.RunUntil([&] { return Server.Requests() == 0 && hook->Busy(); }, 5s));
  Loop.RunUntil([] { return false; }, 300ms);  // the POST is on its way
  hook->SetWebhook(URL(), 2);
  ASSERT_TRUE(Settle(*hook));
  EXPECT_EQ(hook->MasterIndex(), fx.Db.MasterChain()->Count());
  EXPECT_EQ(Values.GetText("data_webhook"), URL());
  const auto seen = Server.Seen();
  ASSERT_EQ(seen.back().Path, "/hook");
  EXPECT_EQ(MasterSpan(seen.back().Body).first, 2);
}

// Counts the flushes made on the thread that created it (the main thread) and
// on others, and fails them while told to.
class TFlushWatch : public TFileIO {
 public:
  int FSync(int fd) override {
    std::lock_guard lock(FMutex);
    ++(std::this_thread::get_id() == FMain ? FOnMain : FElsewhere);
    if (Fail) {
      errno = EIO;
      return -1;
    }
    return TFileIO::FSync(fd);
  }
  int OnMain() {
    std::lock_guard lock(FMutex);
    return FOnMain;
  }
  int Elsewhere() {
    std::lock_guard lock(FMutex);
    return FElsewhere;
  }
  std::atomic<bool> Fail{false};

 private:
  std::mutex FMutex;
  const std::thread::id FMain = std::this_thread::get_id();
  int FOnMain = 0, FElsewhere = 0;
};

// The confirmation's save waits for the disk, which the main loop must not:
// it is made beside the POST. A save that fails keeps the position on disk
// where it was, and the next confirmation saves it.
TEST_F(DataWebhookTest, TheConfirmedPositionIsSavedBesideThePostAndASaveThatFailsIsMadeUpLater) {
  fx.BuildHistory();
  TFlushWatch io;
  TValuesStorage values(io);
  values.Open(fx.Folder.File("watched values"));
  TDataWebhook hook(fx.Db, values, fx.Folder.File("ca.pem"));
  hook.DoSwitchNetwork("testnet", {});
  hook.SetWebhook(URL(), 0);
  const int commandSaves = io.OnMain();
  EXPECT_EQ(commandSaves, 2) << "the address and the index";
  ASSERT_TRUE(Settle(hook));
  const int64_t end = fx.Db.MasterChain()->Count();
  EXPECT_EQ(hook.MasterIndex(), end);
  EXPECT_EQ(values.GetInt64("data_master_index"), end);
  EXPECT_EQ(io.OnMain(), commandSaves);
  EXPECT_EQ(io.Elsewhere(), 1);

  io.Fail = true;
  AddNotes(2);
  hook.DoWebhook();
  ASSERT_TRUE(Settle(hook));
  EXPECT_EQ(hook.MasterIndex(), end + 2) << "delivered";
  EXPECT_EQ(values.GetInt64("data_master_index"), end);
  io.Fail = false;
  AddNotes(1);
  hook.DoWebhook();
  ASSERT_TRUE(Settle(hook));
  ASSERT_EQ(Server.Requests(), 3);
  EXPECT_EQ(MasterSpan(Bodies()[2]), (std::pair<int64_t, int64_t>{end + 2, end + 2}));
  EXPECT_EQ(values.GetInt64("data_master_index"), end + 3);
  EXPECT_EQ(io.OnMain(), commandSaves);
}

TEST(WebhookPost, ALargeBodyGoesAtOnceWithoutAskingToContinue) {
  // The test receiver, like many, never answers "100 Continue": a client that
  // asks first would wait its time-out before every large delivery.
  TTempFolder folder("zt_webhook_post");
  THttpsTestServer server(folder.File("ca.pem"));
  server.SetAnswer("/hook", {200, "OK", kConfirm});
  const std::string body = "[" + std::string(3 << 20, ' ') + "]";
  const THttpAnswer answer =
      PostWebhook(server.BaseURL() + "/hook", body, folder.File("ca.pem"), [] { return false; });
  EXPECT_NO_THROW(CheckWebhookReply(answer));
  ASSERT_EQ(server.Seen().size(), 1u);
  EXPECT_EQ(server.Seen()[0].Body, body);
  EXPECT_EQ(server.Seen()[0].Header("Expect"), "");
}

}  // namespace
