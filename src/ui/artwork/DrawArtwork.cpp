// Draws the application's own pictures into the artwork folder, one PNG per
// style name and screen scale ("name.png", "name@2x.png", "name@3x.png"), and
// writes the resource list that compiles them, with the control styles, into
// the UI library. The pictures are plain: emblems and cards in each coin's
// colour, simple line icons. Run by hand after changing a drawing:
//   cmake --build <build> --target zt_draw_artwork && <build>/src/ui/zt_draw_artwork src/ui/artwork

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextStream>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "UI.CoinArt.h"
#include "UI.DesignTokens.h"
#include "UI.EmblemArt.h"
#include "UI.KitIcons.h"
#include "UI.Resources.h"

namespace {

// The image library: every name is an image, except the path shapes.
const char* const kResourceNames[] = {"ETH",
                                      "wallet_back_QVX",
                                      "acc_logo_1",
                                      "wallet_back_JXT",
                                      "JXT",
                                      "acc_logo_0",
                                      "wallet_emblem_JXT",
                                      "clouds_emblem_BTC",
                                      "cloud_back_LTC",
                                      "cloud_back_ETH",
                                      "cloud_back_BTC",
                                      "cloud_emblem_LTC",
                                      "cloud_emblem_ETH",
                                      "wallet_emblem_QVX",
                                      "acc_logo_2",
                                      "acc_logo_3",
                                      "acc_logo_4",
                                      "acc_logo_5",
                                      "acc_logo_6",
                                      "acc_logo_7",
                                      "acc_logo_8",
                                      "acc_logo_9",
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
                                      "path_close",
                                      "logo_author",
                                      "logo_zentalor2",
                                      "logo_zentalor3",
                                      "nft_singletoken",
                                      "nft_multipletoken",
                                      "wallets_emblem_NUBX",
                                      "wallet_emblem_NUBX",
                                      "NUBX",
                                      "path_dropdown",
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
                                      "path_dropdown2",
                                      "image_withdraw",
                                      "image_deposit",
                                      "cloud_background_USDT",
                                      "cloud_emblem_USDT",
                                      "clouds_emblem_USDT",
                                      "path_menu",
                                      "path_back_white",
                                      "logo_authormicro",
                                      "logo_authorsmall",
                                      "logo_authornonce",
                                      "path_back",
                                      "path_menu_white",
                                      "path_share",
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

const char* const kStorageNames[] = {"imagefile",      "otherfile",      "videofile",      "musicfile",
                                     "videofolder",    "musicfolder",    "othersfolder",   "imagesfolder",
                                     "docsfolder",     "fileonline",     "docfilelarge",   "imagefilelarge",
                                     "musicfilelarge", "otherfilelarge", "videofilelarge", "docfile"};

const char* const kFooterIcons[] = {"MarketsIcon",    "HomeIcon",          "TradingsIcon", "WalletIcon",
                                    "ClockIcon",      "HistoryFilterIcon", "HistoryIcon",  "MinusIcon",
                                    "PlusIcon",       "SortIcon",          "TokensIcon",   "TrendsIcon",
                                    "StarIconActive", "StarIconPassive"};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

QColor ColorOf(const std::string& name) {
  const std::string ticker = EmblemTicker(name);
  if (ticker.empty()) return QColor::fromRgba(kAccent);
  return QColor::fromRgba(TSymbolResource::CreateBySymbol(ticker, true).Color);
}

// Letters shown in an emblem: the ticker, else the name's first letter.
QString LettersOf(const std::string& name) {
  const std::string ticker = EmblemTicker(name);
  if (!ticker.empty()) return QString::fromStdString(ticker.substr(0, ticker == "TRON_USDT" ? 1 : 3));
  const size_t underscore = name.find_last_of('_');
  const std::string word = underscore == std::string::npos ? name : name.substr(underscore + 1);
  return QString::fromStdString(word.substr(0, 1)).toUpper();
}

using TPainterProc = void (*)(QPainter&, QRectF, const std::string&);

// Writes the picture at every scale of `scales` as <folder>/<name>[@<n>x].png.
void Draw(const QString& folder, QSize size, const std::string& name, TPainterProc proc,
          const std::vector<int>& scales = {1, 2, 3}) {
  for (int scale : scales) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    proc(painter, QRectF(QPointF(0, 0), QSizeF(size)), name);
    painter.end();
    const QString suffix = scale == 1 ? QString() : QString("@%1x").arg(scale);
    const QString file = folder + "/" + QString::fromStdString(name) + suffix + ".png";
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      std::exit(1);
    }
  }
}

