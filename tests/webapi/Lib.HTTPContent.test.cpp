/*
 * Feeds raw bytes to the HTTP message parser and compares the messages it reports with expected
 * ones, then checks the heads and file names that messages compose. A recorder hooks the parser's
 * callbacks and copies the request's fields at each completion, so one parser can deliver several
 * messages and the checks can still read the earlier ones. Tables of cases cover body framing by
 * length and by chunks, with a refusal code, 400 or 413, where a request must not be read. Bytes
 * may arrive in one feed or many, and the outcome must be the same.
 */
#include "Lib.HTTPContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A copy of one request as it stood at completion. The parser reuses its own fields for the next
// message, so two pipelined requests could not be compared from the parser afterwards.
struct TParsed {
  std::string Method, Resource, Protocol, Body, Headers;
  int32_t Refusal = 0;
};

// A request parser that records its events and every completed request.
class TRecordingParser {
 public:
  // The callbacks capture `this`, so a recorder has to stay where it was built: a copied or moved
  // one would still write to the old object.
  TRecordingParser() {
    // Each callback adds one letter, H for the head, C for the content and E for the end, so a
    // plain string compare checks both which events fired and their order.
    FRequest.FOnHeader = [this](Http::TContent&) { Events += "H"; };
    FRequest.FOnContent = [this](Http::TContent&) { Events += "C"; };
    FRequest.FOnComplete = [this](Http::TContent&) {
      Events += "E";
      // The values are matched to TParsed by position, so a field added or moved there has to be
      // added or moved here too.
      Done.push_back({FRequest.Method, FRequest.Resource, FRequest.Protocol,
                      std::string(FRequest.Content.begin(), FRequest.Content.end()),
                      FRequest.Headers().Data(), FRequest.Refusal()});
    };
  }
  // Returns the count DoRead gives: the full size when the bytes were taken, also when they end
  // inside a message, and 0 for a head over the limit.
  int32_t Feed(const std::string& bytes) {
    return FRequest.DoRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  Http::TRequest FRequest;
  std::string Events;
  std::vector<TParsed> Done;
};

}  // namespace

TEST(HTTPContent, ParsesFeeds) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Feeds;
    // The size of this list is also the number of messages expected, so a request without a body
    // still needs its "".
    std::vector<std::string> Bodies;  // one per completed message, in order
  };
  // The length of 3 is the only thing that parts "abc" from the next "POST" when two of these are
  // fed as one string.
  const std::string post3 = "POST /p HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\n";
  // A POST with neither a length nor a chunked coding is complete at its blank line, with an empty
  // body; what comes later is a new request. Line ends before a request are skipped even when a
  // feed cuts one in two, as "\r\n\r" followed by "\n" does.
  const TCase cases[] = {
      {"one GET", {"GET /a HTTP/1.1\r\nHost: x\r\n\r\n"}, {""}},
      {"pipelined GETs, no body announced",
       {"GET /a HTTP/1.1\r\nHost: h\r\n\r\nGET /b HTTP/1.1\r\nHost: h\r\n\r\n"},
       {"", ""}},
      {"pipelined", {post3 + "abc" + post3 + "def"}, {"abc", "def"}},
      {"split blank line", {"GET / HTTP/1.1\r\nHost: h\r\nA: 1\r\n\r", "\n"}, {""}},
      {"split body",
       {"POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\n1234", "567890"},
       {"1234567890"}},
      {"chunked",
       {"POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"},
       {"hello"}},
      {"chunked over feeds",
       {"POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
        "2\r\nde\r\n0\r\n\r\n"},
       {"abcde"}},
      {"coding names in any case",
       {"POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n", "0\r\n\r\n"},
       {"hello"}},
      {"late body starts a new message",
       {"POST / HTTP/1.1\r\nHost: h\r\n\r\n", "GET /b HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n"},
       {"", ""}},
      {"zero length", {"POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n"}, {""}},
      {"empty lines before a request passed over",
       {"\r\n\r", "\nGET /a HTTP/1.1\r\nHost: h\r\n\r\n\r\nGET /b HTTP/1.1\r\nHost: h\r\n\r\n"},
       {"", ""}},
  };
  for (const TCase& c : cases) {
    TRecordingParser parser;
    for (const std::string& feed : c.Feeds)
      EXPECT_EQ(parser.Feed(feed), static_cast<int32_t>(feed.size())) << c.Name;
    // This has to stop the test on a mismatch, since the loop below indexes Done by the expected
    // count.
    ASSERT_EQ(parser.Done.size(), c.Bodies.size()) << c.Name;
    for (size_t i = 0; i < c.Bodies.size(); ++i)
      EXPECT_EQ(parser.Done[i].Body, c.Bodies[i]) << c.Name << " " << i;
    if (!c.Bodies.empty()) {
      EXPECT_EQ(parser.FRequest.State(), Http::TContent::TState::stNone) << c.Name;
    }
  }
}

