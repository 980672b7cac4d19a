/*
 * Loads header blocks into THeaders, reads and edits them, and compares the whole text afterwards,
 * so that a change of order, name spelling or line ends shows. SetData takes the block, the
 * getters read from it and Data gives it back ended by CRLF. Connection and content type have
 * getters of their own, run over blocks of several forms.
 */
#include "Lib.HTTPHeaders.h"

#include <gtest/gtest.h>

TEST(HTTPHeaders, FindReplaceAndFold) {
  THeaders headers;
  headers.SetData("Content-type: text/plain\r\nX-A: 1\r\n");
  EXPECT_EQ(headers.GetValue("Content-Type"), "text/plain");
  // Replacing ignores case but rewrites the whole line where it stands, so the stored Content-type
  // takes the caller's spelling.
  headers.SetValue("Content-Type", "application/json");
  EXPECT_EQ(headers.Data(), "Content-Type: application/json\r\nX-A: 1\r\n");
  headers.SetValue("X-B", "2");
  EXPECT_EQ(headers.Data(), "Content-Type: application/json\r\nX-A: 1\r\nX-B: 2\r\n");

  // Names must match whole: the blank before the colon hides X-Spaced, and AX-A must not be found
  // by its tail.
  headers.SetData("X-Spaced : 1\r\nAX-A: 3\r\n");
  EXPECT_EQ(headers.GetValue("X-Spaced"), "");
  EXPECT_EQ(headers.GetValue("X-A"), "");

  headers.SetData("X-F: a\r\n b\r\nX-G: c\r\n\td");
  EXPECT_EQ(headers.GetValue("X-F"), "a\r\n b");
  EXPECT_EQ(headers.GetValue("X-G"), "c");
  // The folded line has to go with the old value, or it would continue the new one.
  headers.SetValue("x-f", "z");
  EXPECT_EQ(headers.Data(), "x-f: z\r\nX-G: c\r\n\td\r\n");

  // AddValue leaves the line already there, so a lookup still gives the first.
  headers.AddValue("X-G", "again");
  EXPECT_EQ(headers.GetValue("X-G"), "c");
}

TEST(HTTPHeaders, DataAndFirstLine) {
  THeaders headers;
  headers.SetData("\r\nA: 1\r\n\r\n");
  EXPECT_EQ(headers.Data(), "A: 1\r\n");
  headers.SetData("");
  EXPECT_EQ(headers.Data(), "\r\n");
  headers.SetData("GET / HTTP/1.1\r\nA: 1");
  EXPECT_EQ(headers.FirstLine(), "GET / HTTP/1.1");
  headers.DeleteFirstLine();
  EXPECT_EQ(headers.Data(), "A: 1\r\n");
  THeaders copy;
  copy.Assign(headers);
  EXPECT_EQ(copy.Data(), "A: 1\r\n");
  headers.Clear();
  headers.AddValue("A", "1");
  headers.Clear();
  EXPECT_EQ(headers.FirstLine(), "");
}

TEST(HTTPHeaders, ConnectionAndContentType) {
  struct TCase {
    const char* Block;
    bool KeepAlive;
    bool Close;
    int32_t Timeout;
  };
  // KeepAlive needs keep-alive to be the whole value, while Close looks at each item of the list,
  // so two Connection lines can give both. A timeout followed by a comma reads as 0, one ended by
  // a semicolon as its number.
  const TCase cases[] = {
      {"Connection: Keep-Alive\r\nKeep-Alive: timeout=5", true, false, 5},
      {"Connection: keep-alive\r\nKeep-Alive: timeout=5, max=100", true, false, 0},
      {"Connection: CLOSE", false, true, 0},
      {"Connection: keep-alive, Upgrade", false, false, 0},
      // Any Connection line that lists close ends the connection.
      {"Connection: keep-alive\r\nConnection: close", true, true, 0},
      {"Connection: keep-alive, close", false, true, 0},
      {"Connection: Upgrade ,\t Close ", false, true, 0},
      {"Connection: closed\r\nX-Connection: close\r\nConnectionX: close", false, false, 0},
      {"Keep-Alive: max=3; timeout=7", false, false, 7},
  };
  for (const TCase& c : cases) {
    THeaders headers;
    headers.SetData(c.Block);
    EXPECT_EQ(headers.ConnectionKeepAlive(), c.KeepAlive) << c.Block;
    EXPECT_EQ(headers.ConnectionClose(), c.Close) << c.Block;
    EXPECT_EQ(headers.KeepAliveTimeout(), c.Timeout) << c.Block;
  }

  THeaders headers;
  headers.SetConnection(true, 10);
  EXPECT_EQ(headers.Data(), "Connection: keep-alive\r\nKeep-Alive: timeout=10\r\n");
  headers.SetConnection(false, 10);
  EXPECT_EQ(headers.Data(), "Connection: close\r\nKeep-Alive: timeout=10\r\n");

  headers.SetData("Content-Type: text/html; charset=utf-8");
  EXPECT_EQ(headers.ContentType(), "text/html");
  EXPECT_EQ(headers.ContentTypeCharset(), "utf-8");
  headers.SetData("Content-Type: text/html");
  EXPECT_EQ(headers.ContentType(), "text/html");
  EXPECT_EQ(headers.ContentTypeCharset(), "");
}
