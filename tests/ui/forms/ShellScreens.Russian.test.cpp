// Under the Russian language every text of the table that the shell screens
// show is its Russian entry.
#include "Form.AccountAddress.h"
#include "Form.NodeUpdate.h"
#include "Form.Products.h"
#include "Form.QuickAccess.h"
#include "Form.ViewJSON.h"
#include "Frame.Waiting.h"
#include "Frame.WalletsReplenish.h"
#include "Lib.UIText.h"
#include "ShellFormsTestSupport.h"

namespace {

// The UI language is set through a free function and not held by the fixture, so it must be put
// back after each test, or later tests in the same run would start in Russian.
class ShellScreensRussian : public ShellFormsTest {
 protected:
  // The language goes in before the base set-up, so whatever the base builds is already made under
  // Russian.
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    ShellFormsTest::SetUp();
  }
  // The base is torn down first, so its screens never live through the switch back to English.
  void TearDown() override {
    ShellFormsTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// The forms are built directly on the stack, with no UI core showing them, so the texts checked
// are those the forms take on by themselves. Each row ties one label to its number in the text
// table.
TEST_F(ShellScreensRussian, EveryTableTextShowsItsRussianEntry) {
  TFormQuickAccess quickAccess;
  TProducts products;
  // The click comes before the comparison, so the rows of the products form, entry 515 on
  // lblNewSeeAll among them, describe the form as it stands after it.
  products.lblNewSeeAllClick();
  TNodeUpdateForm update;
  TViewJSONForm viewer;
  TAccountAddressForm address;
  TWaitingFrame waiting;
  TWalletsReplenish deposit;
  const struct {
    const char* Where;
    const QLabel* Label;
    int Number;
  } cases[] = {
      {"quick access: title", quickAccess.lblQuickAccess, 439},
      {"quick access: export", quickAccess.Label6, 435},
      {"quick access: update", quickAccess.Label2, 296},
      {"quick access: log out", quickAccess.Label3, 440},
      {"quick access: cancel", quickAccess.NavigationBar->BackButton->Text, 282},
      {"products: caption", products.NavigationBar->Caption, 401},
      {"products: applications", products.lblApplications, 505},
      {"products: all", products.lblNew, 514},
      {"products: see new", products.lblNewSeeAll->Caption, 515},
      {"products: popular", products.lblGames, 825},
      {"products: exchange", products.DexItem->lblTitleAsset, 509},
      {"products: chat", products.ChatItem->lblTitleAsset, 510},
      {"products: coin", products.CoinItem->lblTitleAsset, 496},
      {"products: dice", products.DiceItem->lblTitleAsset, 512},
      {"products: storage", products.StorageItem->lblTitleAsset, 511},
      {"products: import", products.ImportItem->lblTitleAsset, 311},
      {"update: current", update.TitleLabel, 297},
      {"update: available", update.Label4, 310},
      {"update: button", update.Text1, 296},
      {"viewer: back", viewer.Label5, 8},
      {"address: title", address.Label1, 289},
      {"address: create", address.Label2, 121},
      {"address: skip", address.lblReturn, 47},
      {"waiting: download", waiting.ButtonLabel, 879},
      {"deposit: address caption", deposit.WalletAddressLabel, 270},
      {"deposit: address until shown", deposit.AddressValueLabel, 453},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageRussian));
    // This second check catches a table entry that was never translated: the first would still
    // pass if both languages held the same text. A text that is spelt alike in both languages
    // therefore cannot have a row here.
    EXPECT_NE(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageEnglish));
  }
  // The search hint is a placeholder and not a label's text, so it cannot be a row of the table
  // and is compared on its own.
  EXPECT_EQ(products.SearchEdit->placeholderText().toStdString(),
            GetUIText(TUIText::Search, kUILanguageRussian));
}

}  // namespace
