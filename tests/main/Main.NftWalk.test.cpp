// NFTs through the program's screens, tried as a new user would, on the
// one-machine network (127.0.29.11) whose node serves as the network's
// storage (a second white storage stands by on 127.0.29.111). From the first
// start: three accounts (account 3 takes the platform's fees); the first
// creates the platform tokens, its storage, and through the core an NFT and a
// collection of 3, each with a small PNG. Then the screens: products, NFT,
// the tiles with their pictures; the owned NFT's screen sends it to account
// 2; the collection's screen makes copies #1 and #2; account 2 finds the NFT
// sent under Owned. Pictures of the list and a detail are kept.
#include "Frame.NftCreateItem.h"
#include "Frame.NftCreateItemCongratulation.h"
#include "Frame.NftOwnedItem.h"
#include "NftWalk.h"

namespace {

constexpr int kNodeHost = 11;
constexpr int kPeerHost = 111;

class NftWalk : public TNftWalkTest {
 protected:
  NftWalk() : TNftWalkTest(kNodeHost, kPeerHost, "nft") {}
};

TEST_F(NftWalk, NftsAreListedSentAndCopied) {
  // The operator's part: NUBX for the fees, a NUBX holding for account 3,
  // which takes them, and the two storages.
  TNewMainMenuForm* menu = SetUpNetwork({{"3", 1}});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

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
        // At the window's width one tile fills the view: the other waits
        // scrolled out, its picture already in.
        for (const char* name : {"Sunset", "Birds"}) {
          bool pictured = false;
          for (TNftCreatedItemFrame* tile : list->CreatedFrames())
            if (tile->lbNftName->text().toStdString() == name && tile->PreviewFrame->ShowsPicture())
              pictured = true;
          if (!pictured) return false;
        }
        return Tile(list->CreatedFrames(), "Sunset") != nullptr ||
               Tile(list->CreatedFrames(), "Birds") != nullptr;
      },
      60s))
      << list->CreatedNfts().size() << " created; " << Tiles(list) << Asked() << Log("storage");
  KeepPicture(list, "list");

  // Owned: the single NFT's screen; Send to account 2.
  TNftItemForm* item = SendOwnedNft(list, "Sunset", "2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(item, nullptr);
  // The NFT's screen shows its picture, not its file's placeholder.
  ASSERT_TRUE(RunUntil([&] { return item->PreviewFrame->ShowsPicture(); }, 30s)) << Asked();
  KeepPicture(item, "item");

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
  EXPECT_TRUE(RunUntil([&] { return created->PreviewFrame->ShowsPicture(); }, 30s)) << Asked();
  KeepPicture(created, "created");
  for (const char* number : {"#1", "#2"}) {
    ASSERT_NO_FATAL_FAILURE(Click(created->RectButtonSendNft));
    SettleAnimations();
    ASSERT_NE(created->FCreateItemFrame, nullptr);
    EXPECT_TRUE(created->FCreateItemFrame->PreviewFrame->ShowsPicture())
        << "the copies panel shows the picture";
    EXPECT_EQ(created->FCreateItemFrame->SupplyEdit->text(), "1") << "one copy unless told";
    ASSERT_NO_FATAL_FAILURE(Click(created->FCreateItemFrame->CreateButton));
    ASSERT_TRUE(RunUntil(
        [&] {
          return created->FCongratulationFrame != nullptr && created->FCongratulationFrame->isVisible();
        },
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
  EXPECT_TRUE(
      RunUntil([&] { return Tile(list->OwnedFrames(), "Sunset")->PreviewFrame->ShowsPicture(); }, 60s))
      << "the NFT received shows its picture; " << Asked();
  KeepPicture(list, "owned");
}

}  // namespace
