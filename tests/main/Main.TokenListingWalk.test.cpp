// A token listed on the node's own exchange through the program's screens:
// the real core on the one-machine network in this process (127.0.29.14) and
// a scripted DEX server on that address, whose listing price is 20 NUBX and
// whose account on chain is the second one. From the first start: the welcome
// pages, the network "local", two accounts and the first one's log-in, who
// puts the platform tokens on the chain and mines NUBX. Then, as a user:
// the token list, "More" on a token, its screen "New", "List token", the NUBX
// pair chosen, Continue in the pairs drawer, the terms accepted, Pay: one
// transfer of 20 NUBX to the DEX's account in a block and one listing line,
// then the result page, a toast once the DEX took it, and the token list,
// whose listing shows "Waiting".
// Once the server lists the pair, the token's screen offers "Go to DEX" and
// "Edit pairs"; there the pair is removed after a confirmation: one
// unlisting line, and a toast once the DEX took it.
// Pictures of the token screen and the terms are kept.
#include "DEXWalk.h"
#include "Form.ZToken.Congratulations.h"
#include "Form.ZToken.EditTokens.h"
#include "Form.ZToken.TokenView.h"
#include "Form.ZToken.Tokens.h"
#include "Form.ZToken.TokensList.h"
#include "Frame.ZToken.CreatePairsBase.h"
#include "Frame.ZToken.TermsBase.h"
#include "Frame.ZToken.Token.h"
#include "Lib.UIText.h"

namespace {

constexpr long double kListingPrice = 20;

class TokenListingWalk : public TDEXWalkTest {
 protected:
  TokenListingWalk() : TDEXWalkTest(14, "token-listing") { DexAccount = "2"; }

  void Answer(const TDEXRequest& request) override {
    if (request.Method == "t.p") {
      TDexServerPairs pairs;
      pairs.Config = {1, 10, kListingPrice, "NUBX"};
      pairs.Counters = {{"NUBX", 1}};
      Server.Send(Message("t.p", DexToJSON(pairs)));
    } else if (request.Method == "t.l.v") {
      Server.Send(Message("t.l.v", DexToJSON(TDexServerTokens{Listed})));
    } else if (request.Method == "t.l.n") {
      const std::string pair = DexFromJSON<TDexServerTokenInfoEx>(request.Data).Pair;
      const size_t slash = pair.find('/');
      Listed.push_back({pair.substr(0, slash), 0, 0, pair.substr(slash + 1)});
      Server.Send(Message("t.l.n", ""));
    } else if (request.Method == "t.l.d") {
      Server.Send(Message("t.l.d", ""));
    }
  }
  // The account's NUBX transfers to the DEX's account in the core's last report.
  size_t PaymentsToDex() const {
    size_t count = 0;
    for (const Balances::TTransaction& transaction : FUI->LastTransactions)
      if (transaction.Token == "NUBX" && transaction.Amount == -kListingPrice) ++count;
    return count;
  }

