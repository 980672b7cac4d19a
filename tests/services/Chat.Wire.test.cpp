/*
 * Checks the chat's wire format, from the value between two tags and the enciphered text up to
 * whole streams and the log. Received bytes go into TChatReceiveFilter, which holds an incomplete
 * message until the rest comes and delivers finished ones as a unit: their bytes followed by a
 * table of ends, kinds and field positions. ReadChatUnit compares that table with the bytes before
 * it hands out messages, and TSink compares the result with a fresh reading of each text. Feed
 * drives this path without a socket. The log is checked against a plain list of strings.
 */
#include "Chat.Wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "Crypto.Encrypt.h"
#include "Lib.Text.h"

// A missing tag gives the text "String not found", while an opening tag without its closing one
// gives an empty value, so callers can tell the two apart.
TEST(ChatWire, ExtractTagged) {
  struct Case {
    const char* tag;
    const char* text;
    const char* expected;
  } cases[] = {
      {"#HNDL#", "#HNDL#123#HNDL#", "123"},
      {"#MSG#", "abc", "String not found"},
      {"#MSG#", "#MSG#abc", ""},
      {"#CC#", "#CC#2#CC##C1#5#C1#", "2"},
      {"#C1#", "#CC#2#CC##C1#50211#C1##C2#50873#C2#", "50211"},
      {"#ADDR2#", "x#ADDR2#Сервер#ADDR2#y", "Сервер"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtractTagged(c.tag, c.text), c.expected) << c.tag << " in " << c.text;
}

TEST(ChatWire, CipherRoundTripTrimsTextAndOwnPasswordOnly) {
  const std::string hex = EncryptChatText("  pass ", "  Привет, world \t");
  // The cipher adds no bytes, and each byte becomes two hex digits. The length counts UTF-8 bytes,
  // not letters: the trimmed text has 19 bytes and gives 38 digits.
  EXPECT_EQ(hex.size(), 2 * std::string("Привет, world").size());
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(DecryptChatText("pass", hex), "Привет, world");
  EXPECT_EQ(HexTextToBytes("0aFf7"), (TBytes{0x0A, 0xFF}));
  EXPECT_EQ(BytesToHexText({0x0A, 0xFF}, "-"), "0A-FF");
  // The partner password is used as typed: blanks around it make another key.
  EXPECT_NE(DecryptChatText("pass", EncryptChatText("pass", "hello")), "");
  // A wrong key gives arbitrary bytes, which may happen to be valid UTF-8. Both outcomes are
  // therefore accepted, an exception or some other text, but not the original.
  std::string wrong;
  try {
    wrong = DecryptChatText(" pass ", hex);
  } catch (const EChatDecryptError&) {
    wrong = "raised";
  }
  EXPECT_NE(wrong, "Привет, world");
}

TEST(ChatWire, DecodingErrorOnlyOnInvalidUtf8) {
  // Find a password under which a text deciphers to invalid UTF-8, and check
  // each outcome matches the UTF-8 check of the deciphered bytes.
  const std::string hex = EncryptChatText("right", "a longer message with some text");
  int raised = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string password = "wrong" + std::to_string(i);
    const TBytes plain = DecryptBytes(HexTextToBytes(hex), password);
    const std::string bytes(plain.begin(), plain.end());
    // ValidUtf8 returns a text, and getting the input back unchanged is what counts as valid here.
    const bool valid = ValidUtf8(bytes) == bytes;
    if (valid) {
      EXPECT_EQ(DecryptChatText(password, hex), bytes);
    } else {
      EXPECT_THROW(DecryptChatText(password, hex), EChatDecryptError);
      ++raised;
    }
  }
  // Without at least one raising password the loop could pass with its exception branch untested.
  EXPECT_GT(raised, 0);
}

