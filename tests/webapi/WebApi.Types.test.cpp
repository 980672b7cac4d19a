/*
 * Pins down the text handling that the web replies and requests rest on: splitting a resource into
 * path and query, reading typed query values, and writing or rewriting JSON. Most checks compare
 * exact text, so a change of spacing, escapes, member order or number format fails them. Bad JSON
 * is expected to surface as EConvertError, while query values use ERequireException or
 * EConvertError depending on the reader.
 */
#include "WebApi.Types.h"

#include <gtest/gtest.h>
#include <limits>

#include "Lib.Types.h"

TEST(WebQuery, Routes) {
  struct TCase {
    const char* Resource;
    const char* Prefix;
    bool Match;
    const char* Tail;
  };
  // A prefix's closing slash is also met by the end of the path or by "?", which is then consumed:
  // "/api/data?index=5" leaves "index=5". Without that slash the match may end inside a word, as
  // in "royaltyx", and the "?" stays in the tail.
  const TCase cases[] = {
      {"/api/v", "/api/v/", true, ""},
      {"/api/v", "/api/vx/", false, ""},
      {"/api/data/balances?token=ABC", "/api/data/balances", true, "?token=ABC"},
      {"/api/data?index=5", "/api/data/", true, "index=5"},
      {"/api/royaltyx", "/api/royalty", true, "x"},
      {"/API/v", "/api/v/", false, ""},
  };
  for (const TCase& c : cases) {
    const TWebQuery query(c.Resource);
    // The old text must vanish even when the route does not match.
    std::string tail = "stale";
    EXPECT_EQ(query.Route(c.Prefix, tail), c.Match) << c.Resource << " " << c.Prefix;
    EXPECT_EQ(tail, c.Tail) << c.Resource << " " << c.Prefix;
  }
  const TWebQuery tail(std::string("?token=ABC"));
  EXPECT_EQ(tail.Path, "");
  EXPECT_EQ(tail.Query, "token=ABC");
}

TEST(WebQuery, Values) {
  // Values are trimmed, names are case-sensitive, and the first of two equal names wins. A name
  // without a value, like c, yields the default.
  const TWebQuery query("/p?a=1&b= 2 &c&x=1&x=2&n=-7&big=99999999999");
  EXPECT_EQ(query.Value("b", "d"), "2");
  EXPECT_EQ(query.Value("c", "d"), "d");
  EXPECT_EQ(query.Value("A", "d"), "d");
  EXPECT_EQ(query.Value("x", "d"), "1");
  EXPECT_EQ(query.Value("n", int64_t{5}), -7);
  EXPECT_EQ(query.Value("c", int64_t{5}), 5);
  EXPECT_EQ(query.Value("big", int64_t{5}), 99999999999);
  EXPECT_EQ(query.IntValue("a"), 1);
  EXPECT_EQ(query.ExistsIntValue("zz", 9), 9);

  try {
    query.IntValue("zz");
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "value \"zz\" not defined");
  }
  try {
    // The same text is readable as a 64-bit Value above, but IntValue stops at 32 bits.
    query.IntValue("big");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'99999999999' is not a valid integer value for Integer type");
  }
  try {
    // The default stands in for an absent value only; one that is present but malformed still
    // throws.
    TWebQuery("/p?x=abc").ExistsIntValue("x", 0);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "wrong value \"x\"");
  }
}

TEST(WebApiJSON, RepliesAndForms) {
  EXPECT_EQ(SuccessJSON(), "{\"success\": true}");
  EXPECT_EQ(ErrorJSON("caf\xC3\xA9 a/b \"q\""),
            "{\"success\":false,\"error\":\"caf\\u00E9 a\\/b \\\"q\\\"\"}");
  EXPECT_EQ(JSONQuote("\b\t\n\f\r\x01\x7F\\"), "\"\\b\\t\\n\\f\\r\\u0001\x7F\\\\\"");
  // U+1F600 lies above 0xFFFF and needs a surrogate pair: less 0x10000 it is 0xF600, whose upper
  // ten bits give D83D and lower ten DE00.
  EXPECT_EQ(JSONQuote("\xF0\x9F\x98\x80"), "\"\\uD83D\\uDE00\"");
  // The signing form keeps control characters and UTF-8 bytes raw but still escapes the slash.
  EXPECT_EQ(JSONQuote("\x01\xC3\xA9/", TJSONForm::Signing), "\"\x01\xC3\xA9\\/\"");

  TJSON root = TJSON::object();
  root["z"] = 1;
  root["a"] = 2.5;
  TJSON& list = AddJSONArray(root, "list");
  AddJSONObject(list)["n"] = nullptr;
  AddJSONObject(list)["t"] = true;
  root["neg"] = -3;
  EXPECT_EQ(JSONText(root), "{\"z\":1,\"a\":2.5,\"list\":[{\"n\":null},{\"t\":true}],\"neg\":-3}");
}