TEST(HTTPContent, OneFeedGetFiresEventsInOrder) {
  TRecordingParser parser;
  parser.Feed("GET /x?y=1 HTTP/1.1\r\nHost: h\r\n\r\n");
  // The content event fires for a GET too, though its body is empty.
  EXPECT_EQ(parser.Events, "HCE");
  ASSERT_EQ(parser.Done.size(), 1u);
  EXPECT_EQ(parser.Done[0].Method, "GET");
  EXPECT_EQ(parser.Done[0].Resource, "/x?y=1");
  EXPECT_EQ(parser.Done[0].Protocol, "HTTP/1.1");
  // The header block holds neither the request line nor the closing blank line. Composes puts the
  // request line back in front but adds no blank line.
  EXPECT_EQ(parser.Done[0].Headers, "Host: h\r\n");
  EXPECT_EQ(parser.FRequest.Composes(), "GET /x?y=1 HTTP/1.1\r\nHost: h\r\n");
}

TEST(HTTPContent, HeadIsMadeValidUtf8) {
  TRecordingParser parser;
  parser.Feed("GET /a HTTP/1.1\r\nHost: h\r\nX-Name: caf\xC3\xA9 \xFF!\r\n\r\n");
  ASSERT_EQ(parser.Done.size(), 1u);
  // The valid pair C3 A9 stays as it was, while the lone FF becomes EF BF BD, the replacement
  // character U+FFFD. One byte turns into three, so a head can grow here.
  EXPECT_EQ(parser.Done[0].Headers, "Host: h\r\nX-Name: caf\xC3\xA9 \xEF\xBF\xBD!\r\n");
}

TEST(HTTPContent, PipelinedRequestWaitsForTheOwner) {
  TRecordingParser parser;
  std::string seenWhileFirst;
  // Takes the place of the recorder's own completion handler. The cast down holds because the
  // message handed over is the parser's FRequest, a TRequest.
  parser.FRequest.FOnComplete = [&](Http::TContent& message) {
    auto& request = static_cast<Http::TRequest&>(message);
    parser.Done.push_back({request.Method, request.Resource, request.Protocol, "", "", 0});
    if (parser.Done.size() == 1) seenWhileFirst = request.Resource;
  };
  // Both requests come in one feed. The first must be reported before the second's head is read,
  // or its handler would already see "/2" in the shared fields.
  parser.Feed(
      "POST /1 HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\n\r\naPOST /2 HTTP/1.1\r\nHost: "
      "h\r\nContent-Length: 1\r\n\r\nb");
  ASSERT_EQ(parser.Done.size(), 2u);
  EXPECT_EQ(seenWhileFirst, "/1");
  EXPECT_EQ(parser.Done[1].Resource, "/2");
}

TEST(HTTPContent, OversizedHeadEndsTheMessage) {
  TRecordingParser parser;
  // An oversized head leaves Protocol as it was, so it is emptied first for the check of the three
  // joined fields to hold.
  parser.FRequest.Protocol = "";
  // One byte over the limit of 10,000 with no blank line: the feed reports 0 bytes taken, yet the
  // message completes with empty fields and the parser is ready for another.
  EXPECT_EQ(parser.Feed(std::string(10001, 'a')), 0);
  ASSERT_EQ(parser.Done.size(), 1u);
  EXPECT_EQ(parser.Done[0].Method + parser.Done[0].Resource + parser.Done[0].Protocol, "");
  EXPECT_EQ(parser.FRequest.State(), Http::TContent::TState::stNone);
  // Exactly the limit keeps waiting.
  TRecordingParser waiting;
  EXPECT_EQ(waiting.Feed(std::string(10000, 'a')), 10000);
  EXPECT_TRUE(waiting.Done.empty());
}

