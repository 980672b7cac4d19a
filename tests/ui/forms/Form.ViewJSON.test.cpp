/*
 * Checks how a JSON value becomes highlighted HTML, first on the function alone and then on the
 * screen that the UI core opens with it.
 */
#include "Form.ViewJSON.h"

#include <nlohmann/json.hpp>

#include "Lib.UIText.h"
#include "ShellFormsTestSupport.h"

namespace {

TEST(HighlightedJSON, MarksTheTransactionKeysAndEscapesTheRest) {
  // Holds lists parts the HTML must contain, Lacks those it must not. In the second case the
  // value's inner quotes are escaped twice, by JSON to \" and then by HTML to \&quot;, so "txid"
  // there does not match the form of a key and gets no span.
  const struct {
    const char* Case;
    nlohmann::json Value;
    std::vector<std::string> Holds;
    std::vector<std::string> Lacks;
  } cases[] = {
      {"both keys",
       {{"transactions", {{{"txid", "ab"}}}}},
       {"<span style=\"color:#0000ff\">&quot;transactions&quot;</span>:",
        "<span style=\"color:#ff0000\">&quot;txid&quot;</span>:", "&quot;ab&quot;"},
       {}},
      {"a key's name inside a value is no key",
       {{"note", "\"txid\": no"}},
       {"\\&quot;txid\\&quot;: no"},
       {"<span"}},
      {"markup from outside stays text",
       {{"<b>", "</pre><i>"}},
       {"&lt;b&gt;", "&lt;/pre&gt;&lt;i&gt;"},
       {"<b>", "<i>"}},
      {"indented by 2", {{"a", 1}}, {"\n  &quot;a&quot;: 1\n"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const std::string html = HighlightedJSON(c.Value).toStdString();
    for (const std::string& part : c.Holds)
      EXPECT_NE(html.find(part), std::string::npos) << part << " in " << html;
    for (const std::string& part : c.Lacks)
      EXPECT_EQ(html.find(part), std::string::npos) << part << " in " << html;
  }
}

class ViewJSONTest : public ShellFormsTest {};

TEST_F(ViewJSONTest, TheUICoreShowsTheValueAndBackGoesBack) {
  // Comes before ShowJSON, which needs a registered screen to open.
  RegisterViewJSONScreen();
  const nlohmann::json value = {{"txid", "ff00"}};
  UI->TUICore::ShowJSON(value);
  auto* form = dynamic_cast<TViewJSONForm*>(UI->ScreenForm(TScreenSlot::ViewJSON));
  ASSERT_NE(form, nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Text1->text(), HighlightedJSON(value));
  EXPECT_EQ(form->Label5->text().toStdString(), GetUIText(TUIText::Back));
  // Drops the calls made by opening, so the list below holds only what the tap caused.
  TakeCalls();
  ClickThroughWindow(form->Rectangle8);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.Backward"}));
}

}  // namespace
