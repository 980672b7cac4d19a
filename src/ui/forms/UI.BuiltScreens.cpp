#include "UI.BuiltScreens.h"

#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.CoinWallet.h"
#include "Form.FaceID.h"
#include "Form.LockScreen.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.SecretPhrase.h"
#include "Form.Start.h"
#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "Form.WelcomeNew.h"
#include "Form.PopupMail.h"
#include "Form.TwoFA.h"
#include "Form.WalletsFullDeposit.h"
#include "Form.WalletsItemReplenish.h"
#include "Form.WalletsWithdrawList.h"
#include "Form.Walletsreplenish.h"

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
  RegisterCoinWalletScreen();
  RegisterWalletsWithDrawListScreen();
  RegisterWalletsFullDepositScreen();
  RegisterTwoFAuthScreen();
  RegisterPopupMailScreen();
  RegisterWalletsReplenishScreen();
  RegisterWalletsItemReplenishScreen();
}
