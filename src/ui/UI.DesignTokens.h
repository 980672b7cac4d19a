#pragma once
// The screens' design tokens: colours (ARGB), corner radii and spacings in
// layout pixels. The kit and the screens take their looks from here.

#include <cstdint>

// Colours.
constexpr uint32_t kAccent = 0xFF1167E7;
constexpr uint32_t kHeadline = 0xFF293340;
constexpr uint32_t kSecondary = 0xFF6B7F9D;
constexpr uint32_t kStroke = 0xFFDFE4EB;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBackground = 0xFFF9FAFC;
// Laid over a button: while the pointer is over it, while it is pressed, and
// while it is disabled (it then looks faded).
constexpr uint32_t kHoverVeil = 0x14000000;
constexpr uint32_t kPressedVeil = 0x29000000;
constexpr uint32_t kDisabledVeil = 0x8CFFFFFF;
// The ring of the button that has the keyboard focus.
constexpr uint32_t kFocusRing = kAccent;
// The exchange: a price that rose or fell, the chosen Buy and Sell tab, and
// the button that sends a sell offer.
constexpr uint32_t kPriceRise = kAccent;
constexpr uint32_t kPriceFall = 0xFFED9A23;
constexpr uint32_t kBuyTabActive = 0xFF006DFF;
constexpr uint32_t kSellTabActive = kPriceFall;
constexpr uint32_t kSellAction = 0xFFE33D32;

// Sizes in layout pixels.
constexpr int kFocusRingWidth = 2;
constexpr int kButtonRadius = 8;
constexpr int kCardRadius = 14;
constexpr int kScreenMargin = 20;
// The size of a text whose screen gives none.
constexpr int kBodyTextSize = 14;
