#include "UI.BuiltScreens.h"

#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.FaceID.h"
#include "Form.LockScreen.h"
#include "Form.NewMerchant.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.PaymentPaid.h"
#include "Form.SecretPhrase.h"
#include "Form.Start.h"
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
  RegisterZPaymentsScreen();
  RegisterZTransactionsScreen();
  RegisterPaymentPaidScreen();
  RegisterWalletsWidgetScreen();
  RegisterWalletSettingsScreen();
  RegisterNewMerchantScreen();
}
