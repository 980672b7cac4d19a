#pragma once
// The kit's own icons, one SVG file each (artwork/icons/<name>.svg, a 24 x 24
// view box; line art is stroked 2 units wide), read as the shapes they cover,
// which the screens scale into their controls and fill in the palette's
// colours.

#include <QIcon>
#include <QPainterPath>
#include <string_view>

// The icon of `name`: "back", "close", "menu", "dropdown", "share",
// "exchange", "eye", "eye_off", "tab_home", "tab_crypto", "tab_swap",
// "tab_products", "tab_settings", "dex", "chat", "import", "storage",
// "games", "pay", "person", "lock", "check", "copy", "star", "clock",
// "filter", "power", "forward", "picture", "network", "warning", "alert",
// "plus", "minus", "trends"; an empty path for any other name.
QPainterPath KitIcon(std::string_view name);
// The icon as a Qt icon of `side` pixels in `argb` (for Qt's own controls).
QIcon KitQIcon(std::string_view name, int side, uint32_t argb);
