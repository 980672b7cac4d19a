// Under the Russian language the listing drawers show the Russian entries of
// their texts, the token and the amount filled in where the texts take them.
#include "ListingDrawersTestSupport.h"

namespace {

class ListingDrawersRussian : public ListingDrawersTest {
 protected:
  void SetUp() override {
    // Comes before the base SetUp, which already builds the token form, so that form and the
    // drawers opened over it are created under Russian.
    SetUILanguage(kUILanguageRussian);
    ListingDrawersTest::SetUp();
  }
  void TearDown() override {
    ListingDrawersTest::TearDown();
    // Restored only after the base has torn its screens down, so the Russian setting does not
    // carry over into the cases that follow.
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(ListingDrawersRussian, EveryTableTextShowsItsRussianEntry) {
  // OpenTerms goes through the pairs drawer's Continue, so one call leaves both drawers to read.
  // Two pairs at a listing price of 20 NUBX make the 40 NUBX expected in the payment note.
  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX", "QVX"}), Terms(20));
  ASSERT_NE(terms, nullptr);
  const TCreatePairsFrame& pairs = *Drawer->CreatePairs;
  const TZTermsAndRulesFrame& content = *terms->TermsAndRules;
  const auto ru = [](int number) { return GetUIText(number, kUILanguageRussian); };
  // These entries write an ampersand doubled while the label's text holds a single one, so "&&"
  // becomes "&" before the comparison.
  const auto plain = [&](int number) { return QString::fromStdString(ru(number)).replace("&&", "&").toStdString(); };
  const struct {
    const char* Where;
    QString Shown;
    std::string Expected;
  } cases[] = {
      {"pairs: title", pairs.ClosedBar->ActionNameLabel->text(), ru(946)},
      {"pairs: token", pairs.YouWillTradeLabel->text(), FormatUIText(949, {"ABC"}, kUILanguageRussian)},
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
      {"payment: note", content.StepTwoMostBottomLabel->text(), FormatUIText(997, {"40 NUBX"}, kUILanguageRussian)},
      {"payment: pay", content.PayLabel->text(), ru(526)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Shown.toStdString(), c.Expected) << c.Where;
  QString declaration;
  // Entry 942 carries link markup, so ParseLinks puts its display text into `declaration`; only
  // the shown side is trimmed below.
  ParseLinks(QString::fromStdString(ru(942)), declaration);
  EXPECT_EQ(content.TextFrame1->TextLinks.DisplayText.trimmed().toStdString(), declaration.toStdString());
}

}  // namespace
