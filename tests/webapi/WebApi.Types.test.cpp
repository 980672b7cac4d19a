#include "WebApi.Types.h"

#include <gtest/gtest.h>

#include "Lib.Types.h"

TEST(WebQuery, Routes) {
  struct TCase {
    const char* Resource;
    const char* Prefix;
    bool Match;
    const char* Tail;
  };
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
    std::string tail = "stale";
    EXPECT_EQ(query.Route(c.Prefix, tail), c.Match) << c.Resource << " " << c.Prefix;
    EXPECT_EQ(tail, c.Tail) << c.Resource << " " << c.Prefix;
  }
  const TWebQuery tail(std::string("?token=ABC"));
  EXPECT_EQ(tail.Path, "");
  EXPECT_EQ(tail.Query, "token=ABC");
}

TEST(WebQuery, Values) {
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
    query.IntValue("big");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'99999999999' is not a valid integer value for Integer type");
  }
  try {
    TWebQuery("/p?x=abc").ExistsIntValue("x", 0);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "wrong value \"x\"");
  }
}

TEST(WebApiJSON, RepliesAndForms) {
  EXPECT_EQ(SuccessJSON(), "{\"success\": true}");
  EXPECT_EQ(ErrorJSON("caf\xC3\xA9 a/b \"q\""), "{\"success\":false,\"error\":\"caf\\u00E9 a\\/b \\\"q\\\"\"}");
  EXPECT_EQ(JSONQuote("\b\t\n\f\r\x01\x7F\\"), "\"\\b\\t\\n\\f\\r\\u0001\x7F\\\\\"");
  EXPECT_EQ(JSONQuote("\xF0\x9F\x98\x80"), "\"\\uD83D\\uDE00\"");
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
  const TCase cases[] = {
      {1e18, "1E18"},       {0.00001, "1E-5"},    {0.0001, "0.0001"},  {123.456, "123.456"},
      {1e15, "1E15"},       {999999999999999.0, "999999999999999"}, {-2.5e-7, "-2.5E-7"},
      {0.1 + 0.2, "0.3"},   {100.0, "100"},       {1.5e20, "1.5E20"},
  };
  for (const TCase& c : cases) EXPECT_EQ(JSONFloatText(c.Value), c.Text) << c.Text;

  TJSON amounts = TJSON::object();
  amounts["amount"] = JSONNumber("12345678.0123456789");
  amounts["zero"] = JSONNumber("0.10");
  EXPECT_EQ(JSONText(amounts), "{\"amount\":12345678.0123456789,\"zero\":0.10}");
  EXPECT_THROW(JSONNumber("1,5"), EConvertError);
  EXPECT_THROW(JSONNumber("\"1\""), EConvertError);
}

TEST(WebApiJSON, RewriteKeepsOrderAndNumberText) {
  EXPECT_EQ(RewriteJSON(" { \"b\" : 1.50 , \"a\" : [ 1e2, -0.0, 3 , {} , [] ], \"s\": \"x/\\u00e9\" } ",
                        TJSONForm::Signing),
            "{\"b\":1.50,\"a\":[1e2,-0.0,3,{},[]],\"s\":\"x\\/\xC3\xA9\"}");
  EXPECT_EQ(RewriteJSON("{\"s\":\"\\u00e9\"}", TJSONForm::Reply), "{\"s\":\"\\u00E9\"}");
  EXPECT_THROW(RewriteJSON("{\"a\":", TJSONForm::Signing), EConvertError);
  EXPECT_THROW(RewriteJSON("[1] x", TJSONForm::Signing), EConvertError);
}

#include <cstdio>
#include <cstring>
#include <random>
namespace {
std::string OldFloatText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  const std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent.erase(0, exponent.find_first_not_of("+-0"));
  return mantissa + "E" + (negative ? "-" : "") + (exponent.empty() ? "0" : exponent);
}
}  // namespace

TEST(WebApiJSON, FloatTextMatchesPrintf) {
  std::mt19937_64 random(12345);
  size_t checked = 0, failures = 0;
  const auto check = [&](double v) {
    ++checked;
    if (OldFloatText(v) != JSONFloatText(v) && ++failures < 20)
      ADD_FAILURE() << OldFloatText(v) << " vs " << JSONFloatText(v);
  };
  for (int i = 0; i < 3'000'000; ++i) {
    const uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    check(v);
  }
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 1'000'000; ++i) {
    const double m = unit(random);
    const int exp10 = int(random() % 50) - 25;
    check(m * std::pow(10.0, exp10));
    check(-m * std::pow(10.0, exp10));
    check(std::round(m * 1e6) / 100.0);
    check(double(int64_t(random() % 2000000000000000000ULL) - 1000000000000000000LL) / 1e8);
    check(double(int64_t(random())));
    check(double(random() % 100000));
  }
  const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 0.0001, 0.00009999999999999999, 0.000099999999999999995,
                          1e-4, 9.99999999999999e-5, 9.999999999999995e-5, 1e15, 999999999999999.0,
                          999999999999999.5, 999999999999999.4, 9999999999999995.0, 1e14, 1e16, 1e100, 1e-100,
                          1e308, 1.7976931348623157e308, 2.2250738585072014e-308, 4.9406564584124654e-324,
                          -4.9406564584124654e-324, 1e-5, 1.5e20, 123.456, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,
                          5e-324, 1e21, 1e22, 9007199254740993.0, 0.30000000000000004, 12345678901234567890.0,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                          0.000123456789012345, 0.00012345678901234549, 0.5e-4, 1.25, 2.675, 1.005};
  for (double v : edges) check(v);
  for (int p = -320; p <= 308; ++p) {
    const double v = std::pow(10.0, p);
    check(v);
    check(std::nextafter(v, 0.0));
    check(std::nextafter(v, std::numeric_limits<double>::infinity()));
    check(v * 9.999999999999995);
    check(v * 9.99999999999999);
  }
  for (int64_t n = -100000; n <= 100000; ++n) check(double(n) / 1000);
  std::printf("checked %zu values\n", checked);
  EXPECT_EQ(failures, 0u);
}
