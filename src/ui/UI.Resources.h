#pragma once
// The resources form: an invisible form that holds the shared pictures of the
// screens by style name (coin emblems, cards, backgrounds, logos, icons, the
// icons of stored files), the coin-logo list, two gradient brushes, and the
// cache of token logos downloaded at run time. TSymbolResource maps a ticker to
// the style names of its pictures and its colour, so that every wallet screen
// draws a coin the same way. Main thread only; the form owns what it returns.

#include <QLinearGradient>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "UI.Form.h"
#include "UI.StyleBook.h"

class TResourcesForm final : public TForm {
 public:
  TResourcesForm();

  // The control styles screens name as style lookups (style sheets by name).
  std::map<std::string, QString> AppStyle;
  TStyleBook Resources;
  TStyleBook CacheResources;
  TStyleBook StorageResources;
  TStyleBook sbLogos;
  TStyleBook sbFooterIcons;
  QLinearGradient Brush1;
  QLinearGradient Brush2;
  // "btc", "ltc", "eth", "jxt", "qvx", "nubx", by index 0 to 5.
  std::vector<TMultiResBitmap> TokensLogoImageList;

  bool CanShow() override { return false; }

  // Resources first, then the stored files' icons, then the cache; nullptr
  // when none has the name.
  TStyleObject* GetStyleResource(const std::string& name) const;
  // The image getters accept only an image (a path shape counts as missing).
  const QImage* GetBitmap(const std::string& name) const;
  const QImage* GetBitmapDefault(const std::string& name, const std::string& defaultName) const;
  bool TryGetBitmap(const std::string& name, const QImage*& bitmap) const;
  const TMultiResBitmap* GetMultiResBitmap(const std::string& name) const;
  const TMultiResBitmap* GetMultiResBitmapDefault(const std::string& name,
                                                  const std::string& defaultName) const;
  bool TryGetMultiResBitmap(const std::string& name, const TMultiResBitmap*& bitmap) const;

  // "imagefile", "videofile", "musicfile", "docfile" or "otherfile" by the
  // name's extension, with "large" appended when `large`.
  static std::string GetFileImageStyle(const std::string& fileName, bool large);
  static int32_t GetSymbolImageIndex(const std::string& symbol, int32_t defaultIndex);

  void ClearCacheResources();
  // Caches the logo file under "wallet_emblem_" and "wallets_emblem_" + symbol,
  // replacing earlier ones. A missing file, one that is not a picture or one
  // of more than kMaxLogoSourcePixels is not cached; nothing is raised.
  void AddCacheSymbolImage(const std::string& symbol, const std::string& fileName);
  // The logo file's picture, for CacheSymbolImage; a null image when it is
  // missing, too large or not a picture. It is decoded straight at the size
  // the screens show it at: its shorter side at most kCachedPictureSide, its
  // longer one at most four times that. Any thread.
  static QImage ReadLogo(const std::string& fileName);
  // Caches a picture of ReadLogo under both names; a null one removes them.
  // The cache holds at most kMaxCacheBytes of pictures: the least recently
  // cached or looked up go first (always but the newest), and OnCacheDropped
  // hears of each.
  void CacheSymbolImage(const std::string& symbol, const QImage& image);
  std::function<void(const std::string& symbol)> OnCacheDropped;
  // The bytes of the cached pictures.
  int64_t CacheBytes() const { return FCacheBytes; }
  // Logos decoded into the cache so far (decoding is the costly step of caching).
  int64_t LogoDecodes() const { return FLogoDecodes; }

  // The most pixels a picture file may announce to be decoded: as many as
  // the NFT wizard takes for a cover or a data file's picture.
  static constexpr int64_t kMaxLogoSourcePixels = 4096 * 4096;
  static constexpr int kCachedPictureSide = 640;
  static constexpr int64_t kMaxCacheBytes = 96 * 1024 * 1024;

 private:
  // Caches `image` under `name`, replacing an earlier one; a null image only
  // removes it.
  void CacheImage(const std::string& name, const QImage& image);
  const TImageObject* FindImage(const std::string& name) const;
  // Marks the cached picture of `name` as just used.
  void TouchCached(const std::string& name) const;
  void DropCached(const std::string& symbol);

  int64_t FLogoDecodes = 0;
  // The cached symbols, most recently used first, with their bytes.
  struct TCachedPicture {
    std::string Symbol;
    int64_t Bytes = 0;
  };
  mutable std::list<TCachedPicture> FCacheUse;
  mutable std::map<std::string, std::list<TCachedPicture>::iterator> FCacheEntries;
  int64_t FCacheBytes = 0;
};

// The resources form's variable: the first form the UI core requires.
inline TResourcesForm* ResourcesForm = nullptr;

// Gives the widget the application style of that name; nothing when the
// resources form has none (tests without artwork).
void ApplyAppStyle(QWidget* widget, const std::string& styleName);

struct TSymbolResource {
  std::string Icon;
  std::string Image;
  std::string Card;
  std::string Back;
  std::string Background;
  int32_t ImageIndex = -1;
  uint32_t Color = 0;

  // `cloud` is true for a coin of the cloud exchange. The symbol is matched
  // ignoring ASCII case and appended to names unchanged.
  static TSymbolResource CreateBySymbol(const std::string& symbol, bool cloud);
};