  std::vector<TDexServerToken> Listed;
};

TEST_F(TokenListingWalk, ATokenIsListedInOnePairForItsPrice) {
  ASSERT_FALSE(FCode.empty());
  TNewMainMenuForm* menu = FirstStart({"alice@example.com", "dex@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // The operator's part: NUBX to pay the listing with.
  Core().MineCoin("NUBX", 100);
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", true) == 100; }, 90s)) << Asked();
  const std::vector<Queries::TIco> owned = Core().GetOwnedIcos();
  ASSERT_FALSE(owned.empty());

  // Products, "Token": the token list; "More" on the first token: its screen, "New".
  auto* list = OpenTokenList(menu);
  ASSERT_NE(list, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return Core().IsDEXReady() && !list->Rows().empty(); }, 30s)) << Asked();
  SettleAnimations();
  TNewTokenFrame* row = list->Rows()[0];
  const std::string symbol = row->FIco.Symbol;
  ASSERT_NO_FATAL_FAILURE(Click(row->MoreRectangle));
  auto* view = Active<TZTokenViewForm>();
  ASSERT_NE(view, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return view->TokenStatusLabel->text() == UIText(TUIText::ProductsNew); }, 30s))
      << view->TokenStatusLabel->text().toStdString() << "; " << Asked();
  KeepPicture(view, "token-new");

  // "List token": the listing screen with one row, the NUBX pair, ticked; Continue.
  ASSERT_NO_FATAL_FAILURE(Click(view->ListTokenRectangle));
  auto* listing = Active<TZTokensForm>();
  ASSERT_NE(listing, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return listing->Rows().size() == 1; }, 30s)) << Asked();
  SettleAnimations();
  TZMyPairCheckItemFrame* pair = listing->Rows()[0];
  EXPECT_EQ(pair->TokenSymbolLabel->text().toStdString(), symbol + "/NUBX");
  ASSERT_NO_FATAL_FAILURE(Click(pair->MyTokenFrameRectangle));
  ASSERT_TRUE(pair->Checked());
  ASSERT_NO_FATAL_FAILURE(Click(listing->ContinueRectangle));
  TZCreatePairsBaseFrame* pairs = listing->FZCreatePairsBaseFrame;
  ASSERT_TRUE(pairs != nullptr && pairs->Shown()) << Asked();
  SettleAnimations();
  ASSERT_EQ(pairs->CreatePairs->PairRows().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(Click(pairs->CreatePairs->ContinueRectangle));

  // The terms: the three statements, "Next step", the price, Pay.
  TZTermsBaseFrame* terms = pairs->FZTermsBaseFrame;
  ASSERT_TRUE(terms != nullptr && terms->Shown()) << Asked();
  SettleAnimations();
  TZTermsAndRulesFrame& content = *terms->TermsAndRules;
  for (QCheckBox* box :
       {content.StepOneDeclareCheckBox, content.StepOneAskCheckBox, content.StepOneCheckThreeCheckBox})
    ASSERT_NO_FATAL_FAILURE(Tick(box));
  KeepPicture(listing, "terms");
  ASSERT_NO_FATAL_FAILURE(Click(content.NextStepRectangle));
  SettleAnimations();
  EXPECT_EQ(content.AmountLabel->text().remove(kBreakAnywhere).toStdString(), "20 NUBX");
  KeepPicture(listing, "payment");
  ASSERT_NO_FATAL_FAILURE(Click(content.PayRectangle));

  // One payment in a block, one listing line, the result page.
  ASSERT_TRUE(RunUntil([&] { return Sent("t.l.n").size() == 1; }, 30s)) << Asked();
  ASSERT_TRUE(RunUntil([&] { return Active<TZCongratulationsForm>() != nullptr; }, 30s)) << Asked();
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) == 100 - kListingPrice; }, 90s))
      << Asked();
  EXPECT_EQ(DexFromJSON<TDexServerTokenInfoEx>(Sent("t.l.n")[0].Data).Pair, symbol + "/NUBX");
  RunUntil([] { return false; }, 1s);
  EXPECT_EQ(Sent("t.l.n").size(), 1u);
  EXPECT_EQ(PaymentsToDex(), 1u);

  // The DEX took the listing: the toast says so, and is tapped away.
  ASSERT_TRUE(RunUntil(
      [&] { return ToastForm() != nullptr && ToastForm()->Text() == UIText(TUIText::RequestDone); }, 30s))
      << Asked();
  ASSERT_NO_FATAL_FAILURE(TapToastAway());

  // Continue: the token list, whose listing shows the token "Waiting".
  auto* result = Active<TZCongratulationsForm>();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(result->ContinueRectangle));
  ASSERT_TRUE(RunUntil([&] { return Active<TZTokensListForm>() == list; }, 30s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(list->ListingLabel));
  ASSERT_TRUE(RunUntil(
      [&] {
        for (TNewTokenFrame* r : list->Rows())
          if (r->FIco.Symbol == symbol && r->TokenStatusLabel->text() == UIText(TUIText::Waiting))
            return true;
        return false;
      },
      30s))
      << Asked();
  KeepPicture(list, "listing-waiting");

  // The server lists the pair: the token's screen offers "Go to DEX" and "Edit pairs".
  Listed[0].Status = 1;
  ASSERT_NO_FATAL_FAILURE(Click(list->MyTokensLabel));
  SettleAnimations();
  TNewTokenFrame* mine = nullptr;
  for (TNewTokenFrame* r : list->Rows())
    if (r->FIco.Symbol == symbol) mine = r;
  ASSERT_NE(mine, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(mine->MoreRectangle));
  ASSERT_EQ(Active<TZTokenViewForm>(), view) << Asked();
  ASSERT_TRUE(RunUntil([&] { return view->TokenStatusLabel->text() == UIText(TUIText::Listed); }, 30s))
      << view->TokenStatusLabel->text().toStdString() << "; " << Asked();
  SettleAnimations();
  EXPECT_EQ(view->ListTokenLabel->text(), UIText(TUIText::GoToDEX));
  EXPECT_TRUE(view->EditPairsLabel->isVisible());
  ASSERT_NO_FATAL_FAILURE(Click(view->EditPairsLabel));

  // Pair editing: the listed pair ticked, "Remove from trade", confirmed: one unlisting line.
  auto* edit = Active<TZEditTokensForm>();
  ASSERT_NE(edit, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return edit->Rows().size() == 1; }, 30s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(edit->Rows()[0]->MyTokenFrameRectangle));
  ASSERT_NO_FATAL_FAILURE(Click(edit->RemoveButton));
  ASSERT_TRUE(RunUntil(
      [&] { return edit->FZConfirmRemoveFrame != nullptr && edit->FZConfirmRemoveFrame->isVisible(); }, 10s))
      << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(edit->FZConfirmRemoveFrame->RemoveRectangle));
  // The question fades out on the UI clock before the requests go.
  SettleAnimations();
  ASSERT_TRUE(RunUntil([&] { return Sent("t.l.d").size() == 1; }, 30s)) << Asked();
  EXPECT_EQ(DexFromJSON<TDEXServerPairStr>(Sent("t.l.d")[0].Data).Pair, symbol + "/NUBX");
  ASSERT_TRUE(RunUntil(
      [&] { return ToastForm() != nullptr && ToastForm()->Text() == UIText(TUIText::RequestDone); }, 30s))
      << Asked();
  RunUntil([] { return false; }, 1s);
  EXPECT_EQ(Sent("t.l.d").size(), 1u);
}

}  // namespace
