#include "UI.BuiltScreens.h"

#include "Form.AccountAddress.h"
#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.CloudExchange.h"
#include "Form.CoinWallet.h"
#include "Form.ContractAnyCreate.h"
#include "Form.ContractCreate.h"
#include "Form.ContractList.h"
#include "Form.DEX.History.h"
#include "Form.DEX.Market.h"
#include "Form.DEX.MarketsShedule.h"
#include "Form.DEX.TradeInfo.h"
#include "Form.DEX.Trades.h"
#include "Form.DEX.Trends.h"
#include "Form.DEXCurrency.h"
#include "Form.DEXExchanges.h"
#include "Form.DEXMarkets.h"
#include "Form.DEXOrders.h"
#include "Form.DEXWallet.h"
#include "Form.Explorer.h"
#include "Form.ExportPrivateKey.h"
#include "Form.FaceID.h"
#include "Form.ImportAcc.h"
#include "Form.ImportAccEnterPhrase.h"
#include "Form.ImportAccQR.h"
#include "Form.ImportAccScanQR.h"
#include "Form.ImportKeySuccess.h"
#include "Form.ImportPrivateKey.h"
#include "Form.ImportQVX.h"
#include "Form.ImportQVX2.h"
#include "Form.ImportQVX2fa.h"
#include "Form.ImportQVX3.h"
#include "Form.ImportQVX4.h"
#include "Form.ImportQVX5.h"
#include "Form.Install.h"
#include "Form.LastActivity.h"
#include "Form.LockScreen.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.NewMerchant.h"
#include "Form.NewNode.h"
#include "Form.NewNodeStatistics.h"
#include "Form.NftCreate.h"
#include "Form.NftCreated.h"
#include "Form.NftItem.h"
#include "Form.NftList.h"
#include "Form.NftType.h"
#include "Form.NodeMode.h"
#include "Form.NodeUpdate.h"
#include "Form.PaymentPaid.h"
#include "Form.PopupMail.h"
#include "Form.Products.h"
#include "Form.QuickAccess.h"
#include "Form.SecretPhrase.h"
#include "Form.StakingCreate.h"
#include "Form.StakingList.h"
#include "Form.Start.h"
#include "Form.StorageChange.h"
#include "Form.StorageCreate.h"
#include "Form.StorageExplorer.h"
#include "Form.StorageFile.h"
#include "Form.StorageSettings.h"
#include "Form.StorageUpload.h"
#include "Form.Terminated.h"
#include "Form.Transaction.h"
#include "Form.TwoFA.h"
#include "Form.ViewJSON.h"
#include "Form.VoteA.h"
#include "Form.Wallet.h"
#include "Form.WalletSettings.h"
#include "Form.Wallets.h"
#include "Form.WalletsFullDeposit.h"
#include "Form.WalletsItemReplenish.h"
#include "Form.WalletsReplenish.h"
#include "Form.WalletsWidget.h"
#include "Form.WalletsWithdrawList.h"
#include "Form.WelcomeNew.h"
#include "Form.ZPayments.h"
#include "Form.ZToken.Congratulations.h"
#include "Form.ZToken.EditTokens.h"
#include "Form.ZToken.TokenCreate.h"
#include "Form.ZToken.TokenCreateCongrat.h"
#include "Form.ZToken.TokenView.h"
#include "Form.ZToken.Tokens.h"
#include "Form.ZToken.TokensList.h"
#include "Form.ZTransactions.h"
#include "Form.dApps.Coin.h"
#include "Form.dApps.Dice.h"
#include "Form.dApps.h"
#include "Frame.DEX.AlertMessage.h"
#include "Frame.DEX.ConnectionWaiting.h"
#include "Frame.Forging.h"
#include "Frame.Staking.h"
#include "Frame.ZToken.Message.h"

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
  RegisterExportPrivateKeyScreen();
  RegisterImportPrivateKeyScreen();
  RegisterImportKeySuccessScreen();
  RegisterImportAccScreen();
  RegisterImportAccQRScreen();
  RegisterImportAccScanQRScreen();
  RegisterImportAccEnterPhraseScreen();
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
  RegisterCoinWalletScreen();
  RegisterWalletsWithDrawListScreen();
  RegisterWalletsFullDepositScreen();
  RegisterTwoFAuthScreen();
  RegisterPopupMailScreen();
  RegisterWalletsReplenishScreen();
  RegisterWalletsItemReplenishScreen();
  RegisterCloudExchangeScreen();
  RegisterForgingFrame();
  RegisterDEXExchangesScreen();
  RegisterDEXMarketsSheduleScreen();
  RegisterDEXOrdersScreen();
  RegisterDEXMarketScreen();
  RegisterDEXTradeInfoScreen();
  RegisterDEXHistoryScreen();
  RegisterDEXTradesScreen();
  RegisterDEXTrendsScreen();
  RegisterConnectionWaitingFrame();
  RegisterAlertMessageFrame();
  RegisterDEXMarketsScreen();
  RegisterDEXWalletScreen();
  RegisterDEXCurrencyScreen();
  RegisterStorageExplorerScreen();
  RegisterStorageSettingsScreen();
  RegisterStorageCreateScreen();
  RegisterStorageChangeScreen();
  RegisterStorageUploadScreen();
  RegisterStorageFileScreen();
  RegisterExplorerScreen();
  RegisterZTokensTokenCreateScreen();
  RegisterZTokensTokenCreateCongratScreen();
  RegisterZMessageFrame();
  RegisterZTokensListScreen();
  RegisterZTokenViewScreen();
  RegisterZCongratulationsScreen();
  RegisterZTokensScreen();
  RegisterZEditTokensScreen();
  RegisterStakingListScreen();
  RegisterStakingCreateScreen();
  RegisterStatisticFrame();
  RegisterNewNodeScreen();
  RegisterNewNodeStatisticsScreen();
  RegisterNodeModeScreen();
  RegisterLastActivityScreen();
  RegisterContractListScreen();
  RegisterContractCreateScreen();
  RegisterContractAnyCreateScreen();
  RegisterGameDiceScreen();
  RegisterGameCoinScreen();
  RegisterVoteAScreen();
  RegisterNftCreateScreen();
  RegisterdAppsScreen();
  RegisterNftTypeScreen();
  RegisterNftCreatedScreen();
  RegisterNftItemScreen();
  RegisterNftListScreen();
}
