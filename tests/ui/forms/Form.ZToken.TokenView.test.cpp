/*
 * Checks the page of a single token by feeding it answers as the DEX would and reading what it
 * then shows. A test opens the page with a token, pushes listing states, figures or the DEX's
 * readiness through the UI core, and compares the visible parts, texts and colours. Clicks are
 * checked through the calls the UI core records, counted from an index taken just before the
 * click. Listing states and figures are matched to the page's token by symbol, so several tests
 * mix in another token's data that must change nothing.
 */
#include "Form.ZToken.TokenView.h"

#include <algorithm>

#include "Lib.UIText.h"
#include "TokenScreensTestSupport.h"
#include "UI.FigureLabel.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.TokenScreens.h"

namespace {

// The order of strength is 0, then 5, 1, 3, and last 2 and 4, which are equals. Between those two
// the later entry wins: {2, 4} gives 4 and {4, 2} gives 2. States outside the known ones are
// passed over, so {2, 7} gives 2, while {7, 9} counts as having no listing.
TEST(OverallListingState, AWaitingPairDominatesThenListedThenUnlistedThenRemovedOrRejected) {
  const struct {
    std::vector<int32_t> States;
    int32_t Overall;
  } cases[] = {
      {{2, 1, 0}, 0},
      {{4, 3}, 3},
      {{2, 4}, 4},
      {{4, 2}, 2},
      {{}, kNewListingState},
      {{1, 5, 1}, 5},
      {{3, 1, 3}, 1},
      {{7, 9}, kNewListingState},
      {{2, 7}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.States));
    // A waiting listing of another symbol heads the list. State 0 beats the others, so if the
    // symbol were not compared every case would come out as 0, even the empty one.
    TDexTokens tokens{MakeListing("OTHER", "NUBX", 0)};
    for (const int32_t state : c.States) tokens.push_back(MakeListing("ABC", "NUBX", state));
    EXPECT_EQ(OverallListingState(tokens, "ABC"), c.Overall);
  }
}

class TokenViewTest : public TokenScreensTest {
 protected:
  // Names the visible parts in the order of the table below, parted by single blanks, so one
  // string compares the whole layout: "state wallet" also says that action and pairs are hidden.
  static std::string Shown(const TZTokenViewForm* form) {
    std::string parts;
    const std::pair<const char*, const QWidget*> all[] = {{"state", form->TokenStatusLabel},
                                                          {"action", form->ListTokenLayout},
                                                          {"pairs", form->CancelListingLayout},
                                                          {"wallet", form->GoToButtonRectangle}};
    // isVisibleTo asks whether the part would be seen if the form were, so the answer does not
    // depend on the form itself being on screen.
    for (const auto& [name, part] : all)
      if (part->isVisibleTo(form)) parts += std::string(parts.empty() ? "" : " ") + name;
    return parts;
  }
};

// Before a token is set the screen has no emblem or name to show: it shows
// that it is loading, not an empty title over "No info" rows.
TEST_F(TokenViewTest, WithoutATokenTheScreenIsLoadingThenShowsTheTokensTitle) {
  // This form is built directly and given no token, unlike the one ShowTokenView returns below.
  TZTokenViewForm bare;
  EXPECT_TRUE(bare.Loading->isVisibleTo(&bare));
  EXPECT_FALSE(bare.TokenImage->isVisibleTo(&bare));
  EXPECT_FALSE(bare.SymbolLabel->isVisibleTo(&bare));
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "ABC"));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Loading->isVisibleTo(form));
  EXPECT_TRUE(form->TokenImage->isVisibleTo(form));
  EXPECT_EQ(form->SymbolLabel->text(), "ABC");
  EXPECT_TRUE(form->TokenNameLabel->isVisibleTo(form));
}

// A long symbol beside the Edit button is drawn smaller, never cut.
TEST_F(TokenViewTest, ALongSymbolShrinksInsteadOfBeingCut) {
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "WWWWWWWW"));
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  // The layout has to settle at the new size first, since the drawn size of the symbol depends on
  // the width left for it.
  QCoreApplication::processEvents();
  auto* symbol = dynamic_cast<TFigureLabel*>(form->SymbolLabel);
  ASSERT_NE(symbol, nullptr);
  // One whole line together with a size under 32 proves that the symbol shrank; wrapping would
  // give more lines and eliding another text.
  EXPECT_EQ(symbol->ShownLines(), QStringList{"WWWWWWWW"});
  EXPECT_LT(symbol->ShownPixelSize(), 32);
}