// `mark` (a 24-unit drawing), `fraction` of the box wide, centred in it.
void PaintMark(QPainter& p, QRectF r, const QPainterPath& mark, double fraction, QColor color) {
  const double side = std::min(r.width(), r.height()) * fraction;
  p.save();
  p.translate(r.center() - QPointF(side / 2, side / 2));
  p.scale(side / 24, side / 24);
  p.fillPath(mark, color);
  p.restore();
}

// The kit's `icon`, drawn as a mark.
void PaintKitIcon(QPainter& p, QRectF r, const std::string& icon, double fraction, QColor color) {
  PaintMark(p, r, KitIcon(icon), fraction, color);
}

// Account emblems: a circle in one of ten colours, under the account's initials.
constexpr uint32_t kAccountColors[] = {kAccent,     kArtViolet,    kArtPink,    kArtCyan,       kQvxColor,
                                       kConnecting, kOtherNetBand, kCancelText, kSecondaryDark, kArtSky};

// A stroke of `width` along `path`, as a filled outline.
QPainterPath Stroked(const QPainterPath& path, double width) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  return stroker.createStroke(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

QPainterPath Polyline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  return path;
}

// The mark of a coin in a 24 x 24 box, drawn white on the coin's disc; an
// empty path for a name that is no coin. Each is a shape, not letters, so
// it reads at 24 px as well as at 64.
QPainterPath CoinMark(const std::string& ticker) {
  // Pieces overlap: they are joined, never cut out of each other.
  QPainterPath mark;
  mark.setFillRule(Qt::WindingFill);
  if (ticker == "BTC") {
    // A bold B with the two strokes through its top and bottom, leaning.
    QPainterPath b;
    b.setFillRule(Qt::WindingFill);
    b.addRect(7, 5, 3, 14);
    b.addRoundedRect(QRectF(7, 5, 9.5, 6.6), 3.2, 3.2);
    b.addRoundedRect(QRectF(7, 11.2, 10.5, 7.8), 3.8, 3.8);
    QPainterPath holes;
    holes.addRoundedRect(QRectF(10, 7.4, 3.8, 2.2), 1.1, 1.1);
    holes.addRoundedRect(QRectF(10, 13.6, 4.8, 3.0), 1.4, 1.4);
    QPainterPath bars;
    bars.setFillRule(Qt::WindingFill);
    for (double x : {9.0, 12.5}) {
      bars.addRect(x, 2.6, 1.6, 3);
      bars.addRect(x, 18.4, 1.6, 3);
    }
    b = b.simplified().subtracted(holes).united(bars.simplified());
    QTransform lean;
    lean.translate(12, 12);
    lean.rotate(14);
    lean.translate(-12, -12);
    return lean.map(b);
  }
  if (ticker == "LTC") {  // an L with the slash across its stem
    mark.addRect(9, 4, 3.2, 15);
    mark.addRect(9, 16, 9, 3);
    mark.addPath(Polygon({{5.5, 12.8}, {15, 8.6}, {15, 11.4}, {5.5, 15.6}}));
    return mark.simplified();
  }
  if (ticker == "ETH") {  // the two halves of an eight-sided crystal
    mark.addPath(Polygon({{12, 2}, {18.5, 12.4}, {12, 16.2}, {5.5, 12.4}}));
    mark.addPath(Polygon({{12, 17.6}, {18.5, 13.8}, {12, 22.4}, {5.5, 13.8}}));
    return mark;
  }
  if (ticker == "USDT" || ticker == "TRON_USDT") {  // a T whose stem wears a ring
    mark.addRect(5, 4.5, 14, 3.4);
    mark.addRect(10.3, 7.9, 3.4, 12.6);
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 11.2), 7.6, 2.3);
    mark.addPath(Stroked(ring, 1.4));
    return mark.simplified();
  }
  if (ticker == "TRX") {  // a faceted triangle
    mark.addPath(Stroked(Polygon({{4, 5}, {20, 8.6}, {11, 21}}), 1.8));
    mark.addPath(Stroked(Polyline({{4, 5}, {14.6, 11.2}, {11, 21}}), 1.4));
    mark.addPath(Stroked(Polyline({{14.6, 11.2}, {20, 8.6}}), 1.4));
    return mark.simplified();
  }
  if (ticker == "TON") {  // a gem pointing down, split down its middle
    mark.addPath(Stroked(Polygon({{5, 6}, {19, 6}, {12, 20}}), 2.2));
    mark.addPath(Stroked(Polyline({{12, 6}, {12, 20}}), 2.2));
    return mark.simplified();
  }
  if (ticker == "QVX") {  // a four-pointed star, the platform's own coin
    QPolygonF star;
    for (int i = 0; i < 8; ++i) {
      // The points reach the box's edge; the waist between them is narrow.
      const double radius = i % 2 == 0 ? 9.5 : 3.2;
      const double angle = -M_PI / 2 + i * M_PI / 4;
      star << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
    }
    mark.addPolygon(star);
    mark.closeSubpath();
    return mark;
  }
  if (ticker == "JXT") {  // three stacked layers
    for (double y : {6.0, 11.0, 16.0})
      mark.addPath(Stroked(Polyline({{5, y + 1}, {12, y - 2.5}, {19, y + 1}}), 2.4));
    return mark.simplified();
  }
  if (ticker == "NUBX") {  // a cube seen from a corner
    mark.addPath(
        Stroked(Polygon({{12, 3}, {19.8, 7.5}, {19.8, 16.5}, {12, 21}, {4.2, 16.5}, {4.2, 7.5}}), 1.9));
    mark.addPath(Stroked(Polyline({{4.2, 7.5}, {12, 12}, {19.8, 7.5}}), 1.9));
    mark.addPath(Stroked(Polyline({{12, 12}, {12, 21}}), 1.9));
    return mark.simplified();
  }
  return mark;
}