TEST(ChatWire, CutsUnitsIntoMessages) {
  const std::string msgA = ChatMessage("5", "AB", "7"), msgB = ChatMessage("9", "CD", "7");
  // What may still grow into a message stays in the unit: "tail#EX" gives up "tail" and keeps 3
  // bytes, since "#EX" can become "#EXIT#". A list with a count of 2 and one item waits with all
  // its 18 bytes. An address followed by a different tag than the text's is cut off alone, so
  // "#PING#12" remains with 8 bytes.
  struct Case {
    std::string unit;
    std::vector<std::string> messages;
    size_t rest;  // bytes left waiting
  } cases[] = {
      {msgA + msgB, {msgA, msgB}, 0},
      {msgA + msgB.substr(0, 10), {msgA}, 10},
      {"#HNDL#5#HNDL##CC#1#CC##C1#5#C1#", {"#HNDL#5#HNDL#", "#CC#1#CC##C1#5#C1#"}, 0},
      {"#CC#0#CC##EXIT#", {"#CC#0#CC#", "#EXIT#"}, 0},
      {"#CC#2#CC##C1#5#C1#", {}, 18},
      // An outsized count does not make the cutter wait for its items.
      {"#CC#101#CC##C1#5#C1#", {"#CC#101#CC#", "#C1#5#C1"}, 1},
      {"junk" + msgA + "tail#EX", {"junk", msgA, "tail"}, 3},
      {"#PING#12:00:00#PI", {}, 17},
      {"#ADDR1#5#ADDR1#xyz", {"#ADDR1#5#ADDR1#", "xyz"}, 0},
      {"#ADDR1#5#ADDR1##MS", {}, 18},
      {"#ADDR1#5#ADDR1##PING#12", {"#ADDR1#5#ADDR1#"}, 8},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const size_t used = CutChatMessages(c.unit, messages);
    EXPECT_EQ(messages, c.messages) << c.unit;
    EXPECT_EQ(c.unit.size() - used, c.rest) << c.unit;
  }
}