TEST(HTTPContent, RefusesLengthsBeforeBuffering) {
  struct TCase {
    std::string Head;
    int32_t Refusal;
  };
  // A negative length is malformed and gets 400; a well-formed one that is too large gets 413. The
  // cap itself is still allowed.
  const TCase cases[] = {
      {"Content-Length: -1", 400},
      {"Content-Length: " + std::to_string(kMaxContentLength + 1), 413},
      {"Content-Length: 2147483647", 413},
      {"Content-Length: " + std::to_string(kMaxContentLength), 0},
  };
  for (const TCase& c : cases) {
    TRecordingParser parser;
    parser.Feed("POST / HTTP/1.1\r\nHost: h\r\n" + c.Head + "\r\n\r\nabc");
    // A length at the cap is accepted, so after only three bytes of body the parser is still
    // waiting and nothing has completed.
    if (c.Refusal == 0) {
      EXPECT_TRUE(parser.Done.empty()) << c.Head;
      continue;
    }
    ASSERT_EQ(parser.Done.size(), 1u) << c.Head;
    EXPECT_EQ(parser.Done[0].Refusal, c.Refusal) << c.Head;
    EXPECT_EQ(parser.Done[0].Body, "") << c.Head;
  }
  // A chunked body that passes the cap is refused as it grows.
  TRecordingParser chunked;
  chunked.Feed("POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n");
  // The size 100000 is hexadecimal, 1,048,576 bytes, which matches the 1 MiB of data.
  const std::string block = "100000\r\n" + std::string(1024 * 1024, 'x') + "\r\n";
  // Runs at most one block more than the whole MiBs in the cap, which is enough to pass it: a cap
  // of n MiB allows n + 1 blocks. It stops at the refusal, so nothing is fed after it.
  for (int i = 0; i <= kMaxContentLength / (1024 * 1024) && chunked.Done.empty(); ++i) chunked.Feed(block);
  ASSERT_EQ(chunked.Done.size(), 1u);
  EXPECT_EQ(chunked.Done[0].Refusal, 413);
}

