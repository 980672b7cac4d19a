#pragma once
// The kit's own icons, drawn as vector paths in code: filled shapes in a
// 24 x 24 box (line art is outlined at a 2-unit stroke), which the screens
// scale into their controls and fill in the palette's colours.

#include <QIcon>
#include <QPainterPath>
#include <string_view>

// The icon of `name`: "back", "close", "menu", "dropdown", "share",
// "exchange", "eye", "eye_off", "tab_home", "tab_crypto", "tab_swap",
// "tab_products", "tab_settings", "dex", "chat", "import", "storage",
// "games", "pay", "person", "lock", "check", "copy", "star", "clock",
// "filter", "power", "forward", "picture", "network", "warning"; an empty
// path for any other name.
QPainterPath KitIcon(std::string_view name);
// The icon as a Qt icon of `side` pixels in `argb` (for Qt's own controls).
QIcon KitQIcon(std::string_view name, int side, uint32_t argb);
