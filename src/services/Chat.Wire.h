#pragma once
// The secret chat's wire: bare tagged UTF-8 texts without framing, one message
// per write. A field is a tag, the value and the same tag again; values are
// never escaped. A receiver cuts what arrives into complete messages (each read
// may hold several, or part of one) and handles each on its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.Stream.h"
#include "Net.Socket.h"

// Deciphered bytes that are no valid UTF-8: a wrong partner password.
ZT_DECLARE_EXCEPTION(EChatDecryptError, Exception);

inline constexpr uint16_t kChatPort = 48997;
// The most bytes a connection may hold that do not yet form a complete message;
// a peer that sends more is disconnected.
inline constexpr size_t kMaxChatUnit = 64 * 1024;
// The relay's table, and the most IDs a list may carry.
inline constexpr int kMaxChatClients = 100;
// Lines of a chat log kept in memory, and the bytes of one line shown.
inline constexpr size_t kMaxChatLogLines = 1000;
inline constexpr size_t kMaxChatLogLine = 4096;
// The sender of an operator message.
inline constexpr char kChatServerSender[] = "Сервер";

inline constexpr char kTagExit[] = "#EXIT#";
inline constexpr char kTagPing[] = "#PING#";
inline constexpr char kTagHandle[] = "#HNDL#";
inline constexpr char kTagList[] = "#CC#";
inline constexpr char kTagTo[] = "#ADDR1#";
inline constexpr char kTagText[] = "#MSG#";
inline constexpr char kTagFrom[] = "#ADDR2#";

// The value after the first `tag` in `text` up to the next `tag`: "String not
// found" when `tag` does not occur, empty when its second occurrence is missing.
std::string ExtractTagged(std::string_view tag, std::string_view text);
// The same as a view into `text`; false when `tag` does not occur.
bool FindTagged(std::string_view tag, std::string_view text, std::string_view& value);
// `tag` value `tag`.
std::string Tagged(std::string_view tag, std::string_view value);

// Upper-case hexadecimal text of `bytes`, `separator` between bytes.
std::string BytesToHexText(const TBytes& bytes, std::string_view separator = {});
// Length div 2 bytes from the digit pairs of `text`, in order.
TBytes HexTextToBytes(std::string_view text);
// `text` trimmed, enciphered with `password` trimmed, as upper-case hex.
std::string EncryptChatText(std::string_view password, std::string_view text);
// `hexText` deciphered with `password` exactly as given; raises
// EChatDecryptError when the result is no valid UTF-8.
std::string DecryptChatText(std::string_view password, std::string_view hexText);

// Leading and trailing blanks (and control characters) removed.
std::string TrimChatText(std::string_view text);

// The messages.
std::string ChatMessage(std::string_view to, std::string_view cipherText, std::string_view from);
std::string ChatList(const std::vector<std::string>& ids);

// A chat log in memory: the last kMaxChatLogLines lines, each cut at
// kMaxChatLogLine bytes. It is written far more often than read (a busy relay
// logs every message twice and nearly every line is pushed out unread). The lines' bytes lie one after the
// other in one buffer that is used round and grows, as it must, up to
// HeldLimit(); a line becomes a string only when the log is read.
class TChatLog {
 public:
  TChatLog();
  void Add(std::string_view line) { Add(line, {}); }
  // The line `head` and `tail` joined, as a busy writer logs most lines.
  void Add(std::string_view head, std::string_view tail);
  // The line `parts` joined.
  void Add(std::initializer_list<std::string_view> parts);
  size_t Size() const { return FCount; }
  // Forgets every line; the buffer is kept.
  void Clear();
  // The lines, oldest first.
  std::vector<std::string> Lines() const;
  // The bytes the lines' buffer holds now, and the most it can come to.
  size_t HeldBytes() const { return FCapacity; }
  static constexpr size_t HeldLimit() { return (kMaxChatLogLines + 1) * kMaxChatLogLine; }

 private:
  // A line lies whole at `At` of the buffer. `Begin` counts the bytes ever
  // placed before it, skipped ends of the buffer included, so that the distance
  // from the oldest line to the newest is a plain difference.
  struct TLine {
    uint64_t Begin;
    uint32_t At, Size;
  };
  std::unique_ptr<char[]> FBytes;
  size_t FCapacity = 0;
  // Where the next line may start, as `Begin` and as `At` count.
  uint64_t FEnd = 0;
  size_t FEndAt = 0;
  // A ring of FCount lines from FFirst on.
  std::unique_ptr<TLine[]> FLines;
  size_t FFirst = 0, FCount = 0;