TEST(HTTPContent, FramesEveryBodyOneWayOrRefusesIt) {
  struct TCase {
    std::string Head;
    int32_t Refusal;
  };
  // 4294967299 is 2^32 + 3 and would pass for 3 if cut to 32 bits; the 20-digit length does not
  // fit in 64 bits. Equal lengths in two header lines are accepted, but a list in one line, two
  // different lengths, or a length beside a transfer coding in either order is refused. So are a
  // blank before the colon and a header line that starts with a blank.
  const TCase cases[] = {
      {"Content-Length:\t3", 0},
      {"Content-Length: 3 \t", 0},
      {"Content-Length: 003", 0},
      {"content-length: 3\r\nContent-Length: 3", 0},
      {"Content-Length: 4294967299", 413},
      {"Content-Length: 99999999999999999999", 413},
      {"Content-Length: 3, 3", 400},
      {"Content-Length: 0x3", 400},
      {"Content-Length: +3", 400},
      {"Content-Length: ", 400},
      {"Content-Length: 3\r\nContent-Length: 4", 400},
      {"Content-Length : 3", 400},
      {"Content-Length\t: 3", 400},
      {"Content-Length: 3\r\nTransfer-Encoding: chunked", 400},
      {"Transfer-Encoding: chunked\r\nContent-Length: 3", 400},
      {"Transfer-Encoding: identity\r\nContent-Length: 3", 400},
      {"Host: x\r\n Content-Length: 3", 400},
      {"Host: x\r\n\tContent-Length: 3", 400},
  };
  for (const TCase& c : cases) {
    TRecordingParser parser;
    // The next request follows "abc" directly, so a body read as any length but 3 would spoil the
    // "/next" checked below.
    parser.Feed("POST / HTTP/1.1\r\nHost: h\r\n" + c.Head +
                "\r\n\r\nabcGET /next HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_FALSE(parser.Done.empty()) << c.Head;
    EXPECT_EQ(parser.Done[0].Refusal, c.Refusal) << c.Head;
    if (c.Refusal == 0) {
      EXPECT_EQ(parser.Done[0].Body, "abc") << c.Head;
      ASSERT_EQ(parser.Done.size(), 2u) << c.Head;
      EXPECT_EQ(parser.Done[1].Resource, "/next") << c.Head;
    } else {
      // Nothing of what follows a refused head is read as a request.
      EXPECT_EQ(parser.Done.size(), 1u) << c.Head;
      EXPECT_EQ(parser.Done[0].Body, "") << c.Head;
    }
  }
}

// A chunked body ends at its zero-size chunk and nowhere else: data that looks
// like the last chunk and a request is data, whatever the reads' boundaries.
TEST(HTTPContent, ReadsTheChunkFraming) {
  struct TCase {
    const char* Name;
    std::string Body;                 // after the head
    int32_t Refusal;                  // of the first message
    std::vector<std::string> Bodies;  // of the completed messages, in order
  };
  const std::string next = "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";
  // In "the last chunk inside data" the size b is 11, exactly the 5 bytes of "0\r\n\r\n" and the 6
  // of "GET /x", so that text is body. The size ff asks for 255 bytes: the 10 of
  // "abc\r\n0\r\n\r\n" and 245 of the z's, after which another z stands where the line end must
  // be. The two bound cases carry no line end, so the refusal cannot wait for one.
  const TCase cases[] = {
      {"extensions ignored", "3\r\nabc\r\n3;x=1\r\ndef\r\n3 ; y\r\nghi\r\n0\r\n\r\n", 0, {"abcdefghi"}},
      {"sizes in either case, leading zeros",
       "000A\r\n0123456789\r\nb\r\n0123456789a\r\n0\r\n\r\n",
       0,
       {"01234567890123456789a"}},
      {"the last chunk inside data", "b\r\n0\r\n\r\nGET /x\r\n0\r\n\r\n" + next, 0, {"0\r\n\r\nGET /x", ""}},
      {"trailers read past", "2\r\nab\r\n0\r\nX-Sum: 1\r\nY: 2\r\n\r\n" + next, 0, {"ab", ""}},
      {"size not hexadecimal", "zz\r\nabc\r\n", 400, {""}},
      {"size empty", "\r\nabc\r\n", 400, {""}},
      {"size with a sign", "+3\r\nabc\r\n", 400, {""}},
      {"blank after a size without extension", "3 \r\nabc\r\n", 400, {""}},
      {"data longer than its size", "ff\r\nabc\r\n0\r\n\r\n" + std::string(300, 'z'), 400, {""}},
      {"no line end after data", "3\r\nabcd\r\n", 400, {""}},
      {"size line past its bound", std::string(kMaxChunkLineLength + 1, '0'), 400, {""}},
      {"trailers past their bound", "0\r\n" + std::string(kMaxTrailerLength + 1, 't'), 400, {""}},
      {"size past the cap", "1000001\r\n", 413, {""}},
      {"size of many digits", "100000000000000000\r\n", 413, {""}},
  };
  const std::string head = "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (const TCase& c : cases) {
    // At once, and a byte at a time so that every boundary falls somewhere.
    for (const bool byByte : {false, true}) {
      TRecordingParser parser;
      // The head goes in alone, so both ways of feeding start at the first byte of the body.
      parser.Feed(head);
      if (!byByte) parser.Feed(c.Body);
      // Its owner reads nothing after a refusal.
      for (size_t i = 0; byByte && i < c.Body.size() && (parser.Done.empty() || parser.Done[0].Refusal == 0);
           ++i)
        parser.Feed(c.Body.substr(i, 1));
      // Holds for refusals as well: in a single feed, whatever follows the bad bytes must not
      // complete a second message.
      ASSERT_EQ(parser.Done.size(), c.Bodies.size()) << c.Name << " " << byByte;
      EXPECT_EQ(parser.Done[0].Refusal, c.Refusal) << c.Name << " " << byByte;
      for (size_t i = 0; i < c.Bodies.size(); ++i)
        EXPECT_EQ(parser.Done[i].Body, c.Bodies[i]) << c.Name << " " << i;
      if (c.Bodies.size() > 1) {
        EXPECT_EQ(parser.Done[1].Resource, "/next") << c.Name;
      }
    }
  }
}

