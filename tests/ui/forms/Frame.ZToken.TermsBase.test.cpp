#include "Frame.ZToken.TermsBase.h"

#include "Lib.UIText.h"
#include "LinkPoint.h"
#include "ListingDrawersTestSupport.h"
#include "SendingButtonTestSupport.h"

namespace {

class TermsTest : public ListingDrawersTest {
 protected:
  std::vector<std::string> Listings() const { return JournalOf("DEXAddListing"); }
  std::vector<std::string> PaymentPages(size_t from) const {
    std::vector<std::string> pages;
    for (const std::string& call : CallsFrom(from))
      if (call.rfind("ShowDEXAlertMessage", 0) == 0 || call == "ShowZTokenCongratulations")
        pages.push_back(call);
    return pages;
  }
  // What the journal holds for a listing of ABC/`counter` (records show as "{...}").
  static std::string Listing(const char* counter) {
    return std::string("DEXAddListing ABC ") + counter + " {...} {...}";
  }
};

TEST_F(TermsTest, NextStepNeedsTheThreeRequiredStatementsAndNeverTheHiddenOne) {
  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX"}), Terms(20));
  ASSERT_NE(terms, nullptr);
  TZTermsAndRulesFrame& content = *terms->TermsAndRules;
  EXPECT_FALSE(content.StepOneCheckFourLayout->isVisibleTo(&content));
  QCheckBox* const required[] = {content.StepOneDeclareCheckBox, content.StepOneAskCheckBox,
                                 content.StepOneCheckThreeCheckBox};
  for (QCheckBox* left : required) {
    SCOPED_TRACE(left->parentWidget()->metaObject()->className());
    terms->ShowTermsAndRules(Form, Terms(20), Pairs({"NUBX"}));
    for (QCheckBox* box : required)
      if (box != left) Tick(box);
    ClickThroughWindow(content.NextStepRectangle);
    EXPECT_FALSE(content.FChecked);
    EXPECT_TRUE(content.StepOneLayout->isVisible());
    EXPECT_FALSE(content.StepTwoLayout->isVisible());
    // Pay is out of reach there; pressed anyway, it does nothing.
    content.PayRectangle->OnClick();
    EXPECT_TRUE(terms->Shown());
  }
  terms->ShowTermsAndRules(Form, Terms(20), Pairs({"NUBX"}));
  for (QCheckBox* box : required) EXPECT_FALSE(box->isChecked()) << "every opening starts unchecked";
  AcceptTerms(terms);
  EXPECT_TRUE(content.FChecked);
  EXPECT_FALSE(content.StepOneLayout->isVisible());
  EXPECT_TRUE(content.StepTwoLayout->isVisible());
  EXPECT_FALSE(content.StepOneCheckFourCheckBox->isChecked());
  ClickThroughWindow(content.CancelRectangle);
  EXPECT_FALSE(terms->Shown());
  EXPECT_TRUE(Listings().empty()) << "Cancel sends nothing";
}

TEST_F(TermsTest, ThePriceIsThePerPairPriceTimesThePairsWithTheNoteAroundIt) {
  const struct {
    long double Price;
    std::initializer_list<const char*> Counters;
    const char* Amount;
  } cases[] = {
      {20, {"NUBX", "QVX", "ZBTC"}, "60 NUBX"},
      {0.125L, {"NUBX", "QVX"}, "0.25 NUBX"},
      {0, {"NUBX"}, "0 NUBX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Amount);
    TZTermsBaseFrame* terms = OpenTerms(Pairs(c.Counters), Terms(c.Price));
    ASSERT_NE(terms, nullptr);
    AcceptTerms(terms);
    EXPECT_EQ(terms->TermsAndRules->AmountLabel->text().toStdString(), c.Amount);
    EXPECT_EQ(terms->TermsAndRules->StepTwoMostBottomLabel->text().toStdString(),
              FormatUIText(TUIText::AmountDeductedFromWallet, {c.Amount}));
    EXPECT_EQ(terms->TermsAndRules->StepTwoTokenImage->StyleLookup, TokenEmblemName("ABC"));
    terms->CloseFrame();
  }
}

TEST_F(TermsTest, PayingChecksTheAvailableAmountAndSendsEveryPairInOrder) {
  const struct {
    long double Balance;
    long double Price;
    std::vector<std::string> Listings;
    std::vector<std::string> Pages;
  } cases[] = {
      {60, 20, {Listing("NUBX"), Listing("QVX"), Listing("ZBTC")}, {"ShowZTokenCongratulations"}},
      {59.9999L, 20, {}, {"ShowDEXAlertMessage " + GetUIText(TUIText::InsufficientFunds)}},
      {0, 0, {Listing("NUBX"), Listing("QVX"), Listing("ZBTC")}, {"ShowZTokenCongratulations"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Balance));
    Tokens->Journal.clear();
    Tokens->Balances["NUBX"] = c.Balance;
    TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX", "QVX", "ZBTC"}), Terms(c.Price));
    ASSERT_NE(terms, nullptr);
    AcceptTerms(terms);
    const size_t calls = UI->Calls.size();
    ClickThroughWindow(terms->TermsAndRules->PayRectangle);
    EXPECT_FALSE(terms->Shown());
    EXPECT_EQ(JournalOf("GetBalance"), std::vector<std::string>{"GetBalance NUBX 1"})
        << "the available amount";
    EXPECT_EQ(Listings(), c.Listings);
    EXPECT_EQ(PaymentPages(calls), c.Pages);
    // The screen moves no funds itself: the core pays each listing it sends.
    EXPECT_EQ(Tokens->CallCount("Transfer"), 0u);
  }
}

TEST_F(TermsTest, ARefusedListingStopsThePaymentThereAndOpensNoResult) {
  Tokens->Balances["NUBX"] = 100;
  TCaughtExceptions caught;
  Tokens->RaiseOn["DEXAddListing"] = [this] {
    if (Tokens->CallCount("DEXAddListing") == 2) Require(false, "no connection");
  };
  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX", "QVX", "ZBTC"}), Terms(20));
  ASSERT_NE(terms, nullptr);
  AcceptTerms(terms);
  const size_t calls = UI->Calls.size();
  ClickThroughWindow(terms->TermsAndRules->PayRectangle);
  EXPECT_EQ(caught.Messages(), std::vector<std::string>{"no connection"});
  EXPECT_EQ(Listings(), (std::vector<std::string>{Listing("NUBX"), Listing("QVX")}))
      << "the first sent, the second refused, the third never tried";
  EXPECT_EQ(PaymentPages(calls), std::vector<std::string>{});
  EXPECT_FALSE(terms->Shown());
}

// The drawer closes as it pays: toasts say that the listing went and, once
// the DEX answered it, that it is done.
TEST_F(TermsTest, PayShowsThatTheListingWentAndHowItEnded) {
  Tokens->Balances["NUBX"] = 100;
  ExpectAnnouncedUntilTheRequestEnds(
      *Tokens, UI->Calls,
      [this] {
        TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX"}), Terms(20));
        ASSERT_NE(terms, nullptr);
        AcceptTerms(terms);
        ClickThroughWindow(terms->TermsAndRules->PayRectangle);
        EXPECT_FALSE(terms->Shown());
      },
      "DEXAddListing");
}

TEST_F(TermsTest, PayActsOnceInAnOpeningAndATapBesideAfterwardsPaysNothing) {
  Tokens->Balances["NUBX"] = 1000;
  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX"}), Terms(20));
  ASSERT_NE(terms, nullptr);
  AcceptTerms(terms);
  QPoint point;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(terms->TermsAndRules->PayRectangle,
                                        terms->TermsAndRules->PayRectangle->rect().center(), point));
  // A double tap: the second lands where Pay was.
  for (int tap = 0; tap < 2; ++tap) {
    QTest::mousePress(Form->window()->windowHandle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(Form->window()->windowHandle(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Listings().size(), 1u);

  // Opened again: the terms are to be accepted anew, and a tap beside pays nothing.
  Drawer->ShowCreatePairs(Form);
  ClickThroughWindow(Drawer->CreatePairs->ContinueRectangle);
  ASSERT_TRUE(terms->Shown());
  EXPECT_TRUE(terms->TermsAndRules->StepOneLayout->isVisible());
  AcceptTerms(terms);
  TapBeside(terms);
  EXPECT_FALSE(terms->Shown());
  EXPECT_EQ(Listings().size(), 1u);
  // A later opening pays again.
  Drawer->ShowCreatePairs(Form);
  ClickThroughWindow(Drawer->CreatePairs->ContinueRectangle);
  AcceptTerms(terms);
  ClickThroughWindow(terms->TermsAndRules->PayRectangle);
  EXPECT_EQ(Listings().size(), 2u);
}

TEST_F(TermsTest, TheHelpButtonAndTheDeclarationsLinkOpenTheSameQuestionsPage) {
  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX"}), Terms(20));
  ASSERT_NE(terms, nullptr);
  TZTermsAndRulesFrame& content = *terms->TermsAndRules;
  std::vector<std::string> opened;
  content.OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
  ClickThroughWindow(content.HowButtonRectangle);
  TLinkText* text = content.TextFrame1->Label1;
  const QPoint link = LinkPoint(text);
  ASSERT_GE(link.x(), 0) << "the declaration shows no link";
  ClickThroughWindow(text, link);
  EXPECT_EQ(opened, (std::vector<std::string>{GetSiteAddress() + "/dex#faq", GetSiteAddress() + "/dex#faq"}));
  EXPECT_FALSE(content.StepOneDeclareCheckBox->isChecked()) << "the link does not tick the box";
}

}  // namespace