// The wallet button's caption as drawn: its labels' texts, each as far as it
// is shown, in their order along the button.
std::string ShownCaption(const QWidget* button) {
  std::vector<const QLabel*> labels;
  // The search also finds nested, hidden and empty labels; the last two add nothing to the drawn
  // caption and would leave stray blanks in the joined text.
  for (const QLabel* label : button->findChildren<QLabel*>())
    if (label->isVisibleTo(button) && !label->text().isEmpty()) labels.push_back(label);
  // Children are found in the order of the object tree, not of the screen. Mapping each label's
  // origin to the button gives x positions that compare even when labels have different parents.
  std::sort(labels.begin(), labels.end(), [button](const QLabel* a, const QLabel* b) {
    return a->mapTo(button, QPoint()).x() < b->mapTo(button, QPoint()).x();
  });
  QStringList parts;
  for (const QLabel* label : labels) {
    // An elided label still returns its full text, so the cut is worked out again from its own
    // font and contents width. A label that is not a TKitLabel, or is not elided, counts with its
    // whole text.
    auto* kit = dynamic_cast<const TKitLabel*>(label);
    parts << (kit != nullptr && kit->Elided() ? label->fontMetrics().elidedText(label->text(), Qt::ElideRight,
                                                                                label->contentsRect().width())
                                              : label->text());
  }
  return parts.join(' ').toStdString();
}

// In Russian the verb of "Go to wallet" is long: with a long token name the
// caption is drawn smaller, and only a name too long even then is elided,
// never the verb.
TEST_F(TokenViewTest, TheWalletCaptionKeepsItsVerbWholeAndCutsOnlyTheName) {
  SetUILanguage(kUILanguageRussian);
  // The language outlives this test. The destructor sets English back on every way out, also when
  // a failed ASSERT returns early.
  struct TEnglishAfter {
    ~TEnglishAfter() { SetUILanguage(kUILanguageEnglish); }
  } english;
  const std::string verb = GetUIText(TUIText::GoToWallet, kUILanguageRussian);
  const std::string longest(32, 'W');
  const struct {
    std::string Symbol;
    std::string Shown;
  } cases[] = {{"WWWWWWWW", verb + " WWWWWWWW"}, {longest, verb + " W"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    TZTokenViewForm* form = ShowTokenView(MakeIco(3, c.Symbol));
    ASSERT_NE(form, nullptr);
    form->resize(346, 614);
    form->show();
    QCoreApplication::processEvents();
    const std::string shown = ShownCaption(form->GoToButtonRectangle);
    // Only the start is compared here, because how many letters of the 32 fit depends on the font.
    // Verb, blank and one W must be there, which shows that the verb is whole and the name not cut
    // away entirely.
    EXPECT_EQ(shown.substr(0, c.Shown.size()), c.Shown);
    if (c.Symbol == longest) {
      // 0x2026 is the ellipsis character that elidedText puts at the cut. On the right end it
      // proves that the name was cut and not the verb.
      EXPECT_EQ(QString::fromStdString(shown).right(1), QString(QChar(0x2026)));
    } else {
      EXPECT_EQ(shown, c.Shown);
    }
    // Shrinking has a lower bound: even for the longest name no label may go under kTypeFloor, and
    // the rest of the fit comes from eliding.
    for (const QLabel* label : form->GoToButtonRectangle->findChildren<QLabel*>())
      EXPECT_GE(label->font().pixelSize(), kTypeFloor);
  }
}

TEST_F(TokenViewTest, EachListingStateShowsTheActionThatFitsIt) {
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "ABC"));
  ASSERT_NE(form, nullptr);
  // Opening the page alone asks for the listings once and for the figures of its own symbol.
  EXPECT_EQ(JournalOf("DEXViewListing").size(), 1u);
  EXPECT_EQ(JournalOf("DEXRequestListingInfo"), (std::vector<std::string>{"DEXRequestListingInfo ABC"}));
  // One open form runs through all the cases, so each also checks that the parts of the state
  // before are taken away. {1, 3} shows the overall state at work: the listed pair outweighs the
  // unlisted one.
  const struct {
    std::vector<int32_t> States;
    const char* State;
    const char* Action;
    const char* Shown;
    // Null marks a state without an action to click; an empty Action likewise means that the
    // button's caption is not checked.
    const char* Call;
  } cases[] = {
      {{}, "New", "List token", "state action wallet", "ShowZTokenTokens ABC"},
      {{1, 0}, "Waiting", "", "state wallet", nullptr},
      {{5}, "Closing", "", "state wallet", nullptr},
      {{1, 3}, "Listed", "Go to DEX", "state action pairs", "ShowDEXStart ABC false"},
      {{2}, "Removed", "Re-list", "state action wallet", "ShowZTokenTokens ABC"},
      {{3}, "Unlisted", "Re-list", "state action wallet", "ShowZTokenTokens ABC"},
      {{4}, "Rejected", "Re-list", "state action wallet", "ShowZTokenTokens ABC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    // XYZ is listed throughout. The first case must still read "New", as ABC itself has no entry.
    TDexTokens tokens{MakeListing("XYZ", "NUBX", 1)};
    for (const int32_t state : c.States) tokens.push_back(MakeListing("ABC", "NUBX", state));
    UI->TUICore::SetZTokenEditTokens(tokens);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->TokenStatusLabel->text().toStdString(), c.State);
    EXPECT_EQ(Shown(form), c.Shown);
    if (*c.Action != '\0') {
      EXPECT_EQ(form->ListTokenLabel->text().toStdString(), c.Action);
    }
    if (c.Call == nullptr) continue;
    // The recorded calls pile up over the cases, so only those after this index belong to the
    // click.
    const size_t before = UI->Calls.size();
    ClickThroughWindow(form->ListTokenRectangle);
    EXPECT_EQ(CallsFrom(before), std::vector<std::string>{c.Call});
  }
  // The loop ends on a rejected token; editing and the wallet work there too. Edit passes the
  // token's number, 3, and the wallet button its symbol.
  const size_t before = UI->Calls.size();
  ClickThroughWindow(form->EditRectangle);
  ClickThroughWindow(form->GoToButtonRectangle);
  EXPECT_EQ(CallsFrom(before), (std::vector<std::string>{"ShowChangeICO 3", "ShowWallet ABC"}));
}

