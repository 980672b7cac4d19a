#pragma once
// The screens' design tokens: colours (ARGB), corner radii and spacings in
// layout pixels. The kit and the screens take their looks from here.

#include <cstdint>

// Colours by role. The kit's pieces and new screens take these; the names
// further down are the screens' older names for the same values.
constexpr uint32_t kAccent = 0xFF1167E7;
constexpr uint32_t kTextPrimary = 0xFF293340;
constexpr uint32_t kTextSecondary = 0xFF6B7F9D;
constexpr uint32_t kTextInactive = 0xFFA1AEC0;
constexpr uint32_t kTextOnAccent = 0xFFFFFFFF;
constexpr uint32_t kSurface = kTextOnAccent;
constexpr uint32_t kPageBackground = 0xFFF9FAFC;
constexpr uint32_t kHairline = 0xFFDFE4EB;
// The scroll indicator over a scrolling list: the inactive grey, half seen.
constexpr uint32_t kScrollIndicator = 0x80A1AEC0;
// A secondary button: the accent's pale fill with the accent's text, so that
// it reads as a button beside the primary one, never as a disabled one.
constexpr uint32_t kSecondaryFill = 0xFFECF3FD;
// Destructive actions (remove, delete, log out of everything) and errors.
constexpr uint32_t kDanger = 0xFFED4223;
// Buying and a rise; selling and a fall: the one pair every screen shows.
constexpr uint32_t kBuy = 0xFF1CBC6F;
constexpr uint32_t kSell = 0xFFFA4D55;
constexpr uint32_t kRise = kBuy;
constexpr uint32_t kFall = kSell;
constexpr uint32_t kPending = 0xFFFB8E00;
// Marks that draw the eye without meaning rise or fall: the node online, the
// last price line, an open sell order's amount; gold badges and bands; links.
constexpr uint32_t kNotice = 0xFFED9A23;
constexpr uint32_t kGold = 0xFFFFD700;
constexpr uint32_t kLink = 0xFF0000FF;

