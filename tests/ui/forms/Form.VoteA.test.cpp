#include "Form.VoteA.h"

#include "FeatureScreensTestSupport.h"

namespace {

class VoteScreenTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterVoteAScreen();
  }
  TVoteAForm* ShowVote(const std::string& network) {
    UI->SetNetwork(network, nlohmann::json());
    UI->TUICore::ShowVoteA();
    return Shown<TVoteAForm>(TScreenSlot::VoteA);
  }
  static bool Completed(TVoteAForm* form) {
    return form->FCompletedFrame != nullptr && form->FPickerView->IsShowFrame(form->FCompletedFrame);
  }
};

TEST_F(VoteScreenTest, TheWholeBalanceGoesToTheSidesAccountOfTheNetwork) {
  const struct {
    const char* Network;
    bool Support;
    const char* Receiver;
  } cases[] = {{"mainnet", true, "5"},   {"mainnet", false, "6"},  {"testnet", true, "135"},
               {"devnet", false, "136"}, {"Mainnet", true, "135"}, {"local", false, "136"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Network) + (c.Support ? " support" : " oppose"));
    TVoteAForm* form = ShowVote(c.Network);
    ASSERT_NE(form, nullptr);
    UI->SetWalletBalance("ZVT01", "address", "3", 3);
    Feature->Journal.clear();
    ClickThroughWindow(c.Support ? form->SupportCheckBox : form->OpposeCheckBox, CheckBoxSquare(c.Support ? form->SupportCheckBox : form->OpposeCheckBox));
    ClickThroughWindow(form->CreateAccRectangle);
    EXPECT_EQ(CoreCalls("Transfer"), std::vector<std::string>{std::string("Transfer ZVT01 ") + c.Receiver + " 3"});
    EXPECT_TRUE(form->Waiting());
    EXPECT_FALSE(form->DataRectangle->isEnabled());
    form->ShowWait(false);
  }
}

TEST_F(VoteScreenTest, NeitherOrBothSidesIsAWrongVoteAndTheBoxesExcludeEachOther) {
  TVoteAForm* form = ShowVote("testnet");
  ASSERT_NE(form, nullptr);
  TCaughtExceptions caught;
  ClickThroughWindow(form->CreateAccRectangle);
  ClickThroughWindow(form->SupportCheckBox, CheckBoxSquare(form->SupportCheckBox));
  ClickThroughWindow(form->OpposeCheckBox, CheckBoxSquare(form->OpposeCheckBox));
  EXPECT_FALSE(form->SupportCheckBox->isChecked()) << "checking one unchecks the other";
  ClickThroughWindow(form->OpposeCheckBox, CheckBoxSquare(form->OpposeCheckBox));
  EXPECT_FALSE(form->OpposeCheckBox->isChecked());
  ClickThroughWindow(form->CreateAccRectangle);
  // Both checked is not reachable by taps; it still sends nothing.
  form->SupportCheckBox->setChecked(true);
  form->OpposeCheckBox->blockSignals(true);
  form->OpposeCheckBox->setChecked(true);
  form->OpposeCheckBox->blockSignals(false);
  ClickThroughWindow(form->CreateAccRectangle);
  EXPECT_EQ(caught.Messages(), (std::vector<std::string>{"wrong vote", "wrong vote", "wrong vote"}));
  EXPECT_TRUE(CoreCalls("Transfer").empty());
  EXPECT_FALSE(form->Waiting());
}

TEST_F(VoteScreenTest, TheVoteCompletesOnlyWhenAPositiveBalanceFallsToZero) {
  TVoteAForm* form = ShowVote("testnet");
  ASSERT_NE(form, nullptr);
  const struct {
    const char* Symbol;
    long double Amount;
    bool Completes;
  } cases[] = {{"ZVT01", 0, false}, {"ZVT01", 5, false}, {"QVX", 0, false},
               {"ZVT01", 2, false}, {"ZVT01", 0, true},  {"ZVT01", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Symbol) + " " + std::to_string(double(c.Amount)));
    UI->SetWalletBalance(c.Symbol, "address", "", c.Amount);
    EXPECT_EQ(Completed(form), c.Completes);
    if (c.Completes) ClickThroughWindow(form->FCompletedFrame->RectButtonOK);
    EXPECT_FALSE(Completed(form));
  }
  EXPECT_EQ(form->Label3->text().toStdString(), TWalletCore::Amount(0, 8, "ZVT01", false));
  UI->SetWalletBalance("ZVT01", "address", "", 1);
  UI->SetWalletBalance("ZVT01", "address", "", 0);
  ASSERT_TRUE(Completed(form));
  ClickThroughWindow(form->FCompletedFrame->ClosedBar->BackButton);
  EXPECT_FALSE(Completed(form));
}

TEST_F(VoteScreenTest, AnotherAccountsVotesCompleteNothingAfterTheScreenIsOpenedAgain) {
  TVoteAForm* form = ShowVote("testnet");
  ASSERT_NE(form, nullptr);
  UI->SetWalletBalance("ZVT01", "address", "", 4);
  UI->TUICore::DoLogout();
  QCoreApplication::processEvents();
  ASSERT_EQ(UI->ScreenForm(TScreenSlot::VoteA), form) << "the screen is kept";
  UI->SetWalletBalance("ZVT01", "address", "", 0);
  EXPECT_FALSE(Completed(form));
  UI->SetWalletBalance("ZVT01", "address", "", 4);
  form = ShowVote("testnet");
  EXPECT_EQ(form->Label3->text(), "0");
  UI->SetWalletBalance("ZVT01", "address", "", 0);
  EXPECT_FALSE(Completed(form));
}

}  // namespace
