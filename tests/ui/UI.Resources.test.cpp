#include "UI.Artwork.h"
#include "UI.Resources.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QWidget>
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

// Something of the picture is drawn: not every pixel is clear.
bool Painted(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

TEST_F(ResourcesFormTest, LooksUpResourcesFirstThenTheCache) {
  EXPECT_FALSE(Form.CanShow());
  const QImage* jxt = Form.GetBitmap("wallet_emblem_JXT");
  ASSERT_NE(jxt, nullptr);
  EXPECT_EQ(Form.GetBitmapDefault("wallet_emblem_NONE", "wallet_emblem_JXT"), jxt);
  EXPECT_EQ(Form.GetBitmapDefault("wallet_emblem_NONE", "also_none"), nullptr);
  // Each platform token has an emblem of its own, none borrows another's.
  for (const char* symbol : {"QVX", "NUBX"}) {
    const QImage* own = Form.GetBitmap(std::string("wallet_emblem_") + symbol);
    EXPECT_NE(own, nullptr) << symbol;
    EXPECT_NE(own, jxt) << symbol;
  }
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

// Both names of a ticker's logo share one decoded picture: a logo costs one
// decode, not one per name.
TEST_F(ResourcesFormTest, DecodesALogoOnceForBothNames) {
  const int64_t before = Form.LogoDecodes();
  Form.AddCacheSymbolImage("GOLD", WritePicture("logo.png", QSize(16, 16)));
  EXPECT_EQ(Form.LogoDecodes() - before, 1);
  const QImage* wallet = Form.GetBitmap("wallet_emblem_GOLD");
  const QImage* wallets = Form.GetBitmap("wallets_emblem_GOLD");
  ASSERT_NE(wallet, nullptr);
  ASSERT_NE(wallets, nullptr);
  EXPECT_EQ(wallet->size(), QSize(16, 16));
  EXPECT_EQ(wallet->constBits(), wallets->constBits());
}

// A picture is kept at the size the screens show it at, its shape kept: its
// shorter side at most the tile's, its longer one at most four times that
// (the decoder's fit rounds a side down).
TEST_F(ResourcesFormTest, CachesALargePictureScaledToTheTilesSide) {
  const struct {
    QSize File, Cached;
  } cases[] = {
      {{4032, 3024}, {853, 640}}, {{3024, 4032}, {639, 853}},  {{4096, 4096}, {640, 640}},
      {{2048, 100}, {2048, 100}}, {{8192, 2048}, {2560, 640}}, {{100, 8000}, {32, 2560}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.File.width()) + "x" + std::to_string(c.File.height()));
    Form.AddCacheSymbolImage("BIG", WritePicture("big.png", c.File));
    const QImage* cached = Form.GetBitmap("wallet_emblem_BIG");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->size(), c.Cached);
  }
}

TEST_F(ResourcesFormTest, LeavesBadLogosUncached) {
  const std::string text = Folder.File("logo.png");
  std::ofstream(text) << "not a picture";
  const std::string huge = WritePicture("huge.png", QSize(4097, 4096));
  for (const std::string& file : {text, huge, Folder.File("missing.png")}) {
    EXPECT_NO_THROW(Form.AddCacheSymbolImage("BAD", file)) << file;
    EXPECT_EQ(Form.GetStyleResource("wallet_emblem_BAD"), nullptr) << file;
  }
  // A failed load also drops what was cached before under the name.
  Form.AddCacheSymbolImage("BAD", WritePicture("good.png", QSize(4, 4)));
  Form.AddCacheSymbolImage("BAD", text);
  EXPECT_EQ(Form.CacheResources.Count(), 0u);
}