// Colours.
constexpr uint32_t kHeadline = kTextPrimary;
constexpr uint32_t kHeadlineDark = 0xFF212F41;
constexpr uint32_t kSecondary = kTextSecondary;
constexpr uint32_t kSecondaryDark = 0xFF485D7D;
constexpr uint32_t kInactive = kTextInactive;
constexpr uint32_t kStroke = kHairline;
constexpr uint32_t kWhite = kTextOnAccent;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kLightPanel = 0xFFF4F7F9;
constexpr uint32_t kBackground = kPageBackground;
constexpr uint32_t kError = 0xFFFF0000;
// The dimmer under dialogs, pickers and overlays.
constexpr uint32_t kDialogVeil = 0x7D000000;
// Rise, buy and online; fall and sell; connecting.
constexpr uint32_t kConnecting = kPending;
// A token pair listed (or unlisted) on the DEX.
constexpr uint32_t kListed = 0xFF08AF6C;
// The node's status when it is not connected.
constexpr uint32_t kOffline = 0xFFFC5D40;
// Texts that undo (Cancel in an edit bar).
constexpr uint32_t kCancelText = kDanger;
// Lighter strokes and panels of single cards.
constexpr uint32_t kImportStroke = 0xFFE7EAED;
constexpr uint32_t kStakingStroke = 0xFFECEFF1;
constexpr uint32_t kProgressTrack = 0xFFF5F5F5;
constexpr uint32_t kAttentionPanel = 0xFFF5F6F7;
constexpr uint32_t kMenuArea = 0xFFF2F4F7;
constexpr uint32_t kTimeText = 0xFFB8C4D6;
// The page of the account-address form.
constexpr uint32_t kAddressPage = kAttentionPanel;
// The empty grey area under a list of rows (a wallet's settings).
constexpr uint32_t kGreyPanel = 0xFFF6F6F7;
// The title of a product row; the badge of a version in the update card.
constexpr uint32_t kProductTitle = 0xFF212121;
constexpr uint32_t kVersionBadge = 0xFF778899;
// Removing a wallet: the delete row of its settings, the mark on its widget.
constexpr uint32_t kRemove = kDanger;
// The dark Cancel button of a payment request.
constexpr uint32_t kCancelButton = 0xFF42477B;
// The marked keys of a shown JSON text.
constexpr uint32_t kJsonTxidKey = kError;
constexpr uint32_t kJsonTransactionsKey = kLink;
// Veils of white and of the accent over coloured parts.
constexpr uint32_t kWhiteVeil = 0x96FFFFFF;
// The shade at the foot of a wallet card's picture, under its white texts.
constexpr uint32_t kCardFootShade = 0x82000000;
constexpr uint32_t kWhiteCircle = 0x3CFFFFFF;
constexpr uint32_t kAccentTint = 0x191167E7;
// The light accent button beside a primary one (Back in the listing drawer).
constexpr uint32_t kAccentFaint = 0x151167E7;
// The pale accent fill of a second button beside a blue one (Cancel beside a
// blue action), with the accent's text.
constexpr uint32_t kAccentPale = kSecondaryFill;
constexpr uint32_t kDivider = 0x646B7F9D;
constexpr uint32_t kArtHighlight = 0x28FFFFFF;
// Chat: a highlighted row, the partner's bubbles and error bubbles.
constexpr uint32_t kChatHighlight = 0xFFDDDDDD;
constexpr uint32_t kChatPartnerBubble = 0xFFEEEEEE;
constexpr uint32_t kChatPartnerText = 0xFF444444;
constexpr uint32_t kChatErrorBubble = 0x5AFF0000;
constexpr uint32_t kChatErrorText = 0xC8000000;
// The kit's controls before a screen gives its own colours.
constexpr uint32_t kControlBlue = 0xFF1E90FF;
constexpr uint32_t kControlSilver = 0xFFC0C0C0;
// The translucent dark badges over an NFT's picture and their light text.
constexpr uint32_t kNftBadge = 0xB1293340;
constexpr uint32_t kNftBadgeText = 0xFFEFEEEE;
// The dashed frame of a file to choose for an NFT.
constexpr uint32_t kNftFileStroke = 0xFFCAD5E5;
// The NFT cards: their outline, the "Uploading..." badge, the light button of
// a market state and the titles of a sold or available item.
constexpr uint32_t kNftCardStroke = 0xFFE0E4EA;
constexpr uint32_t kNftUploading = kGold;
constexpr uint32_t kNftStateButton = 0xFFF5F7F9;
constexpr uint32_t kNftSeaGreen = 0xFF2E8B57;
constexpr uint32_t kControlGrey = 0xFF808080;
constexpr uint32_t kExecuteCircle = 0xFFF2F2F2;
constexpr uint32_t kTouchSelected = 0xFFEDEDED;
// Message boxes and toasts.
constexpr uint32_t kMessageLink = kLink;
constexpr uint32_t kToast = kGold;
// The banner of an available update.
constexpr uint32_t kUpdateBand = 0xFF502392;
// The network band: the main net in the accent colour, the stage net gold,
// the others green.
constexpr uint32_t kStageNetBand = kGold;
constexpr uint32_t kOtherNetBand = 0xFF008000;
// The colours of coins and artwork.
constexpr uint32_t kBitcoinColor = 0xFFFC6153;
constexpr uint32_t kLitecoinColor = 0xFF3B129A;
constexpr uint32_t kEtherColor = 0xFF0D1B40;
constexpr uint32_t kTonColor = 0xFF53A6F1;
constexpr uint32_t kQvxColor = 0xFF2D0B7A;
constexpr uint32_t kArtViolet = 0xFF9632EB;
constexpr uint32_t kArtPink = 0xFFE861D4;
constexpr uint32_t kArtCyan = 0xFF33CDEF;
constexpr uint32_t kArtSky = 0xFF07AAFF;
constexpr uint32_t kArtBlue = 0xFF2137FF;
constexpr uint32_t kArtPurple = 0xFFA617FF;
// The cloud exchange: sell and a fall, and the amount of an open sell order.
constexpr uint32_t kCloudSell = kSell;
constexpr uint32_t kCloudSellAmount = kNotice;
// Opacities laid over a colour's own hue: an order book level's depth bar
// (0.1) and the tinted fill of an order's state button (0.12).
constexpr uint32_t kDepthBarAlpha = 0x1A000000;
constexpr uint32_t kStateTintAlpha = 0x1F000000;
// Laid over a button: while the pointer is over it, while it is pressed, and
// while it is disabled (it then looks faded).
constexpr uint32_t kHoverVeil = 0x14000000;
constexpr uint32_t kPressedVeil = 0x29000000;
constexpr uint32_t kDisabledVeil = 0x8CFFFFFF;
// The opacity of a disabled control that is faded whole rather than veiled
// (a button whose shape is not its rectangle).
constexpr double kDisabledOpacity = 0.45;
// The exchange (DEX) screens: buy, a rise and online; sell, a fall and
// errors; connecting, and an order waiting to be taken; their headline and secondary text; inactive captions;
// light chips and hair lines; the translucent cover of their overlays; the
// light button and the top bar's pill.
constexpr uint32_t kDexBuy = kBuy;
constexpr uint32_t kDexSell = kSell;
constexpr uint32_t kDexConnecting = kPending;
constexpr uint32_t kDexWaiting = kPending;
constexpr uint32_t kDexHeadline = kHeadlineDark;
constexpr uint32_t kDexSecondary = kSecondaryDark;
constexpr uint32_t kInactiveText = kTextInactive;
constexpr uint32_t kLightChip = 0xFFEEF2FB;
constexpr uint32_t kOverlayCover = kDialogVeil;
constexpr uint32_t kLightButton = kLightPanel;
constexpr uint32_t kBarPill = kMenuArea;
// The confirm button of an order under the pointer, and its white caption
// while pressed.
constexpr uint32_t kAccentHover = 0xFF146DF4;
constexpr uint32_t kPressedWhiteText = 0xCCFFFFFF;
// The chart control: its axis lines and tick marks, tick labels, grid lines,
// and the crosshair with its value text; the price chart's faint and time-axis
// lines; the alphas of volume bars and of depth-area fills.
constexpr uint32_t kChartAxisLine = kInactive;
constexpr uint32_t kChartTickText = kDexSecondary;
constexpr uint32_t kChartGridLine = 0x4DA1AEC0;
constexpr uint32_t kChartHotTrack = kDexSell;
constexpr uint32_t kChartHotTrackText = kWhite;
constexpr uint32_t kChartFaintLine = 0x1AA1AEC0;
constexpr uint32_t kChartTimeAxisLine = 0x88A1AEC0;
constexpr uint32_t kChartVolumeAlpha = 0x55000000;
constexpr uint32_t kChartDepthFillAlpha = 0x22000000;
// `color` seen through one of the alpha tokens above.
constexpr uint32_t WithAlpha(uint32_t color, uint32_t alpha) { return (color & 0x00FFFFFF) | alpha; }
// The token screens' text buttons while pressed.
constexpr uint32_t kAccentPressedText = 0x881167E7;
// Fully transparent (page dots that do not show).
constexpr uint32_t kClearWhite = 0x00FFFFFF;
// The ring of the button that has the keyboard focus.
constexpr uint32_t kFocusRing = kAccent;
// The exchange: a price that rose or fell, the chosen Buy and Sell tab, and
// the button that sends a sell offer.
constexpr uint32_t kPriceRise = kRise;
constexpr uint32_t kPriceFall = kFall;
constexpr uint32_t kBuyTabActive = kBuy;
constexpr uint32_t kSellTabActive = kSell;
constexpr uint32_t kSellAction = kSell;
// The node screen: online, and its rings' grey ("off") and coloured ("on")
// gradients.
constexpr uint32_t kNodeOnline = kNotice;
constexpr uint32_t kNodeRingDark = 0xFF3A4554;
constexpr uint32_t kNodeRingLight = 0xFF6B7786;
constexpr uint32_t kNodeRingPurple = 0xFF8E3BE8;
constexpr uint32_t kNodeRingBlue = kAccent;
constexpr uint32_t kNodeRingOrange = 0xFFF7931A;
// The games: a chosen face of the dice, their gold texts, the veil of the
// coin's result and its accent.
constexpr uint32_t kDiceChosen = 0xFF006400;
constexpr uint32_t kGameGold = kGold;
constexpr uint32_t kGameTable = 0xFF0F3D2E;
constexpr uint32_t kWinOrLoseVeil = 0x96383838;
constexpr uint32_t kGameAccent = 0xFFEA9625;
constexpr uint32_t kCoinFace = 0xFFF2B33D;
constexpr uint32_t kCoinRim = 0xFFB9821F;
// The cost notice of a payment contract.
constexpr uint32_t kCostPanel = 0xFFFDF5E8;
constexpr uint32_t kCostText = 0xFFEB8F0B;

