#include "Form.ZToken.Tokens.h"

#include "TokenScreensTestSupport.h"
#include "UI.TokenScreens.h"

namespace {

constexpr uint8_t kTop = kCornerTopLeft | kCornerTopRight;
constexpr uint8_t kBottom = kCornerBottomLeft | kCornerBottomRight;

class TokensTest : public TokenScreensTest {
 protected:
  // The listing screen of ABC with the DEX's counters answered and its states.
  TZTokensForm* OpenWith(const std::vector<std::string>& counters, const TDexTokens& states) {
    TZTokensForm* form = ShowTokens(MakeIco(3, "ABC"));
    EXPECT_NE(form, nullptr);
    AnswerCounters(counters);
    UI->TUICore::SetZTokenEditTokens(states);
    QCoreApplication::processEvents();
    return form;
  }
};

TEST_F(TokensTest, OpeningAsksThePairsThenTheStatesAndBuildsOneRowPerCounter) {
  TZTokensForm* form = ShowTokens(MakeIco(3, "ABC"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TokenLabel->text(), "ABC");
  EXPECT_EQ(form->TokenNameLabel->text(), "ABC coin");
  EXPECT_EQ(JournalOf("DEXRequestPairs").size(), 1u);
  EXPECT_TRUE(JournalOf("DEXViewListing").empty());
  AnswerCounters({"NUBX", "QVX", "USDT"});
  EXPECT_EQ(JournalOf("DEXViewListing").size(), 1u);
  EXPECT_TRUE(form->Rows().empty()) << "no row before the listing states";
  UI->TUICore::SetZTokenEditTokens({MakeListing("ABC", "QVX", 1), MakeListing("XYZ", "NUBX", 1)});
  QCoreApplication::processEvents();
  const std::vector<TZMyPairCheckItemFrame*> rows = form->Rows();
  EXPECT_EQ(DescribePairRows(rows), (std::vector<std::string>{"ABC/NUBX box", "ABC/QVX", "ABC/USDT box"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->objectName(), "ZMyPairCheckItemFrameNUBX3");
  const uint8_t corners[] = {kTop, 0, kBottom};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Corners(), corners[i]) << i;
    EXPECT_EQ(rows[i]->Line->isVisibleTo(rows[i]), i + 1 < rows.size()) << i;
  }
  EXPECT_EQ(form->PairsLayout->height(), 3 * TZMyPairCheckItemFrame::kHeight);
  for (TZMyPairCheckItemFrame* row : rows) ClickThroughWindow(row);
  EXPECT_EQ(DescribePairRows(form->Rows()),
            (std::vector<std::string>{"ABC/NUBX box ticked", "ABC/QVX", "ABC/USDT box ticked"}))
      << "a listed pair cannot be chosen";
  ClickThroughWindow(rows[0]);
  EXPECT_EQ(DescribePairRows({rows[0]})[0], "ABC/NUBX box") << "a second tap takes the choice back";
}

TEST_F(TokensTest, WaitingListedAndClosingPairsCannotBeChosenEveryOtherStateCan) {
  const struct {
    std::vector<int32_t> States;
    bool Choosable;
  } cases[] = {
      {{0}, false}, {{1}, false}, {{5}, false}, {{2}, true}, {{3}, true},
      {{4}, true},  {{7}, true},  {{}, true},   {{1, 4}, true}, {{4, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.States));
    TDexTokens states;
    for (const int32_t state : c.States) states.push_back(MakeListing("ABC", "NUBX", state));
    TZTokensForm* form = OpenWith({"NUBX"}, states);
    ASSERT_EQ(form->Rows().size(), 1u);
    TZMyPairCheckItemFrame* row = form->Rows()[0];
    EXPECT_EQ(row->Corners(), kAllCorners) << "a single row rounds all four corners";
    EXPECT_FALSE(row->Line->isVisibleTo(row));
    ClickThroughWindow(row);
    EXPECT_EQ(row->Checked(), c.Choosable);
  }
}

TEST_F(TokensTest, OnlyACounterListThatChangedAsksTheStatesAgain) {
  TZTokensForm* form = OpenWith({"NUBX", "QVX"}, {});
  ASSERT_EQ(form->Rows().size(), 2u);
  const struct {
    const char* Case;
    std::vector<std::string> Counters;
    size_t Asked;
  } cases[] = {
      {"the same list", {"NUBX", "QVX"}, 0},
      {"the same symbols in another order", {"QVX", "NUBX"}, 0},
      {"a new symbol in place of an old one", {"NUBX", "USDT"}, 1},
      {"one counter more", {"NUBX", "USDT", "QVX"}, 1},
      {"one counter less", {"NUBX", "USDT"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Tokens->Journal.clear();
    AnswerCounters(c.Counters);
    EXPECT_EQ(JournalOf("DEXViewListing").size(), c.Asked);
  }
  UI->TUICore::ShowZTokenTokenView(MakeIco(3, "ABC"));
  Tokens->Journal.clear();
  form->SetCounters({TDexCounter{"BTC", 0}}, {});
  EXPECT_TRUE(JournalOf("DEXViewListing").empty()) << "a screen behind another asks nothing";
}

TEST_F(TokensTest, ANewTokenShowsNoRowAndChoosesNothingUntilItsStatesArrive) {
  TZTokensForm* form = OpenWith({"NUBX", "QVX"}, {});
  for (TZMyPairCheckItemFrame* row : form->Rows()) ClickThroughWindow(row);
  ShowTokens(MakeIco(4, "XYZ"));
  EXPECT_EQ(form->TokenLabel->text(), "XYZ");
  EXPECT_TRUE(form->Rows().empty());
  EXPECT_EQ(form->PairsLayout->height(), 0);
  Tokens->Journal.clear();
  AnswerCounters({"NUBX", "QVX"});
  EXPECT_EQ(JournalOf("DEXViewListing").size(), 1u) << "the same counters ask again for a new token";
  ClickThroughWindow(form->ContinueRectangle);
  EXPECT_EQ(form->FZCreatePairsBaseFrame, nullptr) << "nothing to continue with";
  UI->TUICore::SetZTokenEditTokens({MakeListing("XYZ", "QVX", 0), MakeListing("ABC", "NUBX", 0)});
  QCoreApplication::processEvents();
  EXPECT_EQ(DescribePairRows(form->Rows()), (std::vector<std::string>{"XYZ/NUBX box", "XYZ/QVX"}));
  EXPECT_EQ(form->Rows()[0]->objectName(), "ZMyPairCheckItemFrameNUBX4");
}

TEST_F(TokensTest, BackspaceAndTheBackKeyOpenTheMainMenuAndLeaveTheDEX) {
  for (const bool backspace : {true, false}) {
    SCOPED_TRACE(backspace);
    TZTokensForm* form = OpenWith({"NUBX"}, {});
    Tokens->Journal.clear();
    const size_t before = UI->Calls.size();
    if (backspace) {
      QTest::keyClick(form, Qt::Key_Backspace);
    } else {
      uint16_t key = kHardwareBackKey;
      form->OnKeyUp(key);
    }
    EXPECT_EQ(CallsFrom(before), (std::vector<std::string>{"ShowMenu", "SetFirstConnection"}));
    EXPECT_EQ(JournalOf("DEXDisconnect").size(), 1u);
  }
}

TEST_F(TokensTest, ShowingChecksTheDEX) {
  const struct {
    bool Ready;
    const char* Call;
  } cases[] = {{true, "DEXConnect"}, {false, "SetDEXReady Error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Call);
    Tokens->DEXReady = c.Ready;
    UI->TUICore::ShowZTokenTokenView(MakeIco(3, "ABC"));
    Tokens->Journal.clear();
    ShowTokens(MakeIco(3, "ABC"));
    const std::string name = std::string(c.Call).substr(0, std::string(c.Call).find(' '));
    EXPECT_EQ(JournalOf(name), std::vector<std::string>{c.Call});
  }
}

}  // namespace
