// A token listed on the node's own exchange and taken off it again, through
// the program's screens: the real core on the one-machine network in this
// process (127.0.29.14) and a scripted DEX server there that lists a pair for
// 20 NUBX, paid to the DEX's account on chain (account 3). From the first
// start: three accounts; the first creates the platform tokens and gives the
// second NUBX, which issues a token and lists it with one pair. The pictures
// of the token screen and the terms are kept.
#include "DEXWalk.h"
#include "Form.ZToken.Congratulations.h"
#include "Form.ZToken.EditTokens.h"
#include "Form.ZToken.TokenView.h"
#include "Form.ZToken.Tokens.h"
#include "Frame.ZToken.ConfirmRemove.h"
#include "Frame.ZToken.CreatePairs.h"
#include "Frame.ZToken.CreatePairsBase.h"
#include "Frame.ZToken.MyPairCheckItem.h"
#include "Frame.ZToken.TermsAndRules.h"
#include "Frame.ZToken.TermsBase.h"
#include "Frame.ZToken.Token.h"

namespace {

constexpr char kToken[] = "BOBC";
constexpr long double kListingPrice = 20;

class TokenListingWalk : public TDEXWalkTest {
 protected:
  TokenListingWalk() : TDEXWalkTest(14, "token-listing") { DexAccount = "3"; }
  // The DEX's part: its pairs and listing price, the listings it holds (a new
  // one waits until the walk lists it) and their removal.
  void Answer(const TDEXRequest& request) override {
    if (request.Method == "t.p") {
      TDexServerPairs pairs;
      pairs.Config.ListingPrice = kListingPrice;
      pairs.Config.ListingCurrency = "NUBX";
      pairs.Pairs.push_back({"QVX", "NUBX", 10, 1.5L});
      pairs.Counters = {{"NUBX", 1}};
      Server.Send(Message("t.p", DexToJSON(pairs)));
    } else if (request.Method == "t.l.v") {
      Server.Send(Message("t.l.v", DexToJSON(TDexServerTokens{Listings})));
    } else if (request.Method == "t.l.n") {
      const auto listing = DexFromJSON<TDexServerTokenInfoEx>(request.Data);
      const std::string::size_type slash = listing.Pair.find('/');
      Listings.push_back({listing.Pair.substr(0, slash), 0, 45000, listing.Pair.substr(slash + 1)});
      Server.Send(Message("t.l.n", "ok"));
    } else if (request.Method == "t.l.d") {
      const auto pair = DexFromJSON<TDEXServerPairStr>(request.Data);
      std::erase_if(Listings, [&](const TDexServerToken& t) { return t.Token + "/" + t.Counter == pair.Pair; });
      Server.Send(Message("t.l.d", "ok"));
    } else if (request.Method == "t.l.i") {
      TDexServerTokenInfoEx info;
      info.Pair = DexFromJSON<TDEXServerPairStr>(request.Data).Pair;
      Server.Send(Message("t.l.i", DexToJSON(info)));
    }
  }
  // The row of `symbol` in the token list.
  static TNewTokenFrame* Row(TZTokensListForm* list, const std::string& symbol) {
    for (TNewTokenFrame* row : list->Rows())
      if (row->TokenSymbolLabel->text().toStdString() == symbol) return row;
    return nullptr;
  }

  std::vector<TDexServerToken> Listings;
};

TEST_F(TokenListingWalk, ATokenIsListedWithOnePairAndTakenOff) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com", "bob@example.com", "carol@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // The operator's part: NUBX mined, 100 for the second account, and a NUBX
  // holding for account 3, which takes the fees and is the DEX's account.
  ASSERT_NO_FATAL_FAILURE(MineNubx(1000000, {{"2", 100}, {"3", 1}}));

