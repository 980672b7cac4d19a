/*
 * Holds the chat screen's decisions as plain calculations: whether a message may go out, and how
 * bubbles are named, spaced, sized and scrolled to. Only TChatBubbles keeps state, its counters
 * and the side of the last bubble, so the order of Add calls determines names and margins.
 */
#include "Chat.ScreenModel.h"

#include <cstdio>

namespace {

bool IsBlank(const std::string& text) {
  // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be negative
  // there and pass for blanks.
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

// The first failing check decides: an overlong message without a connection reports TooLong and
// does not ask for a disconnect.
TChatSendDecision CheckChatSend(const std::string& message, bool connected, const std::string& partnerID,
                                const std::vector<std::string>& ids) {
  TChatSendDecision decision;
  if (IsBlank(message)) return decision;
  if (message.size() > kMaxChatMessageText) {
    decision.Check = TChatSendCheck::TooLong;
    decision.Error = "The message is too long";
    decision.KeepText = true;
    return decision;
  }
  if (!connected) {
    decision.Check = TChatSendCheck::NoConnection;
    decision.Error = "No connection to server";
    decision.Disconnect = true;
    return decision;
  }
  if (partnerID.empty()) {
    decision.Check = TChatSendCheck::NoPartner;
    decision.Error = "Interlocutor ID not specified";
    return decision;
  }
  // An empty list leaves this false, so the partner counts as unknown.
  bool known = false;
  for (const std::string& id : ids) known = known || id == partnerID;
  if (!known) {
    decision.Check = TChatSendCheck::UnknownPartner;
    decision.Error = "The user with the specified ID was not found";
    decision.KeepText = true;
    return decision;
  }
  decision.Check = TChatSendCheck::Send;
  return decision;
}

std::string ShownChatID(const std::string& id, bool hidden) {
  if (id.empty()) return kChatNoValue;
  return hidden ? std::string(id.size(), '*') : id;
}

std::string ChatBubbleTime(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", hour, minute);
  return text;
}

// The returned reference points into FItems, so the next Add or Clear may invalidate it.
const TChatBubble& TChatBubbles::Add(TChatBubbleKind kind, const std::string& text) {
  TChatBubble bubble;
  bubble.Kind = kind;
  bubble.Text = text;
  // Bubbles from one side stay close; a change of side leaves a gap.
  switch (kind) {
    case TChatBubbleKind::Own:
      bubble.TopMargin = FOwnWasLast ? 2 : 15;
      bubble.Name = "MyMsg" + std::to_string(++FOwnCount);
      break;
    case TChatBubbleKind::Partner:
      bubble.TopMargin = FOwnWasLast ? 15 : 2;
      bubble.Name = "NotMyMsg" + std::to_string(++FPartnerCount);
      break;
    case TChatBubbleKind::Error: bubble.Name = "ErrorMsg" + std::to_string(++FErrorCount); break;
  }
  // Errors count as the own side: Own, Error, Partner in a new object get the margins 15, -1 and
  // 15.
  FOwnWasLast = kind != TChatBubbleKind::Partner;
  FItems.push_back(std::move(bubble));
  return FItems.back();
}

void TChatBubbles::Clear() {
  FItems.clear();
  FOwnCount = FPartnerCount = FErrorCount = 0;
}

// The height of the new bubble is taken off contentHeight, which must already include it. With
// content 1000, bubble 60 and view 400 the limit is 535: a view at 540 scrolls, one at 500 stays.
bool ChatBubbleScrolls(TChatBubbleKind kind, double viewTop, double contentHeight, double bubbleHeight,
                       double viewHeight) {
  if (kind != TChatBubbleKind::Partner) return true;
  // A partner message must not move the view of someone reading older ones.
  return viewTop > contentHeight - bubbleHeight - viewHeight - 5;
}

TChatBubbleLayout LayoutChatBubble(TChatBubbleKind kind, double textWidth, double available,
                                   double textHeight, double timeHeight, double timeWidth) {
  // An own text 100 wide with a time box of 30 fits on one line in 180 (180-30-45 = 105). In 170
  // only 95 remain, but 170-25 = 145 lets the time go below; in 120 the text wraps.
  const bool own = kind == TChatBubbleKind::Own;
  const double t = timeWidth;
  if (available - t - (own ? 45 : 40) >= textWidth)
    return {TChatLayoutCase::OneLine, own ? textWidth + t + 45 : textWidth + 25, textHeight + 10};
  if (available - 25 >= textWidth)
    return {TChatLayoutCase::TimeBelow, textWidth + 25, textHeight + timeHeight + 20};
  return {TChatLayoutCase::Wrapped, -1, textHeight + timeHeight + 20};
}
