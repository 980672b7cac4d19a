/*
 * Covers the voting screen, where a vote is a transfer of the whole ZVT01 balance to an account
 * that stands for one side. A test opens the screen for a network, sets the balance, picks a side
 * and taps the vote button, then looks at the transfer the core received. The vote counts as
 * complete only when a later balance update brings a positive balance down to 0, so the order of
 * those updates matters. The same form is reused between openings, and the tests check what it
 * must forget.
 */
#include "Form.VoteA.h"

#include <QCheckBox>

#include "EachUILanguage.h"
#include "FeatureScreensTestSupport.h"
#include "SendingButtonTestSupport.h"

namespace {

class VoteScreenTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterVoteAScreen();
  }
  // The network is set before the screen opens, as the receiving account depends on it.
  TVoteAForm* ShowVote(const std::string& network) {
    UI->SetNetwork(network, nlohmann::json());
    UI->TUICore::ShowVoteA();
    return Shown<TVoteAForm>(TScreenSlot::VoteA);
  }
  // The frame may not exist yet, so the null check comes before asking whether the picker view
  // shows it.
  static bool Completed(TVoteAForm* form) {
    return form->FCompletedFrame != nullptr && form->FPickerView->IsShowFrame(form->FCompletedFrame);
  }
};

// On mainnet support goes to account 5 and opposition to 6; any other name gives 135 and 136. The
// match is exact: "Mainnet" with a capital letter takes the other pair. A balance of 3 on mainnet
// in support yields "Transfer ZVT01 5 3".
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
    ClickThroughWindow(c.Support ? form->SupportButton : form->OpposeButton);
    // What moves and to whom, before Vote.
    EXPECT_NE(form->ReceiverLabel->text().indexOf(QString(" ") + c.Receiver), -1)
        << form->ReceiverLabel->text().toStdString();
    EXPECT_NE(form->ReceiverLabel->text().indexOf("ZVT01"), -1) << form->ReceiverLabel->text().toStdString();
    ClickThroughWindow(form->CreateAccRectangle);
    EXPECT_EQ(CoreCalls("Transfer"),
              std::vector<std::string>{std::string("Transfer ZVT01 ") + c.Receiver + " 3"});
    EXPECT_TRUE(form->Waiting());
    EXPECT_FALSE(form->DataRectangle->isEnabled());
    // Ends the request and the wait, so the next round finds the reused screen ready for a new
    // vote.
    Feature->EndReports();
    form->ShowWait(false);
  }
}

// A refused vote ends the wait, for the balance will not fall; one the
// network took waits for the balance to reach 0.
TEST_F(VoteScreenTest, VoteIsBusyUntilTheTransferEndsAndARefusalEndsTheWait) {
  TVoteAForm* form = ShowVote("testnet");
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->VoteStatus->isVisible()) << "nothing sent yet";
  ExpectBusyUntilTheRequestEnds(
      *Feature,
      [this, form] {
        UI->SetWalletBalance("ZVT01", "address", "3", 3);
        ClickThroughWindow(form->SupportButton);
        ClickThroughWindow(form->CreateAccRectangle);
        EXPECT_TRUE(form->Waiting());
      },
      form->CreateAccRectangle, form->VoteStatus, "Transfer");
  // The transfer was accepted, yet the wait goes on: only the drop from 3 to 0 below ends it and
  // shows the completed frame.
  EXPECT_TRUE(form->Waiting());
  UI->SetWalletBalance("ZVT01", "address", "0", 0);
  EXPECT_FALSE(form->Waiting());
  EXPECT_TRUE(Completed(form));
  // Opened again, or by the next account: the last vote's end is not shown.
  ClickThroughWindow(form->FCompletedFrame->RectButtonOK);
  form = ShowVote("testnet");
  EXPECT_FALSE(form->VoteStatus->isVisible());
}