// The candle chart before its screen gives its own colours: grid lines and
// the ticks' lines, rising and falling candles, the selected candle's
// highlight and the last-price line and box.
constexpr uint32_t kChartGrid = kControlGrey;
constexpr uint32_t kChartBull = kBuy;
constexpr uint32_t kChartBear = kSell;
constexpr uint32_t kChartSelected = kGold;
constexpr uint32_t kChartLastPrice = kNotice;
// The title of a tapped candle's values.
constexpr uint32_t kSummaryTitle = 0xFFA52A2A;
// The storage screens: the track of the size arc, the divider of a file row
// and the track of a busy spinner (the upload button's, the voting screen's).
constexpr uint32_t kStorageArcTrack = 0xFFCACACA;
constexpr uint32_t kFileRowStroke = 0x7DDFE4EB;
constexpr uint32_t kSpinnerTrack = 0xFFEAEAEA;

// Sizes in layout pixels.
constexpr int kFocusRingWidth = 2;
constexpr int kButtonRadius = 8;
constexpr int kCardRadius = 14;
constexpr int kBubbleRadius = 5;
// White panels: pickers, the update notice, the welcome and chain-status cards.
constexpr int kPanelRadius = 10;
// The main menu's blocks, registration's data card and the staking state.
constexpr int kBlockRadius = 15;
// Account cards and rows: the accounts list and the log-in card.
constexpr int kAccountCardRadius = 12;
// Sheets that rise from the bottom: drawers and the last transactions.
constexpr int kSheetRadius = 20;
constexpr int kScreenMargin = 20;
// The type scale: every text of the kit and the screens takes one of these
// sizes (layout pixels). A figure that does not fit shrinks no further than
// kTypeFloor.
constexpr int kTypeFloor = 11;
constexpr int kTypeCaption = 12;
constexpr int kTypeSmall = 14;
constexpr int kTypeBody = 16;
constexpr int kTypeButton = 18;
constexpr int kTypeTitle = 20;
constexpr int kTypeHeadline = 24;
constexpr int kTypeDisplay = 32;
// The whole scale, smallest first.
constexpr int kTypeScale[] = {kTypeFloor,  kTypeCaption, kTypeSmall,    kTypeBody,
                              kTypeButton, kTypeTitle,   kTypeHeadline, kTypeDisplay};
