// Under the Russian language every text of the table that the NFT list, its
// tiles and the market states show is its Russian entry, and none of them
// its English one.
#include <set>

#include "Form.NftList.h"
#include "Lib.UIText.h"
#include "NftScreensTestSupport.h"

namespace {

using TNftTexts = std::set<std::string>;

class NftListScreensRussian : public NftScreensTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    NftScreensTest::SetUp();
    RegisterNftListScreen();
  }
  void TearDown() override {
    NftScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  // The labels shown on the list's current tab and the tab captions.
  TNftTexts Texts(const TNftListForm* form) const {
    TNftTexts texts;
    for (const QLabel* label : form->findChildren<QLabel*>())
      if (label->isVisible()) texts.insert(label->text().toStdString());
    for (int i = 0; i < form->TabControl->count(); ++i)
      texts.insert(form->TabControl->tabText(i).toStdString());
    return texts;
  }
};

TEST_F(NftListScreensRussian, EveryTableTextShowsItsRussianEntry) {
  UI->TUICore::ShowNftList();
  auto* form = dynamic_cast<TNftListForm*>(UI->ScreenForm(TScreenSlot::NftList));
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  const TNftTexts empty = Texts(form);

  TNftItem item;
  item.ItemID = 4;
  item.TotalSupply = 3;
  item.ItemNumber = 2;
  item.IsUploading = true;
  UI->NftOwnedUpdate({item});
  const TNftTexts owned = Texts(form);

  TNftMarket entry;
  entry.ItemID = 5;
  entry.Symbol = "ZBTC";
  entry.DealerName = "Shop";
  entry.AuctionPeriod = "P30D";
  entry.IsRequest = entry.IsRejected = entry.IsApproved = entry.IsSold = entry.IsAvailabe = entry.IsOwned =
      true;
  UI->NftMarketUpdate({entry});
  form->TabControl->setCurrentWidget(form->MarketTab);
  QCoreApplication::processEvents();
  const TNftTexts market = Texts(form);

  const struct {
    const char* Where;
    const TNftTexts& Texts;
    std::vector<int> Numbers;
  } cases[] = {
      {"empty", empty, {750, 774, 773, 775, 823, 824, 729}},
      {"owned", owned, {773, 776, 854}},
      {"market", market, {775, 877, 802, 175, 282, 809, 804, 796, 798, 799, 800, 801, 807, 826}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    ExpectRussianEntries(c.Texts, c.Numbers);
  }
  // The copies badge, built from its Russian entry.
  EXPECT_EQ(owned.count(GetUIText(TUIText::CopyNoun, kUILanguageRussian) + " 2/3"), 1u);
}

}  // namespace