// In both languages, with a refusal two lines long under it, the vote button
// and its status line stand whole under the scrolling rows.
TEST_F(VoteScreenTest, TheVoteButtonAndItsStatusStayWholeUnderTheRows) {
  InEachUILanguage([] {
    TVoteAForm form;
    form.resize(346, 614);
    form.show();
    form.VoteStatus->setText(
        QString("forbidden sender: the contract takes this request only from account 1"));
    form.VoteStatus->show();
    QCoreApplication::processEvents();
    // All positions are mapped to the form's own coordinates, because the widgets may have
    // different parents and their own positions could not be compared.
    const int rowsBottom = form.VertScrollBox->mapTo(&form, QPoint(0, form.VertScrollBox->height())).y();
    for (const QWidget* below :
         {static_cast<QWidget*>(form.CreateAccRectangle), static_cast<QWidget*>(form.VoteStatus)}) {
      const QRect place(below->mapTo(&form, QPoint(0, 0)), below->size());
      EXPECT_GE(place.top(), rowsBottom);
      // QRect::bottom() is the last row inside the rectangle, top + height - 1, so in a form 614
      // high the limit is 613.
      EXPECT_LE(place.bottom(), form.height() - 1);
    }
  });
}

TEST_F(VoteScreenTest, NoSideIsAWrongVoteAndTheSidesAreOneChoice) {
  TVoteAForm* form = ShowVote("testnet");
  ASSERT_NE(form, nullptr);
  // An either/or choice is one control of two sides, not two boxes that
  // could both be ticked; the proposal is on the screen.
  EXPECT_TRUE(form->findChildren<QCheckBox*>().empty());
  EXPECT_TRUE(form->ProposalLabel->isVisible());
  EXPECT_NE(form->ProposalLabel->text().indexOf("ZVT01"), -1);
  // Collects what the taps throw, so the vote without a side can be checked by its message.
  TCaughtExceptions caught;
  ClickThroughWindow(form->CreateAccRectangle);
  // The side opposed is tapped twice in a row and must stay chosen: a tap selects and does not
  // toggle.
  const struct {
    bool Support;
    TVoteAForm::TVoteSide Chosen;
  } taps[] = {{true, TVoteAForm::TVoteSide::Support},
              {false, TVoteAForm::TVoteSide::Oppose},
              {false, TVoteAForm::TVoteSide::Oppose},
              {true, TVoteAForm::TVoteSide::Support}};
  for (const auto& tap : taps) {
    ClickThroughWindow(tap.Support ? form->SupportButton : form->OpposeButton);
    EXPECT_EQ(form->FSide, tap.Chosen);
    // The side chosen looks chosen: filled, the other pale.
    EXPECT_NE(form->SupportButton->FillColor, form->OpposeButton->FillColor);
  }
  // A single message, from the vote without a side. The taps on the sides raise nothing and send
  // nothing.
  EXPECT_EQ(caught.Messages(), (std::vector<std::string>{"wrong vote"}));
  EXPECT_TRUE(CoreCalls("Transfer").empty());
  EXPECT_FALSE(form->Waiting());
  // A log-out forgets the side chosen with the votes.
  form->ForgetVotes();
  EXPECT_EQ(form->FSide, TVoteAForm::TVoteSide::None);
}

TEST_F(VoteScreenTest, TheVoteCompletesOnlyWhenAPositiveBalanceFallsToZero) {
  TVoteAForm* form = ShowVote("testnet");
  ASSERT_NE(form, nullptr);
  // The updates form one sequence. The first 0 follows no positive balance, QVX at 0 is another
  // token, and going from 5 to 2 is a fall but not to zero. Only 2 to 0 completes, and the
  // repeated 0 after it does not complete again.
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
  // A second rise and fall, 1 to 0, completes anew, so this frame can be closed by its back button
  // instead of OK.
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
  // The form survives the log-out, so the balance of 4 it has seen must be forgotten; otherwise
  // the next account's 0 would look like a completed vote.
  UI->TUICore::DoLogout();
  QCoreApplication::processEvents();
  ASSERT_EQ(UI->ScreenForm(TScreenSlot::VoteA), form) << "the screen is kept";
  UI->SetWalletBalance("ZVT01", "address", "", 0);
  EXPECT_FALSE(Completed(form));
  UI->SetWalletBalance("ZVT01", "address", "", 4);
  // Opening the screen resets it as well: the 4 reported just before is dropped, the label reads
  // 0, and the 0 that follows completes nothing.
  form = ShowVote("testnet");
  EXPECT_EQ(form->Label3->text(), "0");
  UI->SetWalletBalance("ZVT01", "address", "", 0);
  EXPECT_FALSE(Completed(form));
}

}  // namespace
