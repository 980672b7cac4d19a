// An NFT created through the program's screens, tried as a new user would,
// on the one-machine network (127.0.29.12) whose node serves as the network's
// storage (a second white storage stands by on 127.0.29.112). Account 1 sets
// up the tokens, NUBX for accounts 2 and 3 and its storages; account 2 goes
// products, NFT, "Create NFT", "Single", chooses a 300x300 PNG through the
// file dialog, types a title and royalty 5, Create: the fee panel's total is
// what the account then loses; Pay, the forging overlay, the congratulation
// once the NFT is on chain, Continue: the NFT among the created ones. Then the
// marketplace contract: account 1 registers it, account 2 is refused.
// Pictures of the wizard and the fee panel are kept.
#include "Form.ContractAnyCreate.h"
#include "NftWalk.h"
#include "Queries.Contracts.h"

namespace {

constexpr int kNftCreateHost = 12;
constexpr int kNftCreatePeerHost = 112;
constexpr char kCreatedNftName[] = "Lighthouse";
constexpr char kMarketRefusal[] = "forbidden sender";
constexpr char kOwnMarketURI[] = "system://marketplace/bob-market";

class NftCreateWalk : public TNftWalkTest {
 protected:
  NftCreateWalk() : TNftWalkTest(kNftCreateHost, kNftCreatePeerHost, "nft-create") {}
  // `text` typed over what `edit` holds: all of it chosen and deleted first.
  void TypeOver(QLineEdit* edit, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(Click(edit));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    ASSERT_NO_FATAL_FAILURE(Type(edit, text));
  }
  // The marketplace screen opened as the tests open it (the program has no
  // entry to it), the URI and the owner typed over what the screen keeps and
  // its button clicked.
  TContractAnyCreateForm* RegisterMarketplace(const std::string& uri, const std::string& owner) {
    UI().ShowAddAnyContract();
    auto* form = Active<TContractAnyCreateForm>();
    EXPECT_NE(form, nullptr) << Asked();
    if (form == nullptr) return nullptr;
    SettleAnimations();
    TypeOver(form->ShortNameEdit, uri);
    TypeOver(form->Edit1, owner);
    Click(form->EnterRectangle);
    return HasFatalFailure() ? nullptr : form;
  }
  // Back from the marketplace screen: the main menu.
  TNewMainMenuForm* LeaveMarketplace(TContractAnyCreateForm* form) {
    Click(form->UpperLayout->BackButton);
    EXPECT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << ActiveFormName();
    SettleAnimations();
    return Active<TNewMainMenuForm>();
  }
};

TEST_F(NftCreateWalk, SingleNftIsCreatedAndOnlyTheAdministratorRegistersAMarketplace) {
  // The operator's part: NUBX for account 2, which creates, and a holding
  // for account 3, which takes the fees; the two storages.
  TNewMainMenuForm* menu = SetUpNetwork({{"2", 100}, {"3", 1}});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  const std::string picture = Picture("lighthouse.png", Qt::darkCyan, 300);

  // Account 2: products, NFT, "Create NFT", "Single": the wizard.
  menu = SwitchTo("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  TNftListForm* list = OpenNftList(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(list, nullptr);
  TNftCreateForm* wizard = FillSingleNft(list, picture, kCreatedNftName, "5");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(wizard, nullptr);
  KeepPicture(wizard, "wizard");

  // Create: the fee panel, its total in NUBX.
  TNftCommissionsFrame* fees = AskNftFee(wizard);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(fees, nullptr);
  KeepPicture(wizard, "fees");
  EXPECT_EQ(fees->PaySymbol(), "NUBX");
  const long double total = fees->Commission();
  EXPECT_GT(total, 0);
  const std::string shown = fees->lbYouPay->text().toStdString();
  const long double before = Core().GetBalance("NUBX", false);
  ASSERT_GE(before, total) << "account 2 has " << Core().FormatAmount("NUBX", before, true);

  // Pay: the forging overlay, then the congratulation once the NFT is on chain.
  ASSERT_NO_FATAL_FAILURE(PayForNft(wizard));

  // The NUBX lost is the total shown: the figure, and the sum to the token's
  // smallest unit (the chain keeps amounts in its decimals).
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) < before; }, 60s)) << Asked();
  const long double lost = before - Core().GetBalance("NUBX", false);
  EXPECT_EQ(shown, Core().FormatAmount("NUBX", lost, true));
  const int decimals = TQueriesCore(*Core().Blockchain()).Tokens().GetBySymbol("NUBX").Decimals;
  EXPECT_LT(std::fabs(static_cast<double>(lost - total)), std::pow(10.0, -decimals))
      << Core().FormatAmount("NUBX", lost, true) << " lost, " << static_cast<double>(total) << " shown";

  // Continue: the NFT under Created.
  ASSERT_NO_FATAL_FAILURE(ContinueToCreated(wizard, list, kCreatedNftName));
  // The new NFT's tile shows the picture chosen as its data file.
  ASSERT_TRUE(RunUntil(
      [&] {
        SettleAnimations();
        TNftCreatedItemFrame* tile = Tile(list->CreatedFrames(), kCreatedNftName);
        return tile != nullptr && tile->PreviewFrame->ShowsPicture();
      },
      60s))
      << Tiles(list) << Asked();
  KeepPicture(list, "created");

  // Account 1, the administrator: the marketplace contract for account 2 is registered.
  ASSERT_NO_FATAL_FAILURE(BackToMenu());
  menu = SwitchTo("alice@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  TContractAnyCreateForm* market = RegisterMarketplace(TContractAnyCreateForm::kDefaultURI, "2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(market, nullptr);
  TQueriesContracts contracts(*Core().Blockchain());
  ASSERT_TRUE(RunUntil(
      [&] { return contracts.GetContract(TContractAnyCreateForm::kDefaultURI, false).ID != 0; }, 90s))
      << Asked();
  EXPECT_EQ(contracts.GetContract(TContractAnyCreateForm::kDefaultURI, false).OwnerID, 2);

  // Account 2 does the same for a market of its own (the taken URI is
  // refused before anything is sent): the node refuses the sender, its
  // network log says why, and no contract is added.
  menu = LeaveMarketplace(market);
  ASSERT_NE(menu, nullptr);
  menu = SwitchTo("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  const size_t logged = Log("net").size();
  market = RegisterMarketplace(kOwnMarketURI, "2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(market, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Log("net").find(kMarketRefusal, logged) != std::string::npos; }, 90s))
      << Asked() << Logs();
  EXPECT_EQ(TQueriesContracts(*Core().Blockchain()).GetContract(kOwnMarketURI, false).ID, 0);
}

}  // namespace
