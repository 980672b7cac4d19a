#include "UI.KitIcons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <string>

#include "UI.SvgShape.h"

// Outside any namespace, as Qt's resource initialisers are.
static void InitIconsResource() { Q_INIT_RESOURCE(icons); }

QPainterPath KitIcon(std::string_view name) {
  static const bool registered = (InitIconsResource(), true);
  (void)registered;
  // The swap tab shows the exchange arrows.
  if (name == "tab_swap") name = "exchange";
  // One shape per icon file, so the cache is as bounded as the set of icons.
  static std::map<std::string, QPainterPath, std::less<>> shapes;
  if (const auto found = shapes.find(name); found != shapes.end()) return found->second;
  const QString file = QStringLiteral(":/artwork/icons/%1.svg").arg(QLatin1String(name.data(), name.size()));
  if (!QFile::exists(file)) return {};
  return shapes.emplace(std::string(name), SvgShape(file)).first->second;
}

QIcon KitQIcon(std::string_view name, int side, uint32_t argb) {
  const QPainterPath path = KitIcon(name);
  QIcon icon;
  // Sharp on screens of scale 1 to 3.
  for (int scale = 1; scale <= 3; ++scale) {
    QPixmap pixmap(side * scale, side * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24.0, side / 24.0);
    painter.fillPath(path, QColor::fromRgba(argb));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
