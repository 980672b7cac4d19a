#include "Chat.Wire.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <ctime>

#include "Crypto.Encrypt.h"
#include "Lib.MainLoop.h"
#include "Lib.Text.h"
#include "Net.MessageBuffers.h"

bool FindTagged(std::string_view tag, std::string_view text, std::string_view& value) {
  const size_t first = text.find(tag);
  if (first == std::string_view::npos) return false;
  const std::string_view rest = text.substr(first + tag.size());
  const size_t second = rest.find(tag);
  value = second == std::string_view::npos ? std::string_view() : rest.substr(0, second);
  return true;
}

std::string ExtractTagged(std::string_view tag, std::string_view text) {
  std::string_view value;
  if (!FindTagged(tag, text, value)) return "String not found";
  return std::string(value);
}

std::string Tagged(std::string_view tag, std::string_view value) {
  std::string text;
  text.reserve(tag.size() * 2 + value.size());
  text.append(tag).append(value).append(tag);
  return text;
}

std::string BytesToHexText(const TBytes& bytes, std::string_view separator) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * (2 + separator.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text.append(separator);
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

TBytes HexTextToBytes(std::string_view text) {
  TBytes bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    // A pair that is no hex number gives a zero byte: the deciphered text is
    // then garbage, which the UTF-8 check reports.
    bytes[i] = high < 0 || low < 0 ? 0 : uint8_t(high * 16 + low);
  }
  return bytes;
}

std::string TrimChatText(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && uint8_t(text[begin]) <= ' ') ++begin;
  while (end > begin && uint8_t(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::string EncryptChatText(std::string_view password, std::string_view text) {
  const std::string plain = TrimChatText(text);
  return BytesToHexText(EncryptBytes(TBytes(plain.begin(), plain.end()), TrimChatText(password)));
}

std::string DecryptChatText(std::string_view password, std::string_view hexText) {
  const TBytes plain = DecryptBytes(HexTextToBytes(hexText), password);
  std::string text(plain.begin(), plain.end());
  if (ValidUtf8(text) != text)
    throw EChatDecryptError("No mapping for the Unicode character exists in the target multi-byte code page");
  return text;
}

std::string ChatMessage(std::string_view to, std::string_view cipherText, std::string_view from) {
  return Tagged(kTagTo, to) + Tagged(kTagText, cipherText) + Tagged(kTagFrom, from);
}

std::string ChatList(const std::vector<std::string>& ids) {
  std::string text = Tagged(kTagList, std::to_string(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) text += Tagged("#C" + std::to_string(i + 1) + "#", ids[i]);
  return text;
}

namespace {

// The first buffer of a log; it grows by doubling.
constexpr size_t kFirstChatLogBytes = 64 * 1024;

}  // namespace

TChatLog::TChatLog() : FLines(std::make_unique<TLine[]>(kMaxChatLogLines)) {}

void TChatLog::Add(std::string_view head, std::string_view tail) {
  const size_t size = std::min(head.size() + tail.size(), kMaxChatLogLine);
  char* const out = NewLine(size);
  const size_t headSize = std::min(head.size(), size);
  if (headSize > 0) std::memcpy(out, head.data(), headSize);
  // An empty tail may have no data at all, which memcpy must not be given.
  if (size > headSize && !tail.empty()) std::memcpy(out + headSize, tail.data(), size - headSize);
}

void TChatLog::Add(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  size = std::min(size, kMaxChatLogLine);
  char* out = NewLine(size);
  for (std::string_view part : parts) {
    const size_t n = std::min(part.size(), size);
    if (n == 0) continue;
    std::memcpy(out, part.data(), n);
    out += n;
    size -= n;
  }
}

char* TChatLog::NewLine(size_t size) {
  if (FCount == kMaxChatLogLines) {
    if (++FFirst == kMaxChatLogLines) FFirst = 0;
    --FCount;
  }
  const TLine line = Place(size);
  size_t slot = FFirst + FCount;
  if (slot >= kMaxChatLogLines) slot -= kMaxChatLogLines;
  FLines[slot] = line;
  ++FCount;
  return FBytes.get() + line.At;
}

TChatLog::TLine TChatLog::Place(size_t size) {
  if (FCapacity > 0) {
    TLine line{FEnd, uint32_t(FEndAt), uint32_t(size)};
    // A line never runs over the buffer's end: it starts again at the front.
    if (FEndAt + size > FCapacity) {
      line.Begin += FCapacity - FEndAt;
      line.At = 0;
    }
    const uint64_t oldest = FCount > 0 ? FLines[FFirst].Begin : line.Begin;
    if (line.Begin + size - oldest <= FCapacity) {
      FEnd = line.Begin + size;
      FEndAt = line.At + size;
      return line;
    }
  }
  Grow(size);
  return Place(size);
}

void TChatLog::Grow(size_t size) {
  // At the limit every line fits: at most kMaxChatLogLines - 1 others of at
  // most kMaxChatLogLine bytes are kept, and between the oldest and the new
  // line lies at most one skipped end, shorter than the line that skipped it.
  assert(FCapacity < HeldLimit());
  size_t held = size;
  for (size_t i = 0; i < FCount; ++i) held += Line(i).Size;
  const size_t capacity = std::min(HeldLimit(), std::max({2 * FCapacity, held, kFirstChatLogBytes}));
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  size_t at = 0;
  for (size_t i = 0; i < FCount; ++i) {
    TLine& line = FLines[(FFirst + i) % kMaxChatLogLines];
    std::memcpy(bytes.get() + at, FBytes.get() + line.At, line.Size);
    line = {at, uint32_t(at), line.Size};
    at += line.Size;
  }
  FBytes = std::move(bytes);
  FCapacity = capacity;
  FEnd = FEndAt = at;
}

void TChatLog::Clear() {
  FFirst = FCount = 0;
  FEnd = FEndAt = 0;
}

std::vector<std::string> TChatLog::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(FCount);
  for (size_t i = 0; i < FCount; ++i) {
    const TLine& line = Line(i);
    lines.emplace_back(FBytes.get() + line.At, line.Size);
  }
  return lines;
}

const std::string& ChatTimeOfDay() {
  // Every log line asks for it: the text is made once a second.
  thread_local std::time_t last = -1;
  thread_local std::string text;
  const std::time_t now = std::time(nullptr);
  if (now == last) return text;
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 16> buffer{};
  std::strftime(buffer.data(), buffer.size(), "%H:%M:%S", &local);
  last = now;
  text = buffer.data();
  return text;
}

namespace {

// The count of a list, or -1 when it is no number in 0..kMaxChatClients. The
// count alone decides how many items are looked up, so an outsized one is
// refused rather than trusted.
int ListCount(std::string_view count) {
  int n = -1;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), n);
  if (count.empty() || error != std::errc() || end != count.data() + count.size() || n > kMaxChatClients)
    return -1;
  return n;
}

}  // namespace

