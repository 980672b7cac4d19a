#include "UI.Artwork.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "UI.DesignTokens.h"
#include "UI.KitIcons.h"
#include "UI.Resources.h"

// Outside any namespace, as Qt's resource initialisers are.
static void InitArtworkResource() { Q_INIT_RESOURCE(artwork); }

namespace {

constexpr char kPictures[] = ":/artwork/pictures/";
constexpr char kStyles[] = ":/artwork/styles/";

// The scales a picture is offered at: the screens' 1, 2 and 3.
constexpr double kScales[] = {1, 2, 3};
// The fourth coin logo is drawn 10 x 10, so it is offered finer.
constexpr double kSmallLogoScales[] = {2, 3, 8};

// Every "name.svg" of a folder, by name.
std::map<std::string, QString> PicturesIn(const QString& folder) {
  std::map<std::string, QString> result;
  const QDir dir(folder);
  for (const QString& file : dir.entryList({"*.svg"}, QDir::Files, QDir::Name))
    result[file.chopped(4).toStdString()] = dir.filePath(file);
  return result;
}

template <size_t N>
TMultiResBitmap BitmapOf(const QString& file, const double (&scales)[N]) {
  TMultiResBitmap bitmap;
  for (double scale : scales) bitmap.AddSource(scale, file);
  return bitmap;
}

void LoadBook(TStyleBook& book, const char* folder) {
  for (auto& [name, file] : PicturesIn(QString(kPictures) + folder)) {
    auto object = std::make_unique<TImageObject>();
    object->StyleName = name;
    object->MultiResBitmap = BitmapOf(file, kScales);
    book.Add(std::move(object));
  }
}

// The path shapes of the image library, by style name ("path_<icon>", white
// ones "path_<icon>_white"): the kit's icons, which the screens fill in
// their own colours.
const char* const kPathNames[] = {"path_close",          "path_dropdown", "path_dropdown2",  "path_menu",
                                  "path_menu_white",     "path_back",     "path_back_white", "path_share",
                                  "path_exchange_white", "path_eye"};

QPainterPath PathOf(std::string name) {
  name = name.substr(std::string_view("path_").size());
  if (name.ends_with("_white")) name.resize(name.size() - std::string_view("_white").size());
  if (name == "dropdown2") name = "dropdown";
  return KitIcon(name);
}

QLinearGradient HorizontalGradient(uint32_t start, uint32_t middle, uint32_t stop) {
  // Left middle to right middle of whatever the screen fills with it.
  QLinearGradient gradient(QPointF(0, 0.5), QPointF(1, 0.5));
  gradient.setCoordinateMode(QGradient::ObjectMode);
  gradient.setColorAt(0, QColor::fromRgba(start));
  gradient.setColorAt(0.47826087, QColor::fromRgba(middle));
  gradient.setColorAt(1, QColor::fromRgba(stop));
  return gradient;
}

}  // namespace

QString ResolveStyleColors(const QString& sheet) {
  static const QRegularExpression kName(R"(@(k[A-Za-z0-9]+)\b)");
  QString resolved;
  qsizetype last = 0;
  for (const QRegularExpressionMatch& m : kName.globalMatch(sheet)) {
    resolved += sheet.mid(last, m.capturedStart() - last);
    last = m.capturedEnd();
    const auto* token =
        std::find_if(std::begin(kStyleSheetColors), std::end(kStyleSheetColors),
                     [&](const TStyleSheetColor& c) { return m.captured(1) == QLatin1String(c.Name); });
    if (token == std::end(kStyleSheetColors)) {
      resolved += m.captured(0);
    } else {
      const QColor color = QColor::fromRgba(token->Argb);
      resolved += color.alpha() == 255 ? color.name(QColor::HexRgb)
                                       : QStringLiteral("rgba(%1, %2, %3, %4)")
                                             .arg(color.red())
                                             .arg(color.green())
                                             .arg(color.blue())
                                             .arg(color.alpha());
    }
  }
  return resolved + sheet.mid(last);
}

void LoadArtwork(TResourcesForm& form) {
  static const bool registered = (InitArtworkResource(), true);
  (void)registered;
  LoadBook(form.Resources, "Resources");
  for (const char* name : kPathNames) {
    auto object = std::make_unique<TPathObject>();
    object->StyleName = name;
    object->Data = PathOf(name);
    form.Resources.Add(std::move(object));
  }
  LoadBook(form.StorageResources, "StorageResources");
  LoadBook(form.sbLogos, "sbLogos");
  LoadBook(form.sbFooterIcons, "sbFooterIcons");
  // Named "<index>_<ticker>", so that the name order is the index order.
  for (const auto& [name, file] : PicturesIn(QString(kPictures) + "TokensLogoImageList"))
    form.TokensLogoImageList.push_back(form.TokensLogoImageList.size() == 3 ? BitmapOf(file, kSmallLogoScales)
                                                                            : BitmapOf(file, kScales));

  const QDir styles(kStyles);
  for (const QString& file : styles.entryList({"*.qss"}, QDir::Files, QDir::Name)) {
    QFile sheet(styles.filePath(file));
    if (!sheet.open(QIODevice::ReadOnly)) continue;
    form.AppStyle[file.chopped(4).toStdString()] = ResolveStyleColors(QString::fromUtf8(sheet.readAll()));
  }

  form.Brush1 = HorizontalGradient(kArtViolet, kArtPink, kArtCyan);
  form.Brush2 = HorizontalGradient(kArtSky, kArtBlue, kArtPurple);
}
