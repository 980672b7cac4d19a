/*
 * Shows the token congratulation screen through the UI core and checks what it triggers. Opening
 * it must leave the one journal entry that fits the DEX's readiness, and Continue must hand the
 * pair set on the form to the token list. The second test fixes the wording of two labels.
 */
#include "Form.ZToken.Congratulations.h"

#include "TokenScreensTestSupport.h"

namespace {

using CongratulationsTest = TokenScreensTest;

TEST_F(CongratulationsTest, ShowingChecksTheDEXAndContinueOpensTheTokenListWithTheHeldPair) {
  const struct {
    bool Ready;
    const char* Call;
  } cases[] = {{true, "DEXConnect"}, {false, "SetDEXReady Error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Call);
    Tokens->DEXReady = c.Ready;
    Tokens->Journal.clear();
    UI->TUICore::ShowZTokenCongratulations();
    auto* form = dynamic_cast<TZCongratulationsForm*>(UI->ScreenForm(TScreenSlot::ZCongratulations));
    ASSERT_NE(form, nullptr);
    // JournalOf is asked by the call's first word: "SetDEXReady Error" is looked up as
    // "SetDEXReady". "DEXConnect" has no space, so find returns npos and substr keeps the whole
    // name.
    const std::string name = std::string(c.Call).substr(0, std::string(c.Call).find(' '));
    EXPECT_EQ(JournalOf(name), std::vector<std::string>{c.Call});
    form->SetFavoritePair(TDexPair{"ABC", "NUBX"});
    const size_t before = UI->Calls.size();
    ClickThroughWindow(form->ContinueRectangle);
    EXPECT_EQ(CallsFrom(before), std::vector<std::string>{"ShowListICOSafe ABC/NUBX true"});
  }
}

// The congratulation speaks of the pairs as pairs.
TEST_F(CongratulationsTest, TheCongratulationReadsInPlainEnglish) {
  UI->TUICore::ShowZTokenCongratulations();
  auto* form = dynamic_cast<TZCongratulationsForm*>(UI->ScreenForm(TScreenSlot::ZCongratulations));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->AllPairsCreatedLabel->text(), "All pairs are created.");
  EXPECT_EQ(form->ExchangeNowLabel->text(), "Trade them on the DEX now!");
}

}  // namespace
