#include "UI.BuiltScreens.h"

#include "Form.AccountAddress.h"
#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.DEXCurrency.h"
#include "Form.DEXMarkets.h"
#include "Form.DEXWallet.h"
#include "Form.FaceID.h"
#include "Form.ImportQVX.h"
#include "Form.ImportQVX2.h"
#include "Form.ImportQVX2fa.h"
#include "Form.ImportQVX3.h"
#include "Form.ImportQVX4.h"
#include "Form.ImportQVX5.h"
#include "Form.Install.h"
#include "Form.LockScreen.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.NewMerchant.h"
#include "Form.NodeUpdate.h"
#include "Form.PaymentPaid.h"
#include "Form.Products.h"
#include "Form.QuickAccess.h"
#include "Form.SecretPhrase.h"
#include "Form.Start.h"
#include "Form.Terminated.h"
#include "Form.Transaction.h"
#include "Form.ViewJSON.h"
#include "Form.Wallet.h"
#include "Form.WalletSettings.h"
#include "Form.Wallets.h"
#include "Form.WalletsWidget.h"
#include "Form.WelcomeNew.h"
#include "Form.ZPayments.h"
#include "Form.ZTransactions.h"

void RegisterBuiltScreens() {
  RegisterWelcomeScreen();
  RegisterBlockchainStatusScreen();
  RegisterNetworkInitScreen();
  RegisterStartScreen();
  RegisterNewMainMenuScreen();
  RegisterAccountsScreen();
  RegisterAccountRegistrationScreen();
  RegisterAccountCongratulationScreen();
  RegisterSecretPhraseScreen();
  RegisterAccountAuthorizationScreen();
  RegisterLockScreen();
  RegisterFaceIDScreen();
  RegisterWalletsScreen();
  RegisterWalletScreen();
  RegisterInstallScreen();
  RegisterTransactionScreen();
  RegisterImportQVXScreen();
  RegisterImportQVX2Screen();
  RegisterImportQVX2faScreen();
  RegisterImportQVX3Screen();
  RegisterImportQVX4Screen();
  RegisterImportQVX5Screen();
  RegisterQuickAccessScreen();
  RegisterProductsScreen();
  RegisterNodeUpdateScreen();
  RegisterViewJSONScreen();
  RegisterAccountAddressScreen();
  RegisterTerminatedScreen();
  RegisterZPaymentsScreen();
  RegisterZTransactionsScreen();
  RegisterPaymentPaidScreen();
  RegisterWalletsWidgetScreen();
  RegisterWalletSettingsScreen();
  RegisterNewMerchantScreen();
  RegisterDEXMarketsScreen();
  RegisterDEXWalletScreen();
  RegisterDEXCurrencyScreen();
}
