/*
 * Asks for confirmation and sends the removal only after the overlay has gone. A tap on the remove
 * button just sets a flag and starts the hiding; the end of the animation checks the flag, sends
 * the requests and opens the list. Any other way of closing leaves the flag unset.
 */
#include "Frame.ZToken.ConfirmRemove.h"

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.SendingButton.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kConfirmImageSide = 60;

}  // namespace

TZConfirmRemoveFrame::TZConfirmRemoveFrame() : TDEXOverlayFrame(TUIText::Back) {
  Image1 = new TImagePanel(nullptr, "logo_token");
  Image1->setFixedSize(kConfirmImageSide, kConfirmImageSide);
  Content->addWidget(Image1, 0, Qt::AlignHCenter);
  QuestionText = AddCentredText(Content, UIText(TUIText::SureToCancelTradingRequest), kTypeButton, kHeadline);
  SetTextWeightMedium(QuestionText);
  CommentText =
      AddCentredText(Content, UIText(TUIText::TradingRequestStopIrreversible), kTypeSmall, kSecondary);
  RemoveRectangle = new TClickRectangle;
  RemoveLabel = SetUpTextButton(RemoveRectangle, UIText(TUIText::ButtonRemove), kAccent, kWhite);
  RemoveRectangle->OnClick = [this] { GuardedCall([this] { RemoveRectangleClick(); }); };
  Content->addWidget(RemoveRectangle);
}

void TZConfirmRemoveFrame::StartConfirm(QWidget* form, const TDexTokens& tokens) {
  // The pairs are copied, so the caller's list may change while the question is open.
  FDexTokens = tokens;
  if (form == nullptr) return;
  // An earlier confirmation must not carry over to the new question.
  FlagConfirm = false;
  ShowOver(form);
}

void TZConfirmRemoveFrame::RemoveRectangleClick() {
  // A dismissal already under way stays one.
  if (Form() == nullptr || FadingOut()) return;
  FlagConfirm = true;
  Hide();
}

void TZConfirmRemoveFrame::ShowAnimationFinish() {
  TDEXOverlayFrame::ShowAnimationFinish();
  if (!FlagConfirm) return;
  // Clearing the flag before sending keeps a later animation end from sending the same removals
  // again.
  FlagConfirm = false;
  // A removal that cannot be sent is shown, leaves the later pairs unsent and
  // the screen where it is.
  GuardedCall([this] {
    SendAnnounced([this] {
      for (const TDexToken& pair : FDexTokens) AppCore().DEXUnListing(pair.Token, pair.Counter);
    });
    UI().ShowListICOSafe(FDexPair, true);
  });
}
