// A withdrawal of a cloud-exchange coin through the program's own screens, as
// a new user walks it: the real core on the one-machine network in this
// process (127.0.29.16) and a scripted cloud service on 127.0.0.1 that knows
// the account only after it registered, holds 0.05 BTC at a deposit address
// and takes a withdrawal off that balance. From the first start to the main
// menu, then the "Crypto" tab, the BTC card, the balance, the deposit address
// and its QR code, and 0.01 BTC withdrawn to an outside address: confirmed
// twice in a row, sent once.
#include <algorithm>
#include <optional>
#include <vector>

// Results carry UTF-8 text.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "Cloud.Core.h"
#include "CloudScript.h"
#include "Form.CoinWallet.h"
#include "Form.Wallets.h"
#include "Lib.Format.h"
#include "ScreensWalk.h"

namespace {

constexpr char kConnection[] = "C7";
constexpr char kToken[] = "T0KEN";
constexpr char kBtcPort[] = "18332";
// A testnet address of 34 characters, and the outside one paid.
constexpr char kDepositAddress[] = "mipcBbFg9gMiCh81Kj8tqqdgoZub1ZJRfn";
constexpr char kOutsideAddress[] = "n3GNqMveyvaPvUbH469vDRadqpJMPc84JA";
constexpr long double kBalance = 0.05L;
constexpr long double kFeeBTC = 0.0001L;
constexpr long double kUsdPerBTC = 40000;

// The cloud service's script: the account unknown until it registered, a BTC
// balance at a deposit address that a withdrawal lowers, the fees and the USD
// ratios.
class TCoinCloud {
 public:
  std::optional<std::string> Answer(const std::string& line) {
    const std::vector<std::string> f = TScriptedCloud::Fields(line);
    const std::string& word = f[0];
    const auto has = [&](size_t n) { return f.size() >= n; };
    if (word == "CheckPW")
      return FAccount.empty() ? "URKError x y 816"
                              : std::string("_StartClient x ") + kToken + " 1 " + FAccount;
    if (word == "RegLight" && has(5)) {
      FAccount = f[4];
      return "_RegLight x " + FAccount;
    }
    if (word == "GetCrRatio") return "_GetCrRatio x " + Amount(kUsdPerBTC) + " 100 2000 0.1";
    if (word == "GetCommission") return "ResponseCommission x " + Amount(kFeeBTC) + " 0.001 0.002";
    if (word == "GetWalletsFullInfo") return "GetWalletsFullInfo x y " + BtcBalance() + " =0 =0 =0 =0 =0 =0";
    if (word == "GetWaletFullInfo" && has(5))
      return "GetWaletFullInfo x y " + (f[4] == kBtcPort ? BtcBalance() : "=0") + " " + f[4];
    if (word == "SendFromTo2" && has(8) && f[7] == kBtcPort) {
      FBalance -= ParseFloatDef(f[4], 0) + ParseFloatDef(f[5], 0);
      return "SendFrom x y 7f3e";
    }
    return std::nullopt;
  }

 private:
  static std::string Amount(long double value) { return FormatFixed(value, 0, 10, '.'); }
  std::string BtcBalance() const { return std::string(kDepositAddress) + "=" + Amount(FBalance); }

  long double FBalance = kBalance;
  std::string FAccount;
};

class CoinWithdrawalWalk : public TScreensWalkTest {
 protected:
  CoinWithdrawalWalk() : TScreensWalkTest(16, "coin-withdrawal") {}
  void TearDown() override {
    // The core's client closes its connection first; the service goes while
    // the UI loop it reports on still exists.
    SetAppCore(nullptr);
    FCloud.reset();
    TScreensWalkTest::TearDown();
  }
  TAppServiceFactories Factories() override {
    // The local network's configuration names the scripted service; it is
    // made before the core starts, and the service with it.
    FCloud = std::make_unique<TScriptedCloud>(
        kConnection, [this](const std::string& line) { return FScript.Answer(line); });
    SetLocalService("cloud", {{"host", "127.0.0.1"}, {"port", FCloud->Port()}});
    TAppServiceFactories factories = TScreensWalkTest::Factories();
    // The program's own, kept in view to tell when its queue has run empty.
    factories.CloudCore = [make = factories.CloudCore, this](TBlockchain& blockchain, TValuesStorage& values,
                                                             TCloudAppReports reports, TCloudAppCalls calls) {
      std::unique_ptr<ICloudCore> core = make(blockchain, values, std::move(reports), std::move(calls));
      FCloudCore = dynamic_cast<TCloudCore*>(core.get());
      return core;
    };
    return factories;
  }
  std::string Requests() const { return testing::PrintToString(FCloud->Requests()); }
  std::string Cloud(long double amount) { return Core().FormatCloudAmount("BTC", amount, true); }

  TCoinCloud FScript;
  std::unique_ptr<TScriptedCloud> FCloud;
  TCloudCore* FCloudCore = nullptr;
};

TEST_F(CoinWithdrawalWalk, FromTheBtcCardOneWithdrawalOfAHundredthGoesOut) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

