#pragma once
// The bottom drawer of the token chooser, as high as the form it is shown
// over less 89. A tap on a token closes it and opens the listing screen of
// that token (IUI.ShowZTokenTokens); its close button, a tap beside it and
// the hardware Back key close it and open nothing.

#include "Frame.ZToken.TokensList.h"
#include "UI.BottomDrawer.h"

class TTokensListBaseFrame : public TBottomDrawer {
 public:
  static constexpr int kTopGap = 89;
  explicit TTokensListBaseFrame(QWidget* parent = nullptr);

  TTokensListFrame* TokensList;
  // The drawer closes because a token was chosen.
  bool FCase = false;

  // Nothing shows for a nil `form`.
  void ShowTokensList(TForm* form);
};
