/*
 * Calls the free functions that map MIME types, code URLs and take request lines, status lines and
 * header parameters apart, and compares their results with literals. Most cases sit at an edge,
 * such as a malformed escape, an unknown type or a missing part, and fix what the caller gets
 * there. The splitters write through reference arguments, so the tests also check what a failed
 * call leaves in them.
 */
#include "Lib.HTTPUtils.h"

#include <gtest/gtest.h>

TEST(HTTPUtils, MIMELookups) {
  EXPECT_EQ(GetMIMEType(".PNG"), "image/png");
  EXPECT_EQ(GetMIMEType(".webp"), "application/octet-stream");
  EXPECT_EQ(GetMIMEType(""), "application/octet-stream");
  // The two lookups are no exact inverse: .jpg gives image/jpeg, which gives back .jpeg.
  EXPECT_EQ(GetMIMEType(".jpg"), "image/jpeg");
  EXPECT_EQ(GetMIMEExtension("application/x-www-form-urlencoded"), "");
  EXPECT_EQ(GetMIMEExtension("text/plain; charset=utf-8"), ".txt");
  EXPECT_EQ(GetMIMEExtension("image/jpeg"), ".jpeg");
  EXPECT_EQ(GetMIMEExtension("foo/bar"), "");
}

TEST(HTTPUtils, URLCoding) {
  // A space becomes %20 in the path but + in the query, so a literal + in the path has to be
  // written as %2B.
  EXPECT_EQ(URLEncode("/a b/c+d?x=1 2&y=\xC3\xA9#top"), "/a%20b/c%2Bd?x=1+2&y=%C3%A9#top");
  EXPECT_EQ(URLEncode("/p"), "/p");
  struct TCase {
    const char* In;
    const char* Out;
  };
  // An escape without two hexadecimal digits stays as it is, while a doubled percent sign becomes
  // a single one.
  const TCase cases[] = {
      {"a+b%20c", "a b c"},   {"100%", "100%"},           {"%zz", "%zz"}, {"%4", "%4"}, {"50%%", "50%"},
      {"%C3%a9", "\xC3\xA9"}, {"\xC3\xA9x", "\xC3\xA9x"},
  };
  for (const TCase& c : cases) EXPECT_EQ(URLDecode(c.In), c.Out) << c.In;
}

TEST(HTTPUtils, SplitResourceAndURL) {
  struct TCase {
    const char* Resource;
    const char* Path;
    const char* Query;
    const char* Fragment;
  };
  // The query is cut off first: in /a#b?c the # comes before the ? and so stays in the path. After
  // the ? the first # starts the fragment, which may hold another.
  const TCase cases[] = {
      {"/p?x=1#f", "/p", "x=1", "f"}, {"/p#f", "/p", "", "f"}, {"/a#b?c", "/a#b", "c", ""},
      {"/a?b#c#d", "/a", "b", "c#d"}, {"", "", "", ""},
  };
  for (const TCase& c : cases) {
    std::string path, query, fragment;
    SplitResource(c.Resource, path, query, fragment);
    EXPECT_EQ(path, c.Path) << c.Resource;
    EXPECT_EQ(query, c.Query) << c.Resource;
    EXPECT_EQ(fragment, c.Fragment) << c.Resource;
  }
  std::string scheme, host, resource;
  SplitURL("http://host:8080", scheme, host, resource);
  EXPECT_EQ(scheme, "http");
  EXPECT_EQ(host, "host:8080");
  EXPECT_EQ(resource, "/");
  SplitURL("host/a/b?c", scheme, host, resource);
  EXPECT_EQ(scheme, "");
  EXPECT_EQ(host, "host");
  EXPECT_EQ(resource, "/a/b?c");
}

TEST(HTTPUtils, AdjustFileExtension) {
  EXPECT_EQ(AdjustFileExtension("report", "application/pdf"), "report.pdf");
  // The dot in dir.old belongs to the directory, so the file counts as having no extension.
  EXPECT_EQ(AdjustFileExtension("dir.old/file", "text/csv"), "dir.old/file.csv");
  EXPECT_EQ(AdjustFileExtension("a.txt", "text/csv"), "a.csv");
  EXPECT_EQ(AdjustFileExtension("a.bin", "application/x-www-form-urlencoded"), "a.bin");
  EXPECT_EQ(AdjustFileExtension("a.csv", "text/csv"), "a.csv");
}

TEST(HTTPUtils, RequestAndStatusLines) {
  std::string method, resource, protocol;
  EXPECT_TRUE(ParseRequestLine("GET / HTTP/1.1", method, resource, protocol));
  EXPECT_EQ(method, "GET");
  EXPECT_EQ(resource, "/");
  EXPECT_EQ(protocol, "HTTP/1.1");
  // The target runs from the first space to the last one, so it may hold spaces itself.
  EXPECT_TRUE(ParseRequestLine("GET /a b HTTP/1.1", method, resource, protocol));
  EXPECT_EQ(resource, "/a b");
  EXPECT_FALSE(ParseRequestLine("GET /", method, resource, protocol));
  // A failed parse empties all three outputs, which still held the parts of the line before.
  EXPECT_EQ(method + resource + protocol, "");

  int32_t code = 0;
  std::string text;
  EXPECT_TRUE(ParseStatusLine("HTTP/1.1 404 Not Found", protocol, code, text));
  EXPECT_EQ(protocol, "HTTP/1.1");
  EXPECT_EQ(code, 404);
  EXPECT_EQ(text, "Not Found");
  EXPECT_FALSE(ParseStatusLine("HTTP/1.1 abc OK", protocol, code, text));
  EXPECT_FALSE(ParseStatusLine("HTTP/1.1 200", protocol, code, text));
  // Here a failure leaves the whole line in the text.
  EXPECT_EQ(text, "HTTP/1.1 200");
}

TEST(HTTPUtils, HeaderParameters) {
  EXPECT_EQ(GetParamValue(GetHeaderParam("text/html; charset=\"utf-8\"", "charset")), "utf-8");
  // Parameters are split at semicolons only, so the comma and what follows it stay in the piece
  // returned.
  EXPECT_EQ(GetHeaderParam("timeout=5, max=100", "timeout"), "timeout=5, max=100");
  EXPECT_EQ(GetHeaderParam("a=1; b=2", "c"), "");
  EXPECT_EQ(GetHeaderParam("a=1; B=2", "b"), "");
  EXPECT_EQ(GetParamValue("noequals"), "");
  EXPECT_EQ(GetParamValue("f= 'x.txt' "), "x.txt");
  EXPECT_EQ(GetHeaderLineValue("Host:  a:1  "), "a:1");
  EXPECT_EQ(GetHeaderLineValue("no colon"), "");
}
