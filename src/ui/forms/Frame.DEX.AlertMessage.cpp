/*
 * Registers a factory that builds the DEX message overlay for the alert message slot.
 */
#include "Frame.DEX.AlertMessage.h"

#include "UI.DesignTokens.h"

TAlertMessageFrame::TAlertMessageFrame()
    : TMessageOverlayFrame("logo_dex", kDexHeadline), DexImage(Picture) {}

void RegisterAlertMessageFrame() {
  RegisterFrame(TFrameSlot::AlertMessage, [] { return new TAlertMessageFrame; });
}