// The size of a text whose screen gives none.
constexpr int kBodyTextSize = kTypeSmall;

// A text size that is checked against the type scale where it is written: a
// helper that takes one cannot be given a size off the scale (the call does
// not compile).
struct TTypeStep {
  consteval TTypeStep(int size) : Size(size) {
    bool onScale = false;
    for (const int step : kTypeScale) onScale = onScale || step == size;
    if (!onScale) throw "a text size off the type scale";
  }
  constexpr operator int() const { return Size; }
  int Size;
};

// The spacing scale: gaps between rows and paddings inside cards and bars.
constexpr int kSpaceHair = 2;
constexpr int kSpaceTight = 4;
constexpr int kSpaceSmall = 8;
constexpr int kSpaceMedium = 12;
constexpr int kSpaceLarge = 16;
constexpr int kSpaceScreen = kScreenMargin;
constexpr int kSpaceWide = 24;
// The height of a text button and of the pinned action bar's padding.
constexpr int kButtonHeight = 50;

// The colours the control style sheets name ("@kAccent"), filled in as the
// sheets are loaded, so that a sheet never writes a colour of its own.
struct TStyleSheetColor {
  const char* Name;
  uint32_t Argb;
};
inline constexpr TStyleSheetColor kStyleSheetColors[] = {
    {"kAccent", kAccent},
    {"kTextPrimary", kTextPrimary},
    {"kTextSecondary", kTextSecondary},
    {"kTextInactive", kTextInactive},
    {"kSurface", kSurface},
    {"kPageBackground", kPageBackground},
    {"kHairline", kHairline},
    {"kSecondaryFill", kSecondaryFill},
    {"kLightPanel", kLightPanel},
    {"kSecondaryDark", kSecondaryDark},
    {"kSell", kSell},
    {"kBuy", kBuy},
    {"kDanger", kDanger},
};
