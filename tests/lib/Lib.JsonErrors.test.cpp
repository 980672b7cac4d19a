/*
 * Provokes real nlohmann::json exceptions and checks the short text JsonErrorText makes of each
 * kind, free of the library's own wording.
 */
#include "Lib.JsonErrors.h"

#include <gtest/gtest.h>

#include <functional>

TEST(JsonErrors, TellWhatWasWrongInTheSystemsWords) {
  using TJson = nlohmann::json;
  // Byte positions count from 1: "not json" breaks at byte 2, where the "o" does not continue
  // "null", and the five bytes of the cut text fail at byte 6, just past the end.
  const struct {
    const char* Case;
    std::function<void()> Fault;
    const char* Text;
  } cases[] = {
      {"no JSON at all", [] { const TJson j = TJson::parse("not json"); }, "not valid JSON (at byte 2)"},
      {"a text cut short", [] { const TJson j = TJson::parse(R"({"a":)"); }, "not valid JSON (at byte 6)"},
      {"a text read as a number", [] { (void)TJson::parse(R"({"a":"x"})").at("a").get<int>(); },
       "a value has the wrong type"},
      {"a missing member", [] { (void)TJson::parse(R"({"a":1})").at("b"); },
       "a value is missing or out of range"},
      {"a number too large", [] { const TJson j = TJson::parse(R"({"a":1e999})"); },
       "a value is missing or out of range"},
      {"an iterator of another value",
       [] {
         // Comparing iterators of two containers throws invalid_iterator, which stands for the
         // kinds without a text of their own.
         const TJson a = TJson::array({1}), b = TJson::array({2});
         (void)(a.begin() == b.begin());
       },
       "unexpected JSON content"},
  };
  for (const auto& c : cases) {
    try {
      c.Fault();
      ADD_FAILURE() << c.Case << ": no error";
    } catch (const nlohmann::json::exception& e) {
      EXPECT_EQ(JsonErrorText(e), c.Text) << c.Case << ": " << e.what();
      // The library's messages begin with this marker, so finding it would mean that what() leaked
      // through.
      EXPECT_EQ(JsonErrorText(e).find("json.exception"), std::string::npos) << c.Case;
    }
  }
}