// A message is what its leading tag says; tags inside a routed text are text.
TEST(ChatWire, KindByLeadingTagAndStrictRoutedFields) {
  // The kind and the fields are judged apart: a message that starts with a receiver is Routed even
  // if its fields cannot be read. Reading them needs receiver, text and sender in this order, no
  // tag inside the text and nothing after the sender.
  struct Case {
    std::string message;
    TChatKind kind;
    bool routed;  // read as a routed message
    std::string to, text, from;
  } cases[] = {
      {"#EXIT#", TChatKind::Exit, false, "", "", ""},
      {"#PING#12:00:00#PING#", TChatKind::Ping, false, "", "", ""},
      {"#HNDL#5#HNDL#", TChatKind::Handle, false, "", "", ""},
      {"#CC#0#CC#", TChatKind::List, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG#AB#MSG##ADDR2#7#ADDR2#", TChatKind::Routed, true, "5", "AB", "7"},
      {"#ADDR1#5#ADDR1##MSG##MSG##ADDR2#7#ADDR2#", TChatKind::Routed, true, "5", "", "7"},
      {"#ADDR1#5#ADDR1##MSG##EXIT##MSG##ADDR2#7#ADDR2#", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG##PING#1#PING##MSG##ADDR2#7#ADDR2#", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG##HNDL#9#HNDL##MSG##ADDR2#7#ADDR2#", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG##CC#1#CC##C1#9#C1##MSG##ADDR2#7#ADDR2#", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG##ADDR2#7#ADDR2##MSG##ADDR2#8#ADDR2#", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG#AB#MSG#", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##MSG#AB#MSG##ADDR2#7#ADDR2#x", TChatKind::Routed, false, "", "", ""},
      {"#ADDR1#5#ADDR1##ADDR2#7#ADDR2##MSG#AB#MSG#", TChatKind::Routed, false, "", "", ""},
      {"#EXIT#x", TChatKind::Other, false, "", "", ""},
      {"x#EXIT#", TChatKind::Other, false, "", "", ""},
      {"", TChatKind::Other, false, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChatKind(c.message), c.kind) << c.message;
    // The old values show that a refused message leaves the receiver field as it was.
    TChatRouted routed{"old", "old", "old"};
    EXPECT_EQ(ReadChatRouted(c.message, routed), c.routed) << c.message;
    if (c.routed) {
      EXPECT_EQ(routed.To, c.to) << c.message;
      EXPECT_EQ(routed.Text, c.text) << c.message;
      EXPECT_EQ(routed.From, c.from) << c.message;
    } else {
      EXPECT_EQ(routed.To, "old") << c.message;
    }
  }
}

TEST(ChatWire, ListCountsOutsideTheTableAreRefused) {
  // A refused list leaves the caller's IDs alone, while a valid count of 0 empties them. The count
  // is checked before it is used, so 2147483647 is turned down without a search for that many
  // items.
  struct Case {
    std::string message;
    bool read;
    std::vector<std::string> ids;
  } cases[] = {
      {"#CC#2#CC##C1#50211#C1##C2#50873#C2#", true, {"50211", "50873"}},
      {"#CC#0#CC#", true, {}},
      {"#CC#101#CC#", false, {"old"}},
      {"#CC#2147483647#CC#", false, {"old"}},
      {"#CC#-1#CC#", false, {"old"}},
      {"#CC#x#CC#", false, {"old"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids{"old"};
    EXPECT_EQ(ReadChatList(c.message, ids), c.read) << c.message;
    EXPECT_EQ(ids, c.ids) << c.message;
  }
  EXPECT_EQ(ChatList({"50211", "50873"}), "#CC#2#CC##C1#50211#C1##C2#50873#C2#");
}

namespace {

// Takes the place of a connection behind the filter. Each delivered unit must pass ReadChatUnit,
// and the texts are kept as strings of their own because the unit is gone once Deliver returns.
struct TSink final : IReceiveSink {
  std::vector<std::string> Units;
  std::string Address = "peer";
  void Deliver(TBytes unit) override {
    EXPECT_TRUE(ReadChatUnit(unit, [&](const TCutChatMessage& message) {
      // What the cut kept is what reading the message again finds.
      TChatRouted routed;
      const bool routedRead = ReadChatRouted(message.Text, routed);
      EXPECT_EQ(message.Kind, ChatKind(message.Text)) << message.Text;
      EXPECT_EQ(message.RoutedRead, routedRead) << message.Text;
      if (routedRead && message.RoutedRead) {
        EXPECT_EQ((std::vector{message.Routed.To, message.Routed.Text, message.Routed.From}),
                  (std::vector{routed.To, routed.Text, routed.From}));
      }
      Units.emplace_back(message.Text);
      return true;
    }));
  }
  void Log(const std::string&) override {}
  const std::string& RemoteAddress() const override { return Address; }
};

// Plays the socket's part: copies as much as the filter has room for, then commits that count,
// which may deliver a unit to the sink or throw ESocketError. The buffer is asked for anew on each
// pass because its size can change between reads.
void Feed(TChatReceiveFilter& filter, TSink& sink, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::span<uint8_t> buffer = filter.ReadBuffer();
    const size_t count = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), count, buffer.begin());
    filter.Commit(count, sink);
    bytes.remove_prefix(count);
  }
}

}  // namespace

TEST(ChatWire, FilterJoinsReadsAndCapsAnIncompleteMessage) {
  TChatReceiveFilter filter;
  TSink sink;
  const std::string message = ChatMessage("5", std::string(20000, 'A'), "7");
  // The first 7000 bytes end inside the text, so nothing may be delivered yet.
  Feed(filter, sink, message.substr(0, 7000));
  EXPECT_TRUE(sink.Units.empty());
  Feed(filter, sink, message.substr(7000) + "#EXIT#");
  EXPECT_EQ(sink.Units, (std::vector<std::string>{message, "#EXIT#"}));

  // A message ended by the start of an incomplete one is handed out whole.
  sink.Units.clear();
  Feed(filter, sink, "#ADDR1#5#ADDR1##PING#12");
  EXPECT_EQ(sink.Units, std::vector<std::string>{"#ADDR1#5#ADDR1#"});

  TChatReceiveFilter capped;
  // The ping has no closing tag, and with its opening tag it is 6 bytes longer than the cap.
  EXPECT_THROW(Feed(capped, sink, "#PING#" + std::string(kMaxChatUnit, 'A')), ESocketError);

  // Busy reads take more per read; a message just under the cap still gets
  // through and one over it still ends the connection.
  TChatReceiveFilter busy;
  sink.Units.clear();
  const std::string small = ChatMessage("5", std::string(160, 'A'), "7");
  // Tags and IDs add 40 bytes around the text, which keeps the whole message 60 bytes under the
  // cap.
  const std::string large = ChatMessage("5", std::string(kMaxChatUnit - 100, 'B'), "7");
  std::string stream;
  for (int i = 0; i < 1000; ++i) stream += small;
  Feed(busy, sink, stream + large + "#EXIT#");
  // A thousand small messages, the large one and the exit; index 999 is the last small one.
  ASSERT_EQ(sink.Units.size(), 1002u);
  EXPECT_EQ(sink.Units[999], small);
  EXPECT_EQ(sink.Units[1000], large);
  EXPECT_THROW(Feed(busy, sink, "#PING#" + std::string(kMaxChatUnit, 'A')), ESocketError);
}

// A peer that sends a long message a byte at a time costs the cut about the
// message's length, not its square: each read goes on where the last stopped,
// and what is cut is what one read of the whole finds.
TEST(ChatWire, AMessageTrickledInByteByByteIsLookedThroughOnce) {
  std::string items;
  for (int i = 1; i <= 3; ++i)
    items +=
        "#C" + std::to_string(i) + "#" + std::string(15000, char('a' + i)) + "#C" + std::to_string(i) + "#";
  const struct {
    const char* Case;
    std::string Message;
  } cases[] = {
      {"a long text", ChatMessage("5", std::string(60000, 'A'), "7")},
      {"a long receiver", ChatMessage(std::string(30000, '5'), std::string(30000, 'A'), "7")},
      {"a long ping", "#PING#" + std::string(60000, '1') + "#PING#"},
      {"a list of long items", "#CC#3#CC#" + items},
      {"a routed message without its sender",
       "#ADDR1#5#ADDR1##MSG#" + std::string(60000, 'A') + "#MSG##EXIT#"},
  };
  for (const auto& c : cases) {
    // Both filters get the same bytes, one in large reads and one in single bytes. Searching a
    // message of 60000 bytes from its start at every new byte would look at about 1.8 billion
    // bytes; the bound below allows only a small multiple of the length.
    TChatReceiveFilter whole, trickled;
    TSink wholeSink, trickledSink;
    Feed(whole, wholeSink, c.Message + "#EXIT#");
    for (const char byte : c.Message + "#EXIT#") Feed(trickled, trickledSink, std::string_view(&byte, 1));
    EXPECT_EQ(trickledSink.Units, wholeSink.Units) << c.Case;
    // The exit after the long message shows that the cut is still in step with the stream.
    EXPECT_EQ(trickledSink.Units.back(), "#EXIT#") << c.Case;
    // Each byte that comes is looked at from the tag's length before it at most.
    EXPECT_LE(trickled.ScannedBytes(), std::strlen(kTagTo) * c.Message.size()) << c.Case;
  }
}

TEST(ChatWire, UnitWhoseTableDisagreesWithItsBytesHandsOutNothing) {
  // An entry as the filter keeps it: the message's end in the unit, the ends of
  // a routed message's values, its kind and whether its fields were read.
  struct TEntry {
    uint32_t end;
    TChatKind kind = TChatKind::Other;
    uint8_t routed = 0;
    uint16_t to = 0, text = 0, from = 0;
    // 0xFF means that kind is written; another value goes into the table as it is, so that a row
    // can hold a number no kind has, such as 9.
    uint8_t rawKind = 0xFF;
  };
  // Builds a unit by hand: the text, 12 bytes for each entry, then a 4-byte count. "#EXIT#" with
  // one entry takes 6 + 12 + 4 = 22 bytes. The values are appended one by one, so no padding of
  // TEntry gets in, and the count is given apart from the entries so that the two can disagree.
  auto unit = [](std::string_view text, std::vector<TEntry> entries, uint32_t count) {
    TBytes bytes(text.begin(), text.end());
    auto put = [&](auto value) {
      const auto* at = reinterpret_cast<const uint8_t*>(&value);
      bytes.insert(bytes.end(), at, at + sizeof value);
    };
    for (const TEntry& e : entries) {
      put(e.end), put(e.to), put(e.text), put(e.from);
      put(e.rawKind != 0xFF ? e.rawKind : uint8_t(e.kind)), put(e.routed);
    }
    put(count);
    return bytes;
  };
  // The right table for this text ends the message at 42 and its values at 8, 22 and 35: the
  // receiver is the byte after the 7 of "#ADDR1#", so it ends at 8. The exit that follows ends at
  // 48.
  constexpr std::string_view kRouted = "#ADDR1#5#ADDR1##MSG#AB#MSG##ADDR2#7#ADDR2#";
  constexpr auto kExit = TChatKind::Exit, kPing = TChatKind::Ping, kRoutedKind = TChatKind::Routed;
  const std::string routedThenExit = std::string(kRouted) + "#EXIT#";
  // The units that may be read come first; the later ones each break a rule. Ends must rise and
  // the last must meet the end of the text, and kinds and field ends must agree with the tags in
  // the bytes.
  struct Case {
    const char* name;
    TBytes unit;
    std::vector<std::string> messages;
  } cases[] = {
      {"two messages",
       unit("#EXIT##PING#1#PING#", {{6, kExit}, {19, kPing}}, 2),
       {"#EXIT#", "#PING#1#PING#"}},
      {"a routed message",
       unit(routedThenExit, {{42, kRoutedKind, 1, 8, 22, 35}, {48, kExit}}, 2),
       {std::string(kRouted), "#EXIT#"}},
      {"a routed message not read", unit("#ADDR1#5#ADDR1#", {{15, kRoutedKind}}, 1), {"#ADDR1#5#ADDR1#"}},
      {"none", unit("", {}, 0), {}},
      {"too short for a count", TBytes{1, 0}, {}},
      {"count past the bytes", unit("#EXIT#", {{6, kExit}}, 9), {}},
      {"ends out of order", unit("#EXIT##EXIT#", {{12, kExit}, {6, kExit}}, 2), {}},
      {"an empty message", unit("#EXIT#", {{0, kExit}, {6, kExit}}, 2), {}},
      {"bytes past the last end", unit("#EXIT##EXIT#", {{6, kExit}}, 1), {}},
      {"an end past the bytes", unit("#EXIT#", {{7, kExit}}, 1), {}},
      {"bytes and no messages", unit("#EXIT#", {}, 0), {}},
      {"a kind the bytes do not have", unit("#EXIT##EXIT#", {{6, kExit}, {12, kPing}}, 2), {}},
      {"a kind that is none", unit("#EXIT#", {{6, kExit, 0, 0, 0, 0, 9}}, 1), {}},
      {"fields of a message not routed", unit("#PING#1#PING#", {{13, kPing, 1, 8, 22, 35}}, 1), {}},
      {"a field moved", unit(routedThenExit, {{42, kRoutedKind, 1, 8, 21, 35}, {48, kExit}}, 2), {}},
      {"a field past its message",
       unit(routedThenExit, {{42, kRoutedKind, 1, 8, 22, 41}, {48, kExit}}, 2),
       {}},
      {"fields overlapping", unit(routedThenExit, {{42, kRoutedKind, 1, 22, 8, 35}, {48, kExit}}, 2), {}},
  };
  for (Case& c : cases) {
    std::vector<std::string> messages;
    std::vector<std::string_view> fields;
    const bool read = ReadChatUnit(c.unit, [&](const TCutChatMessage& message) {
      messages.emplace_back(message.Text);
      if (message.RoutedRead) fields = {message.Routed.To, message.Routed.Text, message.Routed.From};
      return true;
    });
    // The unit called "none" is valid though it has no messages, so an empty result alone does not
    // mean a refusal.
    EXPECT_EQ(read, !c.messages.empty() || std::string(c.name) == "none") << c.name;
    // A unit whose first entry is right and second wrong must hand out nothing, so the whole table
    // has to be checked before the first message is passed on.
    EXPECT_EQ(messages, c.messages) << c.name;
    if (std::string(c.name) == "a routed message") {
      EXPECT_EQ(fields, (std::vector<std::string_view>{"5", "AB", "7"}));
    }
  }
}

TEST(ChatWire, LogKeepsTheLastLinesCutLikeALineByLineLog) {
  // Lines as a busy relay writes them, then of every length (some past the cut,
  // some empty), then all past the cut, checked against the plain log of
  // strings: the log must keep the same lines wherever they fall in its buffer,
  // while it grows and once it has reached its limit.
  std::mt19937 random(7);
  TChatLog log;
  std::deque<std::string> expected;
  // The plain model: each line cut at its bound, the oldest dropped past the count.
  const auto addExpected = [&](std::string line) {
    line.resize(std::min(line.size(), kMaxChatLogLine));
    expected.push_back(std::move(line));
    if (expected.size() > kMaxChatLogLines) expected.pop_front();
  };
  // A failed ASSERT in this lambda ends only the lambda; the loop goes on with the next step.
  auto check = [&](int step) {
    ASSERT_EQ(log.Lines(), std::vector<std::string>(expected.begin(), expected.end()))
        << "after line " << step;
    ASSERT_LE(log.HeldBytes(), TChatLog::HeldLimit());
  };
  for (int step = 0; step < 16000; ++step) {
    // Drawn at every step but used only from 6000 to 11999, where 70 in 100 lines are below 300
    // bytes, 20 below 4000 and the rest from 4000 to 5999.
    const unsigned pick = random() % 100;
    const size_t size = step < 6000     ? 150 + random() % 100
                        : step >= 12000 ? 6000
                        : pick < 70     ? random() % 300
                        : pick < 90     ? random() % 4000
                                        : 4000 + random() % 2000;
    std::string text(size, char('a' + step % 26));
    // One capital at a random place sets lines of the same length and letter apart, and shows a
    // shifted copy. An empty line is left out, as the remainder by 0 is undefined.
    if (size > 0) text[random() % size] = char('A' + step % 26);
    const std::string_view head = step % 3 == 0 ? "[12:00:00] Пришло " : "";
    log.Add({head, text});
    addExpected(std::string(head) + text);
    ASSERT_EQ(log.Size(), expected.size());
    // Comparing all lines is slow, so it is done now and then, while the number of lines is
    // checked at each step. 257 does not divide the thousands, which spreads the checks over
    // different fill levels.
    if (step % 257 == 0 || step % 1000 == 999) check(step);
  }
  EXPECT_EQ(log.HeldBytes(), TChatLog::HeldLimit());
  check(16000);
}