TEST_F(TokenViewTest, ListedTokenClicksGoToTheDEXAndItsPairs) {
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "ABC"));
  // The pairs are shown for a listed token and for no other state in the table above, so the token
  // has to be listed before EditPairsLabel can be clicked.
  UI->TUICore::SetZTokenEditTokens({MakeListing("ABC", "NUBX", 1)});
  QCoreApplication::processEvents();
  const size_t before = UI->Calls.size();
  ClickThroughWindow(form->ListTokenRectangle);
  ClickThroughWindow(form->EditPairsLabel);
  EXPECT_EQ(CallsFrom(before),
            (std::vector<std::string>{"ShowDEXStart ABC false", "ShowZTokenEditTokens ABC"}));
}

// On a network without a DEX the greyed listing button and the figures'
// "No info" are explained in words, on a page opened before or after the
// DEX client said so; a DEX that answers takes the words away.
TEST_F(TokenViewTest, WithoutADEXThePageSaysSoBesideItsNoInfo) {
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "ABC"));
  // Until the DEX client has reported, the page makes no claim about the network.
  EXPECT_FALSE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  UI->TUICore::SetDEXReady(kDexNotConfigured);
  ASSERT_TRUE(form->DEXNotConfiguredLabel->isVisibleTo(form));
  EXPECT_EQ(form->DEXNotConfiguredLabel->text(), UIText(TUIText::DEXNotConfigured));
  EXPECT_FALSE(form->ListTokenRectangle->isEnabled());
  EXPECT_EQ(form->OneInfoBottomLabel->text(), UIText(TUIText::NoInfo));
  // The same form is read after it got another token, so a new token must not wipe the notice: it
  // belongs to the network, not to the token.
  ShowTokenView(MakeIco(4, "XYZ"));
  EXPECT_TRUE(form->DEXNotConfiguredLabel->isVisibleTo(form)) << "a page opened later says it too";
  UI->TUICore::SetDEXReady("");
  EXPECT_FALSE(form->DEXNotConfiguredLabel->isVisibleTo(form));
}