// The names the screens look up, with the kind each lookup relies on.
TEST_F(ResourcesFormTest, HoldsEveryNamedPictureAtEachScale) {
  const char* const images[] = {"ETH",
                                "wallet_back_QVX",
                                "acc_logo_0",
                                "acc_logo_9",
                                "wallet_back_JXT",
                                "JXT",
                                "wallet_emblem_JXT",
                                "clouds_emblem_BTC",
                                "cloud_back_LTC",
                                "cloud_back_ETH",
                                "cloud_back_BTC",
                                "cloud_emblem_LTC",
                                "cloud_emblem_ETH",
                                "wallet_emblem_QVX",
                                "wallet_background_JXT",
                                "cloud_background_LTC",
                                "cloud_background_BTC",
                                "cloud_background_ETH",
                                "wallet_background_QVX",
                                "cloud_emblem_BTC",
                                "clouds_emblem_ETH",
                                "wallets_emblem_QVX",
                                "clouds_emblem_TRX",
                                "clouds_emblem_LTC",
                                "wallets_emblem_JXT",
                                "BTC",
                                "LTC",
                                "QVX",
                                "PopupCloud_right",
                                "PopupCloud_left",
                                "logo_dex",
                                "button_copy",
                                "button_clear",
                                "button_menu",
                                "button_back",
                                "button_close",
                                "logo_zentalor",
                                "logosmall_zentalor",
                                "emblem_nft",
                                "logo_author",
                                "logo_zentalor2",
                                "logo_zentalor3",
                                "nft_singletoken",
                                "nft_multipletoken",
                                "wallets_emblem_NUBX",
                                "wallet_emblem_NUBX",
                                "NUBX",
                                "marketplace_default",
                                "logo_nft",
                                "logo_storage",
                                "error",
                                "logo_node",
                                "logo_chat",
                                "logo_pay",
                                "logo_coin",
                                "logo_token",
                                "logo_nft2",
                                "logo_dice",
                                "image_withdraw",
                                "image_deposit",
                                "cloud_background_USDT",
                                "cloud_emblem_USDT",
                                "clouds_emblem_USDT",
                                "logo_authormicro",
                                "logo_authorsmall",
                                "logo_authornonce",
                                "logo_staking",
                                "logo_staking2",
                                "logo_staking3",
                                "cloud_emblem_TRX",
                                "clouds_emblem_TRON_USDT",
                                "cloud_emblem_TRON_USDT",
                                "logo_import",
                                "logo_listing",
                                "cloud_back_TON",
                                "cloud_background_TON",
                                "cloud_emblem_TON",
                                "clouds_emblem_TON",
                                "TON",
                                "logo_chat_new",
                                "logo_coin_new",
                                "logo_dex_new",
                                "logo_import_new",
                                "logo_pay_new",
                                "logo_storage_new",
                                "NoAccountsImage",
                                "WelcomeTwoOneImage",
                                "WelcomeThreeOneImage",
                                "WelcomeThreeTwoImage",
                                "WelcomeThreeThreeImage",
                                "WelcomeFourOneImage",
                                "Image1",
                                "TwoFactorImage",
                                "ScanQRImage",
                                "FaceIDImage",
                                "MailImage",
                                "MoreStyle"};
  const char* const paths[] = {"path_close",          "path_dropdown",   "path_dropdown2",  "path_menu",
                               "path_back",           "path_back_white", "path_menu_white", "path_share",
                               "path_exchange_white", "path_eye"};
  EXPECT_EQ(Form.Resources.Count(), 115u);
  for (const char* name : images) {
    const TMultiResBitmap* bitmap = Form.GetMultiResBitmap(name);
    ASSERT_NE(bitmap, nullptr) << name;
    for (double scale : bitmap->Scales()) {
      const QImage* image = bitmap->Bitmap(scale);
      ASSERT_NE(image, nullptr) << name << " at " << scale;
      EXPECT_EQ(image->devicePixelRatio(), scale) << name;
      EXPECT_TRUE(Painted(*image)) << name << " at " << scale;
    }
    EXPECT_GE(bitmap->Count(), 2u) << name;
  }
  for (const char* name : paths) {
    const auto* path = dynamic_cast<TPathObject*>(Form.GetStyleResource(name));
    ASSERT_NE(path, nullptr) << name;
    // Drawn in the icons' 24 x 24 box.
    EXPECT_FALSE(path->Data.isEmpty()) << name;
    EXPECT_TRUE(QRectF(0, 0, 24, 24).contains(path->Data.boundingRect())) << name;
  }
  // The nearest scale at or above the screen's, else the largest.
  const TMultiResBitmap* card = Form.GetMultiResBitmap("BTC");
  EXPECT_EQ(card->Bitmap(1.5)->devicePixelRatio(), 2);
  EXPECT_EQ(card->Bitmap(4)->devicePixelRatio(), 3);
  EXPECT_EQ(card->Bitmap(1)->size(), QSize(300, 180));

  const std::pair<const TStyleBook*, size_t> books[] = {
      {&Form.StorageResources, 16}, {&Form.sbLogos, 2}, {&Form.sbFooterIcons, 14}};
  for (const auto& [book, count] : books) EXPECT_EQ(book->Count(), count);
  for (const char* name : {"imagefilelarge", "docsfolder", "fileonline"}) {
    auto* image = dynamic_cast<TImageObject*>(Form.StorageResources.Find(name));
    ASSERT_NE(image, nullptr) << name;
    EXPECT_NE(image->MultiResBitmap.Bitmap(1), nullptr) << name;
  }
  EXPECT_NE(Form.sbLogos.Find("logo_dex_34"), nullptr);
  EXPECT_NE(Form.sbFooterIcons.Find("StarIconPassive"), nullptr);
  // The coin-logo list by index: btc, ltc, eth, jxt, qvx, nubx; the fourth small.
  ASSERT_EQ(Form.TokensLogoImageList.size(), 6u);
  EXPECT_EQ(Form.TokensLogoImageList[0].Bitmap(1)->size(), QSize(22, 22));
  EXPECT_EQ(Form.TokensLogoImageList[3].Scales(), (std::vector<double>{2, 3, 8}));
  EXPECT_EQ(Form.TokensLogoImageList[3].Bitmap(8)->size(), QSize(80, 80));
}

