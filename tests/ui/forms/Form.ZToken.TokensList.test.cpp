/*
 * Checks the list of the account's own tokens, its listing tab and the chooser that picks a token
 * to list. The fixture sets the account's tokens before the form is shown; the search, the chosen
 * tab and the DEX's answers then decide which rows and surrounding parts remain. Rows are compared
 * by symbol and the layout by the names of its visible parts. What a click or key leads to is read
 * from the calls the UI core records, and requests to the DEX from the journal.
 */
#include "Form.ZToken.TokensList.h"

#include <QTest>

#include "Frame.PageState.h"
#include "TokenScreensTestSupport.h"
#include "UI.Helpers.h"

namespace {

class TokensListTest : public TokenScreensTest {
 protected:
  void SetUp() override {
    TokenScreensTest::SetUp();
    // The symbols are picked for the searches: three begin with A in mixed case, two of them with
    // "ab", and QQ stands apart. The base's set-up has to run first, as it is what provides
    // Tokens.
    Tokens->Icos = {MakeIco(3, "ABC"), MakeIco(4, "abx"), MakeIco(5, "AXE"), MakeIco(6, "QQ")};
  }
  static std::vector<std::string> Symbols(const TZTokensListForm* form) {
    std::vector<std::string> symbols;
    // Symbols are taken as they stand in the rows, with order and case kept, so sorting or
    // changing case would be noticed.
    for (const TNewTokenFrame* row : form->Rows()) symbols.push_back(row->FIco.Symbol);
    return symbols;
  }
  // Gives the visible parts in the order of this table, so a case's one string also fixes what
  // must be hidden.
  static std::string Shown(const TZTokensListForm* form) {
    std::string parts;
    const std::pair<const char*, const QWidget*> all[] = {{"picture", form->TokensImage},
                                                          {"title", form->TitleLabel},
                                                          {"search", form->SearchEdit},
                                                          {"tabs", form->TokensTypeLayout},
                                                          {"nolisting", form->NoListingRectangle},
                                                          {"header", form->TokensHeaderLayout},
                                                          {"rows", form->TokensLayout},
                                                          {"create", form->CreateButtonRectangle},
                                                          {"info", form->InformationRectangle}};
    for (const auto& [name, part] : all)
      if (part->isVisibleTo(form)) parts += std::string(parts.empty() ? "" : " ") + name;
    return parts;
  }
};

TEST_F(TokensListTest, TheSearchKeepsTheSymbolsThatBeginWithIt) {
  TZTokensListForm* form = ShowList();
  ASSERT_NE(form, nullptr);
  // Case is ignored: "ab" keeps ABC as well as abx. With no match, as for "zz", header and rows
  // go, but search and tabs stay so that the search can be changed.
  const struct {
    const char* Search;
    std::vector<std::string> Symbols;
    const char* Shown;
  } cases[] = {
      {"", {"ABC", "abx", "AXE", "QQ"}, "title search tabs header rows create"},
      {"ab", {"ABC", "abx"}, "title search tabs header rows create"},
      {"AX", {"AXE"}, "title search tabs header rows create"},
      {"zz", {}, "title search tabs create"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Search);
    form->SearchEdit->setText(c.Search);
    EXPECT_EQ(Symbols(form), c.Symbols);
    EXPECT_EQ(Shown(form), c.Shown);
    for (const TNewTokenFrame* row : form->Rows()) {
      // On the tokens tab each row offers its further details; the listing tab puts the state
      // there instead.
      EXPECT_TRUE(row->MoreLayout->isVisibleTo(row));
      EXPECT_EQ(row->Line->isVisibleTo(row), row != form->Rows().back());
    }
  }
  Tokens->Icos.clear();
  // The search is emptied too, so that the blank list comes from the account and not from the
  // filter.
  form->SearchEdit->clear();
  // Emptying the test's own list tells the form nothing, so it is made to read the tokens again.
  form->UpdateTokens();
  EXPECT_EQ(Shown(form), "picture create info") << "an account without tokens";
}

TEST_F(TokensListTest, TheListingTabKeepsTheTokensWithAListingByTheirLastState) {
  TZTokensListForm* form = ShowList();
  ClickThroughWindow(form->ListingLabel);
  EXPECT_TRUE(form->FListing);
  // Choosing the tab is what asks the DEX for the listings; the states arrive later as a separate
  // answer.
  EXPECT_FALSE(JournalOf("DEXViewListing").empty());
  const auto entry = [](const char* token, int status) {
    TDexToken t;
    t.Token = token;
    t.Counter = "NUBX";
    t.Status = status;
    return t;
  };
  // ABC is unlisted on one pair and listed on its last; abx unlisted; AXE
  // removed; QQ rejected.
  UI->TUICore::SetZTokenEditTokens(
      {entry("ABC", 3), entry("ABC", 1), entry("abx", 3), entry("AXE", 2), entry("QQ", 4)});
  QCoreApplication::processEvents();
  EXPECT_EQ(Symbols(form), (std::vector<std::string>{"ABC", "AXE", "QQ"}));
  std::vector<std::string> states;
  for (const TNewTokenFrame* row : form->Rows()) {
    EXPECT_FALSE(row->MoreLayout->isVisibleTo(row));
    states.push_back(row->TokenStatusLabel->text().toStdString());
  }
  EXPECT_EQ(states, (std::vector<std::string>{GetUIText(TUIText::Listed), GetUIText(TUIText::Removed),
                                              GetUIText(TUIText::Rejected)}));
  EXPECT_EQ(Shown(form), "title search tabs header rows create");

  // Read again, no token has a listing but ABC, unlisted.
  ClickThroughWindow(form->ListingLabel);
  // The new answer replaces the old one whole: AXE and QQ are no longer named and go, and ABC goes
  // because it ends on 3.
  UI->TUICore::SetZTokenEditTokens({entry("ABC", 3)});
  QCoreApplication::processEvents();
  EXPECT_TRUE(Symbols(form).empty());
  // Without rows the header makes way for the offer to list a token and for the information card.
  EXPECT_EQ(Shown(form), "title search tabs nolisting create info");
}

// On a network without a DEX no listing state comes: the listing tab says
// why it stays empty and offers no listing, the tokens tab needs no DEX and
// says nothing.
TEST_F(TokensListTest, TheListingTabSaysWhenTheNetworkHasNoDEX) {
  // Reported before the screen exists: the screen learns it as it is shown.
  UI->TUICore::SetDEXReady(kDexNotConfigured);
  TZTokensListForm* form = ShowList();
  ASSERT_NE(form, nullptr);
  // The form opens on the tokens tab, where the missing DEX does not matter.
  EXPECT_FALSE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  ClickThroughWindow(form->ListingLabel);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  EXPECT_EQ(form->DEXNotConfiguredLabel->text().toStdString(), GetUIText(TUIText::DEXNotConfigured));
  EXPECT_FALSE(form->ListTokenRectangle->isEnabled());
  // The notice follows the tab: it goes with the change to the tokens and is back on return,
  // without a new report from the DEX client.
  ClickThroughWindow(form->MyTokensLabel);
  EXPECT_FALSE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  ClickThroughWindow(form->ListingLabel);
  EXPECT_TRUE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  UI->TUICore::SetDEXReady("");
  EXPECT_FALSE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  // The button was only disabled, so an answering DEX makes it usable again on the open tab.
  EXPECT_TRUE(form->ListTokenRectangle->isEnabled());
}

TEST_F(TokensListTest, TheChooserOpensTheListingOfTheChosenTokenOnly) {
  TZTokensListForm* form = ShowList();
  ClickThroughWindow(form->ListingLabel);
  // An empty answer leaves the tab without a listing, and this is the state that offers the button
  // clicked next.
  UI->TUICore::SetZTokenEditTokens({});
  ClickThroughWindow(form->ListTokenRectangle);
  TTokensListBaseFrame* chooser = form->FTokensListBaseFrame;
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(chooser->Shown());
  // The chooser's height is taken from the form's, less a fixed 89 pixels.
  EXPECT_EQ(chooser->MultiView1->height(), form->height() - 89);
  // The chooser offers the whole account, not just the tokens that have a listing.
  ASSERT_EQ(chooser->TokensList->TokenRows().size(), 4u);
  // This index serves both halves of the test, so the last check also proves that closing and
  // searching made no call of their own.
  const size_t calls = UI->Calls.size();
  ClickThroughWindow(chooser->TokensList->ClosedBar->BackButton);
  EXPECT_FALSE(chooser->Shown());
  EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{}) << "closing opens nothing";

