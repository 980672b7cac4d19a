#include "UI.Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"

namespace {

TEST(SymbolResource, CreateBySymbolFollowsTheTable) {
  struct TCase {
    const char* Symbol;
    bool Cloud;
    TSymbolResource Expected;
  };
  const TCase cases[] = {
      {"zbtc",
       false,
       {"clouds_emblem_BTC", "cloud_emblem_BTC", "BTC", "cloud_back_BTC", "cloud_background_BTC", 0,
        0xFFFC6153}},
      {"usdt",
       true,
       {"clouds_emblem_USDT", "cloud_emblem_USDT", "ETH", "cloud_back_ETH", "cloud_background_ETH", 2,
        0xFF0D1B40}},
      {"usdt",
       false,
       {"wallets_emblem_usdt", "wallet_emblem_usdt", "usdt", "wallet_back_usdt", "wallet_background_usdt", -1,
        0xFF1167E7}},
      {"tron_usdt",
       false,
       {"clouds_emblem_tron_usdt", "cloud_emblem_tron_usdt", "TRON", "cloud_back_ETH", "cloud_background_ETH",
        2, 0xFF0D1B40}},
      {"ZTON",
       true,
       {"clouds_emblem_ZTON", "cloud_emblem_ZTON", "TON", "cloud_back_TON", "cloud_background_TON", -1,
        0xFF53A6F1}},
      {"QVX",
       false,
       {"wallets_emblem_QVX", "wallet_emblem_QVX", "QVX", "wallet_back_QVX", "wallet_background_QVX", -1,
        0xFF2D0B7A}},
      {"Gold",
       true,
       {"wallets_emblem_Gold", "wallet_emblem_Gold", "Gold", "wallet_back_Gold", "wallet_background_Gold", -1,
        0xFF1167E7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    const TSymbolResource r = TSymbolResource::CreateBySymbol(c.Symbol, c.Cloud);
    EXPECT_EQ(r.Icon, c.Expected.Icon);
    EXPECT_EQ(r.Image, c.Expected.Image);
    EXPECT_EQ(r.Card, c.Expected.Card);
    EXPECT_EQ(r.Back, c.Expected.Back);
    EXPECT_EQ(r.Background, c.Expected.Background);
    EXPECT_EQ(r.ImageIndex, c.Expected.ImageIndex);
    EXPECT_EQ(r.Color, c.Expected.Color);
  }
}

TEST(ResourcesForm, SymbolImageIndexAndFileStyles) {
  const std::pair<const char*, int> indexes[] = {{"btc", 0},   {"ZBTC", 0}, {"zltc", 1}, {"ETH", 2},
                                                 {"jxt", 3},   {"usdt", 2}, {"NUBX", 5}, {"qvx", 4},
                                                 {"DOGE", -1}, {"", -1}};
  for (const auto& [symbol, index] : indexes) {
    EXPECT_EQ(TResourcesForm::GetSymbolImageIndex(symbol, -1), index) << symbol;
  }
  EXPECT_EQ(TResourcesForm::GetSymbolImageIndex("DOGE", 7), 7);
  EXPECT_EQ(TResourcesForm::GetFileImageStyle("photo.JPG", false), "imagefile");
  EXPECT_EQ(TResourcesForm::GetFileImageStyle("notes.pdf", true), "docfilelarge");
  EXPECT_EQ(TResourcesForm::GetFileImageStyle("README", false), "otherfile");
  EXPECT_EQ(TResourcesForm::GetFileImageStyle("README", true), "otherfilelarge");
}

class ResourcesFormTest : public testing::Test {
 protected:
  std::string WritePicture(const std::string& name, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const std::string path = Folder.File(name);
    image.save(QString::fromStdString(path), "PNG");
    return path;
  }

  TTempFolder Folder{"zt_ui_resources"};
  TResourcesForm Form;
};

TEST_F(ResourcesFormTest, LooksUpResourcesFirstThenTheCache) {
  EXPECT_FALSE(Form.CanShow());
  const QImage* jxt = Form.GetBitmap("wallet_emblem_JXT");
  ASSERT_NE(jxt, nullptr);
  EXPECT_EQ(Form.GetBitmapDefault("wallet_emblem_NONE", "wallet_emblem_JXT"), jxt);
  EXPECT_EQ(Form.GetBitmapDefault("wallet_emblem_NONE", "also_none"), nullptr);
  // A path shape is no image.
  EXPECT_NE(Form.GetStyleResource("path_close"), nullptr);
  EXPECT_EQ(Form.GetBitmap("path_close"), nullptr);
  EXPECT_EQ(Form.GetMultiResBitmapDefault("path_close", "wallet_emblem_JXT"),
            Form.GetMultiResBitmap("wallet_emblem_JXT"));

  const std::string logo = WritePicture("logo.png", QSize(16, 16));
  Form.AddCacheSymbolImage("GOLD", logo);
  const QImage* gold = nullptr;
  ASSERT_TRUE(Form.TryGetBitmap("wallet_emblem_GOLD", gold));
  EXPECT_EQ(gold->size(), QSize(16, 16));
  EXPECT_NE(Form.GetBitmap("wallets_emblem_GOLD"), nullptr);
  // A cached logo never hides a built-in picture of the same name.
  Form.AddCacheSymbolImage("JXT", logo);
  EXPECT_EQ(Form.GetBitmap("wallet_emblem_JXT"), jxt);
  // Caching again replaces.
  Form.AddCacheSymbolImage("GOLD", WritePicture("logo2.png", QSize(8, 8)));
  EXPECT_EQ(Form.GetBitmap("wallet_emblem_GOLD")->size(), QSize(8, 8));
  EXPECT_EQ(Form.CacheResources.Count(), 4u);

  Form.ClearCacheResources();
  EXPECT_EQ(Form.CacheResources.Count(), 0u);
  EXPECT_EQ(Form.GetStyleResource("wallet_emblem_GOLD"), nullptr);
  EXPECT_EQ(Form.GetBitmapDefault("wallet_emblem_GOLD", "wallet_emblem_JXT"), jxt);
}

TEST_F(ResourcesFormTest, LeavesBadLogosUncached) {
  const std::string text = Folder.File("logo.png");
  std::ofstream(text) << "not a picture";
  const std::string huge = WritePicture("huge.png", QSize(TResourcesForm::kMaxLogoSide + 1, 2));
  for (const std::string& file : {text, huge, Folder.File("missing.png")}) {
    EXPECT_NO_THROW(Form.AddCacheSymbolImage("BAD", file)) << file;
    EXPECT_EQ(Form.GetStyleResource("wallet_emblem_BAD"), nullptr) << file;
  }
  // A failed load also drops what was cached before under the name.
  Form.AddCacheSymbolImage("BAD", WritePicture("good.png", QSize(4, 4)));
  Form.AddCacheSymbolImage("BAD", text);
  EXPECT_EQ(Form.CacheResources.Count(), 0u);
}

}  // namespace
