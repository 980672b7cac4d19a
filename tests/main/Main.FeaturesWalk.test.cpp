// A payment contract and the node's power switch through the program's own
// screens: the real core on the one-machine network in this process
// (127.0.29.15). From the first start: the welcome pages, the network
// "local" and three accounts (the third takes the platform's fees). The first (the network's administrator)
// puts the platform's USD token NUBX on the chain and sends the second the contract fee; the second opens
// products → Payment Contract → Add Contract, types the vendor and the system name, answers the fee question
// OK, and once the block holds the contract the screen goes back to the list,
// which shows it. Then main menu → node: power off shows "offline", power on
// "Online" again. The pictures are kept in the build folder.
#include <QDate>

#include "Form.ContractCreate.h"
#include "Form.ContractList.h"
#include "Form.NewNode.h"
#include "Form.Products.h"
#include "Lib.UIText.h"
#include "ScreensWalk.h"
#include "UI.Helpers.h"

namespace {

constexpr char kSystemName[] = "bob_shop";

class FeaturesWalk : public TScreensWalkTest {
 protected:
  FeaturesWalk() : TScreensWalkTest(15, "features") {}
  // The administrator's part, by the core's own calls: NUBX on the chain and
  // 100 of it for account 2.
  void FundSecondAccount() {
    const auto today = static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    Core().DoCrowdsale("Zentalor USD", "Zentalor USD", "NUBX", 4, 0, 0, today, today, 1, 1, 0);
    ASSERT_TRUE(RunUntil(
        [&] {
          try {
            Core().MineCoin("NUBX", 1000);
            return true;
          } catch (const std::exception&) {
            return false;
          }
        },
        90s))
        << Asked();
    ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) >= 1000; }, 90s)) << Asked();
    Core().Transfer("NUBX", "2", 100);
    ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) <= 900; }, 90s)) << Asked();
  }
};

TEST_F(FeaturesWalk, TheSecondAccountAddsAPaymentContractAndTheNodeIsSwitchedOffAndOn) {
  ASSERT_NO_FATAL_FAILURE(WelcomeAndNetwork());
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->Rectangle2));
  ASSERT_NO_FATAL_FAILURE(Register("alice@example.com"));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TAccountsForm>()->CreateAccRectangle));
  ASSERT_NO_FATAL_FAILURE(Register("bob@example.com"));
  // Account 3 takes the platform's fees.
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TAccountsForm>()->CreateAccRectangle));
  ASSERT_NO_FATAL_FAILURE(Register("fees@example.com"));
  TNewMainMenuForm* menu = LogIn("alice@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 1);
  ASSERT_NO_FATAL_FAILURE(FundSecondAccount());

  // Log out (Backspace on the main menu) and in as the second account.
  QTest::keyClick(menu, Qt::Key_Backspace);
  ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 10s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->StartWorkRectangle));
  menu = LogIn("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 2);
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) == 100; }, 30s)) << Asked();

  // Products → Payment Contract → Add Contract.
  ASSERT_NO_FATAL_FAILURE(Click(menu->NavigationFrame->TabLayouts[3]));
  auto* products = Active<TProducts>();
  ASSERT_NE(products, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(products->ContractsItem));
  auto* list = Active<TContractListForm>();
  ASSERT_NE(list, nullptr) << Asked();
  EXPECT_TRUE(list->Rows().empty());
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(list->RectCreateNftButton));
  auto* create = Active<TContractCreateForm>();
  ASSERT_NE(create, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(create->VendorEdit, "Bob's corner shop"));
  ASSERT_NO_FATAL_FAILURE(Type(create->NameEdit, kSystemName));
  ASSERT_NO_FATAL_FAILURE(Click(create->CreateButton));
  ASSERT_TRUE(RunUntil([] { return OpenMessage() != nullptr; }, 10s)) << Asked();
  TKitDialog* fee = OpenMessage();
  EXPECT_EQ(DialogText(fee).rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u) << DialogText(fee);
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(fee->Frame()->OkButton()));

  // Once the block holds it, the screen goes back and the list shows it.
  const std::string uri = std::string("system://payments/") + kSystemName;
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::vector<TContractItemFrame*> rows = list->Rows();
        return Active<TContractListForm>() == list && rows.size() == 1 && rows[0]->Contract.URI == uri;
      },
      90s))
      << "owned " << Core().GetOwnedContracts().size() << ", rows " << list->Rows().size() << ", NUBX "
      << double(Core().GetBalance("NUBX", false)) << ", message "
      << (OpenMessage() != nullptr ? DialogText(OpenMessage()) : "none") << ", active "
      << (Application().ActiveForm() != nullptr ? typeid(*Application().ActiveForm()).name() : "none") << "; "
      << Asked();
  EXPECT_EQ(list->Rows()[0]->lblTitleAsset->text(), "Bob's corner shop");
  EXPECT_LT(Core().GetBalance("NUBX", false), 100) << "the fee is paid";
  KeepPicture(list, "contracts");

  // Back to the products (the savepoint), Home, and the node from the main menu.
  ASSERT_NO_FATAL_FAILURE(Click(list->NavigationBar->ToolButton2));
  products = Active<TProducts>();
  ASSERT_NE(products, nullptr) << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(products->NavigationFrame->TabLayouts[0]));
  menu = Active<TNewMainMenuForm>();
  ASSERT_NE(menu, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(menu->TopMiddleRectangle));
  auto* node = Active<TNewNodeForm>();
  ASSERT_NE(node, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return node->NodeStatusLabel->text() == UIText(TUIText::StatusOnline); }, 30s))
      << node->NodeStatusLabel->text().toStdString();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(node->PowerLayout));
  ASSERT_TRUE(RunUntil([&] { return node->NodeStatusLabel->text() == UIText(TUIText::StatusOffline); }, 30s))
      << Asked();
  EXPECT_FALSE(node->Connected());
  KeepPicture(node, "node-offline");
  ASSERT_NO_FATAL_FAILURE(Click(node->PowerLayout));
  ASSERT_TRUE(RunUntil([&] { return node->NodeStatusLabel->text() == UIText(TUIText::StatusOnline); }, 60s))
      << Asked();
  EXPECT_TRUE(node->Connected());
  KeepPicture(node, "node-online");
}

}  // namespace