  ClickThroughWindow(form->ListTokenRectangle);
  chooser->TokensList->SearchEdit->setText("q");
  std::vector<TTokenFrameForFrame*> shown;
  // The search hides rows but keeps them in TokenRows, so the visible ones have to be picked out.
  // The small "q" finds QQ, as case does not matter here either.
  for (TTokenFrameForFrame* row : chooser->TokensList->TokenRows())
    if (row->isVisibleTo(chooser)) shown.push_back(row);
  ASSERT_EQ(shown.size(), 1u) << "the chooser's search keeps QQ";
  // The rows are laid out again and the list settles in its new bounds.
  QCoreApplication::processEvents();
  Advance(1);
  QCoreApplication::processEvents();
  ClickThroughWindow(shown[0]);
  EXPECT_FALSE(chooser->Shown());
  // Choosing a token closes the chooser and opens the listing screen for that symbol alone.
  EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{"ShowZTokenTokens QQ"});
}

// With nothing to choose the chooser says why, whether the account has no
// token or the search keeps none.
TEST_F(TokensListTest, TheChooserSaysWhenItHasNoTokenToShow) {
  TZTokensListForm* form = ShowList();
  ClickThroughWindow(form->ListingLabel);
  UI->TUICore::SetZTokenEditTokens({});
  ClickThroughWindow(form->ListTokenRectangle);
  TTokensListFrame* chooser = form->FTokensListBaseFrame->TokensList;
  EXPECT_FALSE(chooser->NoTokensFrame->isVisibleTo(chooser));
  // None of the four symbols begins with Z, so the account has tokens but the search keeps none.
  chooser->SearchEdit->setText("Z");
  ASSERT_TRUE(chooser->NoTokensFrame->isVisibleTo(chooser));
  // The text depends on the cause: an unmatched search says that nothing was found, an account
  // without tokens that there are none yet.
  EXPECT_EQ(chooser->NoTokensFrame->Line->text(), UIText(TUIText::DataNotFound));
  chooser->SearchEdit->setText("");
  EXPECT_FALSE(chooser->NoTokensFrame->isVisibleTo(chooser));

  // The chooser is closed and opened again so that it reads the emptied account; the frame is the
  // same one, so the pointer above still holds.
  ClickThroughWindow(form->FTokensListBaseFrame->TokensList->ClosedBar->BackButton);
  Tokens->Icos.clear();
  ClickThroughWindow(form->ListTokenRectangle);
  ASSERT_TRUE(chooser->NoTokensFrame->isVisibleTo(chooser));
  EXPECT_EQ(chooser->NoTokensFrame->Line->text(), UIText(TUIText::NoTokensYet));
}