// The program's own mark: a Z cut from two bars and a slope, in a ring.
QPainterPath ZentalorMark() {
  QPainterPath mark = Polygon({{7, 6.5},
                               {17, 6.5},
                               {17, 9},
                               {10.6, 15},
                               {17, 15},
                               {17, 17.5},
                               {7, 17.5},
                               {7, 15},
                               {13.4, 9},
                               {7, 9}});
  QPainterPath ring;
  ring.addEllipse(QPointF(12, 12), 10.6, 10.6);
  return mark.united(Stroked(ring, 1.3));
}

void PaintEmblem(QPainter& p, QRectF r, const std::string& name) {
  p.setPen(Qt::NoPen);
  p.setBrush(ColorOf(name));
  if (StartsWith(name, "acc_logo_")) {
    p.setBrush(QColor::fromRgba(kAccountColors[std::atoi(name.c_str() + 9) % 10]));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    return;
  }
  p.drawEllipse(r.adjusted(1, 1, -1, -1));
  // The coin game shows its own coin, not the dice's icon.
  if (StartsWith(name, "logo_coin")) {
    const double side = std::min(r.width(), r.height()) * 0.6;
    return PaintCoinFace(p, QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), true,
                         QColor::fromRgba(kWhite), ColorOf(name));
  }
  if (const std::string icon = EmblemIcon(name); !icon.empty())
    return PaintKitIcon(p, r, icon, 0.55, QColor::fromRgba(kWhite));
  if (const QPainterPath mark = CoinMark(EmblemTicker(name)); !mark.isEmpty())
    return PaintMark(p, r, mark, 0.62, QColor::fromRgba(kWhite));
  if (Contains(name, "zentalor")) return PaintMark(p, r, ZentalorMark(), 0.8, QColor::fromRgba(kWhite));
  QFont font = p.font();
  font.setPixelSize(static_cast<int>(r.height() * 0.3));
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor::fromRgba(kWhite));
  p.drawText(r, Qt::AlignCenter, LettersOf(name));
}

void PaintCard(QPainter& p, QRectF r, const std::string& name) {
  const QColor color = ColorOf(name);
  QLinearGradient gradient(r.topLeft(), r.bottomRight());
  gradient.setColorAt(0, color.lighter(140));
  gradient.setColorAt(1, color);
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawRoundedRect(r, 16, 16);
  p.setBrush(QColor::fromRgba(kArtHighlight));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.2, r.top() + r.height() * 0.25), r.height() * 0.45,
                r.height() * 0.45);
}

void PaintBackground(QPainter& p, QRectF r, const std::string& name) {
  QLinearGradient gradient(r.topLeft(), r.bottomLeft());
  gradient.setColorAt(0, ColorOf(name));
  gradient.setColorAt(1, ColorOf(name).lighter(170));
  p.fillRect(r, gradient);
}

