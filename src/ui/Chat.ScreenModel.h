#pragma once
// What the secret chat screen decides, without widgets: the checks before a
// send and their texts, the bubbles' names and margins, when the list scrolls,
// the masked own ID and how a bubble lays out for the widths its text measures.
// The form draws what this says.

#include <cstddef>
#include <string>
#include <vector>

// The longest message the field sends, in bytes.
inline constexpr size_t kMaxChatMessageText = 16 * 1024;

enum class TChatSendCheck { Empty, TooLong, NoConnection, NoPartner, UnknownPartner, Send };

struct TChatSendDecision {
  TChatSendCheck Check = TChatSendCheck::Empty;
  std::string Error;        // the error bubble's text; empty for none
  bool Disconnect = false;  // the client is to end the conversation
  bool KeepText = false;    // the message field keeps its text
};

// The checks in their order: an empty (blank) message sends nothing; a message
// over kMaxChatMessageText, no connection, no partner ID and a partner ID not in
// `ids` each give their error bubble.
TChatSendDecision CheckChatSend(const std::string& message, bool connected, const std::string& partnerID,
                                const std::vector<std::string>& ids);

// What stands for a value not known yet.
inline constexpr char kChatNoValue[] = "\u2014";
// `id` as shown: one "*" per character while `hidden`, kChatNoValue while
// there is none yet.
std::string ShownChatID(const std::string& id, bool hidden);
// The own ID of the start page: masked on the screen, with the passwords,
// until the user asks to see them, while copying and the messages always use
// the ID itself.
struct TChatOwnID {
  std::string ID;
  bool Hidden = true;
  std::string Shown() const { return ShownChatID(ID, Hidden); }
  const std::string& CopyText() const { return ID; }
};

// The time of a bubble: hour without a leading zero, ":", two-digit minute.
std::string ChatBubbleTime(int hour, int minute);

enum class TChatBubbleKind { Own, Partner, Error };

struct TChatBubble {
  TChatBubbleKind Kind = TChatBubbleKind::Own;
  std::string Name;  // "MyMsg1", "NotMyMsg1", "ErrorMsg1", …
  std::string Text;
  int TopMargin = -1;  // -1: the margin of the bubble's layout
};

// The bubbles of one visit of the chat page.
class TChatBubbles {
 public:
  const TChatBubble& Add(TChatBubbleKind kind, const std::string& text);
  // Close–Yes: every bubble goes and the names start again at 1.
  void Clear();
  const std::vector<TChatBubble>& Items() const { return FItems; }

 private:
  std::vector<TChatBubble> FItems;
  int FOwnCount = 0, FPartnerCount = 0, FErrorCount = 0;
  bool FOwnWasLast = false;  // the last bubble was an own or an error bubble
};

// Whether adding a bubble scrolls the list to its end: always for own and error
// bubbles; for a partner bubble only when the view was at the end already.
bool ChatBubbleScrolls(TChatBubbleKind kind, double viewTop, double contentHeight, double bubbleHeight,
                       double viewHeight);

// The least width of a bubble's time box; it is wider where its font needs
// more for the widest time of the day.
inline constexpr double kChatTimeWidth = 30;

enum class TChatLayoutCase { OneLine, TimeBelow, Wrapped };

struct TChatBubbleLayout {
  TChatLayoutCase Case = TChatLayoutCase::Wrapped;
  double CalloutWidth = -1;  // -1: the callout fills the width
  double FrameHeight = 0;
};

// A message bubble for a text of natural width `textWidth` in a callout that
// offers `available`; the heights are those of the laid-out text and the time,
// `timeWidth` that of the time's box.
TChatBubbleLayout LayoutChatBubble(TChatBubbleKind kind, double textWidth, double available,
                                   double textHeight, double timeHeight, double timeWidth);