// Every picture the screens can name is one SVG file, drawn at whichever
// scale is asked for at its own size times that scale.
TEST_F(ResourcesFormTest, EveryPictureIsAnSvgFileThatDrawsAtEveryScale) {
  QDirIterator files(":/artwork/pictures", QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    SCOPED_TRACE(file.toStdString());
    EXPECT_TRUE(file.endsWith(".svg"));
    const QSize size = QSvgRenderer(file).defaultSize();
    EXPECT_FALSE(size.isEmpty());
    for (double scale : {1.0, 2.0, 3.0}) {
      TMultiResBitmap bitmap;
      bitmap.AddSource(scale, file);
      const QImage* image = bitmap.Bitmap(scale);
      ASSERT_NE(image, nullptr) << scale;
      EXPECT_EQ(image->size(), size * scale);
      EXPECT_TRUE(Painted(*image)) << scale;
    }
  }
  // A file that is no SVG gives no picture.
  TMultiResBitmap broken;
  broken.AddSource(1, QString::fromStdString(WritePicture("plain.png", QSize(4, 4))));
  EXPECT_EQ(broken.Bitmap(1), nullptr);
}

// A stored file's icon tells what it holds: "Load photo" and "Load file", and
// the rows of a picture, a video, music, a document and any other file, each
// show a picture of their own, small and large.
TEST_F(ResourcesFormTest, EachKindOfStoredFileHasAPictureOfItsOwn) {
  for (const char* size : {"", "large"}) {
    std::vector<std::pair<std::string, QImage>> seen;
    for (const char* kind : {"image", "video", "music", "doc", "other"}) {
      const std::string name = std::string(kind) + "file" + size;
      auto* image = dynamic_cast<TImageObject*>(Form.StorageResources.Find(name));
      ASSERT_NE(image, nullptr) << name;
      const QImage picture = *image->MultiResBitmap.Bitmap(1);
      for (const auto& [other, otherPicture] : seen)
        EXPECT_NE(picture, otherPicture) << name << " and " << other;
      seen.emplace_back(name, picture);
    }
  }
}

