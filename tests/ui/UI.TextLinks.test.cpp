#include "UI.TextLinks.h"

#include <gtest/gtest.h>

#include "UI.PlatformServices.h"

namespace {

struct TParseCase {
  const char* Source;
  const char* Display;
  std::vector<std::tuple<int, int, const char*, const char*>> Links;  // start, end, text, link
};

TEST(ParseLinks, SplitsAnchorsIntoDisplayedTextAndLinks) {
  const TParseCase cases[] = {
      // A 9-character prefix, one anchor of 5 characters, a suffix.
      {"See here <a href=\"https://z.org\">guide</a> now.",
       "See here guide now.",
       {{9, 14, "guide", "https://z.org"}}},
      {"<a href=\"a\">x</a>", "x", {{0, 1, "x", "a"}}},
      {"<a href=\"a\">xy</a><a href=\"b\">z</a>", "xyz", {{0, 2, "xy", "a"}, {2, 3, "z", "b"}}},
      {"plain text", "plain text", {}},
      {"", "", {}},
      // Without a closing tag the rest is shown raw.
      {"ab <a href=\"u\">cd", "ab <a href=\"u\">cd", {}},
      // The marks are case-sensitive.
      {"<A HREF=\"u\">cd</A>", "<A HREF=\"u\">cd</A>", {}},
      // Other attributes end up in the address.
      {"<a href=\"u\" target=\"_b\">t</a>", "t", {{0, 1, "t", "u\" target=\"_b"}}},
      // No tag end: garbled, but no error.
      {"<a href=\"u</a>", "", {{0, 0, "", "u</a>"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    QString display;
    const TLinks links = ParseLinks(QString::fromUtf8(c.Source), display);
    EXPECT_EQ(display.toStdString(), c.Display);
    ASSERT_EQ(links.size(), c.Links.size());
    for (size_t i = 0; i < links.size(); ++i) {
      const auto& [start, end, text, link] = c.Links[i];
      EXPECT_EQ(links[i].StartPos, start);
      EXPECT_EQ(links[i].EndPos, end);
      EXPECT_EQ(links[i].Text.toStdString(), text);
      EXPECT_EQ(links[i].Link.toStdString(), link);
    }
  }
}

TEST(TextLinks, FindsTheLinkAtAPositionBothEndsIncluded) {
  const TTextLinks links =
      TTextLinks::Create("See here <a href=\"L1\">guide</a> and <a href=\"L2\">more</a>", 0xFF1167E7);
  ASSERT_EQ(links.Links.size(), 2u);
  EXPECT_EQ(links.Links[0].Color, 0xFF1167E7u);
  const std::pair<int, const char*> rows[] = {{8, ""},  {9, "L1"},  {14, "L1"}, {15, ""},
                                              {18, ""}, {19, "L2"}, {23, "L2"}, {24, ""}};
  for (const auto& [position, link] : rows) {
    EXPECT_EQ(links.GetLinkByPosition(position).toStdString(), link) << position;
  }
  EXPECT_EQ(TTextLinks::Create("no links", 0).GetLinkByPosition(0).toStdString(), "");
}

TEST(TextLinks, ShowsTheTextWithColouredLinksAndMapsPointsBack) {
  const TTextLinks links = TTextLinks::Create("abc <a href=\"L\">link</a> def", 0xFF1167E7);
  TText text;
  QFont font;
  links.SetTo(text, font, 300);
  EXPECT_EQ(text.Text().toStdString(), "abc link def");
  ASSERT_EQ(text.Attributes().size(), 1);
  EXPECT_EQ(text.Attributes()[0].start, 4);
  EXPECT_EQ(text.Attributes()[0].length, 4);
  EXPECT_EQ(text.Attributes()[0].format.foreground().color().rgba(), 0xFF1167E7u);
  EXPECT_EQ(links.GetLinkByPoint(text, QPointF(0, 1)).toStdString(), "");
  // The middle of the link's text.
  const QFontMetricsF metrics(text.font());
  const qreal x = metrics.horizontalAdvance("abc li");
  EXPECT_EQ(links.GetLinkByPoint(text, QPointF(x, 1)).toStdString(), "L");
  ClearTextAttributes(text);
  EXPECT_TRUE(text.Attributes().isEmpty());
}

TEST(TextLinks, OpensOnlyWebAddresses) {
  const std::pair<const char*, bool> rows[] = {
      {"https://zentalor.org/a", true},
      {"HTTP://x", true},
      {"http:", true},
      {"file:///etc/passwd", false},
      {"javascript:x", false},
      {"mailto:a@b", false},
      {"zentalor.org", false},
      {"", false},
      {"https://a b", false},
  };
  for (const auto& [url, web] : rows) EXPECT_EQ(IsWebLink(url), web) << url;
}

}  // namespace