TEST(WebApiJSON, FloatNumbers) {
  struct TCase {
    double Value;
    const char* Text;
  };
  // Values are rounded to 15 significant digits, so 0.1 + 0.2 prints as 0.3. The exponent form
  // starts at 1E15 and, for small values, below 0.0001.
  const TCase cases[] = {
      {1e18, "1E18"},
      {0.00001, "1E-5"},
      {0.0001, "0.0001"},
      {123.456, "123.456"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {-2.5e-7, "-2.5E-7"},
      {0.1 + 0.2, "0.3"},
      {100.0, "100"},
      {1.5e20, "1.5E20"},
      // Rounding to 15 digits that moves the exponent, and so the form.
      {9.999999999999995e-5, "0.0001"},
      {9.99999999999999e-5, "9.99999999999999E-5"},
      {999999999999999.5, "1E15"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0 / 3, "0.333333333333333"},
      {2.675, "2.675"},
      {123456789012.5, "123456789012.5"},
      {-1e-100, "-1E-100"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
      {12345678901234567890.0, "1.23456789012346E19"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  for (const TCase& c : cases) EXPECT_EQ(JSONFloatText(c.Value), c.Text) << c.Text;

  TJSON amounts = TJSON::object();
  // These 18 digits exceed what a double holds, so the number must travel as its own text; "0.10"
  // likewise keeps its zero.
  amounts["amount"] = JSONNumber("12345678.0123456789");
  amounts["zero"] = JSONNumber("0.10");
  EXPECT_EQ(JSONText(amounts), "{\"amount\":12345678.0123456789,\"zero\":0.10}");
  EXPECT_THROW(JSONNumber("1,5"), EConvertError);
  EXPECT_THROW(JSONNumber("\"1\""), EConvertError);
}

TEST(WebApiJSON, RewriteKeepsOrderAndNumberText) {
  // Spaces go and escapes are decoded, but numbers keep their spelling: 1.50 does not become 1.5,
  // nor 1e2 become 100.
  EXPECT_EQ(RewriteJSON(" { \"b\" : 1.50 , \"a\" : [ 1e2, -0.0, 3 , {} , [] ], \"s\": \"x/\\u00e9\" } ",
                        TJSONForm::Signing),
            "{\"b\":1.50,\"a\":[1e2,-0.0,3,{},[]],\"s\":\"x\\/\xC3\xA9\"}");
  EXPECT_EQ(RewriteJSON("{\"s\":\"\\u00e9\"}", TJSONForm::Reply), "{\"s\":\"\\u00E9\"}");
  EXPECT_THROW(RewriteJSON("{\"a\":", TJSONForm::Signing), EConvertError);
  EXPECT_THROW(RewriteJSON("[1] x", TJSONForm::Signing), EConvertError);
}

// A parsed body may nest as deep as it likes; the writer, which recurses per
// level, refuses one too deep for its stack instead of crashing.
TEST(WebApiJSON, WriterRefusesDeepNesting) {
  const auto nested = [](int depth) {
    return TJSON::parse(std::string(size_t(depth), '[') + std::string(size_t(depth), ']'));
  };
  EXPECT_EQ(JSONText(nested(3)), "[[[]]]");
  EXPECT_NO_THROW(JSONText(nested(200)));
  EXPECT_THROW(JSONText(nested(100000)), EConvertError);
}

// A body that the JSON reader refuses for any cause, a number out of range
// among them, is refused as bad input like any other malformed body.
TEST(WebApiJSON, RequestBodiesTheReaderRefusesAreConvertErrors) {
  // 1e400 is valid JSON grammar but beyond a double's range of about 1.8e308; a lone 0x81 cannot
  // start a UTF-8 character.
  for (const char* body : {R"({"x":9E888888888888888888})", R"({"x":1e400})", R"({"x":)", "\x81"})
    EXPECT_THROW(ParseRequestJSON(body), EConvertError) << body;
  EXPECT_EQ(ParseRequestJSON(R"({"x":1e300})")["x"].get<double>(), 1e300);
}