// A stored file's sheet in `sheet`, marked with what the file holds: a
// picture (a hill under the sun), a video (a play sign), music (a note), a
// document (lines of text); any other file is the sheet with a folded corner.
// The marks are filled: thin strokes would blur at the rows' size.
void PaintFileSheet(QPainter& p, QRectF sheet, const std::string& name) {
  QPen pen = p.pen();
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  const double w = sheet.width();
  const double h = sheet.height();
  const auto point = [&](double x, double y) { return sheet.topLeft() + QPointF(w * x, h * y); };
  if (StartsWith(name, "other")) {
    const double fold = w * 0.4;
    const QPointF corner = sheet.topRight();
    p.drawPolygon(QPolygonF({sheet.topLeft(), corner - QPointF(fold, 0), corner + QPointF(0, fold),
                             sheet.bottomRight(), sheet.bottomLeft()}));
    p.drawPolyline(
        QPolygonF({corner - QPointF(fold, 0), corner + QPointF(-fold, fold), corner + QPointF(0, fold)}));
    return;
  }
  p.drawRoundedRect(sheet, 2, 2);
  p.setBrush(pen.color());
  p.setPen(Qt::NoPen);
  if (StartsWith(name, "image")) {
    p.drawEllipse(point(0.66, 0.3), w * 0.1, w * 0.1);
    p.drawPolygon(QPolygonF(
        {point(0.22, 0.8), point(0.44, 0.5), point(0.6, 0.66), point(0.68, 0.58), point(0.8, 0.8)}));
  } else if (StartsWith(name, "video")) {
    p.drawPolygon(QPolygonF({point(0.36, 0.34), point(0.7, 0.5), point(0.36, 0.66)}));
  } else if (StartsWith(name, "music")) {
    p.drawEllipse(point(0.4, 0.7), w * 0.14, h * 0.08);
    p.drawPolygon(QPolygonF({point(0.48, 0.7), point(0.48, 0.26), point(0.76, 0.32), point(0.76, 0.42),
                             point(0.56, 0.37), point(0.56, 0.7)}));
  } else {
    p.setPen(pen);
    for (double f : {0.35, 0.55, 0.75}) p.drawLine(point(0.25, f), point(0.75, f));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(pen);
}

void PaintIcon(QPainter& p, QRectF r, const std::string& name) {
  const QColor color = name == "error" ? QColor::fromRgba(kError) : QColor::fromRgba(kSecondary);
  p.setPen(QPen(color, r.width() / 12));
  p.setBrush(Qt::NoBrush);
  const QRectF box = r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
  if (Contains(name, "close") || Contains(name, "clear") || name == "error") {
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
  } else if (Contains(name, "menu")) {
    for (double f : {0.2, 0.5, 0.8}) {
      const double y = box.top() + box.height() * f;
      p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
  } else if (Contains(name, "back")) {
    p.drawPolyline(QPolygonF({QPointF(box.center().x() + box.width() * 0.2, box.top()),
                              QPointF(box.left() + box.width() * 0.3, box.center().y()),
                              QPointF(box.center().x() + box.width() * 0.2, box.bottom())}));
  } else if (Contains(name, "copy")) {
    p.drawRoundedRect(box.adjusted(0, 0, -box.width() * 0.3, -box.height() * 0.3), 2, 2);
    p.drawRoundedRect(box.adjusted(box.width() * 0.3, box.height() * 0.3, 0, 0), 2, 2);
  } else if (Contains(name, "Plus") || Contains(name, "deposit")) {
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
  } else if (Contains(name, "Minus") || Contains(name, "withdraw")) {
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
  } else if (Contains(name, "Star")) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double radius = (i % 2 == 0 ? 0.5 : 0.22) * box.width();
      const double angle = -M_PI / 2 + i * M_PI / 5;
      star << box.center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    if (Contains(name, "Active")) p.setBrush(QColor::fromRgba(kConnecting));
    p.drawPolygon(star);
  } else if (Contains(name, "folder")) {
    p.drawRoundedRect(box.adjusted(0, box.height() * 0.2, 0, 0), 3, 3);
    p.drawLine(box.topLeft() + QPointF(0, box.height() * 0.2), box.topLeft() + QPointF(box.width() * 0.4, 0));
  } else if (Contains(name, "file")) {
    PaintFileSheet(p, box.adjusted(box.width() * 0.1, 0, -box.width() * 0.1, 0), name);
  } else {
    p.drawEllipse(box);
  }
}

// The soft accent disc the illustrations stand on; returns its rect.
QRectF PaintSoftDisc(QPainter& p, QRectF r) {
  const QColor accent = QColor::fromRgba(kAccent);
  const double d = std::min(r.width(), r.height());
  const QRectF disc(r.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 30));
  p.drawEllipse(disc);
  return disc;
}

