#pragma once
// A walk through the NFT screens on the one-machine network whose node serves
// as the network's storage: three accounts from the first start (account 3
// takes the platform's fees), the platform tokens and the two storages of
// account 1, then the NFT list reached through the products.
#include <QImage>
#include <QTabBar>

#include "Form.NftCreate.h"
#include "Form.NftCreated.h"
#include "Form.NftItem.h"
#include "Form.NftList.h"
#include "Form.NftType.h"
#include "Form.Products.h"
#include "Frame.NftCreatedItem.h"
#include "Frame.NftPreview.h"
#include "Frame.NftSend.h"
#include "ScenePicture.h"
#include "StorageNodeWalk.h"

// What the core says while its last NFT creation is not yet on chain.
inline constexpr char kNftCreationPending[] = "another NFT creation is under way";

class TNftWalkTest : public TStorageNodeWalkTest {
 protected:
  using TStorageNodeWalkTest::TStorageNodeWalkTest;

  // From the first start: the three accounts, account 1 logged in with the
  // platform tokens, 1000 NUBX mined and `gifts` of it handed out, its two
  // storages registered. The main menu.
  TNewMainMenuForm* SetUpNetwork(const std::vector<std::pair<std::string, long double>>& gifts) {
    TNewMainMenuForm* menu = FirstStart({"alice@example.com", "bob@example.com", "carol@example.com"});
    if (HasFatalFailure() || menu == nullptr) return nullptr;
    menu = CreatePlatformTokens(menu);
    if (HasFatalFailure() || menu == nullptr) return nullptr;
    MineNubx(1000, gifts);
    if (HasFatalFailure()) return nullptr;
    Core().CreateStorage("node", 100 * 1024);
    StartPeerStorage();
    if (HasFatalFailure()) return nullptr;
    TQueriesStorage storages(*Core().Blockchain());
    const bool ready = RunUntil([&] { return storages.GetStorages().size() == 2; }, 90s);
    EXPECT_TRUE(ready) << Asked();
    return ready ? Active<TNewMainMenuForm>() : nullptr;
  }
  // A drawn scene under a sky of `color`, `side` pixels square, in the
  // documents folder; its path.
  static std::string Picture(const std::string& name, Qt::GlobalColor color, int side = 48) {
    std::filesystem::create_directories(TFolder::GetDocumentsPath());
    const std::string path = TFolder::Combine(TFolder::GetDocumentsPath(), name);
    const QImage image = ScenePicture(QSize(side, side), QColor(color));
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    return path;
  }
  // An NFT of `supply` made through the core with the picture as its data
  // file and its promo, as the creation screen gives a small picture, the
  // fee accepted; once it is on chain, its record.
  TNftCreated Forge(const std::string& name, uint64_t supply, const std::string& picture) {
    // The core lets the last creation go when its block step sees the NFT,
    // which may come just after the chain shows it: until then it says so.
    EXPECT_TRUE(RunUntil(
        [&] {
          try {
            Core().DoNftForge(name, name + " by the walk", "", "", false, false, false, 2.5L, {}, supply, "",
                              0, picture, 0, picture, 0, "");
            return true;
          } catch (const ERequireException& e) {
            if (std::string(e.what()) != kNftCreationPending) throw;
            return false;
          }
        },
        30s))
        << name;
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
  // "NFT" among the products: the NFT list.
  TNftListForm* OpenNftList(TNewMainMenuForm* menu) {
    TNftListForm* list = OpenProduct<TNftListForm>(menu, &TProducts::NftItem);
    if (list != nullptr) SettleAnimations();
    return list;
  }
  // The created tiles, for failure messages.
  static std::string Tiles(TNftListForm* list) {
    std::string text = "tab " + std::to_string(list->TabControl->currentIndex()) + " view " +
                       std::to_string(list->CreatedView->width()) + "x" +
                       std::to_string(list->CreatedView->height()) +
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
    ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, kWindowWait)) << Asked();
    SettleAnimations();
  }
  // On the NFT list, "Create NFT" and "Single": the wizard; `picture` chosen
  // through the file dialog, `name` and `royalty` typed.
  TNftCreateForm* FillSingleNft(TNftListForm* list, const std::string& picture, const std::string& name,
                                const std::string& royalty) {
    Click(list->CreateButton);
    auto* type = Active<TNftTypeForm>();
    EXPECT_NE(type, nullptr) << Asked();
    if (type == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    Click(type->Panel1);
    auto* wizard = Active<TNftCreateForm>();
    EXPECT_NE(wizard, nullptr) << Asked();
    if (wizard == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    EXPECT_TRUE(wizard->FIsSingle);
    ChooseFileThrough(wizard->DataUploadFrame->RectButtonUploadNewFile, picture);
    if (HasFatalFailure()) return nullptr;
    const bool chosen =
        RunUntil([&] { return wizard->DataUploadFrame->FDataFileName == picture; }, kWindowWait);
    EXPECT_TRUE(chosen) << wizard->DataUploadFrame->FDataFileName << "; " << Asked();
    if (!chosen) return nullptr;
    EXPECT_TRUE(wizard->DataUploadFrame->HasPreview());
    SettleAnimations();
    Type(wizard->NameEdit, name);
    Type(wizard->RoyaltyEdit, royalty);
    return HasFatalFailure() ? nullptr : wizard;
  }
  // Create on the filled wizard: its fee panel, once shown.
  TNftCommissionsFrame* AskNftFee(TNftCreateForm* wizard) {
    Click(wizard->CreateButton);
    if (HasFatalFailure()) return nullptr;
    const bool shown = RunUntil(
        [&] { return wizard->FCommissionsFrame != nullptr && wizard->FCommissionsFrame->isVisible(); }, 30s);
    EXPECT_TRUE(shown) << Asked();
    return shown ? wizard->FCommissionsFrame : nullptr;
  }
  // Pay on the fee panel: the forging overlay while the files upload, then
  // the congratulation once the NFT is on chain.
  void PayForNft(TNftCreateForm* wizard) {
    ASSERT_NO_FATAL_FAILURE(Click(wizard->FCommissionsFrame->RectButtonPay));
    bool forging = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          forging = forging || wizard->FExecuteFrame->isVisible();
          return wizard->FCongratulationFrame != nullptr && wizard->FCongratulationFrame->isVisible();
        },
        180s))
        << Asked() << Log("upload") << Log("storage");
    EXPECT_TRUE(forging) << "no forging overlay while the files upload";
    EXPECT_FALSE(wizard->FExecuteFrame->isVisible());
  }
  // Continue on the congratulation: back on `list`, the NFT `name` among the
  // created ones.
  void ContinueToCreated(TNftCreateForm* wizard, TNftListForm* list, const std::string& name) {
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(wizard->FCongratulationFrame->RectButtonOK));
    SettleAnimations();
    for (int step = 0; step < 2 && Active<TNftListForm>() == nullptr; ++step) {
      QTest::keyClick(Application().ActiveForm(), Qt::Key_Back);
      SettleAnimations();
    }
    ASSERT_EQ(Active<TNftListForm>(), list) << ActiveFormName();
    ASSERT_NO_FATAL_FAILURE(ChooseTab(list, 0));
    ASSERT_TRUE(RunUntil(
        [&] {
          SettleAnimations();
          return Tile(list->CreatedFrames(), name) != nullptr;
        },
        60s))
        << Tiles(list) << Asked();
  }
  // On `list`, Owned: the single NFT `name`'s screen, its Send to `account`;
  // once the NFT has left the account, its screen.
  TNftItemForm* SendOwnedNft(TNftListForm* list, const std::string& name, const std::string& account) {
    ChooseTab(list, 1);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return Tile(list->OwnedFrames(), name) != nullptr; }, 30s)) << Asked();
    if (Tile(list->OwnedFrames(), name) == nullptr) return nullptr;
    Click(Tile(list->OwnedFrames(), name)->RectButtonOpen);
    auto* item = Active<TNftItemForm>();
    EXPECT_NE(item, nullptr) << Asked();
    if (item == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    Click(item->RectButtonSendNft);
    SettleAnimations();
    Type(item->FSendFrame->AddressEdit, account);
    Click(item->FSendFrame->SendButton);
    if (HasFatalFailure()) return nullptr;
    // The question names the NFT and the receiver's account.
    SettleAnimations();
    TKitDialog* question = OpenMessage();
    EXPECT_NE(question, nullptr) << Asked();
    if (question == nullptr) return nullptr;
    EXPECT_NE(DialogText(question).find(name), std::string::npos) << DialogText(question);
    Click(question->Frame()->OkButton());
    if (HasFatalFailure()) return nullptr;
    const int64_t sent = item->FNft.ItemID;
    const bool gone = RunUntil([&] { return !Core().GetNftItem(sent).IsOwned; }, 90s);
    EXPECT_TRUE(gone) << Asked();
    return gone ? item : nullptr;
  }
  // The tab `index` of the list chosen on its tab bar.
  void ChooseTab(TNftListForm* list, int index) {
    QTabBar* bar = list->TabControl->tabBar();
    ASSERT_NO_FATAL_FAILURE(Click(bar, bar->tabRect(index).center()));
    ASSERT_EQ(list->TabControl->currentIndex(), index);
    SettleAnimations();
  }
  // The shown tile of `name` among `tiles`.
  template <class TTile>
  static TTile* Tile(const std::vector<TTile*>& tiles, const std::string& name) {
    for (TTile* tile : tiles)
      if (tile->isVisible() && tile->lbNftName->text().toStdString() == name) return tile;
    return nullptr;
  }
};