// The information card says in plain English what tokens are for.
TEST_F(TokensListTest, TheInformationCardReadsInPlainEnglish) {
  TZTokensListForm* form = ShowList();
  QStringList texts;
  // Hidden labels are found too, which matters here: with tokens in the account the card itself is
  // not shown.
  for (const QLabel* label : form->InformationRectangle->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(
      texts.contains("Create any crypto assets and transfer them within the Zentalor network without a fee."))
      << texts.join(" | ").toStdString();
}

TEST_F(TokensListTest, BackspaceInTheSearchDeletesACharacterAndElsewhereOpensTheMenu) {
  TZTokensListForm* form = ShowList();
  // The window has to be active for the edit to take the focus, which is what decides where
  // Backspace goes.
  form->activateWindow();
  form->SearchEdit->setFocus();
  QTest::keyClicks(form->SearchEdit, "abc");
  const size_t calls = UI->Calls.size();
  // With the focus in the search the edit uses the key up, "abc" becomes "ab", and the form must
  // not act on it as well.
  QTest::keyClick(form->SearchEdit, Qt::Key_Backspace);
  EXPECT_EQ(form->SearchEdit->text(), "ab");
  EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{});
  EXPECT_TRUE(form->isVisible());

  // Without the focus the same key reaches the form and leaves for the menu, which also ends the
  // DEX session.
  form->SearchEdit->clearFocus();
  QTest::keyClick(form, Qt::Key_Backspace);
  EXPECT_EQ(CallsFrom(calls), (std::vector<std::string>{"ShowMenu", "SetFirstConnection"}));
  EXPECT_EQ(JournalOf("DEXDisconnect").size(), 1u);
}

TEST_F(TokensListTest, OnlyAShowingAfterTheFirstWithTheDEXDownReportsIt) {
  TZTokensListForm* form = ShowList();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(JournalOf("SetDEXReady").empty()) << "the first showing stays quiet";
  // Called directly to stand for a second showing, without another screen in between.
  form->FormShow();
  EXPECT_EQ(JournalOf("SetDEXReady"), std::vector<std::string>{"SetDEXReady Error"});
  // This makes the next showing count as a first one again, so it stays quiet and the number of
  // reports remains at one.
  UI->TUICore::SetFirstConnection();
  form->FormShow();
  EXPECT_EQ(JournalOf("SetDEXReady").size(), 1u);
}

}  // namespace