// The pictures of the welcome pages and of an empty accounts list: a soft
// accent disc with the page's icon.
void PaintIllustration(QPainter& p, QRectF r, const std::string& name) {
  const std::string icon = Contains(name, "NoAccounts")   ? "person"
                           : name == "Image1"             ? "check"
                           : Contains(name, "TwoOne")     ? "tab_crypto"
                           : Contains(name, "ThreeOne")   ? "import"
                           : Contains(name, "ThreeTwo")   ? "pay"
                           : Contains(name, "ThreeThree") ? "exchange"
                                                          : "lock";
  const QColor accent = QColor::fromRgba(kAccent);
  const QRectF disc = PaintSoftDisc(p, r);
  const double d = disc.width();
  p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 50));
  p.drawEllipse(disc.adjusted(d * 0.15, d * 0.15, -d * 0.15, -d * 0.15));
  PaintKitIcon(p, disc, icon, 0.4, accent);
}

// The four corners of a camera's frame around `box`.
QPainterPath FrameCorners(QRectF box, double arm) {
  QPainterPath corners;
  corners.setFillRule(Qt::WindingFill);
  const QPointF tl = box.topLeft(), tr = box.topRight(), bl = box.bottomLeft(), br = box.bottomRight();
  corners.addPath(Polyline({tl + QPointF(0, arm), tl, tl + QPointF(arm, 0)}));
  corners.addPath(Polyline({tr - QPointF(arm, 0), tr, tr + QPointF(0, arm)}));
  corners.addPath(Polyline({bl - QPointF(0, arm), bl, bl + QPointF(arm, 0)}));
  corners.addPath(Polyline({br - QPointF(arm, 0), br, br - QPointF(0, arm)}));
  return corners;
}

// The heroes of the second factor, the QR scan, Face ID and the e-mail
// check, drawn in a 24-unit box on the soft disc.
void PaintHero(QPainter& p, QRectF r, const std::string& name) {
  const QColor accent = QColor::fromRgba(kAccent);
  const QRectF disc = PaintSoftDisc(p, r);
  QPainterPath mark;
  mark.setFillRule(Qt::WindingFill);
  if (name == "TwoFactorImage") {  // a shield with a keyhole
    QPainterPath shield;
    shield.moveTo(12, 2.5);
    shield.lineTo(20, 5.5);
    shield.cubicTo(20, 13, 17, 18.5, 12, 21.5);
    shield.cubicTo(7, 18.5, 4, 13, 4, 5.5);
    shield.closeSubpath();
    QPainterPath hole;
    hole.setFillRule(Qt::WindingFill);
    hole.addEllipse(QPointF(12, 10.5), 2.2, 2.2);
    hole.addPath(Polygon({{11, 11.5}, {13, 11.5}, {13.6, 16}, {10.4, 16}}));
    mark = shield.subtracted(hole.simplified());
  } else if (name == "ScanQRImage") {  // a code's three corner squares inside a camera frame
    mark.addPath(Stroked(FrameCorners(QRectF(2.5, 2.5, 19, 19), 4.5), 1.6));
    for (QPointF at : {QPointF(6, 6), QPointF(13.5, 6), QPointF(6, 13.5)}) {
      QPainterPath square;
      square.addRect(QRectF(at, QSizeF(4.5, 4.5)));
      mark.addPath(Stroked(square, 1.3));
      mark.addRect(QRectF(at + QPointF(1.5, 1.5), QSizeF(1.5, 1.5)));
    }
    for (QPointF at : {QPointF(14, 14), QPointF(16.5, 16.5), QPointF(14, 17), QPointF(17, 14)})
      mark.addRect(QRectF(at, QSizeF(1.6, 1.6)));
  } else if (name == "MailImage") {  // a closed envelope, its flap folded down to the middle
    QPainterPath envelope;
    envelope.addRoundedRect(QRectF(3, 5.5, 18, 13), 1.6, 1.6);
    mark.addPath(Stroked(envelope, 1.8));
    mark.addPath(Stroked(Polyline({{4, 7}, {12, 13}, {20, 7}}), 1.8));
  } else {  // a face inside a camera frame
    mark.addPath(Stroked(FrameCorners(QRectF(2.5, 2.5, 19, 19), 5), 1.7));
    mark.addPath(Stroked(Polyline({{8.5, 8.5}, {8.5, 10.5}}), 1.8));
    mark.addPath(Stroked(Polyline({{15.5, 8.5}, {15.5, 10.5}}), 1.8));
    mark.addPath(Stroked(Polyline({{12, 9}, {12, 13.2}, {11, 13.2}}), 1.5));
    QPainterPath smile;
    smile.moveTo(8.5, 15.5);
    smile.quadTo(12, 18.5, 15.5, 15.5);
    mark.addPath(Stroked(smile, 1.7));
  }
  PaintMark(p, disc, mark.simplified(), 0.56, accent);
}

