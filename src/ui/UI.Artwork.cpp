#include "UI.Artwork.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "UI.Resources.h"

namespace {

constexpr std::array<double, 3> kScales = {1, 2, 3};
constexpr uint32_t kAccent = 0xFF1167E7;
constexpr uint32_t kSecondary = 0xFF6B7F9D;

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
                                      "logo_storage_new"};

const char* const kStorageNames[] = {"imagefile",      "otherfile",      "videofile",      "musicfile",
                                     "videofolder",    "musicfolder",    "othersfolder",   "imagesfolder",
                                     "docsfolder",     "fileonline",     "docfilelarge",   "imagefilelarge",
                                     "musicfilelarge", "otherfilelarge", "videofilelarge", "docfile"};

const char* const kFooterIcons[] = {"MarketsIcon",    "HomeIcon",          "TradingsIcon", "WalletIcon",
                                    "ClockIcon",      "HistoryFilterIcon", "HistoryIcon",  "MinusIcon",
                                    "PlusIcon",       "SortIcon",          "TokensIcon",   "TrendsIcon",
                                    "StarIconActive", "StarIconPassive"};

const char* const kAppStyles[] = {"RadioButtonstyle",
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
                                  "ComboBoxstyleForging",
                                  "OrdersDateEditStyle",
                                  "ComboBoxstyleDEXFilter",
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

const char* const kTickers[] = {"TRON_USDT", "USDT", "NUBX", "BTC", "LTC", "ETH", "TRX", "TON", "QVX", "JXT"};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The ticker a name is drawn for, or "".
std::string TickerOf(const std::string& name) {
  for (const char* ticker : kTickers) {
    const std::string t = ticker;
    if (name == t || (name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0))
      return t;
  }
  return "";
}

QColor ColorOf(const std::string& name) {
  const std::string ticker = TickerOf(name);
  if (ticker.empty()) return QColor::fromRgba(kAccent);
  return QColor::fromRgba(TSymbolResource::CreateBySymbol(ticker, true).Color);
}

// Letters shown in an emblem: the ticker, else the name's first letter.
QString LettersOf(const std::string& name) {
  const std::string ticker = TickerOf(name);
  if (!ticker.empty()) return QString::fromStdString(ticker.substr(0, ticker == "TRON_USDT" ? 1 : 3));
  const size_t underscore = name.find_last_of('_');
  const std::string word = underscore == std::string::npos ? name : name.substr(underscore + 1);
  return QString::fromStdString(word.substr(0, 1)).toUpper();
}

using TPainterProc = void (*)(QPainter&, QRectF, const std::string&);

TMultiResBitmap Draw(QSize size, const std::string& name, TPainterProc proc) {
  TMultiResBitmap result;
  for (double scale : kScales) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    proc(painter, QRectF(QPointF(0, 0), QSizeF(size)), name);
    painter.end();
    result.Items.emplace_back(scale, std::move(image));
  }
  return result;
}

void PaintEmblem(QPainter& p, QRectF r, const std::string& name) {
  p.setPen(Qt::NoPen);
  p.setBrush(ColorOf(name));
  p.drawEllipse(r.adjusted(1, 1, -1, -1));
  QFont font = p.font();
  font.setPixelSize(static_cast<int>(r.height() * 0.3));
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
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
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.2, r.top() + r.height() * 0.25), r.height() * 0.45,
                r.height() * 0.45);
}

void PaintBackground(QPainter& p, QRectF r, const std::string& name) {
  QLinearGradient gradient(r.topLeft(), r.bottomLeft());
  gradient.setColorAt(0, ColorOf(name));
  gradient.setColorAt(1, ColorOf(name).lighter(170));
  p.fillRect(r, gradient);
}

void PaintIcon(QPainter& p, QRectF r, const std::string& name) {
  const QColor color = name == "error" ? QColor(0xFF, 0, 0) : QColor::fromRgba(kSecondary);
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
    if (Contains(name, "Active")) p.setBrush(QColor::fromRgba(0xFFFB8E00));
    p.drawPolygon(star);
  } else if (Contains(name, "folder")) {
    p.drawRoundedRect(box.adjusted(0, box.height() * 0.2, 0, 0), 3, 3);
    p.drawLine(box.topLeft() + QPointF(0, box.height() * 0.2), box.topLeft() + QPointF(box.width() * 0.4, 0));
  } else if (Contains(name, "file")) {
    p.drawRoundedRect(box.adjusted(box.width() * 0.1, 0, -box.width() * 0.1, 0), 2, 2);
    for (double f : {0.35, 0.55, 0.75}) {
      const double y = box.top() + box.height() * f;
      p.drawLine(QPointF(box.left() + box.width() * 0.25, y), QPointF(box.right() - box.width() * 0.25, y));
    }
  } else {
    p.drawEllipse(box);
  }
}

