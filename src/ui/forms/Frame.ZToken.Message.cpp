#include "Frame.ZToken.Message.h"

#include "UI.DesignTokens.h"

TZMessageFrame::TZMessageFrame() : TMessageOverlayFrame("logo_token", kHeadline), Image1(Picture) {}

void RegisterZMessageFrame() {
  RegisterFrame(TFrameSlot::ZMessage, [] { return new TZMessageFrame; });
}
