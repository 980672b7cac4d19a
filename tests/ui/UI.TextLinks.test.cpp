#include "UI.TextLinks.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "LinkPoint.h"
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

// The label shows the displayed text exactly, markup of the outside text
// included, and each link in its colour and the given font.
TEST(TextLinks, ShowsTheTextAsWrittenWithColouredLinks) {
  const struct {
    const char* Source;
    const char* Shown;
    const char* Link;
  } cases[] = {
      {"abc <a href=\"L\">link</a> def", "abc link def", "L"},
      {"<b>bold</b> &amp; <a href=\"L\">x &lt;y&gt;</a>", "<b>bold</b> &amp; x &lt;y&gt;", "L"},
      {"two  blanks\nand a line end <a href=\"L\">here</a>", "two  blanks\nand a line end here", "L"},
      // Another attribute stays a part of the address, never an attribute.
      {"<a href=\"L\" onclick=\"x\">a\"b</a>", "a\"b", "L\" onclick=\"x"},
  };
  QFont font;
  font.setBold(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    const TTextLinks links = TTextLinks::Create(QString::fromUtf8(c.Source), 0xFF1167E7);
    TLinkText text;
    links.SetTo(text, font, 300);
    EXPECT_EQ(text.DisplayText().toStdString(), c.Shown);
    QTextDocument document;
    document.setHtml(text.text());
    EXPECT_EQ(
        document.toPlainText().replace(QChar::LineSeparator, '\n').replace(QChar::ParagraphSeparator, '\n'),
        QString::fromUtf8(c.Shown));
    int anchors = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isAnchor()) continue;
        ++anchors;
        EXPECT_EQ(format.anchorHref().toStdString(), c.Link);
        EXPECT_EQ(format.foreground().color().rgba(), 0xFF1167E7u);
        EXPECT_FALSE(format.fontUnderline());
        EXPECT_EQ(format.fontWeight(), QFont::Bold);
      }
    }
    EXPECT_GE(anchors, 1);
  }
}

// A link opens by a click on it and by the keyboard (Tab to it, Return), and
// shows to assistive tools as a link named by the text; beside it nothing opens.
TEST(TextLinks, ALinkOpensByClickAndByKeyboardAndReadsAsALink) {
  QWidget window;
  window.resize(300, 120);
  auto* before = new QLineEdit(&window);
  before->setGeometry(0, 0, 300, 20);
  auto* text = new TLinkText(&window);
  text->setGeometry(0, 30, 300, 60);
  TTextLinks::Create(
      "Read <a href=\"https://z.example/a\">the terms</a> and <a href=\"https://z.example/b\">more</a>",
      0xFF1167E7)
      .SetTo(*text, text->font(), 300);
  std::vector<QString> opened;
  QObject::connect(text, &QLabel::linkActivated, [&](const QString& link) { opened.push_back(link); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(1, 2));
  EXPECT_TRUE(opened.empty());
  const QPoint onLink = LinkPoint(text, "https://z.example/b");
  ASSERT_GE(onLink.x(), 0);
  QTest::mouseClick(text, Qt::LeftButton, {}, onLink);
  EXPECT_EQ(opened, (std::vector<QString>{"https://z.example/b"}));

  opened.clear();
  before->setFocus();
  QTest::keyClick(&window, Qt::Key_Tab);
  EXPECT_TRUE(text->hasFocus());
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(opened, (std::vector<QString>{"https://z.example/a"}));

  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(text);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::Link);
  EXPECT_EQ(access->text(QAccessible::Name), "Read the terms and more");
  opened.clear();
  access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(opened, (std::vector<QString>{"https://z.example/a"}));

  TTextLinks::Create("no links", 0).SetTo(*text, text->font(), 300);
  EXPECT_EQ(access->role(), QAccessible::StaticText);
}

// The text is at most as wide as asked and wraps there; a point maps to the
// link Qt shows under it, on any line, and to none beside or below the text.
TEST(TextLinks, ALinkIsFoundUnderAPointOfTheWrappedText) {
  QWidget window;
  window.resize(400, 300);
  auto* column = new QVBoxLayout(&window);
  auto* text = new TLinkText;
  column->addWidget(text);
  column->addStretch();
  const TTextLinks links = TTextLinks::Create(
      "Read <a href=\"https://z.example/a\">the terms</a> of the service, all of them, and then "
      "<a href=\"https://z.example/b\">the rules</a>",
      0xFF1167E7);
  links.SetTo(*text, text->font(), 120);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_LE(text->width(), 120);
  const int line = text->fontMetrics().lineSpacing();
  ASSERT_GT(text->height(), 2 * line) << "wrapped";

  for (const QString href : {"https://z.example/a", "https://z.example/b"}) {
    SCOPED_TRACE(href.toStdString());
    const QPoint onLink = LinkPoint(text, href);
    ASSERT_GE(onLink.x(), 0);
    EXPECT_EQ(links.GetLinkByPoint(*text, onLink), href);
  }
  EXPECT_GT(LinkPoint(text, "https://z.example/b").y(), line) << "the second link lies on a later line";
  const std::pair<const char*, QPoint> beside[] = {
      {"the first word", QPoint(2, line / 2)},
      {"below the text", QPoint(2, text->height() + line)},
  };
  for (const auto& [what, point] : beside) EXPECT_EQ(links.GetLinkByPoint(*text, point), "") << what;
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
