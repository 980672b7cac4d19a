#include "UI.BuiltScreens.h"

#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.CloudExchange.h"
#include "Form.FaceID.h"
#include "Form.LockScreen.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.SecretPhrase.h"
#include "Form.Start.h"
#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "Form.WelcomeNew.h"
#include "Frame.Forging.h"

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
  RegisterCloudExchangeScreen();
  RegisterForgingFrame();
}