TEST(HTTPContent, ComposesResponses) {
  Http::TResponse response;
  response.Reset();
  response.Protocol = "HTTP/1.1";
  response.Headers().SetConnection(true, 10);
  response.SetResultOK();
  response.AddContentJson("{\"success\": true}");
  // Compose returns the head only. The length of 17 counts the bytes of {"success": true}, and the
  // body itself is not in the string.
  EXPECT_EQ(response.Compose(),
            "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nKeep-Alive: timeout=10\r\n"
            "Content-Type: application/json; charset=utf-8\r\nContent-Length: 17\r\n\r\n");

  Http::TResponse empty;
  empty.Protocol = "HTTP/1.1";
  empty.SetResult(405, "Method Not Allowed");
  // A response without content still states a length of 0.
  EXPECT_EQ(empty.Compose(), "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");

  Http::TRequest request;
  request.Method = "GET";
  request.Protocol = "HTTP/1.1";
  request.DecomposeURL("http://h:1/a b?x=1");
  EXPECT_EQ(request.Host, "h:1");
  // The host and port go to Host and are not written as a header here; the blank in the path comes
  // out as %20 and the query is kept.
  EXPECT_EQ(request.Compose(), "GET /a%20b?x=1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
}

TEST(HTTPContent, ProtocolSurvivesAnOversizedHead) {
  TRecordingParser parser;
  parser.Feed("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
  // The second message: its Method is emptied, but Protocol keeps the value from the request
  // before it.
  parser.Feed(std::string(10001, 'a'));
  parser.Feed("BAD\r\n\r\n");
  ASSERT_EQ(parser.Done.size(), 3u);
  EXPECT_EQ(parser.Done[1].Method, "");
  EXPECT_EQ(parser.Done[1].Protocol, "HTTP/1.1");
  // A first line that does not parse empties all three and stays among the headers.
  EXPECT_EQ(parser.Done[2].Method + parser.Done[2].Protocol, "");
  // None of the 10,001 bytes fed before remain: the dropped head does not run into the next
  // message.
  EXPECT_EQ(parser.Done[2].Headers, "BAD\r\n");
}

TEST(HTTPContent, MergesAndNamesFiles) {
  Http::TRequest request;
  request.Resource = "/dir/a%20b.txt?x=1";
  request.Content = {'1', '2'};
  request.Headers().SetData("Content-Type: text/plain; charset=utf-8");
  request.Merge();
  // The name loses the query and has its percent escapes decoded. The description takes the media
  // type without its charset and adds the size of Content.
  EXPECT_EQ(request.ResourceName, "/dir/a b.txt");
  EXPECT_EQ(request.Description, "text/plain (2 bytes)");

  struct TCase {
    const char* Resource;
    int32_t Code;
    const char* Headers;
    const char* Local;
  };
  // A path without a name gets one made from the content type, "page.html" or "file.pdf", and code
  // 404 gives "error404.html" although the path is "/x". A file name in Content-Disposition is
  // used instead of the path, cut to its last part, so "../../etc/passwd" gives "passwd".
  const TCase cases[] = {
      {"/", 200, "Content-Type: text/html", "page.html"},
      {"", 200, "Content-Type: application/pdf", "file.pdf"},
      {"/x", 404, "Content-Type: text/html", "error404.html"},
      {"/r", 200, "Content-Type: text/csv\r\nContent-Disposition: attachment; filename=\"r.csv\"", "r.csv"},
      {"/r", 200, "Content-Disposition: attachment; filename=\"../../etc/passwd\"", "passwd"},
  };
  for (const TCase& c : cases) {
    Http::TRequest source;
    source.Resource = c.Resource;
    Http::TResponse response;
    response.ResultCode = c.Code;
    response.Headers().SetData(c.Headers);
    response.Merge(source);
    EXPECT_EQ(response.LocalResource, c.Local) << c.Resource << " " << c.Headers;
  }
}

TEST(HTTPContent, ResponseParsesStatusAndFiresDestroyNotice) {
  // Declared outside the block because the notice fires as the response is destroyed at the
  // block's end, and the flag has to outlive it.
  bool destroyed = false;
  {
    Http::TResponse response;
    response.FOnDestroy = [&](Http::TContent&) { destroyed = true; };
    const std::string bytes = "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok";
    response.DoRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The fields still hold the message after it has completed, so they can be read without a
    // completion callback.
    EXPECT_EQ(response.ResultCode, 201);
    EXPECT_EQ(response.ResultText, "Created");
    EXPECT_EQ(std::string(response.Content.begin(), response.Content.end()), "ok");
    Http::TResponse copy;
    copy.Assign(response);
    EXPECT_EQ(copy.ResultCode, 201);
    EXPECT_EQ(copy.Headers().Data(), "Content-Length: 2\r\n");
  }
  EXPECT_TRUE(destroyed);
}