TEST(StyleSheetColors, ATokenNamedInASheetIsWrittenAsItsColourAndAnUnknownNameIsLeft) {
  struct TCase {
    const char* Sheet;
    const char* Expected;
  };
  const TCase cases[] = {
      {"color: @kAccent;", "color: #1167e7;"},
      {"border: 1px solid @kHairline; background: @kSurface;",
       "border: 1px solid #dfe4eb; background: #ffffff;"},
      {"color: @kSell", "color: #fa4d55"},
      {"color: @kNoSuchToken;", "color: @kNoSuchToken;"},
      {"no colour at all", "no colour at all"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ResolveStyleColors(c.Sheet).toStdString(), c.Expected) << c.Sheet;
}

// Every control style a screen may name is a style sheet Qt reads without
// complaint, and the pictures it draws from are there.
TEST_F(ResourcesFormTest, EveryControlStyleIsAStyleSheetQtAccepts) {
  const char* const names[] = {"RadioButtonstyle",
                               "passwordeditbutton",
                               "CheckBoxStyle",
                               "Switchstyle",
                               "tabdotstyle",
                               "StorageListBoxGroupHeader",
                               "ActionListBoxItem",
                               "PopupListBoxItem",
                               "AutorisationListBoxstyle",
                               "ComboBoxstyle",
                               "ListBoxItemDEX",
                               "ListBoxItemDEXOpenedOrders",
                               "EditstyleDEXMarkets",
                               "EditstyleDEXMarkets2",
                               "TabItemstyleDEXMarkets",
                               "ListBoxItemstyleMarkChart",
                               "Editstyle2",
                               "ListBoxItemStyleForging",
                               "ListBoxItemstyleForMerchant",
                               "searcheditbutton",
                               "MainMenuTabItemstyle",
                               "RegistrationEditStyleLabelStyle",
                               "EditstyleDEXExchange",
                               "UEmptyStyle",
                               "ActiveStyleTextObject1Style",
                               "Text1Style",
                               "TabItemStyleForOrders",
                               "ListBoxItemStyleBlue",
                               "ListBoxItemstyleRed",
                               "ListBoxItemDEXClosedOrders",
                               "ListBoxItemStyleTradeHistory",
                               "TabControlstyleMainMenu",
                               "UEditStyle",
                               "EditstyleLabelStyle1",
                               "tabdotstyleTabNews",
                               "MultiViewstyle",
                               "OrdersDateEditStyle",
                               "EditstyleForCoin",
                               "ComboBoxstyleExplorerFilter",
                               "ListBoxItemProducts",
                               "cleareditbutton",
                               "mmoKeyStyle1",
                               "TransparentEditStyle",
                               "ListBoxstyleForMerchant",
                               "BoxStyle",
                               "MoreStyle",
                               "CheckBoxStyle.Favorites.Select",
                               "CheckBoxStyle.Favorites.Show",
                               "CheckBoxStyle.Favorites.Sort",
                               "RegistrationEditStyle",
                               "UEditTopMarginStyle",
                               "UMultiEditStyle",
                               "UFocusControlStyle",
                               "USearchEditStyle",
                               "ComboDEXFilter",
                               "EditstyleDEX",
                               "FilterDateEditStyle",
                               "EditstyleZToken"};
  EXPECT_EQ(Form.AppStyle.size(), std::size(names));
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg) warnings << text;
      });
  for (const char* name : names) {
    const auto it = Form.AppStyle.find(name);
    ASSERT_NE(it, Form.AppStyle.end()) << name;
    EXPECT_FALSE(it->second.trimmed().isEmpty()) << name;
    EXPECT_FALSE(it->second.contains(QStringLiteral("@k"))) << name << ": a colour names no token";
    QWidget widget;
    widget.setStyleSheet(it->second);
    widget.ensurePolished();
    static const QRegularExpression kUrl(R"(url\(([^)]+)\))");
    for (const QRegularExpressionMatch& m : kUrl.globalMatch(it->second)) {
      EXPECT_FALSE(QImage(m.captured(1)).isNull()) << name << ": " << m.captured(1).toStdString();
    }
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  // The check itself hears a sheet Qt cannot read.
  QWidget broken;
  broken.setStyleSheet("QWidget { color: #293340; ");
  broken.ensurePolished();
  qInstallMessageHandler(previous);
  EXPECT_FALSE(warnings.isEmpty());
}

}  // namespace
