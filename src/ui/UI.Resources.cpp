#include "UI.Resources.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>
#include <string_view>

#include "Lib.Utils.h"
#include "UI.Artwork.h"
#include "UI.DesignTokens.h"
#include "UI.Graphics.h"

namespace {

bool SameText(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

bool IsOneOf(const std::string& symbol, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (SameText(symbol, name)) return true;
  }
  return false;
}

double ScreenScale() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? qGuiApp->devicePixelRatio()
                                                                                 : 1.0;
}

}  // namespace

void ApplyAppStyle(QWidget* widget, const std::string& styleName) {
  if (ResourcesForm == nullptr) return;
  const auto found = ResourcesForm->AppStyle.find(styleName);
  if (found != ResourcesForm->AppStyle.end()) widget->setStyleSheet(found->second);
}

TResourcesForm::TResourcesForm() {
  setWindowTitle("Resources");
  LoadArtwork(*this);
}

TStyleObject* TResourcesForm::GetStyleResource(const std::string& name) const {
  if (TStyleObject* object = Resources.Find(name)) return object;
  // The icons of stored files that only the storage book holds (docfile).
  if (TStyleObject* object = StorageResources.Find(name)) return object;
  TStyleObject* cached = CacheResources.Find(name);
  if (cached != nullptr) TouchCached(name);
  return cached;
}

const TImageObject* TResourcesForm::FindImage(const std::string& name) const {
  return dynamic_cast<const TImageObject*>(GetStyleResource(name));
}

const QImage* TResourcesForm::GetBitmap(const std::string& name) const {
  const TImageObject* image = FindImage(name);
  return image != nullptr ? image->MultiResBitmap.Bitmap(ScreenScale()) : nullptr;
}

const QImage* TResourcesForm::GetBitmapDefault(const std::string& name,
                                               const std::string& defaultName) const {
  if (const QImage* bitmap = GetBitmap(name)) return bitmap;
  return GetBitmap(defaultName);
}

bool TResourcesForm::TryGetBitmap(const std::string& name, const QImage*& bitmap) const {
  bitmap = GetBitmap(name);
  return bitmap != nullptr;
}

const TMultiResBitmap* TResourcesForm::GetMultiResBitmap(const std::string& name) const {
  const TImageObject* image = FindImage(name);
  return image != nullptr ? &image->MultiResBitmap : nullptr;
}

const TMultiResBitmap* TResourcesForm::GetMultiResBitmapDefault(const std::string& name,
                                                                const std::string& defaultName) const {
  if (const TMultiResBitmap* bitmap = GetMultiResBitmap(name)) return bitmap;
  return GetMultiResBitmap(defaultName);
}

bool TResourcesForm::TryGetMultiResBitmap(const std::string& name, const TMultiResBitmap*& bitmap) const {
  bitmap = GetMultiResBitmap(name);
  return bitmap != nullptr;
}

std::string TResourcesForm::GetFileImageStyle(const std::string& fileName, bool large) {
  std::string style;
  switch (GetFileType(fileName)) {
    case TFileType::ftImage: style = "imagefile"; break;
    case TFileType::ftVideo: style = "videofile"; break;
    case TFileType::ftMusic: style = "musicfile"; break;
    case TFileType::ftDoc: style = "docfile"; break;
    case TFileType::ftAny: style = "otherfile"; break;
  }
  return large ? style + "large" : style;
}

int32_t TResourcesForm::GetSymbolImageIndex(const std::string& symbol, int32_t defaultIndex) {
  if (IsOneOf(symbol, {"BTC", "ZBTC"})) return 0;
  if (IsOneOf(symbol, {"LTC", "ZLTC"})) return 1;
  if (IsOneOf(symbol, {"ETH", "ZETH"})) return 2;
  if (IsOneOf(symbol, {"JXT"})) return 3;
  if (IsOneOf(symbol, {"USDT"})) return 2;
  if (IsOneOf(symbol, {"NUBX"})) return 5;
  if (IsOneOf(symbol, {"QVX"})) return 4;
  return defaultIndex;
}

void TResourcesForm::AddCacheSymbolImage(const std::string& symbol, const std::string& fileName) {
  CacheSymbolImage(symbol, ReadLogo(fileName));
}

namespace {

constexpr char kCacheNames[][16] = {"wallet_emblem_", "wallets_emblem_"};

}  // namespace

void TResourcesForm::CacheSymbolImage(const std::string& symbol, const QImage& image) {
  if (!image.isNull()) ++FLogoDecodes;
  DropCached(symbol);
  if (image.isNull()) return;
  // The two pictures share their pixels.
  for (const char* prefix : kCacheNames) CacheImage(prefix + symbol, image);
  FCacheUse.push_front({symbol, image.sizeInBytes()});
  FCacheEntries[symbol] = FCacheUse.begin();
  FCacheBytes += image.sizeInBytes();
  while (FCacheBytes > kMaxCacheBytes && FCacheUse.size() > 1) {
    const std::string oldest = FCacheUse.back().Symbol;
    DropCached(oldest);
    if (OnCacheDropped) OnCacheDropped(oldest);
  }
}

