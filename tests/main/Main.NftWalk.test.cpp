// NFTs through the program's screens, tried as a new user would, on the
// one-machine network (127.0.29.11) whose node serves as the network's
// storage (a second white storage stands by on 127.0.29.111). From the first
// start: three accounts (account 3 takes the platform's fees); the first
// creates the platform tokens, its storage, and through the core an NFT and a
// collection of 3, each with a small PNG. Then the screens: products, NFT,
// the tiles with their pictures; the owned NFT's screen sends it to account
// 2; the collection's screen makes copies #1 and #2; account 2 finds the NFT
// sent under Owned. Pictures of the list and a detail are kept.
#include <QImage>
#include <QTabBar>

#include "Form.NftCreated.h"
#include "Form.NftItem.h"
#include "Form.NftList.h"
#include "Frame.NftCreateItem.h"
#include "Frame.NftCreateItemCongratulation.h"
#include "Frame.NftCreatedItem.h"
#include "Frame.NftOwnedItem.h"
#include "Frame.NftPreview.h"
#include "Frame.NftSend.h"
#include "Form.Products.h"
#include "StorageNodeWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNodeHost = 11;
constexpr int kPeerHost = 111;

class NftWalk : public TStorageNodeWalkTest {
 protected:
  NftWalk() : TStorageNodeWalkTest(kNodeHost, kPeerHost, "nft") {}
  // A small picture of one colour in the documents folder; its path.
  static std::string Picture(const std::string& name, Qt::GlobalColor color) {
    fs::create_directories(TFolder::GetDocumentsPath());
    const std::string path = TFolder::Combine(TFolder::GetDocumentsPath(), name);
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    return path;
  }
  // An NFT of `supply` made through the core with the picture as its data
  // file and its promo, as the creation screen gives a small picture, the
  // fee accepted; once it is on chain, its record.
  // The core takes a new creation once it has seen the last one in a block, a
  // moment after the NFT is on chain: until then it is tried again.
  TNftCreated Forge(const std::string& name, uint64_t supply, const std::string& picture) {
    EXPECT_TRUE(RunUntil(
        [&] {
          try {
            Core().DoNftForge(name, name + " by the walk", "", "", false, false, false, 2.5L, {}, supply, "", 0,
                              picture, 0, picture, 0, "");
            return true;
          } catch (const ERequireException& e) {
            if (std::string(e.what()) != "another NFT creation is under way") throw;
            return false;
          }
        },
        30s));
    Core().ConfirmResult(true, kConfirmNftForge);
    TNftCreated made;
    EXPECT_TRUE(RunUntil(
        [&] {
          // NFTs are numbered in order from 1; one not yet on chain is refused.
          for (int64_t id = 1; id <= 2 && made.NftID == 0; ++id) try {
              if (const TNftCreated nft = Core().GetNftCreated(id); nft.Name == name) made = nft;
            } catch (const ERequireException&) {
            }
          return made.NftID != 0;
        },
        120s))
        << name << ": " << Asked() << Log("upload") << Log("storage");
    return made;
  }
  // Products, then its row "NFT": the NFT list.
  TNftListForm* OpenNftList(TNewMainMenuForm* menu) {
    Click(menu->NavigationFrame->TabLayouts[3]);
    auto* products = Active<TProducts>();
    EXPECT_NE(products, nullptr) << Asked();
    if (products == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    if (!products->NftItem->isVisible()) Click(products->lblNewSeeAll);
    SettleAnimations();
    Click(products->NftItem);
    auto* list = Active<TNftListForm>();
    EXPECT_NE(list, nullptr) << Asked();
    if (list != nullptr) SettleAnimations();
    return HasFatalFailure() ? nullptr : list;
  }
  // The created tiles, for failure messages.
  static std::string Tiles(TNftListForm* list) {
    std::string text = "tab " + std::to_string(list->TabControl->currentIndex()) + " view " +
                       std::to_string(list->CreatedView->width()) + "x" + std::to_string(list->CreatedView->height()) +
                       (list->CreatedView->isVisible() ? " shown; " : " hidden; ") + "active " +
                       (Application().ActiveForm() == list ? "list; " : "other; ");
    for (TNftCreatedItemFrame* tile : list->CreatedFrames())
      text += tile->lbNftName->text().toStdString() + (tile->isVisible() ? " shown" : " hidden") +
              (tile->PreviewFrame->ShowsPicture() ? " with its picture; " : "; ");
    return text;
  }
  // Back through the NFT screens to the products, then its home tab: the main menu.
  void BackToMenu() {
    for (int step = 0; step < 4 && Active<TProducts>() == nullptr; ++step) {
      if (auto* item = Active<TNftItemForm>()) {
        ASSERT_NO_FATAL_FAILURE(Click(item->NavigationBar->BackButton));
      } else if (auto* created = Active<TNftCreatedForm>()) {
        ASSERT_NO_FATAL_FAILURE(Click(created->NavigationBar->BackButton));
      } else if (auto* list = Active<TNftListForm>()) {
        ASSERT_NO_FATAL_FAILURE(Click(list->NavigationBar->BackButton));
      }
      SettleAnimations();
    }
    auto* products = Active<TProducts>();
    ASSERT_NE(products, nullptr) << Asked();
    ASSERT_NO_FATAL_FAILURE(Click(products->NavigationFrame->TabLayouts[0]));
    ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
    SettleAnimations();
  }
  // The tab `index` of the list chosen on its tab bar.
  void ChooseTab(TNftListForm* list, int index) {
    QTabBar* bar = list->TabControl->tabBar();
    ASSERT_NO_FATAL_FAILURE(Click(bar, bar->tabRect(index).center()));
    ASSERT_EQ(list->TabControl->currentIndex(), index);
    SettleAnimations();
  }
  // The tile of `name` among `tiles`, once it shows its picture.
  template <class TTile>
  static TTile* Tile(const std::vector<TTile*>& tiles, const std::string& name) {
    for (TTile* tile : tiles)
      if (tile->isVisible() && tile->lbNftName->text().toStdString() == name) return tile;
    return nullptr;
  }
};

TEST_F(NftWalk, NftsAreListedSentAndCopied) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com", "bob@example.com", "carol@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // The operator's part: NUBX for the fees, a NUBX holding for account 3,
  // which takes them, and the two storages.
  ASSERT_NO_FATAL_FAILURE(MineNubx(1000, {{"3", 1}}));
  Core().CreateStorage("node", 100 * 1024);
  ASSERT_NO_FATAL_FAILURE(StartPeerStorage());
  TQueriesStorage storages(*Core().Blockchain());
  ASSERT_TRUE(RunUntil([&] { return storages.GetStorages().size() == 2; }, 90s)) << Asked();

