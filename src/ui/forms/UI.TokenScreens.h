#pragma once
// What the token screens share: the top bar whose close leaves them and
// disconnects the DEX, the main-menu keys, the token emblem, the listing
// states' texts and colours, and the stacking of their row lists.

#include <QBoxLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DEX.Client.Types.h"
#include "Frame.ActionsNavigationBar.h"
#include "UI.DesignTokens.h"

class QWidget;

// The kit's actions bar with the logo "logo_listing", added to `column`: back
// goes IUI.Backward, the menu opens quick access, the close runs CloseTokenScreens.
TActionsNavigationBarFrame* AddTokenNavigationBar(QBoxLayout* column);
// Back to the saved point (IUI.Cancel), then IUI.SetFirstConnection and
// IAppCore.DEXDisconnect.
void CloseTokenScreens(QWidget* form);
// Backspace (8) or the hardware Back key (137) when no edit of `form` has the
// focus (Backspace there deletes a character): consumes the key, runs
// `beforeMenu` (what lies over the form closes first), opens the main menu,
// then IUI.SetFirstConnection and IAppCore.DEXDisconnect.
inline constexpr uint16_t kTokenBackspaceKey = 8;
void TokenScreenKeyUp(QWidget* form, uint16_t& key, const std::function<void()>& beforeMenu = {});
// A released Backspace (no auto-repeat) goes to `keyUp` as kTokenBackspaceKey,
// guarded; false for any other key, which the form handles itself.
class QKeyEvent;
bool TokenScreenBackspaceReleased(const QKeyEvent* event, const std::function<void(uint16_t&)>& keyUp);
// True for the keys that TokenScreenKeyUp takes on `form`.
bool IsTokenScreenMenuKey(const QWidget* form, uint16_t key);
// The DEX check of a token screen being shown: IAppCore.DEXConnect when the
// DEX is ready, else IAppCore.SetDEXReady with "Error".
void CheckTokenScreenDEXStatus();
// A token's overall listing state as a row: a round dot before the state's
// text (18, medium), no margins.
class TRectangle;
QHBoxLayout* MakeListingStateRow(TRectangle*& dot, QLabel*& label);
// True when a text field of `form` has the keyboard focus.
bool TokenEditHasFocus(const QWidget* form);

// `caption` of the text button `button` turns kAccentPressedText while the
// button is pressed and back to kAccent on release.
class TClickRectangle;
void ShowPressedText(TClickRectangle* button, QLabel* caption);

// A word-wrapped label centred across `column`, added to it.
QLabel* AddCentredText(QBoxLayout* column, const QString& text, TTypeStep size, uint32_t color);

// A token's emblem (`side` square) with its symbol (medium) over its name,
// added to `row`; the symbol column takes the room left.
class TImagePanel;
void AddTokenTitle(QBoxLayout* row, int side, TImagePanel*& emblem, QLabel*& symbol, QLabel*& name);
// The headline of one token's screens: its emblem, its symbol large and
// medium, its name under it.
void AddLargeTokenTitle(QBoxLayout* row, TImagePanel*& emblem, QLabel*& symbol, QLabel*& name);
// The symbol of a title made by those at `size`; it shrinks to the type floor
// before it would be cut.
inline constexpr qreal kLargeTokenSymbol = kTypeDisplay;
void SetTokenSymbolSize(QLabel* symbol, qreal size);
// The page of a token's pair screens on `form`: the token bar, whose back
// runs `beforeBack` first; a scroll box (the form's controlled one) whose
// column begins with the token's large title; and `action` fixed under it.
class TBaseForm;
class TScrollBox;
struct TTokenPairPage {
  TActionsNavigationBarFrame* Bar;
  TScrollBox* Scroll;
  QVBoxLayout* Rows;
  TImagePanel* Emblem;
  QLabel* Symbol;
  QLabel* Name;
  // The pinned bar holding the page's action.
  TRectangle* ActionBar;
};
TTokenPairPage MakeTokenPairPage(TBaseForm* form, TClickRectangle* action, std::function<void()> beforeBack);
// Shows the token's emblem, symbol and name (its short name) there.
void ShowTokenTitle(const std::string& tokenSymbol, const std::string& tokenName, TImagePanel* emblem,
                    QLabel* symbol, QLabel* name);

// The resource name of a token's emblem (the common one for a token without).
std::string TokenEmblemName(const std::string& symbol);

// A listing state's text (922 "Waiting", 979 "Listed", 980 "Removed", 981
// "Unlisted", 982 "Rejected", 957 "Closing", else 1173 "New") and colour.
QString ListingStateText(int32_t status);
uint32_t ListingStateColor(int32_t status);

// The overall listing state of `symbol`'s entries, taken in order: a waiting
// or closing pair dominates, then a listed one, then an unlisted one, then a
// removed or rejected one; among equals the later entry wins; other states are
// ignored. Without an entry: kNewListingState ("New").
inline constexpr int32_t kNewListingState = 100;
int32_t OverallListingState(const TDexTokens& tokens, const std::string& symbol);
// Shows an overall state in a label and its dot ("New" in the headline colour).
class TRectangle;
void ShowOverallListingState(int32_t status, QLabel* label, TRectangle* dot);

// `symbol` begins with `prefix`, letter case ignored (every symbol for "").
bool SymbolStartsWith(const std::string& symbol, const QString& prefix);

// Every row's separator shows but the last one's; `list` takes the rows' height.
template <class TRow>
void ShowRowSeparators(QWidget* list, const std::vector<TRow*>& rows) {
  int height = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->Line->setVisible(i + 1 < rows.size());
    height += rows[i]->height();
  }
  list->setFixedHeight(height);
}

// The rounded corners of pair row `index` of `count`: the first row its top
// ones, the last its bottom ones, a single row all four, the others none.
uint8_t PairRowCorners(size_t index, size_t count);