void TResourcesForm::DropCached(const std::string& symbol) {
  for (const char* prefix : kCacheNames) CacheResources.Remove(prefix + symbol);
  const auto entry = FCacheEntries.find(symbol);
  if (entry == FCacheEntries.end()) return;
  FCacheBytes -= entry->second->Bytes;
  FCacheUse.erase(entry->second);
  FCacheEntries.erase(entry);
}

void TResourcesForm::TouchCached(const std::string& name) const {
  for (const char* prefix : kCacheNames) {
    if (!name.starts_with(prefix)) continue;
    const auto entry = FCacheEntries.find(name.substr(std::string_view(prefix).size()));
    if (entry != FCacheEntries.end()) FCacheUse.splice(FCacheUse.begin(), FCacheUse, entry->second);
    return;
  }
}

void TResourcesForm::ClearCacheResources() {
  CacheResources.Clear();
  FCacheUse.clear();
  FCacheEntries.clear();
  FCacheBytes = 0;
}

QImage TResourcesForm::ReadLogo(const std::string& fileName) {
  const QString path = QString::fromStdString(fileName);
  if (!QFileInfo(path).isFile()) return {};
  // The file comes from the network: its announced size is checked before
  // anything is decoded, and a picture that does not decode is left out.
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0 ||
      int64_t{size.width()} * size.height() > kMaxLogoSourcePixels) {
    return {};
  }
  // Decoded at what the screens show: a tile's centre crop of the shorter
  // side, in device pixels, and a bounded longer side.
  const int shorter = std::min(size.width(), size.height()), longer = std::max(size.width(), size.height());
  double scale = std::min(1.0, double(kCachedPictureSide) / shorter);
  scale = std::min(scale, double(4 * kCachedPictureSide) / longer);
  const QSize target(std::max(1, int(std::lround(size.width() * scale))),
                     std::max(1, int(std::lround(size.height() * scale))));
  QImage image;
  if (!TryLoadPicture(path, target, kMaxLogoSourcePixels, image)) return {};
  return image;
}

void TResourcesForm::CacheImage(const std::string& name, const QImage& image) {
  CacheResources.Remove(name);
  if (image.isNull()) return;
  auto object = std::make_unique<TImageObject>();
  object->StyleName = name;
  object->MultiResBitmap.Add(1.0, image);
  CacheResources.Add(std::move(object));
}

TSymbolResource TSymbolResource::CreateBySymbol(const std::string& symbol, bool cloud) {
  const std::string& s = symbol;
  if (IsOneOf(s, {"BTC", "ZBTC"})) {
    return {"clouds_emblem_BTC", "cloud_emblem_BTC", "BTC", "cloud_back_BTC", "cloud_background_BTC", 0,
            kBitcoinColor};
  }
  if (IsOneOf(s, {"LTC", "ZLTC"})) {
    return {"clouds_emblem_LTC", "cloud_emblem_LTC", "LTC", "cloud_back_LTC", "cloud_background_LTC", 1,
            kLitecoinColor};
  }
  if (IsOneOf(s, {"ETH", "ZETH"})) {
    return {"clouds_emblem_ETH", "cloud_emblem_ETH", "ETH", "cloud_back_ETH", "cloud_background_ETH", 2,
            kEtherColor};
  }
  if (cloud && IsOneOf(s, {"USDT"})) {
    return {"clouds_emblem_USDT", "cloud_emblem_USDT", "ETH", "cloud_back_ETH", "cloud_background_ETH", 2,
            kEtherColor};
  }
  if (IsOneOf(s, {"TRX", "TRON_USDT"})) {
    return {"clouds_emblem_" + s, "cloud_emblem_" + s, "TRON", "cloud_back_ETH", "cloud_background_ETH", 2,
            kEtherColor};
  }
  if (IsOneOf(s, {"TON", "zTON"})) {
    return {"clouds_emblem_" + s,
            "cloud_emblem_" + s,
            "TON",
            "cloud_back_TON",
            "cloud_background_TON",
            -1,
            kTonColor};
  }
  if (IsOneOf(s, {"QVX"})) {
    return {"wallets_emblem_QVX",
            "wallet_emblem_QVX",
            "QVX",
            "wallet_back_QVX",
            "wallet_background_QVX",
            -1,
            kQvxColor};
  }
  return {"wallets_emblem_" + s,
          "wallet_emblem_" + s,
          s,
          "wallet_back_" + s,
          "wallet_background_" + s,
          -1,
          kAccent};
}