TEST_F(TokenViewTest, FiguresComeFromTheTokensOwnListingInfo) {
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "ABC"));
  // Before its answer the ROI says "No info", in no rise or fall colour.
  EXPECT_EQ(form->TwoInfoBottomLabel->palette().color(QPalette::WindowText), ArgbColor(kSecondary));
  // The sign chooses both text and colour: a gain gets a plus and kRise, a loss kFall, and exact
  // zero has no sign and the neutral kHeadline. Two decimals are kept, so 1.5 reads "+1.50%".
  const struct {
    double ROI;
    const char* Shown;
    uint32_t Color;
  } cases[] = {{0, "0.00%", kHeadline}, {1.5, "+1.50%", kRise}, {-2, "-2.00%", kFall}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    TDexTokenInfo info;
    info.ROI = c.ROI;
    info.CirculationSupply = 10;
    info.TotalSupply = 20;
    info.MaxSupply = 30;
    UI->TUICore::SetDEXInfoListing("ABC", info);
    EXPECT_EQ(form->TwoInfoBottomLabel->text().toStdString(), c.Shown);
    EXPECT_EQ(form->TwoInfoBottomLabel->palette().color(QPalette::WindowText), ArgbColor(c.Color));
  }
  EXPECT_EQ(form->OneInfoBottomLabel->text().toStdString(), "$ 0.25");
  // Supplies carry the symbol of the page's token as their unit: 10 in circulation, at most 30.
  EXPECT_EQ(form->ThreeInfoBottomLabel->text().toStdString(), "10 ABC");
  EXPECT_EQ(form->FiveInfoBottomLabel->text().toStdString(), "30 ABC");
  // Were the symbol not compared, the page would now read "+9.00%"; it keeps the -2 of the last
  // case.
  TDexTokenInfo other;
  other.ROI = 9;
  UI->TUICore::SetDEXInfoListing("XYZ", other);
  EXPECT_EQ(form->TwoInfoBottomLabel->text().toStdString(), "-2.00%")
      << "another symbol's figures are ignored";
}

TEST_F(TokenViewTest, ANewTokenClearsTheOldStateAndFiguresUntilItsAnswers) {
  TZTokenViewForm* form = ShowTokenView(MakeIco(3, "ABC"));
  // The page is first filled with a listed state and figures, so that there is something to clear.
  UI->TUICore::SetZTokenEditTokens({MakeListing("ABC", "NUBX", 1)});
  QCoreApplication::processEvents();
  TDexTokenInfo info;
  info.ROI = 1;
  UI->TUICore::SetDEXInfoListing("ABC", info);
  ShowTokenView(MakeIco(4, "XYZ"));
  // kNoState means that no answer has come yet. It differs from "New", which is an answer without
  // an entry for this token.
  EXPECT_EQ(form->FStatus, TZTokenViewForm::kNoState);
  EXPECT_FALSE(form->TokenStatusLabel->isVisibleTo(form));
  EXPECT_FALSE(form->CancelListingLayout->isVisibleTo(form));
  for (const QLabel* value : {form->OneInfoBottomLabel, form->TwoInfoBottomLabel, form->FiveInfoBottomLabel})
    EXPECT_EQ(value->text().toStdString(), "No info");
  const size_t before = UI->Calls.size();
  ClickThroughWindow(form->ListTokenRectangle);
  EXPECT_EQ(CallsFrom(before), std::vector<std::string>{}) << "no action before the DEX answered";
  // This answer names ABC alone, which for XYZ means no listing: the state turns to "New" and the
  // button starts to work.
  UI->TUICore::SetZTokenEditTokens({MakeListing("ABC", "NUBX", 1)});
  QCoreApplication::processEvents();
  EXPECT_EQ(form->TokenStatusLabel->text().toStdString(), "New");
  ClickThroughWindow(form->ListTokenRectangle);
  // The index was taken before the first click, so this single call also confirms that the early
  // click left nothing behind to run later.
  EXPECT_EQ(CallsFrom(before), (std::vector<std::string>{"ShowZTokenTokens XYZ"}));
}

}  // namespace
