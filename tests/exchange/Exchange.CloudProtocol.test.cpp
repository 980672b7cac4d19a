/*
 * Checks both directions of a line-based text protocol without a connection. Incoming pieces go
 * through a splitter that keeps unfinished text between calls, so a line may arrive in several
 * pieces; field helpers then cut a line at its spaces. Outgoing lines are built by chained calls
 * that add one field each and keep a second copy for the log with secrets masked. A value that
 * would break the line format raises ERequireException instead of being written.
 */
#include "Exchange.CloudProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Lib.Types.h"

namespace {

// Every line (or "<too long>") the splitter gives after each piece.
std::vector<std::string> Split(TCloudLineSplitter& splitter, const std::vector<std::string>& pieces) {
  std::vector<std::string> lines;
  for (const std::string& piece : pieces) {
    // The splitter is drained after each piece, so text left over from one piece has to survive
    // inside it until the next Append.
    splitter.Append(piece);
    std::string line;
    bool tooLong = false;
    while (splitter.Next(line, tooLong)) lines.push_back(tooLong ? "<too long>" : line);
  }
  return lines;
}

// A new splitter for each call keeps unfinished text of one case out of the next.
std::vector<std::string> Split(const std::vector<std::string>& pieces) {
  TCloudLineSplitter splitter;
  return Split(splitter, pieces);
}

}  // namespace

