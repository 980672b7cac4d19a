// Under the Russian language a token's listing screens and drawers show the
// Russian entries of their texts, the token and the amount filled in where the
// texts take them.
#include <set>

#include "FeatureScreensTestSupport.h"
#include "Form.ZToken.Congratulations.h"
#include "Form.ZToken.EditTokens.h"
#include "Form.ZToken.Tokens.h"
#include "Lib.UIText.h"
#include "ListingDrawersTestSupport.h"

namespace {

class TokenListingRussian : public ListingDrawersTest {
 protected:
  // Russian is set before the base set-up, because the token screen in Form is not created by the
  // tests themselves and must already be built in that language.
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    ListingDrawersTest::SetUp();
  }
  // English returns only once the base has taken its screens down, leaving the default for the
  // tests that follow.
  void TearDown() override {
    ListingDrawersTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// One path through the drawers fills all the rows: opening the terms for two pairs leaves both the
// pairs frame and the terms frame in place, and the payment texts are read from the same terms
// frame.
TEST_F(TokenListingRussian, EveryDrawerTextShowsItsRussianEntry) {
  // Two pairs at a listing price of 20 make 2 x 20 = 40, the "40 NUBX" expected in the payment
  // note.
  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX", "QVX"}), Terms(20));
  ASSERT_NE(terms, nullptr);
  const TCreatePairsFrame& pairs = *Drawer->CreatePairs;
  const TZTermsAndRulesFrame& content = *terms->TermsAndRules;
  const auto ru = [](int number) { return GetUIText(number, kUILanguageRussian); };
  // Some entries write "&&" because Qt takes a single "&" as a shortcut mark. Where the label
  // shows plain text the pair is folded, so "A && B" is expected as "A & B".
  const auto plain = [&](int number) {
    return QString::fromStdString(ru(number)).replace("&&", "&").toStdString();
  };
  // Shown is a copy of the text taken while the table is built, so later changes to a label would
  // not reach the comparison.
  const struct {
    const char* Where;
    QString Shown;
    std::string Expected;
  } cases[] = {
      {"pairs: title", pairs.ClosedBar->ActionNameLabel->text(), ru(946)},
      {"pairs: token", pairs.YouWillTradeLabel->text(),
       FormatUIText(TUIText::YouWillTradeWith, {"ABC"}, kUILanguageRussian)},
      {"pairs: check", pairs.CheckPairsText->text(), ru(947)},
      {"pairs: continue", pairs.ContinueLabel->text(), ru(225)},
      {"pairs: back", pairs.BackLabel->text(), ru(8)},
      {"terms: title", content.ClosedBar->ActionNameLabel->text(), ru(939)},
      {"terms: how", content.HowButtonLabel->text(), ru(994)},
      {"terms: step one", content.StepOneLeftLabel->text(), plain(941)},
      {"terms: step two", content.StepTwoRightLabel->text(), ru(524)},
      {"terms: heading", content.TermsOneStepLabel->text(), plain(941)},
      {"terms: acknowledgement", content.StepOneAskLabel->text(), ru(987) + " " + ru(988)},
      {"terms: accuracy", content.StepOneCheckThreeLabel->text(), ru(989)},
      {"terms: next", content.NextStepLabel->text(), ru(993)},
      {"payment: cancel", content.CancelLabel->text(), ru(282)},
      {"payment: heading", content.PaymentLabel->text(), ru(995)},
      {"payment: to pay", content.ToPayLabel->text(), ru(996)},
      {"payment: note", content.StepTwoMostBottomLabel->text(),
       FormatUIText(TUIText::AmountDeductedFromWallet, {"40 NUBX"}, kUILanguageRussian)},
      {"payment: pay", content.PayLabel->text(), ru(526)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Shown.toStdString(), c.Expected) << c.Where;
    // The acknowledgement joins entries 987 and 988 with a blank. If 987 ended in a blank itself,
    // the expected text would hold the same double blank and the equality would pass, so it is
    // looked for separately.
    EXPECT_FALSE(c.Shown.contains("  ")) << c.Where << ": two blanks where sentences meet";
  }
  // Entry 942 holds link markup. ParseLinks leaves the readable text in declaration, and that is
  // what the frame must display. Only the displayed side is trimmed, so the parsed entry must have
  // no blanks at its ends.
  QString declaration;
  ParseLinks(QString::fromStdString(ru(942)), declaration);
  EXPECT_EQ(content.TextFrame1->TextLinks.DisplayText.trimmed().toStdString(), declaration.toStdString());
}

// The screens are opened one after another and kept, so that a single table at the end can read
// them together. Form is the token screen the base fixture provides; the listing, pairs and result
// screens are opened here.
TEST_F(TokenListingRussian, EveryScreenTextShowsItsRussianEntry) {
  const auto ru = [](int number) { return GetUIText(number, kUILanguageRussian); };
  // Plays the DEX's answer: one ABC/NUBX listing for each given state, or no listing for an empty
  // list. Pending events are then processed, so the screens are up to date when the next line
  // reads them.
  const auto answer = [this](std::initializer_list<int32_t> states) {
    TDexTokens tokens;
    for (const int32_t state : states) tokens.push_back(MakeListing("ABC", "NUBX", state));
    UI->TUICore::SetZTokenEditTokens(tokens);
    QCoreApplication::processEvents();
  };
  // The token screen's state and action in each listing state.
  const struct {
    // An empty list stands for an answer without listings, which expects state text 1173 and
    // action 1022. A list of {1} expects 979 and 1034.
    std::initializer_list<int32_t> States;
    int State;
    int Action;
  } states[] = {
      {{}, 1173, 1022}, {{0}, 922, 0},    {{1}, 979, 1034}, {{2}, 980, 1035},
      {{3}, 981, 1035}, {{4}, 982, 1035}, {{5}, 957, 0},
  };
  for (const auto& c : states) {
    SCOPED_TRACE(c.State);
    answer(c.States);
    EXPECT_EQ(Form->TokenStatusLabel->text().toStdString(), ru(c.State));
    // An Action of 0 marks a state whose action text is not checked; it is no entry number.
    if (c.Action != 0) {
      EXPECT_EQ(Form->ListTokenLabel->text().toStdString(), ru(c.Action));
    }
  }
  // The figures' captions, and their values before the DEX reported them.
  std::set<std::string> figures;
  // The search takes in labels at any depth, so the captions are found by their text and not by a
  // member. As a set it tells that a text is present, but not where or how often.
  for (const QLabel* label : Form->findChildren<QLabel*>()) figures.insert(label->text().toStdString());
  ExpectRussianEntries(figures, {1074, 1030, 1031, 1032, 1089});

  // The symbol must be the "ABC" that answer uses, so that the listings belong to the token shown.
  TZTokensForm* tokens = ShowTokens(MakeIco(3, "ABC"));
  ASSERT_NE(tokens, nullptr);
  AnswerCounters({"NUBX"});
  answer({2});
  // The row count is asserted because Rows()[0] is read further down.
  ASSERT_EQ(tokens->Rows().size(), 1u);
  TZEditTokensForm* edit = ShowEditTokens(MakeIco(3, "ABC"));
  ASSERT_NE(edit, nullptr);
  // The state changes from 2 to 1 here, which is why the "pairs: state" row below expects entry
  // 979.
  answer({1});
  ASSERT_EQ(edit->Rows().size(), 1u);
  // The row has to be chosen before the remove button is clicked, and the clock is moved on before
  // the confirmation frame is read from the form.
  ClickThroughWindow(edit->Rows()[0]);
  ClickThroughWindow(edit->RemoveButton);
  Advance(0.2);
  const TZConfirmRemoveFrame* confirm = edit->FZConfirmRemoveFrame;
  ASSERT_NE(confirm, nullptr);
  UI->TUICore::ShowZTokenCongratulations();
  // The cast gives null both for an empty slot and for a form of another type, so the assertion
  // covers either failure.
  auto* result = dynamic_cast<TZCongratulationsForm*>(UI->ScreenForm(TScreenSlot::ZCongratulations));
  ASSERT_NE(result, nullptr);
  // Expected texts written out, "ABC" and "ABC/NUBX", are symbols and stay the same in each
  // language.
  const struct {
    const char* Where;
    QString Shown;
    std::string Expected;
  } cases[] = {
      {"token: edit", Form->EditText->text(), ru(655)},
      {"token: listing", Form->ListingLabel->text(), ru(1028)},
      {"token: wallet", Form->GoToLabel->text(), ru(1033)},
      {"token: wallet's token", Form->GoToNameLabel->text(), "ABC"},
      {"token: edit pairs", Form->EditPairsLabel->findChild<QLabel*>()->text(), ru(952)},
      {"listing: pair", tokens->Rows()[0]->TokenSymbolLabel->text(), "ABC/NUBX"},
      {"listing: continue", tokens->ContinueTextLabel->text(), ru(225)},
      {"pairs: state", edit->TokenStatusLabel->text(), ru(979)},
      {"pairs: edit", edit->EditPairsLabel->text(), ru(952)},
      {"pairs: remove", edit->RemoveLabel->text(), ru(953)},
      {"confirm: question", confirm->QuestionText->text(), ru(955)},
      {"confirm: comment", confirm->CommentText->text(), ru(956)},
      {"confirm: remove", confirm->RemoveLabel->text(), ru(954)},
      {"confirm: back", confirm->ReturnBackLabel->text(), ru(8)},
      {"result: title", result->CongratulationsLabel->text(), ru(771)},
      {"result: created", result->AllPairsCreatedLabel->text(), ru(950)},
      {"result: exchange", result->ExchangeNowLabel->text(), ru(951)},
      {"result: continue", result->ContinueTextLabel->text(), ru(225)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Shown.toStdString(), c.Expected) << c.Where;
}

}  // namespace
