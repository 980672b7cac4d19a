// The program's wiring of the clients' reports: to the screens while there
// are any, nowhere without them.
#include <gtest/gtest.h>

#include <memory>

#include "AppDoubles.h"
#include "Main.Factories.h"
#include "UI.Intf.h"

namespace {

TEST(ProgramReports, TheClientsReportToTheScreensAndNowhereWithoutThem) {
  TCallLog log;
  TRecordingUI ui(log);
  const std::unique_ptr<IWalletClient> wallets = ProgramFactories(TProgramSettings{}, {}).WalletClient();
  // A coin without an explorer is answered at once.
  wallets->GetTransactions("D1", "DOGE");
  EXPECT_EQ(ScreensCloudReports(), nullptr);
  EXPECT_EQ(ScreensDEXReports(), nullptr);

  SetUI(&ui);
  wallets->GetTransactions("D1", "DOGE");
  EXPECT_EQ(ScreensCloudReports(), static_cast<ICloudCoreReports*>(&ui));
  EXPECT_EQ(ScreensDEXReports(), static_cast<IDEXClientReports*>(&ui));
  SetUI(nullptr);
  EXPECT_EQ(log.Calls, std::vector<std::string>{"UI.SetTxsFailed DOGE no explorer for DOGE"});
}

}  // namespace
