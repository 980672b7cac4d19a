// The README's walk over the features, clicked through the program's own
// screens on the one-machine network (127.0.29.18) without a restart: the
// first account puts the platform tokens, its NUBX and the games' contracts
// on the chain from the administration entry and stakes some of its QVX; two
// accounts registered after
// it get their NUBX; the second of all creates a storage on this node (the
// network's only one), uploads a file with a password and downloads it again,
// creates an NFT and sends it to the third, throws the dice, adds a payment
// contract and issues a token of its own. No error box comes up on the way.
#include <QComboBox>
#include <QListView>
#include <fstream>

#include "Form.ContractCreate.h"
#include "Form.ContractList.h"
#include "Form.StakingCreate.h"
#include "Form.StakingList.h"
#include "Form.StorageCreate.h"
#include "Form.StorageFile.h"
#include "Form.StorageSettings.h"
#include "Form.StorageUpload.h"
#include "Form.dApps.Dice.h"
#include "KitFieldClicks.h"
#include "Lib.UIText.h"
#include "NftWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTourHost = 18;
constexpr int kTourUnusedPeerHost = 118;
constexpr char kFilePassword[] = "file secret";
constexpr char kNftName[] = "Tour lighthouse";

class TourWalk : public TNftWalkTest {
 protected:
  TourWalk() : TNftWalkTest(kTourHost, kTourUnusedPeerHost, "tour") {}
  // The errors the core showed so far.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& call : FUI->Asked)
      if (call.starts_with("ShowException")) errors.push_back(call);
    return errors;
  }
  // The administration entry's button `number` clicked.
  void AdminButton(TNetworkInitForm* admin, int number) {
    ASSERT_NO_FATAL_FAILURE(Click(admin->Button(number)));
  }
  // Back to the main menu as a user goes: the bar's Back where a screen has
  // one, the back key elsewhere, and the products' Home tab.
  void HomeFrom(QWidget* screen) {
    for (int step = 0; step < 6 && Active<TNewMainMenuForm>() == nullptr; ++step) {
      TForm* form = Application().ActiveForm();
      ASSERT_NE(form, nullptr);
      // The kit's bars are no QObjects of their own type: found by their C++ type.
      TNavigationTextBarFrame* bar = nullptr;
      for (QWidget* child : form->findChildren<QWidget*>())
        if (bar == nullptr) bar = dynamic_cast<TNavigationTextBarFrame*>(child);
      if (auto* products = dynamic_cast<TProducts*>(form)) {
        ASSERT_NO_FATAL_FAILURE(Click(products->NavigationFrame->TabLayouts[0]));
      } else if (bar != nullptr && bar->isVisible() && bar->BackButton->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(Click(bar->BackButton));
      } else {
        QTest::keyClick(form, Qt::Key_Back);
      }
      SettleAnimations();
    }
    ASSERT_NE(Active<TNewMainMenuForm>(), nullptr) << "from " << typeid(*screen).name() << ": " << Asked();
  }
};

