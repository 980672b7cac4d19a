#pragma once
// The first drawer of a token's listing: the chosen pairs once more, as high
// as the form it is shown over less 89. Continue closes it and hands over to
// the terms drawer on the form that is active then (or the last visible one);
// Back, its close button, a tap beside it and the hardware Back key close it
// and open nothing.

#include <QPointer>

#include "DEX.Client.Types.h"
#include "Frame.ZToken.CreatePairs.h"
#include "UI.BottomDrawer.h"

class TZTermsBaseFrame;

class TZCreatePairsBaseFrame : public TBottomDrawer {
 public:
  static constexpr int kTopGap = 89;
  explicit TZCreatePairsBaseFrame(QWidget* parent = nullptr);

  TCreatePairsFrame* CreatePairs;
  QPointer<TForm> Form;
  // The drawer closes because Continue was pressed.
  bool FlagContinue = false;
  TDexTokens FDexTokens;
  TDexConfig FDexConfig;
  // The terms drawer; made on the first Continue, owned by the form it went to.
  QPointer<TZTermsBaseFrame> FZTermsBaseFrame;

  // The pairs (Token, Counter) to list and the DEX's listing terms.
  void SetMyPairs(const TDexTokens& tokens, const TDexConfig& config);
  // Shows the drawer over `form`; nothing for nullptr.
  void ShowCreatePairs(TForm* form);
  // Closes the terms drawer when it is open, then this one, opening nothing.
  void CloseFrame();

  // The listing screen's Continue: makes `drawer` (owned by `form`) when it is
  // nullptr, fills it with `pairs` and `config` and shows it over `form`.
  static void Open(TZCreatePairsBaseFrame*& drawer, TForm* form, const TDexTokens& pairs,
                   const TDexConfig& config);

 private:
  void MultiView1Hidden();
};