void PaintPopupCloud(QPainter& p, QRectF r, const std::string& name) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(kWhite));
  p.drawRoundedRect(r.adjusted(0, 0, 0, -8), 8, 8);
  const double tipX = Contains(name, "right") ? r.right() - 20 : r.left() + 20;
  p.drawPolygon(QPolygonF(
      {QPointF(tipX - 8, r.bottom() - 8), QPointF(tipX + 8, r.bottom() - 8), QPointF(tipX, r.bottom())}));
}

// The pieces the control styles draw from (check marks, switch, arrows, tab
// dots), in the palette's accent, inactive and separator colours.
void PaintStylePiece(QPainter& p, QRectF r, const std::string& name) {
  const QColor accent = QColor::fromRgba(kAccent);
  const QColor inactive = QColor::fromRgba(kInactive);
  const QColor stroke = QColor::fromRgba(kStroke);
  const bool on = Contains(name, "_on");
  const QRectF box = r.adjusted(1, 1, -1, -1);
  if (StartsWith(name, "check")) {
    p.setPen(QPen(on ? accent : stroke, 1.5));
    p.setBrush(on ? accent : QColor::fromRgba(kWhite));
    p.drawRoundedRect(box, 4, 4);
    if (on) {
      p.setPen(QPen(QColor::fromRgba(kWhite), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(r.width() * 0.27, r.height() * 0.52),
                                QPointF(r.width() * 0.43, r.height() * 0.68),
                                QPointF(r.width() * 0.74, r.height() * 0.34)}));
    }
  } else if (StartsWith(name, "radio")) {
    p.setPen(QPen(on ? accent : stroke, 1.5));
    p.setBrush(QColor::fromRgba(kWhite));
    p.drawEllipse(box);
    if (on) {
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawEllipse(r.center(), r.width() * 0.25, r.height() * 0.25);
    }
  } else if (StartsWith(name, "switch")) {
    p.setPen(Qt::NoPen);
    p.setBrush(on ? accent : inactive);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setBrush(QColor::fromRgba(kWhite));
    const double d = box.height() - 4;
    p.drawEllipse(QRectF(on ? box.right() - 2 - d : box.left() + 2, box.top() + 2, d, d));
  } else if (StartsWith(name, "tabdot")) {
    p.setPen(Qt::NoPen);
    p.setBrush(on ? accent : stroke);
    p.drawEllipse(box);
  } else if (StartsWith(name, "star")) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double radius = (i % 2 == 0 ? 0.5 : 0.22) * box.width();
      const double angle = -M_PI / 2 + i * M_PI / 5;
      star << box.center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(QPen(on ? QColor::fromRgba(kConnecting) : inactive, 1.2));
    p.setBrush(on ? QColor::fromRgba(kConnecting) : QColor(Qt::transparent));
    p.drawPolygon(star);
  } else {  // arrows: "more" points right, "dropdown" down
    p.setPen(QPen(QColor::fromRgba(kSecondary), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = r.center();
    const double a = r.width() * 0.2;
    if (StartsWith(name, "more")) {
      p.drawPolyline(QPolygonF({c + QPointF(-a / 2, -a), c + QPointF(a / 2, 0), c + QPointF(-a / 2, a)}));
    } else {
      p.drawPolyline(QPolygonF({c + QPointF(-a, -a / 2), c + QPointF(0, a / 2), c + QPointF(a, -a / 2)}));
    }
  }
}

// The arrow of a row that opens more, as the control styles draw it.
void PaintMore(QPainter& p, QRectF r, const std::string&) { PaintStylePiece(p, r, "more"); }

void DrawResource(const QString& folder, const std::string& name) {
  // Cards and backgrounds are large and soft: two scales are enough.
  if (Contains(name, "background")) {
    Draw(folder, QSize(346, 300), name, PaintBackground, {1, 2});
  } else if (Contains(name, "_back_") || name == EmblemTicker(name)) {
    Draw(folder, QSize(300, 180), name, PaintCard, {1, 2});
  } else if (name == "MoreStyle") {
    Draw(folder, QSize(18, 18), name, PaintMore);
  } else if (name == "TwoFactorImage" || name == "ScanQRImage" || name == "FaceIDImage" ||
             name == "MailImage") {
    Draw(folder, QSize(120, 120), name, PaintHero);
  } else if (Contains(name, "Image")) {
    Draw(folder, QSize(160, 120), name, PaintIllustration);
  } else if (StartsWith(name, "PopupCloud")) {
    Draw(folder, QSize(120, 48), name, PaintPopupCloud);
  } else if (StartsWith(name, "button_") || StartsWith(name, "image_") || name == "error") {
    Draw(folder, QSize(32, 32), name, PaintIcon);
  } else {
    Draw(folder, QSize(64, 64), name, PaintEmblem);
  }
}

QString MakeFolder(const QString& root, const QString& name) {
  const QString folder = root + "/" + name;
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
    std::exit(1);
  }
  return folder;
}

