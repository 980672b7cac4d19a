// The program's wiring of the clients' reports: to the screens while there
// are any, nowhere without them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppDoubles.h"
#include "Main.Factories.h"
#include "UI.Intf.h"

namespace {

TEST(ProgramReports, TheClientsReportToTheScreensAndNowhereWithoutThem) {
  TCallLog log;
  TRecordingUI ui(log);
  // The client is made before any screens are set and is used again after SetUI, so its reports
  // must find the current screens at each call, not when it is built.
  const std::unique_ptr<IWalletClient> wallets = ProgramFactories(TProgramSettings{}, {}).WalletClient();
  // A coin without an explorer is answered at once.
  wallets->GetTransactions("D1", "DOGE");
  EXPECT_EQ(ScreensCloudReports(), nullptr);
  EXPECT_EQ(ScreensDEXReports(), nullptr);

  SetUI(&ui);
  wallets->GetTransactions("D1", "DOGE");
  EXPECT_EQ(ScreensCloudReports(), static_cast<ICloudCoreReports*>(&ui));
  EXPECT_EQ(ScreensDEXReports(), static_cast<IDEXClientReports*>(&ui));
  // The screens are a local of this test, so they are unset before they go out of scope; otherwise
  // the global pointer would outlive them.
  SetUI(nullptr);
  // One entry for two identical calls: the request made before SetUI left no trace.
  EXPECT_EQ(log.Calls, std::vector<std::string>{"UI.SetTxsFailed DOGE no explorer for DOGE"});
}

// Screens that journal the storage's progress with its figures.
class TTransferScreens : public TRecordingUI {
 public:
  using TRecordingUI::TRecordingUI;
  std::vector<std::string> Progress;
  void DoBeginDownloadFile(int64_t fileID) override {
    Progress.push_back("DoBeginDownloadFile " + Text(fileID));
  }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Progress.push_back("DoProcessDownloadFile " + Text(fileID, size, position));
  }
  void DoBeginUploadFile(int64_t fileID) override { Progress.push_back("DoBeginUploadFile " + Text(fileID)); }
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override {
    Progress.push_back("DoProcessUploadFile " + Text(fileID, size, position));
  }

 private:
  template <class... TArgs>
  static std::string Text(int64_t first, TArgs... rest) {
    // A fold over the rest: Text(14, 100, 50) gives "14 100 50", and with no further figures only
    // the first number remains.
    return (std::to_string(first) + ... + (" " + std::to_string(rest)));
  }
};

TEST(ProgramReports, TheStoragesProgressReachesTheScreensAndNowhereWithoutThem) {
  TCallLog log;
  TTransferScreens ui(log);
  const TStorageReports reports = ScreensStorageReports();
  // The base marks the round in the file numbers: 4 and 5 before the screens, 14 and 15 with them,
  // 24 and 25 after.
  const auto reportAll = [&](int64_t base) {
    reports.DoBeginDownloadFile(base + 4);
    reports.DoProcessDownloadFile(base + 4, 100, 50);
    reports.DoBeginUploadFile(base + 5);
    reports.DoProcessUploadFile(base + 5, 20, 7);
  };
  reportAll(0);
  SetUI(&ui);
  reportAll(10);
  SetUI(nullptr);
  reportAll(20);
  EXPECT_EQ(ui.Progress,
            (std::vector<std::string>{"DoBeginDownloadFile 14", "DoProcessDownloadFile 14 100 50",
                                      "DoBeginUploadFile 15", "DoProcessUploadFile 15 20 7"}));
  // The overrides write to Progress alone, so an entry here would mean some other journaled call
  // had reached the screens.
  EXPECT_TRUE(log.Calls.empty());
}

}  // namespace