void PaintPopupCloud(QPainter& p, QRectF r, const std::string& name) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(r.adjusted(0, 0, 0, -8), 8, 8);
  const double tipX = Contains(name, "right") ? r.right() - 20 : r.left() + 20;
  p.drawPolygon(QPolygonF(
      {QPointF(tipX - 8, r.bottom() - 8), QPointF(tipX + 8, r.bottom() - 8), QPointF(tipX, r.bottom())}));
}

QPainterPath PathOf(const std::string& name) {
  QPainterPath path;
  if (Contains(name, "close")) {
    path.moveTo(0, 0);
    path.lineTo(16, 16);
    path.moveTo(16, 0);
    path.lineTo(0, 16);
  } else if (Contains(name, "dropdown")) {
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(5, 6);
    path.closeSubpath();
  } else if (Contains(name, "menu")) {
    for (int y : {0, 7, 14}) path.addRect(0, y, 18, 2);
  } else if (Contains(name, "back")) {
    path.moveTo(9, 0);
    path.lineTo(0, 8);
    path.lineTo(9, 16);
  } else {  // share
    path.addEllipse(QPointF(3, 8), 3, 3);
    path.addEllipse(QPointF(15, 2), 3, 3);
    path.addEllipse(QPointF(15, 14), 3, 3);
    path.moveTo(3, 8);
    path.lineTo(15, 2);
    path.moveTo(3, 8);
    path.lineTo(15, 14);
  }
  return path;
}

void AddImage(TStyleBook& book, const std::string& name, QSize size, TPainterProc proc) {
  auto object = std::make_unique<TImageObject>();
  object->StyleName = name;
  object->MultiResBitmap = Draw(size, name, proc);
  book.Add(std::move(object));
}

void AddResource(TStyleBook& book, const std::string& name) {
  if (StartsWith(name, "path_")) {
    auto object = std::make_unique<TPathObject>();
    object->StyleName = name;
    object->Data = PathOf(name);
    book.Add(std::move(object));
  } else if (Contains(name, "background")) {
    AddImage(book, name, QSize(346, 300), PaintBackground);
  } else if (Contains(name, "_back_") || name == TickerOf(name)) {
    AddImage(book, name, QSize(300, 180), PaintCard);
  } else if (StartsWith(name, "PopupCloud")) {
    AddImage(book, name, QSize(120, 48), PaintPopupCloud);
  } else if (StartsWith(name, "button_") || StartsWith(name, "image_") || name == "error") {
    AddImage(book, name, QSize(32, 32), PaintIcon);
  } else {
    AddImage(book, name, QSize(64, 64), PaintEmblem);
  }
}

}  // namespace

void LoadArtwork(TResourcesForm& form) {
  for (const char* name : kResourceNames) AddResource(form.Resources, name);
  for (const char* name : kStorageNames) AddImage(form.StorageResources, name, QSize(40, 40), PaintIcon);
  for (const char* name : {"logo_nft_34", "logo_dex_34"})
    AddImage(form.sbLogos, name, QSize(34, 34), PaintEmblem);
  for (const char* name : kFooterIcons) AddImage(form.sbFooterIcons, name, QSize(24, 24), PaintIcon);
  for (const char* name : kAppStyles) form.AppStyle[name] = QString();
  for (const char* ticker : {"BTC", "LTC", "ETH", "JXT", "QVX", "NUBX"}) {
    form.TokensLogoImageList.push_back(Draw(QSize(22, 22), ticker, PaintEmblem));
  }
  // Left middle to right middle; the screens fill their own rectangles with it.
  form.Brush1 = QLinearGradient(QPointF(0, 0.5), QPointF(1, 0.5));
  form.Brush1.setCoordinateMode(QGradient::ObjectMode);
  form.Brush1.setColorAt(0, QColor::fromRgba(0xFF9632EB));
  form.Brush1.setColorAt(0.47826087, QColor::fromRgba(0xFFE861D4));
  form.Brush1.setColorAt(1, QColor::fromRgba(0xFF33CDEF));
  form.Brush2 = QLinearGradient(QPointF(0, 0.5), QPointF(1, 0.5));
  form.Brush2.setCoordinateMode(QGradient::ObjectMode);
  form.Brush2.setColorAt(0, QColor::fromRgba(0xFF07AAFF));
  form.Brush2.setColorAt(0.47826087, QColor::fromRgba(0xFF2137FF));
  form.Brush2.setColorAt(1, QColor::fromRgba(0xFFA617FF));
}
