#include "UI.BuiltScreens.h"

#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.ExportPrivateKey.h"
#include "Form.FaceID.h"
#include "Form.ImportAcc.h"
#include "Form.ImportAccEnterPhrase.h"
#include "Form.ImportAccQR.h"
#include "Form.ImportAccScanQR.h"
#include "Form.ImportKeySuccess.h"
#include "Form.ImportPrivateKey.h"
#include "Form.LockScreen.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.Products.h"
#include "Form.QuickAccess.h"
#include "Form.SecretPhrase.h"
#include "Form.Start.h"
#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "Form.WelcomeNew.h"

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
  RegisterExportPrivateKeyScreen();
  RegisterImportPrivateKeyScreen();
  RegisterImportKeySuccessScreen();
  RegisterImportAccScreen();
  RegisterImportAccQRScreen();
  RegisterImportAccScanQRScreen();
  RegisterImportAccEnterPhraseScreen();
  RegisterQuickAccessScreen();
  RegisterProductsScreen();
}
