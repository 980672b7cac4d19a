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
// The exchange (DEX) screens: buy, a rise and online; sell, a fall and
// errors; connecting; their headline and secondary text; inactive captions;
// light chips and hair lines; the translucent cover of their overlays; the
// light button and the top bar's pill.
constexpr uint32_t kDexBuy = 0xFF1CBC6F;
constexpr uint32_t kDexSell = 0xFFFA4D55;
constexpr uint32_t kDexConnecting = 0xFFFB8E00;
constexpr uint32_t kDexHeadline = 0xFF212F41;
constexpr uint32_t kDexSecondary = 0xFF485D7D;
constexpr uint32_t kInactiveText = 0xFFA1AEC0;
constexpr uint32_t kLightChip = 0xFFEEF2FB;
constexpr uint32_t kOverlayCover = 0x7D000000;
constexpr uint32_t kLightButton = 0xFFF4F7F9;
constexpr uint32_t kBarPill = 0xFFF2F4F7;
// Fully transparent (page dots that do not show).
constexpr uint32_t kClearWhite = 0x00FFFFFF;
// The ring of the button that has the keyboard focus.
constexpr uint32_t kFocusRing = kAccent;

// Sizes in layout pixels.
constexpr int kFocusRingWidth = 2;
constexpr int kButtonRadius = 8;
constexpr int kCardRadius = 14;
constexpr int kScreenMargin = 20;
// The size of a text whose screen gives none.
constexpr int kBodyTextSize = 14;