bool ReadChatList(std::string_view message, std::vector<std::string>& ids) {
  const int n = ListCount(ExtractTagged(kTagList, message));
  if (n < 0) return false;
  ids.clear();
  for (int i = 1; i <= n; ++i) ids.push_back(ExtractTagged("#C" + std::to_string(i) + "#", message));
  return true;
}

TChatKind ChatKind(std::string_view message) {
  if (message == kTagExit) return TChatKind::Exit;
  if (message.starts_with(kTagPing)) return TChatKind::Ping;
  if (message.starts_with(kTagHandle)) return TChatKind::Handle;
  if (message.starts_with(kTagList)) return TChatKind::List;
  if (message.starts_with(kTagTo)) return TChatKind::Routed;
  return TChatKind::Other;
}

namespace {

// The value of the field `tag` value `tag` at the front of `text`, which moves
// past it; false for a value holding '#'. Every tag starts with '#', so the
// value ends at the first '#' after the opening tag, where the closing one must
// stand: one pass over the value finds its end and checks it.
bool TakeField(std::string_view& text, std::string_view tag, std::string_view& value) {
  if (!text.starts_with(tag)) return false;
  const size_t close = text.find('#', tag.size());
  if (close == std::string_view::npos || text.compare(close, tag.size(), tag) != 0) return false;
  value = text.substr(tag.size(), close - tag.size());
  text.remove_prefix(close + tag.size());
  return true;
}

}  // namespace

bool ReadChatRouted(std::string_view message, TChatRouted& routed) {
  TChatRouted fields;
  if (!TakeField(message, kTagTo, fields.To) || !TakeField(message, kTagText, fields.Text) ||
      !TakeField(message, kTagFrom, fields.From) || !message.empty())
    return false;
  routed = fields;
  return true;
}

