#pragma once
// A walk through the NFT screens on the one-machine network whose node serves
// as the network's storage: three accounts from the first start (account 3
// takes the platform's fees), the platform tokens and the two storages of
// account 1, then the NFT list reached through the products.
#include <QImage>
#include <QTabBar>

#include "Form.NftCreated.h"
#include "Form.NftItem.h"
#include "Form.NftList.h"
#include "Form.Products.h"
#include "Frame.NftCreatedItem.h"
#include "Frame.NftPreview.h"
#include "ScenePicture.h"
#include "StorageNodeWalk.h"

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
  // The shown tile of `name` among `tiles`.
  template <class TTile>
  static TTile* Tile(const std::vector<TTile*>& tiles, const std::string& name) {
    for (TTile* tile : tiles)
      if (tile->isVisible() && tile->lbNftName->text().toStdString() == name) return tile;
    return nullptr;
  }
};