// The resource list: every picture and control style under the artwork folder.
void WriteResourceList(const QString& root) {
  QStringList files;
  for (const QString sub : {"pictures", "styles"}) {
    QDir dir(root + "/" + sub);
    for (const QString& book : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      for (const QString& file : QDir(dir.filePath(book)).entryList(QDir::Files, QDir::Name))
        files << sub + "/" + book + "/" + file;
    }
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) files << sub + "/" + file;
  }
  files.sort();
  QFile qrc(root + "/artwork.qrc");
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc.fileName()));
    std::exit(1);
  }
  QTextStream out(&qrc);
  out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/artwork\">\n";
  for (const QString& file : files) out << "  <file>" << file << "</file>\n";
  out << "</qresource>\n</RCC>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <artwork folder>\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString pictures = root + "/pictures";
  QDir(pictures).removeRecursively();

  const QString resources = MakeFolder(pictures, "Resources");
  for (const char* name : kResourceNames) {
    // The path shapes are made in code.
    if (!StartsWith(name, "path_")) DrawResource(resources, name);
  }
  const QString storage = MakeFolder(pictures, "StorageResources");
  for (const char* name : kStorageNames) Draw(storage, QSize(40, 40), name, PaintIcon);
  const QString logos = MakeFolder(pictures, "sbLogos");
  for (const char* name : {"logo_nft_34", "logo_dex_34"}) Draw(logos, QSize(34, 34), name, PaintEmblem);
  const QString footer = MakeFolder(pictures, "sbFooterIcons");
  for (const char* name : kFooterIcons) Draw(footer, QSize(24, 24), name, PaintIcon);
  // The coin-logo list, by index; the fourth is small and drawn at larger scales.
  const QString list = MakeFolder(pictures, "TokensLogoImageList");
  const char* const tickers[] = {"BTC", "LTC", "ETH", "JXT", "QVX", "NUBX"};
  for (int i = 0; i < 6; ++i) {
    const std::string name = std::to_string(i) + "_" + tickers[i];
    if (i == 3) {
      Draw(list, QSize(10, 10), name, PaintEmblem, {2, 3, 8});
    } else {
      Draw(list, QSize(22, 22), name, PaintEmblem);
    }
  }
  const QString pieces = MakeFolder(pictures, "AppStyle");
  for (const char* name :
       {"check_on", "check_off", "radio_on", "radio_off", "star_on", "star_off", "more", "dropdown"})
    Draw(pieces, QSize(18, 18), name, PaintStylePiece);
  for (const char* name : {"switch_on", "switch_off"}) Draw(pieces, QSize(40, 22), name, PaintStylePiece);
  for (const char* name : {"tabdot_on", "tabdot_off"}) Draw(pieces, QSize(8, 8), name, PaintStylePiece);
  WriteResourceList(root);
  return 0;
}
