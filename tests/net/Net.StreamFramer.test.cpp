#include "Net.StreamFramer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Net.MessageBuffers.h"
#include "SocketTestSupport.h"

namespace {

struct TCollectingSink final : IReceiveSink {
  std::vector<TBytes> Messages;
  std::vector<std::string> Lines;
  // The bytes held of an incomplete message, and as each message was delivered.
  size_t Held = 0;
  std::vector<size_t> HeldAtDelivery;
  void Deliver(TBytes unit) override {
    Messages.push_back(std::move(unit));
    HeldAtDelivery.push_back(Held);
  }
  void Log(const std::string& text) override { Lines.push_back(text); }
  bool Logging() const override { return Listening; }
  void Hold(size_t bytes) override { Held = bytes; }
  bool Listening = true;
  const std::string& RemoteAddress() const override { return FAddress; }

 private:
  std::string FAddress = "127.0.0.9";
};

// Feeds `wire` to the framer in reads of the given sizes (the rest in one last
// read), each read no larger than the buffers the framer offers, which it fills
// in order as a socket's read does.
void Feed(TStreamFramer& framer, TCollectingSink& sink, const TBytes& wire, std::vector<size_t> reads = {}) {
  size_t done = 0, next = 0;
  while (done < wire.size()) {
    size_t want = next < reads.size() ? reads[next++] : wire.size() - done;
    while (want > 0) {
      const std::span<uint8_t> buffer = framer.ReadBuffer(), after = framer.ReadBufferAfter();
      const size_t n = std::min({want, buffer.size() + after.size(), wire.size() - done});
      const size_t first = std::min(n, buffer.size());
      std::memcpy(buffer.data(), wire.data() + done, first);
      if (n > first) std::memcpy(after.data(), wire.data() + done + first, n - first);
      framer.Commit(n, sink);
      done += n;
      want -= n;
    }
  }
}

TBytes Pattern(size_t size, uint8_t seed) {
  TBytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

struct TFramingCase {
  const char* Sentence;
  std::vector<TBytes> Bodies;
  std::vector<size_t> Reads;
};

TEST(StreamFramer, CutsMessagesWhateverTheReads) {
  const TFramingCase cases[] = {
      {"two messages in one read", {Pattern(5, 1), Pattern(3, 2)}, {}},
      {"a message in three pieces", {Pattern(30, 3)}, {4, 20}},
      {"a length split over two reads", {Pattern(10, 4)}, {3, 5}},
      {"a zero-length body", {{}, Pattern(2, 5)}, {}},
      {"byte by byte", {Pattern(3, 6), {}, Pattern(9, 7)}, std::vector<size_t>(40, 1)},
      {"bodies larger than the read buffer",
       {Pattern(200'000, 8), Pattern(10, 9), Pattern(70'000, 10)},
       {100, 65'000}},
      {"small messages across the read buffer's end", std::vector<TBytes>(40, Pattern(10'000, 11)), {}},
      {"a large message left incomplete by a read", {Pattern(20'000, 12), Pattern(40'000, 13)}, {30'000}},
      {"large messages back to back, read as they are offered",
       {Pattern(65'536, 14), Pattern(65'536, 15), {}, Pattern(65'536, 16), Pattern(3, 17), Pattern(3, 18)},
       {}},
      {"the next length split after a large body",
       {Pattern(30'000, 19), Pattern(30'000, 20), Pattern(5, 21)},
       {20'000, 10'011, 3, 30'000}},
  };
  for (const TFramingCase& c : cases) {
    TBytes wire;
    for (const TBytes& body : c.Bodies) wire = wire + Framed(body);
    TStreamFramer framer;
    TCollectingSink sink;
    Feed(framer, sink, wire, c.Reads);
    EXPECT_EQ(sink.Messages, c.Bodies) << c.Sentence;
  }
}

TEST(StreamFramer, DeliversNothingUntilTheBodyIsComplete) {
  TStreamFramer framer;
  TCollectingSink sink;
  const TBytes wire = Framed(Pattern(100, 1));
  Feed(framer, sink, TBytes(wire.begin(), wire.end() - 1));
  EXPECT_TRUE(sink.Messages.empty());
  Feed(framer, sink, TBytes(wire.end() - 1, wire.end()));
  EXPECT_EQ(sink.Messages.size(), 1u);
}

TEST(StreamFramer, LogsEveryRead) {
  TStreamFramer framer;
  TCollectingSink sink;
  Feed(framer, sink, Framed(Pattern(4, 1)), {5});
  EXPECT_EQ(sink.Lines,
            (std::vector<std::string>{"Received 5 bytes from 127.0.0.9", "Received 7 bytes from 127.0.0.9"}));
  // A socket without a log gets its messages and no lines.
  TStreamFramer unheard;
  TCollectingSink silent;
  silent.Listening = false;
  Feed(unheard, silent, Framed(Pattern(4, 1)), {5});
  EXPECT_TRUE(silent.Lines.empty());
  EXPECT_EQ(silent.Messages.size(), 1u);
}

TEST(StreamFramer, RefusesALengthOverTheCap) {
  const uint64_t lengths[] = {kMaxMessageSize + 1, UINT64_MAX};
  for (uint64_t length : lengths) {
    TStreamFramer framer;
    TCollectingSink sink;
    TBytes wire = Framed(Pattern(3, 1));
    for (size_t i = 0; i < 8; ++i) wire.push_back(uint8_t(length >> (8 * i)));
    EXPECT_THROW(Feed(framer, sink, wire), ESocketError);
    EXPECT_EQ(sink.Messages.size(), 1u);
  }
  // The cap itself is allowed.
  TStreamFramer framer;
  TCollectingSink sink;
  TBytes header;
  for (size_t i = 0; i < 8; ++i) header.push_back(uint8_t(kMaxMessageSize >> (8 * i)));
  EXPECT_NO_THROW(Feed(framer, sink, header));
}

// What a connection holds is bounded by what its peer sent: a silent connection
// and one that only announced a 64 MiB body each hold a few KiB, and a body's
// buffer keeps pace with its bytes.
TEST(StreamFramer, BuffersGrowWithTheBytesReceivedNotTheAnnouncedLength) {
  TStreamFramer framer;
  TCollectingSink sink;
  EXPECT_LE(framer.ReadBuffer().size(), 4u * 1024) << "a silent connection";

  TBytes header;
  for (size_t i = 0; i < 8; ++i) header.push_back(uint8_t(kMaxMessageSize >> (8 * i)));
  Feed(framer, sink, header);
  EXPECT_LE(framer.ReadBuffer().size(), 64u * 1024) << "a body announced and not sent";

  size_t received = 0;
  while (received < 3 * 1024 * 1024) {
    const std::span<uint8_t> buffer = framer.ReadBuffer();
    ASSERT_LE(buffer.size(), std::max<size_t>(received, 64 * 1024)) << "after " << received << " body bytes";
    std::memset(buffer.data(), 1, buffer.size());
    framer.Commit(buffer.size(), sink);
    received += buffer.size();
  }
  EXPECT_TRUE(sink.Messages.empty());
  EXPECT_EQ(sink.Held, received) << "the body's bytes count as held";
}

// A large body grows through kept buffers, which still hold the bytes of their
// earlier use: it arrives as sent all the same, whatever the reads.
TEST(StreamFramer, ALargeBodyGrownThroughKeptBuffersArrivesAsSent) {
  const std::vector<size_t> reads[] = {{}, {3'000, 70'000, 1, 900'000}, std::vector<size_t>(250, 20'000)};
  for (const std::vector<size_t>& split : reads) {
    const TBytes body = Pattern(5'120'037, 3), next = Pattern(20, 4);
    // None holds the whole body, which would be read into it at once.
    for (size_t capacity = kMinKeptBuffer; capacity < body.size(); capacity *= 2)
      KeepMessageBuffer(TBytes(capacity, 0xEE));
    TStreamFramer framer;
    TCollectingSink sink;
    Feed(framer, sink, Framed(body) + Framed(next), split);
    ASSERT_EQ(sink.Messages.size(), 2u) << split.size() << " reads given";
    EXPECT_TRUE(sink.Messages[0] == body) << split.size() << " reads given";
    EXPECT_EQ(sink.Messages[1], next) << split.size() << " reads given";
  }
}

// A kept buffer that holds a whole large body takes it from its first bytes on,
// so that the body is never copied into a larger buffer; with none, the room
// keeps to the bytes received. One kept once the body has begun (its sender's
// block handed back, say) takes the rest when the body next grows.
TEST(StreamFramer, AKeptBufferThatHoldsTheBodyTakesItWhole) {
  const struct {
    const char* Sentence;
    size_t Length;
    size_t KeptAfter;  // body bytes received before the buffer is kept
    bool Whole;
  } cases[] = {
      {"a block held by a kept buffer", 5'120'037, 0, true},
      {"a body longer than any kept buffer", kMaxKeptBuffer + 1, 0, false},
      {"a block whose buffer is kept while it arrives", 5'120'037, 100'000, true},
  };
  for (const auto& c : cases) {
    // Large buffers kept by earlier cases in this process could leave no room
    // under the bound for this one, or hold the body before it is meant to.
    while (!TakeKeptMessageBuffer(kMinKeptLargeBuffer).empty()) {
    }
    TBytes kept(6 * 1024 * 1024, 0xEE);
    const uint8_t* storage = kept.data();
    if (c.KeptAfter == 0) KeepMessageBuffer(std::move(kept));
    const TBytes body = Pattern(c.Length, 5), wire = Framed(body);
    TStreamFramer framer;
    TCollectingSink sink;
    Feed(framer, sink, TBytes(wire.begin(), wire.begin() + 1000));
    const size_t room = framer.ReadBuffer().size();
    EXPECT_EQ(room == c.Length - 992, c.Whole && c.KeptAfter == 0) << c.Sentence << ": room " << room;
    EXPECT_LE(room, c.Whole && c.KeptAfter == 0 ? c.Length : 64 * 1024) << c.Sentence;
    size_t fed = 8 + std::max<size_t>(c.KeptAfter, 992);
    Feed(framer, sink, TBytes(wire.begin() + 1000, wire.begin() + std::ptrdiff_t(fed)));
    if (c.KeptAfter > 0) {
      KeepMessageBuffer(std::move(kept));
      // Once the body's buffer is full, the next read goes into the kept one.
      const size_t rest = framer.ReadBuffer().size();
      Feed(framer, sink,
           TBytes(wire.begin() + std::ptrdiff_t(fed), wire.begin() + std::ptrdiff_t(fed + rest)));
      fed += rest;
      EXPECT_EQ(framer.ReadBuffer().data(), storage + (fed - 8)) << c.Sentence;
    }
    Feed(framer, sink, TBytes(wire.begin() + std::ptrdiff_t(fed), wire.end()), {70'000, 1});
    ASSERT_EQ(sink.Messages.size(), 1u) << c.Sentence;
    EXPECT_TRUE(sink.Messages[0] == body) << c.Sentence;
    EXPECT_EQ(sink.Messages[0].data() == storage, c.Whole) << c.Sentence;
    KeepMessageBuffer(std::move(sink.Messages[0]));
  }
}

// The bytes of a large body count as held while it is incomplete, and no more
// once it is delivered; small messages never do.
TEST(StreamFramer, TellsTheBytesHeldOfALargeBodyUntilItIsDelivered) {
  TStreamFramer framer;
  TCollectingSink sink;
  const TBytes large = Pattern(TStreamFramer::kDirectBodySize + 1000, 1), small = Pattern(1000, 2);
  const TBytes wire = Framed(small) + Framed(large) + Framed(small);
  const size_t part = 8 + small.size() + 8 + 5000;
  Feed(framer, sink, TBytes(wire.begin(), wire.begin() + part));
  EXPECT_EQ(sink.Held, 5000u);
  Feed(framer, sink, TBytes(wire.begin() + part, wire.end()));
  EXPECT_EQ(sink.Messages, (std::vector<TBytes>{small, large, small}));
  EXPECT_EQ(sink.HeldAtDelivery, (std::vector<size_t>{0, 0, 0}));
}

}  // namespace