namespace {

constexpr std::string_view kStarts[] = {kTagExit, kTagPing, kTagHandle, kTagList, kTagTo};

enum class TField { Complete, Incomplete, Absent };
using TMessageCut = TChatReceiveFilter::TMessageCut;

// One field `tag` value `tag` at `pos`; on Complete `pos` moves past it. The
// closing tag is looked for from `cut.Searched` on (from the field's start),
// and on Incomplete `cut.Searched` tells where the next look goes on; the
// bytes looked through are added to `scanned`.
TField ReadField(std::string_view text, size_t& pos, std::string_view tag, TMessageCut& cut,
                 uint64_t& scanned) {
  const std::string_view rest = text.substr(pos);
  if (rest.size() < tag.size()) return tag.starts_with(rest) ? TField::Incomplete : TField::Absent;
  if (!rest.starts_with(tag)) return TField::Absent;
  const size_t from = std::max<size_t>(tag.size(), cut.Searched);
  const size_t close = rest.find(tag, from);
  scanned += rest.size() - std::min(from, rest.size());
  if (close == std::string_view::npos) {
    // A closing tag may yet begin within its length of the end.
    cut.Searched = std::max(tag.size(), rest.size() - tag.size() + 1);
    return TField::Incomplete;
  }
  pos += close + tag.size();
  cut.Searched = 0;
  return TField::Complete;
}

// Whether a message (or what may still become one) starts at `pos`.
bool StartsMessage(std::string_view text, size_t pos) {
  const std::string_view rest = text.substr(pos);
  for (std::string_view tag : kStarts)
    if (rest.starts_with(tag) || (rest.size() < tag.size() && tag.starts_with(rest))) return true;
  return false;
}

// The end of the message at `pos` (which starts one), or npos while incomplete.
// The cut goes on where `cut` says an earlier look at the same message stopped,
// and keeps there where this one stops, so that a message that comes in piece
// by piece is looked through once.
size_t MessageEnd(std::string_view text, size_t pos, TMessageCut& cut, uint64_t& scanned) {
  const std::string_view rest = text.substr(pos);
  if (rest.starts_with(kTagExit)) return pos + std::strlen(kTagExit);
  size_t end = pos + cut.End;
  // Field `index` is incomplete: the message is too, for now.
  const auto stop = [&](uint32_t index) {
    cut.Field = index;
    cut.End = uint32_t(end - pos);
    return std::string_view::npos;
  };
  if (rest.starts_with(kTagTo)) {
    // The three fields in order; a missing later field ends the message early.
    static constexpr std::string_view kFields[] = {kTagTo, kTagText, kTagFrom};
    for (uint32_t i = cut.Field; i < std::size(kFields); ++i) {
      const TField field = ReadField(text, end, kFields[i], cut, scanned);
      if (field == TField::Incomplete) return stop(i);
      if (field == TField::Absent) break;
    }
    return end;
  }
  if (rest.starts_with(kTagList)) {
    if (cut.Field == 0) {
      if (ReadField(text, end, kTagList, cut, scanned) != TField::Complete) return stop(0);
      cut.Count = ListCount(ExtractTagged(kTagList, text.substr(pos, end - pos)));
    }
    for (int i = std::max<int>(int(cut.Field), 1); i <= cut.Count; ++i) {
      const TField field = ReadField(text, end, "#C" + std::to_string(i) + "#", cut, scanned);
      if (field == TField::Incomplete) return stop(uint32_t(i));
      if (field == TField::Absent) break;
    }
    return end;
  }
  for (std::string_view tag : {std::string_view(kTagPing), std::string_view(kTagHandle)}) {
    if (!rest.starts_with(tag)) continue;
    return ReadField(text, end, tag, cut, scanned) == TField::Complete ? end : stop(0);
  }
  return std::string_view::npos;  // a proper prefix of a tag
}

}  // namespace

namespace {

// Hands each complete message at the front of `text` to `each` (a view into
// `text`); returns the bytes they took. `held` is how far an earlier call got
// with the incomplete message at the front, and becomes how far this one got
// with the one it leaves; the bytes looked through are added to `scanned`.
template <class F>
size_t ForEachMessage(std::string_view text, F&& each, TMessageCut& held, uint64_t& scanned) {
  size_t pos = 0;
  TMessageCut cut = held;
  while (pos < text.size()) {
    size_t end;
    if (StartsMessage(text, pos)) {
      end = MessageEnd(text, pos, cut, scanned);
      if (end == std::string_view::npos) break;
    } else {
      end = pos + 1;
      while (end < text.size() && (text[end] != '#' || !StartsMessage(text, end))) ++end;
      scanned += end - pos;
    }
    each(text.substr(pos, end - pos));
    pos = end;
    cut = {};
  }
  held = cut;
  return pos;
}

}  // namespace