  menu = SwitchTo("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", true) == 100; }, 30s)) << "the NUBX given";
  TZTokensListForm* list = OpenTokenList(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Core().IsDEXReady(); }, 30s)) << Asked();
  ASSERT_NO_FATAL_FAILURE(IssueToken(list, "Bob coin", kToken, "1000", "0.5"));
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", true) == 80; }, 30s)) << "the creation fee";

  // "More" on the token's row: the token screen, "New" while the DEX lists nothing of it.
  ASSERT_TRUE(RunUntil([&] { return Row(list, kToken) != nullptr; }, 30s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Row(list, kToken)->MoreRectangle));
  auto* token = Active<TZTokenViewForm>();
  ASSERT_NE(token, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return token->TokenStatusLabel->text() == UIText(506); }, 30s))
      << token->TokenStatusLabel->text().toStdString() << "; " << Asked();
  EXPECT_EQ(token->ListTokenLabel->text(), UIText(1022)) << "List token";
  KeepPicture(token, "token");

  // "List token": the listing screen, a row for the one counter; it is chosen
  // and Continue opens the pairs drawer, whose Continue opens the terms.
  ASSERT_NO_FATAL_FAILURE(Click(token->ListTokenRectangle));
  auto* listing = Active<TZTokensForm>();
  ASSERT_NE(listing, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return listing->Rows().size() == 1; }, 30s)) << Asked();
  SettleAnimations();
  TZMyPairCheckItemFrame* pair = listing->Rows()[0];
  EXPECT_EQ(pair->TokenSymbolLabel->text().toStdString(), std::string(kToken) + "/NUBX");
  ASSERT_NO_FATAL_FAILURE(Click(pair->MyTokenFrameRectangle));
  ASSERT_TRUE(pair->Checked());
  ASSERT_NO_FATAL_FAILURE(Click(listing->ContinueRectangle));
  ASSERT_NE(listing->FZCreatePairsBaseFrame, nullptr);
  SettleAnimations();
  TCreatePairsFrame* pairs = listing->FZCreatePairsBaseFrame->CreatePairs;
  ASSERT_EQ(pairs->PairRows().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(Click(pairs->ContinueRectangle));
  SettleAnimations();
  TZTermsBaseFrame* terms = listing->FZCreatePairsBaseFrame->FZTermsBaseFrame;
  ASSERT_NE(terms, nullptr) << Asked();
  TZTermsAndRulesFrame* rules = terms->TermsAndRules;
  ASSERT_TRUE(rules->StepOneLayout->isVisible());

  // The three statements accepted, "Next step": the price of one pair, Pay.
  for (QCheckBox* box : {rules->StepOneDeclareCheckBox, rules->StepOneAskCheckBox, rules->StepOneCheckThreeCheckBox})
    ASSERT_NO_FATAL_FAILURE(Tick(box));
  ASSERT_NO_FATAL_FAILURE(Click(rules->NextStepRectangle));
  SettleAnimations();
  ASSERT_TRUE(rules->StepTwoLayout->isVisible());
  EXPECT_NE(rules->AmountLabel->text().indexOf("20"), -1) << rules->AmountLabel->text().toStdString();
  KeepPicture(listing, "terms");
  ASSERT_NO_FATAL_FAILURE(Click(rules->PayRectangle));

  // One transfer of 20 NUBX to the DEX's account in a block, one listing
  // line; the result page, whose Continue opens the token list.
  ASSERT_TRUE(RunUntil([&] { return Active<TZCongratulationsForm>() != nullptr; }, 90s)) << Asked();
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) == 60; }, 90s))
      << static_cast<double>(Core().GetBalance("NUBX", false));
  EXPECT_EQ(Sent("t.l.n").size(), 1u);
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TZCongratulationsForm>()->ContinueRectangle));
  list = Active<TZTokensListForm>();
  ASSERT_NE(list, nullptr) << Asked();
  SettleAnimations();
  // The Listing tab: the token waits.
  ASSERT_NO_FATAL_FAILURE(Click(list->ListingLabel));
  ASSERT_TRUE(RunUntil(
      [&] {
        TNewTokenFrame* row = Row(list, kToken);
        return row != nullptr && row->isVisible() && row->TokenStatusLabel->text() == UIText(922);
      },
      30s))
      << Asked();

  // The DEX lists the pair: the token screen offers "Go to DEX" and "Edit pairs".
  Listings.back().Status = 1;
  ASSERT_NO_FATAL_FAILURE(Click(list->MyTokensLabel));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Row(list, kToken)->MoreRectangle));
  token = Active<TZTokenViewForm>();
  ASSERT_NE(token, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return token->TokenStatusLabel->text() == UIText(979); }, 30s))
      << token->TokenStatusLabel->text().toStdString();
  SettleAnimations();
  EXPECT_EQ(token->ListTokenLabel->text(), UIText(1034)) << "Go to DEX";
  ASSERT_TRUE(token->EditPairsLabel->isVisible());

  // "Edit pairs": the pair editing screen; the pair ticked, "Remove from
  // trade", the question's Remove: one unlisting line.
  ASSERT_NO_FATAL_FAILURE(Click(token->EditPairsLabel));
  auto* edit = Active<TZEditTokensForm>();
  ASSERT_NE(edit, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return edit->Rows().size() == 1; }, 30s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(edit->Rows()[0]->MyTokenFrameRectangle));
  ASSERT_NO_FATAL_FAILURE(Click(edit->RemoveButton));
  ASSERT_NE(edit->FZConfirmRemoveFrame, nullptr);
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(edit->FZConfirmRemoveFrame->RemoveRectangle));
  SettleAnimations();
  ASSERT_TRUE(RunUntil([&] { return Sent("t.l.d").size() == 1; }, 30s)) << Asked();
  EXPECT_EQ(DexFromJSON<TDEXServerPairStr>(Sent("t.l.d")[0].Data).Pair, std::string(kToken) + "/NUBX");
  EXPECT_TRUE(RunUntil([&] { return Active<TZTokensListForm>() != nullptr; }, 30s)) << Asked();
}

}  // namespace
