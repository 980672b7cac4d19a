/*
 * Checks that ForEachTextLine drops a byte order mark at the start only, splits at LF and takes
 * off one CR before it: "a\rb\r\r\n" gives "a\rb\r". A final LF starts no further line, and an
 * empty text gives none.
 */
#include "Lib.TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextLines, LinesEndAtLFWithoutTheirCRAndTheLastNeedsNone) {
  const struct {
    std::string Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"", {}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF"
       "a\r\nb",
       {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\rb\r\r\n", {"a\rb\r"}},
      {"one line", {"one line"}},
      {"\n", {""}},
      {"x\xEF\xBB\xBF\n", {"x\xEF\xBB\xBF"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    ForEachTextLine(c.Text, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, c.Lines) << c.Text;
  }
}

}  // namespace