size_t CutChatMessages(std::string_view text, std::vector<std::string>& messages) {
  TMessageCut held;
  uint64_t scanned = 0;
  return ForEachMessage(
      text, [&](std::string_view message) { messages.emplace_back(message); }, held, scanned);
}

namespace {

using TCut = TChatReceiveFilter::TCut;
constexpr size_t kCountSize = sizeof(uint32_t);
constexpr size_t kCutSize = sizeof(TCut);
static_assert(kCutSize == 12, "a table entry without padding");
// Every value ends before its message does, so its end fits 16 bits.
static_assert(kMaxChatUnit <= 65536 + 7);

template <size_t N>
bool TagAt(const char* at, const char (&tag)[N]) {
  return std::memcmp(at, tag, N - 1) == 0;
}

// What the cut learns of `message` (at `end` of the unit): its kind and, for a
// routed message that reads, where its values end.
TCut CutOf(std::string_view message, size_t end) {
  TCut cut{uint32_t(end), 0, 0, 0, uint8_t(ChatKind(message)), 0};
  TChatRouted routed;
  if (TChatKind(cut.Kind) == TChatKind::Routed && ReadChatRouted(message, routed)) {
    cut.RoutedRead = 1;
    cut.ToEnd = uint16_t(routed.To.data() + routed.To.size() - message.data());
    cut.TextEnd = uint16_t(routed.Text.data() + routed.Text.size() - message.data());
    cut.FromEnd = uint16_t(routed.From.data() + routed.From.size() - message.data());
  }
  return cut;
}

// The table after the messages' bytes, then its count.
void AppendCuts(TBytes& unit, const std::vector<TCut>& cuts) {
  const size_t at = unit.size();
  const uint32_t count = uint32_t(cuts.size());
  unit.resize(at + cuts.size() * kCutSize + kCountSize);
  std::memcpy(unit.data() + at, cuts.data(), cuts.size() * kCutSize);
  std::memcpy(unit.data() + at + cuts.size() * kCutSize, &count, kCountSize);
}

// Whether a table entry's kind and field positions agree with the message's
// bytes: the tags stand where it says, and the message is exactly those three
// fields (the cut checked that no value holds '#'). Only the leading tag of
// the other kinds is looked at.
bool CutAgrees(const TCut& cut, std::string_view message) {
  const char* const text = message.data();
  const size_t size = message.size();
  const bool routedRead = cut.RoutedRead != 0;
  switch (TChatKind(cut.Kind)) {
    case TChatKind::Exit: return message == kTagExit && !routedRead;
    case TChatKind::Ping: return size >= 6 && TagAt(text, kTagPing) && !routedRead;
    case TChatKind::Handle: return size >= 6 && TagAt(text, kTagHandle) && !routedRead;
    case TChatKind::List: return size >= 4 && TagAt(text, kTagList) && !routedRead;
    case TChatKind::Other: return !routedRead;
    case TChatKind::Routed: break;
    default: return false;
  }
  if (size < 7 || !TagAt(text, kTagTo)) return false;
  if (!routedRead) return true;
  const size_t to = cut.ToEnd, msg = cut.TextEnd, from = cut.FromEnd;
  return to >= 7 && msg >= to + 12 && from >= msg + 12 && from + 7 == size && TagAt(text + to, kTagTo) &&
         TagAt(text + to + 7, kTagText) && TagAt(text + msg, kTagText) && TagAt(text + msg + 5, kTagFrom) &&
         TagAt(text + from, kTagFrom);
}

// The message at `start` of the unit `unit` that an entry CutAgrees with describes.
TCutChatMessage CutMessage(const TCut& cut, const char* unit, size_t start) {
  const char* const text = unit + start;
  TCutChatMessage read;
  read.Text = std::string_view(text, cut.End - start);
  read.Kind = TChatKind(cut.Kind);
  read.RoutedRead = cut.RoutedRead != 0;
  if (read.RoutedRead) {
    read.Routed.To = std::string_view(text + 7, cut.ToEnd - 7u);
    read.Routed.Text = std::string_view(text + cut.ToEnd + 12, cut.TextEnd - cut.ToEnd - 12u);
    read.Routed.From = std::string_view(text + cut.TextEnd + 12, cut.FromEnd - cut.TextEnd - 12u);
  }
  return read;
}

TCut LoadCut(const uint8_t* at) {
  TCut cut;
  std::memcpy(&cut, at, kCutSize);
  return cut;
}

}  // namespace