  // The bottom bar's "Crypto" tab: the wallets list with a card per cloud coin.
  ASSERT_NO_FATAL_FAILURE(Click(menu->NavigationFrame->TabLayouts[1]));
  auto* wallets = Active<TWalletsForm>();
  ASSERT_NE(wallets, nullptr) << Asked();
  TWalletFrame* card = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        card = wallets->FindWallet("BTC", true);
        return card != nullptr && card->FAmount == kBalance;
      },
      30s))
      << "no BTC card with the exchange's balance; the service got " << Requests();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(card));
  auto* wallet = Active<TCoinWalletForm>();
  ASSERT_NE(wallet, nullptr) << Asked();

  // The balance, its dollars at the exchange's ratio and the deposit address.
  ASSERT_TRUE(RunUntil(
      [&] { return wallet->AccountBalanceValueLabel->text().toStdString() == Cloud(kBalance); }, 30s))
      << wallet->AccountBalanceValueLabel->text().toStdString() << "; the service got " << Requests();
  EXPECT_EQ(wallet->AccountDollarsBalanceValueLabel->text().toStdString(),
            FormatDollars(kBalance * kUsdPerBTC));
  EXPECT_EQ(wallet->FWalletAddress, kDepositAddress);

  // Deposit: the address and a QR code that reads back as the address.
  ASSERT_NO_FATAL_FAILURE(Click(wallet->DepositLayout));
  ASSERT_TRUE(wallet->DrawerShown());
  SettleAnimations();
  EXPECT_EQ(wallet->Deposit->AddressValueLabel->text().toStdString(), kDepositAddress);
  ASSERT_TRUE(wallet->Deposit->QRcodeImageLayout->isVisible());
  const QImage code =
      wallet->Deposit->QRcodeImageRectangle->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView view(code.constBits(), code.width(), code.height(), ZXing::ImageFormat::Lum,
                              static_cast<int>(code.bytesPerLine()));
  EXPECT_EQ(ZXing::ReadBarcode(view).text(), kDepositAddress);
  KeepPicture(wallet, "deposit");
  ASSERT_NO_FATAL_FAILURE(Click(wallet->Deposit->ClosedBar->BackButton));
  ASSERT_FALSE(wallet->DrawerShown());

  // Transfer: the outside address, 0.01 and the exchange's fee, then the question.
  ASSERT_NO_FATAL_FAILURE(Click(wallet->TransferLayout));
  ASSERT_TRUE(wallet->DrawerShown());
  SettleAnimations();
  ASSERT_TRUE(RunUntil([&] { return wallet->Transfer->FCommissionValue == kFeeBTC; }, 30s))
      << "the fee " << wallet->Transfer->FeeEdit->text().toStdString() << "; the service got " << Requests();
  ASSERT_NO_FATAL_FAILURE(Type(wallet->Transfer->EnterAddressEdit, kOutsideAddress));
  ASSERT_NO_FATAL_FAILURE(Type(wallet->Transfer->AmountEdit, "0.01"));
  EXPECT_EQ(wallet->Transfer->FAmountValue, 0.01L);
  ASSERT_NO_FATAL_FAILURE(Click(wallet->Transfer->TransferRectangle));
  SettleAnimations();
  ASSERT_NE(wallet->FConfirmTransferFrame, nullptr);
  QWidget* confirm = wallet->FConfirmTransferFrame->ConfirmRectangle;
  ASSERT_TRUE(confirm->isEnabled());

  // Confirm tapped twice in a row at its place, as an impatient user does.
  ASSERT_NO_FATAL_FAILURE(WaitShown(confirm));
  QPoint place;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(confirm, confirm->rect().center(), place));
  QWindow* window = wallet->window()->windowHandle();
  for (int tap = 0; tap < 2; ++tap) {
    QTest::mousePress(window, Qt::LeftButton, {}, place);
    QTest::mouseRelease(window, Qt::LeftButton, {}, place);
  }
  EXPECT_FALSE(wallet->DrawerShown());
  EXPECT_EQ(Active<TCoinWalletForm>(), wallet) << Asked();

  // One withdrawal line, then the new balance on the screen.
  const long double after = kBalance - 0.01L - kFeeBTC;
  ASSERT_TRUE(
      RunUntil([&] { return wallet->AccountBalanceValueLabel->text().toStdString() == Cloud(after); }, 30s))
      << wallet->AccountBalanceValueLabel->text().toStdString() << "; the service got " << Requests();
  // Every request the taps queued has been answered.
  ASSERT_NE(FCloudCore, nullptr);
  ASSERT_TRUE(RunUntil([&] { return FCloudCore->QueueLength() == 0; }, 30s)) << Requests();
  KeepPicture(wallet, "coin-wallet");
  const std::vector<std::string>& requests = FCloud->Requests();
  const auto withdrawal = std::find_if(requests.begin(), requests.end(), [](const std::string& line) {
    return line.starts_with("SendFromTo");
  });
  ASSERT_NE(withdrawal, requests.end()) << Requests();
  EXPECT_EQ(*withdrawal, std::string("SendFromTo2 ") + kConnection + " " + kToken + " " + kOutsideAddress +
                             " 0.01 0.0001 6 " + kBtcPort);
  EXPECT_EQ(FCloud->Count("SendFromTo2") + FCloud->Count("SendFromTo"), 1) << Requests();
  // The first contact registered the account before it logged in.
  EXPECT_EQ(FCloud->Count("RegLight"), 1) << Requests();
  EXPECT_TRUE(FCloud->Unanswered().empty()) << testing::PrintToString(FCloud->Unanswered());
}

}  // namespace