  const TLine& Line(size_t i) const { return FLines[(FFirst + i) % kMaxChatLogLines]; }
  // Makes a new line of `size` bytes (at most kMaxChatLogLine), the oldest
  // dropped when the log is full, and returns where its bytes go.
  char* NewLine(size_t size);
  // The place of a new line of `size` bytes; the buffer grows when it has no room.
  TLine Place(size_t size);
  void Grow(size_t size);
};

// The current time of day, hours:minutes:seconds (made once a second, valid
// until the next call on the thread).
const std::string& ChatTimeOfDay();

// What a cut message is, by its leading tag alone: a tag inside a later field
// is text, never a command.
enum class TChatKind { Exit, Ping, Handle, List, Routed, Other };
TChatKind ChatKind(std::string_view message);

// The fields of a routed message: exactly "#ADDR1#" to "#ADDR1#" "#MSG#" text
// "#MSG#" "#ADDR2#" from "#ADDR2#". False (and the views untouched) for any
// other shape or a value holding '#', which no ID or cipher text does.
struct TChatRouted {
  std::string_view To, Text, From;
};
bool ReadChatRouted(std::string_view message, TChatRouted& routed);

// The IDs of a "#CC#" message, or false (and `ids` untouched) when its count is
// not a number in 0..kMaxChatClients.
bool ReadChatList(std::string_view message, std::vector<std::string>& ids);

// Cuts complete messages off the front of `text` into `messages` and returns how
// many bytes they took; the rest is an incomplete message that waits for more
// bytes. Text before a message that starts no known message is a message of
// its own, so stray bytes never join a real message.
size_t CutChatMessages(std::string_view text, std::vector<std::string>& messages);

// A message of a unit, with what the cut on the I/O thread learned of it: its
// kind and, for a routed message that ReadChatRouted reads, its fields (views
// into the message).
struct TCutChatMessage {
  std::string_view Text;
  TChatKind Kind = TChatKind::Other;
  bool RoutedRead = false;
  TChatRouted Routed;
};

// The receive filter of both ends: cuts each read once, on the I/O thread, and
// delivers its complete messages as a unit (the read's own buffer, not a copy)
// that ends with a table of where each message ends, its kind and its routed
// fields; raises ESocketError once kMaxChatUnit bytes wait without completing
// one.
class TChatReceiveFilter final : public TReceiveFilter {
 public:
  std::span<uint8_t> ReadBuffer() override;
  void Commit(size_t count, IReceiveSink& sink) override;

  // What the cut learned of each message, kept in a unit's table.
  struct TCut {
    uint32_t End;
    // The ends of a routed message's three values, from its start.
    uint16_t ToEnd, TextEnd, FromEnd;
    uint8_t Kind, RoutedRead;
  };
  // How far the cut of an incomplete message got, from the message's start:
  // the fields it found complete, where they end, where the look for the
  // closing tag of the next goes on (from that field's start), and a list's
  // count once its head is read.
  struct TMessageCut {
    uint32_t Field = 0, End = 0, Searched = 0;
    int Count = -1;
  };

  // The bytes the cut has looked through, for the tests: a message that comes
  // in piece by piece costs about its length, whatever the pieces.
  uint64_t ScannedBytes() const { return FScanned; }

 private:
  TBytes FBuffer = NewBuffer(4096);
  size_t FEnd = 0;
  std::vector<TCut> FCuts;
  // How far the cut got with the incomplete message at the front of FBuffer.
  TMessageCut FHeld;
  uint64_t FScanned = 0;

  // A read buffer of `room` bytes with spare capacity for the table of ends.
  static TBytes NewBuffer(size_t room);
};

// Hands each message of a unit that TChatReceiveFilter delivered to `each` (its
// views into `unit`) until it returns false, then takes the table off `unit`,
// which is left holding the messages' bytes alone. False (and nothing handed
// out) when `unit` carries no valid table or one whose kinds or field positions
// disagree with the bytes.
bool ReadChatUnit(TBytes& unit, const std::function<bool(const TCutChatMessage& message)>& each);

// A connection of either end: each complete message reaches OnMessage on the
// main thread, in order; OnUnitEnd follows the last message of each read with
// the read's bytes, which it may take. The messages are views into those bytes,
// valid until OnUnitEnd has returned.
class TChatSocket final : public TTCPSocket {
 public:
  using TTCPSocket::TTCPSocket;
  std::function<void(TChatSocket& sender, const TCutChatMessage& message)> OnMessage;
  std::function<void(TChatSocket& sender, TBytes& unit)> OnUnitEnd;
  // Set by RetireChatSocket: no further message is handed out.
  bool Retired = false;

 protected:
  void DoReceived(TBytes unit) override;
  std::unique_ptr<TReceiveFilter> CreateReceiveFilter() const override;
};

// Ends `socket`, also from inside one of its own events: it is terminated at
// once (no later event runs) and freed once the current event has returned.
void RetireChatSocket(std::unique_ptr<TChatSocket> socket);