TBytes TChatReceiveFilter::NewBuffer(size_t room) {
  // Messages of 200 bytes take 6% of a unit for their table: the spare eighth
  // keeps it in the buffer the bytes were read into.
  TBytes buffer = TakeMessageBuffer(room + room / 8);
  buffer.resize(room);
  return buffer;
}

std::span<uint8_t> TChatReceiveFilter::ReadBuffer() { return std::span<uint8_t>(FBuffer).subspan(FEnd); }

void TChatReceiveFilter::Commit(size_t count, IReceiveSink& sink) {
  // A read that filled the room left means a busy connection: it gets more,
  // up to the cap, so that one read and one hand-over carry many messages.
  const size_t room = FBuffer.size();
  const bool filled = FEnd + count == room;
  FEnd += count;
  const char* const text = reinterpret_cast<const char*>(FBuffer.data());
  FCuts.clear();
  // What each message is and where its fields are is learned here, on the I/O
  // thread, and kept for the main thread, which then need not read it again.
  const size_t used = ForEachMessage(
      std::string_view(text, FEnd),
      [&](std::string_view message) {
        FCuts.push_back(CutOf(message, size_t(message.data() + message.size() - text)));
      },
      FHeld, FScanned);
  const size_t nextRoom = filled ? std::min(room * 2, kMaxChatUnit) : room;
  if (used > 0) {
    // The complete messages of one read travel as one unit in the buffer they
    // were read into, cut once: one hand-over per read, not per message; only
    // the start of an incomplete message moves to the next buffer.
    TBytes unit = std::exchange(FBuffer, NewBuffer(nextRoom));
    std::copy(unit.begin() + ptrdiff_t(used), unit.begin() + ptrdiff_t(FEnd), FBuffer.begin());
    FEnd -= used;
    unit.resize(used);
    AppendCuts(unit, FCuts);
    sink.Deliver(std::move(unit));
  }
  sink.Hold(FEnd);
  if (!filled || used > 0) return;
  // A full buffer that holds no complete message may grow up to the cap, never past it.
  if (room >= kMaxChatUnit)
    throw ESocketError("a chat message longer than " + std::to_string(kMaxChatUnit) + " bytes from " +
                       sink.RemoteAddress());
  TBytes grown = NewBuffer(nextRoom);
  std::copy_n(FBuffer.begin(), FEnd, grown.begin());
  FBuffer = std::move(grown);
}

bool ReadChatUnit(TBytes& unit, const std::function<bool(const TCutChatMessage& message)>& each) {
  // The table is the filter's own; it is checked all the same before any view is made.
  if (unit.size() < kCountSize) return false;
  uint32_t count32;
  std::memcpy(&count32, unit.data() + unit.size() - kCountSize, kCountSize);
  const size_t count = count32;
  if (count > (unit.size() - kCountSize) / kCutSize) return false;
  const size_t textSize = unit.size() - count * kCutSize - kCountSize;
  const uint8_t* const cuts = unit.data() + textSize;
  const char* const text = reinterpret_cast<const char*>(unit.data());
  for (size_t i = 0, last = 0; i < count; ++i) {
    const TCut cut = LoadCut(cuts + i * kCutSize);
    if (cut.End <= last || cut.End > textSize || (i + 1 == count && cut.End != textSize) ||
        !CutAgrees(cut, std::string_view(text + last, cut.End - last)))
      return false;
    last = cut.End;
  }
  if (count == 0 && textSize != 0) return false;
  for (size_t i = 0, start = 0; i < count; ++i) {
    const TCut cut = LoadCut(cuts + i * kCutSize);
    if (!each(CutMessage(cut, text, start))) break;
    start = cut.End;
  }
  unit.resize(textSize);
  return true;
}

void TChatSocket::DoReceived(TBytes unit) {
  ReadChatUnit(unit, [this](const TCutChatMessage& message) {
    // A handler may end the socket: the rest of the unit is then not handled.
    if (Retired || !OnMessage) return false;
    OnMessage(*this, message);
    return true;
  });
  if (!Retired && OnUnitEnd) OnUnitEnd(*this, unit);
  // A unit no handler took goes back for a later read.
  KeepMessageBuffer(std::move(unit));
}

std::unique_ptr<TReceiveFilter> TChatSocket::CreateReceiveFilter() const {
  return std::make_unique<TChatReceiveFilter>();
}

void RetireChatSocket(std::unique_ptr<TChatSocket> socket) {
  if (!socket) return;
  socket->Retired = true;
  socket->Terminate();
  ForceQueue([retired = std::shared_ptr<TChatSocket>(std::move(socket))] {});
}