TEST_F(TourWalk, EveryFeatureOfTheReadmeInItsOrderWithoutAnErrorBox) {
  // 1 to 3: account 1, the platform tokens, its NUBX and the games.
  TNewMainMenuForm* menu = FirstStart({"alice@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  TNetworkInitForm* admin = OpenAdministration(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(admin, nullptr);
  for (int button : {11, 4, 16, 17}) ASSERT_NO_FATAL_FAILURE(AdminButton(admin, button));
  ASSERT_TRUE(RunUntil(
      [&] {
        return Core().GetBalance("NUBX", false) >= 1000000 &&
               Core().IsContractRegistered("system://dice.games") &&
               Core().IsContractRegistered("system://coin.games");
      },
      90s))
      << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(admin->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  SettleAnimations();

  // 8 (account 1 holds the QVX): Products, Staking; a stake of 10 QVX for a month.
  menu = Active<TNewMainMenuForm>();
  auto* stakes = OpenProduct<TStakingListForm>(menu, &TProducts::StakingItem);
  ASSERT_NE(stakes, nullptr);
  SettleAnimations();
  ASSERT_TRUE(StakeForAMonth(stakes, 10));
  ASSERT_NO_FATAL_FAILURE(Click(stakes->NavigationBar->BackButton));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(HomeFrom(stakes));

  // 4: accounts 2 and 3 from the accounts list, each with its NUBX.
  menu = Active<TNewMainMenuForm>();
  QTest::keyClick(menu, Qt::Key_Backspace);
  ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 10s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->StartWorkRectangle));
  for (const char* email : {"bob@example.com", "carol@example.com"}) {
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(Active<TAccountsForm>()->CreateAccRectangle));
    ASSERT_NO_FATAL_FAILURE(Register(email));
  }
  menu = LogIn("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 2);
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) > 0; }, 30s)) << Asked();
  EXPECT_GT(TQueriesCore(*Core().Blockchain()).Tokens().GetToken(3, "NUBX").Amount, 0) << "account 3's NUBX";

  // 6: a storage on this node, the network's only one; a file up and down.
  ASSERT_NO_FATAL_FAILURE(Click(menu->ControlStorageLabel));
  auto* settings = Active<TStorageSettings>();
  ASSERT_NE(settings, nullptr) << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(settings->Rectangle2));
  auto* create = Active<TStorageCreateForm>();
  ASSERT_NE(create, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(create->Rectangle5));
  ASSERT_TRUE(RunUntil(
      [&] {
        return settings->FStorageExists &&
               settings->lblConnected->text().toStdString() == GetUIText(TUIText::StatusOnline);
      },
      90s))
      << Asked();
  const std::string local = TFolder::Combine(TFolder::GetDocumentsPath(), "tour.txt");
  fs::create_directories(TFolder::GetDocumentsPath());
  std::ofstream(local) << std::string(3 * 1024 * 1024 + 3, 't');
  ASSERT_NO_FATAL_FAILURE(TapToastAway());
  ASSERT_NO_FATAL_FAILURE(Click(settings->NavigationFrame->FilesLayout));
  auto* explorer = Active<TStorageExplorerForm>();
  ASSERT_NE(explorer, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(explorer->NavigationFrame->CreateLayout));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(ChooseFileThrough(explorer->ActionsFrame->Rectangle1, local));
  auto* upload = Active<TStorageUploadForm>();
  ASSERT_NE(upload, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(upload->Edit1, "tour notes"));
  ASSERT_NO_FATAL_FAILURE(Type(upload->Edit2, kFilePassword));
  ASSERT_NO_FATAL_FAILURE(Click(upload->Rectangle5));
  EXPECT_EQ(Answer().rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u);
  // One storage holds every block once: the upload is done.
  EXPECT_EQ(Answer(), GetUIText(TUIText::UploadedSuccessfully)) << Log("upload");
  ASSERT_TRUE(RunUntil([&] { return Active<TStorageExplorerForm>() == explorer; }, 10s)) << Asked();
  ASSERT_TRUE(
      RunUntil([&] { return Names(explorer->FilesView) == std::vector<std::string>{"tour.txt"}; }, 30s));
  ASSERT_NO_FATAL_FAILURE(Click(TStorageExplorerForm::Rows(explorer->FilesView)[0]));
  auto* file = Active<TStorageFileForm>();
  ASSERT_NE(file, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(DownloadWithPassword(file->rctnglBackOpenWith, kFilePassword));
  ASSERT_TRUE(fs::exists(file->FFileItem.LocalFilePath));
  EXPECT_EQ(fs::file_size(file->FFileItem.LocalFilePath), fs::file_size(local));
  KeepPicture(file, "downloaded");
  ASSERT_NO_FATAL_FAILURE(HomeFrom(file));
  menu = Active<TNewMainMenuForm>();

  // 7: an NFT with a picture, its fee asked first, then sent to account 3
  // from its screen.
  const std::string picture = Picture("tour.png", Qt::darkGreen, 300);
  TNftListForm* nfts = OpenNftList(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(nfts, nullptr);
  TNftCreateForm* wizard = FillSingleNft(nfts, picture, kNftName, "5");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(AskNftFee(wizard), nullptr);
  ASSERT_NO_FATAL_FAILURE(PayForNft(wizard));
  ASSERT_NO_FATAL_FAILURE(ContinueToCreated(wizard, nfts, kNftName));
  TNftItemForm* nft = SendOwnedNft(nfts, kNftName, "3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(nft, nullptr);
  KeepPicture(nft, "nft-sent");
  ASSERT_NO_FATAL_FAILURE(BackToMenu());
  menu = Active<TNewMainMenuForm>();

  // 9: the dice, two faces and a stake of 1 NUBX.
  auto* dice = OpenProduct<TGameDiceForm>(menu, &TProducts::DiceItem);
  ASSERT_NE(dice, nullptr) << Asked();
  SettleAnimations();
  EXPECT_NE(dice->BetHint->text().toStdString(), GetUIText(TUIText::NotOnThisNetwork))
      << "the network holds the game";
  TKitChoice* currency = dice->Stake.Currency;
  ASSERT_NO_FATAL_FAILURE(Click(currency));
  ASSERT_TRUE(RunUntil([&] { return ListShown(currency); }, 5s));
  const int nubx = currency->findText("NUBX");
  ASSERT_GE(nubx, 0);
  ASSERT_NO_FATAL_FAILURE(ClickOption(currency, nubx));
  ASSERT_EQ(currency->currentText(), "NUBX");
  ASSERT_NO_FATAL_FAILURE(Click(dice->Cubes[2]));
  ASSERT_NO_FATAL_FAILURE(Type(dice->Stake.Edit, "1"));
  const long double before = Core().GetBalance("NUBX", false);
  ASSERT_NO_FATAL_FAILURE(Click(dice->Rectangle_throw));
  ASSERT_TRUE(RunUntil(
      [&] {
        FClock.Advance(0.25);
        return dice->ResultReceived && dice->Rectangle_throw->isEnabled();
      },
      90s))
      << Asked();
  EXPECT_NE(Core().GetBalance("NUBX", false), before) << "the stake is taken or won";
  KeepPicture(dice, "dice");
  ASSERT_NO_FATAL_FAILURE(Click(dice->Header.Exit));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(HomeFrom(dice));
  menu = Active<TNewMainMenuForm>();

  // 10: a payment contract.
  auto* contracts = OpenProduct<TContractListForm>(menu, &TProducts::ContractsItem);
  ASSERT_NE(contracts, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(contracts->RectCreateNftButton));
  auto* contract = Active<TContractCreateForm>();
  ASSERT_NE(contract, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(contract->VendorEdit, "Bob's tour shop"));
  ASSERT_NO_FATAL_FAILURE(Type(contract->NameEdit, "bob_tour"));
  ASSERT_NO_FATAL_FAILURE(Click(contract->CreateButton));
  EXPECT_EQ(Answer().rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u);
  ASSERT_TRUE(RunUntil(
      [&] { return Active<TContractListForm>() == contracts && contracts->Rows().size() == 1; }, 90s))
      << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(contracts->NavigationBar->ToolButton2));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(HomeFrom(contracts));
  menu = Active<TNewMainMenuForm>();

  // 11: a token of one's own, with no DEX on the network.
  TZTokensListForm* tokens = OpenTokenList(menu);
  ASSERT_NE(tokens, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(IssueToken(tokens, "Bob coin", "BOBC", "1000", "1"));
  KeepPicture(tokens, "tokens");

  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(OpenMessage(), nullptr);
}

}  // namespace