  const TNftCreated single = Forge("Sunset", 1, Picture("sunset.png", Qt::red));
  ASSERT_FALSE(HasFailure());
  const TNftCreated collection = Forge("Birds", 3, Picture("birds.png", Qt::blue));
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(single.TotalSupply, 1u);
  EXPECT_EQ(collection.TotalSupply, 3u);
  menu = Active<TNewMainMenuForm>();
  ASSERT_NE(menu, nullptr) << Asked();

  // Products, NFT (on Owned); Created: both NFTs as tiles with their pictures.
  TNftListForm* list = OpenNftList(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(list, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseTab(list, 0));
  ASSERT_TRUE(RunUntil(
      [&] {
        SettleAnimations();
        for (const char* name : {"Sunset", "Birds"}) {
          TNftCreatedItemFrame* tile = Tile(list->CreatedFrames(), name);
          if (tile == nullptr || !tile->PreviewFrame->ShowsPicture()) return false;
        }
        return true;
      },
      60s))
      << list->CreatedNfts().size() << " created; " << Tiles(list) << Asked() << Log("storage");
  KeepPicture(list, "list");

  // Owned: the single NFT's screen; Send to account 2.
  ASSERT_NO_FATAL_FAILURE(ChooseTab(list, 1));
  ASSERT_TRUE(RunUntil([&] { return Tile(list->OwnedFrames(), "Sunset") != nullptr; }, 30s)) << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(Tile(list->OwnedFrames(), "Sunset")->RectButtonOpen));
  auto* item = Active<TNftItemForm>();
  ASSERT_NE(item, nullptr) << Asked();
  KeepPicture(item, "item");
  ASSERT_NO_FATAL_FAILURE(Click(item->RectButtonSendNft));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(item->FSendFrame->AddressEdit, "2"));
  ASSERT_NO_FATAL_FAILURE(Click(item->FSendFrame->SendButton));
  const int64_t sent = item->FNft.ItemID;
  ASSERT_TRUE(RunUntil([&] { return !Core().GetNftItem(sent).IsOwned; }, 90s)) << Asked();

  // The collection's screen: "Create copy" twice (a collection is made
  // without copies), each named by its number: #1, then #2.
  SettleAnimations();
  if (Active<TNftItemForm>() == item) {
    ASSERT_NO_FATAL_FAILURE(Click(item->NavigationBar->BackButton));
  }
  ASSERT_TRUE(RunUntil([&] { return Active<TNftListForm>() == list; }, 10s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(ChooseTab(list, 0));
  ASSERT_NO_FATAL_FAILURE(Click(Tile(list->CreatedFrames(), "Birds")->RectButtonOpen));
  auto* created = Active<TNftCreatedForm>();
  ASSERT_NE(created, nullptr) << Asked();
  SettleAnimations();
  for (const char* number : {"#1", "#2"}) {
    ASSERT_NO_FATAL_FAILURE(Click(created->RectButtonSendNft));
    SettleAnimations();
    ASSERT_NE(created->FCreateItemFrame, nullptr);
    EXPECT_EQ(created->FCreateItemFrame->SupplyEdit->text(), "1") << "one copy unless told";
    ASSERT_NO_FATAL_FAILURE(Click(created->FCreateItemFrame->CreateButton));
    ASSERT_TRUE(RunUntil(
        [&] { return created->FCongratulationFrame != nullptr && created->FCongratulationFrame->isVisible(); },
        90s))
        << number << ": " << Asked();
    SettleAnimations();
    EXPECT_NE(created->FCongratulationFrame->CreatedLabel->text().indexOf(number), -1)
        << created->FCongratulationFrame->CreatedLabel->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(Click(created->FCongratulationFrame->ContinueButton));
    SettleAnimations();
  }

  // Account 2: products, NFT, Owned: the NFT sent.
  ASSERT_NO_FATAL_FAILURE(BackToMenu());
  menu = SwitchTo("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  list = OpenNftList(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(list, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseTab(list, 1));
  ASSERT_TRUE(RunUntil([&] { return Tile(list->OwnedFrames(), "Sunset") != nullptr; }, 30s)) << Asked();
}

}  // namespace