TEST(CloudLines, TerminatorsAndPieces) {
  using V = std::vector<std::string>;
  // One case ends in byte FF, which is not valid UTF-8; it comes out as EF BF BD, the UTF-8 form
  // of the replacement character U+FFFD.
  const struct {
    V pieces;
    V lines;
  } cases[] = {
      {{"c2 ABC\r\n"}, {"c2 ABC"}},
      {{"c2 A", "BC\r\n"}, {"c2 ABC"}},
      {{"a 1\r\nb 2\r\n"}, {"a 1", "b 2"}},
      {{"a 1\r", "\nb 2\r\n"}, {"a 1", "b 2"}},  // CR and LF in different receipts
      {{"a 1\nb 2\n"}, {"a 1", "b 2"}},          // lone LF keeps the next line whole
      {{"a 1\rb 2\r"}, {"a 1", "b 2"}},
      {{"a 1\r", "b 2\r\n"}, {"a 1", "b 2"}},
      {{"a 1\r\n", "\r\n  \r\n\t\r\n", "b 2\r\n"}, {"a 1", "b 2"}},  // blank lines skipped
      {{"a 1\r\n\r\nb"}, {"a 1"}},                                   // b still open
      {{"a \xff\r\n"}, {"a \xEF\xBF\xBD"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.pieces), c.lines) << testing::PrintToString(c.pieces);
}

TEST(CloudLines, EndsOpenFollowsTheLastReceipt) {
  TCloudLineSplitter splitter;
  splitter.Append("c2 A");
  EXPECT_TRUE(splitter.EndsOpen());
  splitter.Append("BC\r\n");
  EXPECT_FALSE(splitter.EndsOpen());
  // A final CR still counts as open because its LF may come in the next receipt, although the line
  // before it can already be taken out.
  splitter.Append("x\r");
  EXPECT_TRUE(splitter.EndsOpen());
}

TEST(CloudLines, EveryCutOfARecordedRunGivesTheSameLines) {
  std::string run;
  std::vector<std::string> expected;
  // The last line, i = 49, ends with LF (49 % 3 is 1), so the run leaves nothing open and all 50
  // lines must come out.
  for (int i = 0; i < 50; ++i) {
    const std::string line = "_GetCrRatio x " + std::to_string(i) + " <" + std::to_string(i * 7) + " 2,5> z";
    expected.push_back(line);
    // Every kind of terminator, and blank lines between.
    run += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r") + (i % 10 == 0 ? " \r\n" : "");
  }
  ASSERT_EQ(Split({run}), expected);
  // Cuts run from 1 to size - 1, so both pieces hold text, and some cuts fall between the CR and
  // LF of one terminator.
  for (size_t cut = 1; cut < run.size(); ++cut)
    ASSERT_EQ(Split({run.substr(0, cut), run.substr(cut)}), expected) << cut;
  std::vector<std::string> bytes;
  for (const char c : run) bytes.emplace_back(1, c);
  EXPECT_EQ(Split(bytes), expected);
}

TEST(CloudLines, OverlongLinesAreDroppedAndReportedOnce) {
  // With a limit of 16, the 10 x fit but the 10 y make 20. The 30 z belong to the same line, so
  // they must not cause a second report; the next terminator ends the dropped line and "ok 2" is
  // read normally.
  TCloudLineSplitter splitter(16);
  const std::vector<std::string> pieces = {"ok 1\r\n",           std::string(10, 'x'),
                                           std::string(10, 'y'), std::string(30, 'z'),
                                           "\r\nok 2\r\n",       std::string(40, 'w') + "\r\nok 3\n"};
  EXPECT_EQ(Split(splitter, pieces),
            (std::vector<std::string>{"ok 1", "<too long>", "ok 2", "<too long>", "ok 3"}));
}

TEST(CloudFields, PlainAndGroupedSplitting) {
  using V = std::vector<std::string>;
  EXPECT_EQ(CloudSplitPlain(""), V{});
  EXPECT_EQ(CloudSplitPlain("a"), V{"a"});
  // Two spaces in a row and a space at the end each give an empty field, so field positions stay
  // fixed.
  EXPECT_EQ(CloudSplitPlain("a  b "), (V{"a", "", "b", ""}));
  EXPECT_EQ(CloudSplitPlain("<a b>"), (V{"<a", "b>"}));
  EXPECT_EQ(CloudSplitGrouped("x y <1 2 3> <4 5>"), (V{"x", "y", "<1 2 3>", "<4 5>"}));
  // The first closing bracket ends the group, whatever was opened inside it.
  EXPECT_EQ(CloudSplitGrouped("x <a <b> c>"), (V{"x", "<a <b>", "c>"}));  // one level
  EXPECT_EQ(CloudSplitGrouped("x <open to the end"), (V{"x", "<open to the end"}));
  EXPECT_EQ(CloudSplitGrouped("1 2 {\"a\": 1, \"b\": 2} z", '{', '}'),
            (V{"1", "2", "{\"a\": 1, \"b\": 2}", "z"}));
  EXPECT_EQ(CloudTrimGroup("<1 2>"), "1 2");
  // All the outer brackets go, not just one pair.
  EXPECT_EQ(CloudTrimGroup("<<>>"), "");
  EXPECT_EQ(CloudTrimGroup("plain"), "plain");
}

TEST(CloudFields, ErrorTexts) {
  EXPECT_EQ(CloudErrorText("93"), "wrong password");
  EXPECT_EQ(CloudErrorText("1112"), "wrong ratio");
  EXPECT_EQ(CloudErrorText("0"), "unknown response");
  EXPECT_EQ(CloudErrorText("9000"), "cannot put more than one offer of each type");
  EXPECT_EQ(CloudErrorText("9001"), "unknown dex error: 9001");
  EXPECT_EQ(CloudErrorText("093"), "unknown dex error: 093");  // compared as texts
}

TEST(CloudRequestLines, FieldsAndLogCopies) {
  TCloudRequestLine line("CheckPW", "ABC");
  line.Field("me@x.org", "e-mail").Secret("pa$$", "password").Field("ipa", "literal");
  EXPECT_EQ(line.Line(), "CheckPW ABC me@x.org pa$$ ipa\r");
  // The mask is six stars whatever the length of the secret, and the log copy has no closing CR.
  EXPECT_EQ(line.LogLine(), "CheckPW ABC me@x.org ****** ipa");

  // An empty second argument still takes its place, hence the two spaces. Empty access and symbol
  // 0 are both sent as "*".
  TCloudRequestLine ratio("GetOffersD", "");
  ratio.Access("")
      .SymbolID(0, "symbol")
      .SymbolID(3, "symbol")
      .Amount(0.12345678901L, "amount")
      .Int64(-5, "id");
  EXPECT_EQ(ratio.Line(), "GetOffersD  * * 3 0.123456789 -5\r");
  TCloudRequestLine token("GetCrRatio", "ABC");
  token.Access("tok123");
  EXPECT_EQ(token.Line(), "GetCrRatio ABC tok123\r");
  EXPECT_EQ(token.LogLine(), "GetCrRatio ABC ******");
  TCloudRequestLine raw("GetPairsSummary", "ABC");
  // Unlike Access, an empty Text is written as an empty field, which leaves a space before the CR.
  raw.Access("").Text("", "command");
  EXPECT_EQ(raw.Line(), "GetPairsSummary ABC * \r");
}

TEST(CloudRequestLines, ValuesTheProtocolCannotCarryAreRefused) {
  const struct {
    std::function<void(TCloudRequestLine&)> add;
    const char* message;
  } cases[] = {
      {[](TCloudRequestLine& l) { l.Secret("pass word", "password"); }, "invalid character in password"},
      {[](TCloudRequestLine& l) { l.Field("addr\r", "address"); }, "invalid character in address"},
      {[](TCloudRequestLine& l) { l.Field("a\nb", "address"); }, "invalid character in address"},
      {[](TCloudRequestLine& l) { l.Field("a\x01", "symbol"); }, "invalid character in symbol"},
      {[](TCloudRequestLine& l) { l.Field("a\xC2\x85", "symbol"); }, "invalid character in symbol"},
      {[](TCloudRequestLine& l) { l.Text("a b\rKillOffer", "command"); }, "invalid character in command"},
      {[](TCloudRequestLine& l) { l.Int32(int64_t(INT32_MAX) + 1, "owner"); }, "owner out of range"},
      {[](TCloudRequestLine& l) { l.SymbolID(int64_t(INT32_MIN) - 1, "symbol ID"); },
       "symbol ID out of range"},
      {[](TCloudRequestLine& l) { l.Amount(std::numeric_limits<long double>::infinity(), "amount"); },
       "amount is not a number"},
      {[](TCloudRequestLine& l) { l.Date(1e300, "end date"); }, "end date out of range"},
  };
  // The second argument of each call only names the value in the message. A CR or LF inside a
  // value would end the line early, and C2 85 is the UTF-8 form of the control character U+0085.
  for (const auto& c : cases) {
    TCloudRequestLine line("W", "ABC");
    try {
      c.add(line);
      ADD_FAILURE() << c.message;
    } catch (const ERequireException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // A refused value must leave the line as it was, without a half-written field.
    EXPECT_EQ(line.Line(), "W ABC\r");
  }
  EXPECT_THROW(TCloudRequestLine("W", "A\x01"), ERequireException);
  // INT32_MAX itself is accepted, and Text may hold spaces, which Secret refuses above.
  EXPECT_NO_THROW(TCloudRequestLine("W", "A").Int32(INT32_MAX, "owner").Text("x y", "command"));
}

TEST(CloudRequestLines, MaskSecret) {
  EXPECT_EQ(CloudMaskSecret("a tok b tok", "tok"), "a ****** b ******");
  // An empty secret masks nothing.
  EXPECT_EQ(CloudMaskSecret("a tok", ""), "a tok");
}
