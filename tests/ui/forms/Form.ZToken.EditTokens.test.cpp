/*
 * Exercises the screen for a token's trading pairs: a token is handed over, the DEX answers with
 * listings, and the form turns them into an overall state and checkable rows. Removing asks first
 * in an overlay; confirming sends the unlisting requests and moves on to the token list. The
 * fixture's helpers follow that order: OpenWith shows ABC and delivers an answer, TickAll or row
 * clicks choose pairs, AskRemoval presses Remove, and Asking tells whether the question is up.
 * Requests are read from the journal, toasts and screen changes from UI->Calls.
 */
#include "Form.ZToken.EditTokens.h"

#include <memory>

#include "SendingButtonTestSupport.h"
#include "TokenScreensTestSupport.h"

namespace {

class EditTokensTest : public TokenScreensTest {
 protected:
  // The pair editing of ABC with this answer of the DEX.
  TZEditTokensForm* OpenWith(const TDexTokens& states) {
    TZEditTokensForm* form = ShowEditTokens(MakeIco(3, "ABC"));
    EXPECT_NE(form, nullptr);
    Answer(states);
    return form;
  }
  // Delivers the answer by the UI core's own entry point, then runs the event loop so that
  // anything posted meanwhile is done before the caller looks at the rows.
  void Answer(const TDexTokens& states) {
    UI->TUICore::SetZTokenEditTokens(states);
    QCoreApplication::processEvents();
  }
  static void TickAll(TZEditTokensForm* form) {
    for (TZMyPairCheckItemFrame* row : form->Rows()) ClickThroughWindow(row);
  }
  // "Remove from trade", then the overlay's fade in.
  void AskRemoval(TZEditTokensForm* form) {
    ClickThroughWindow(form->RemoveButton);
    Advance(0.2);
  }
  // Both halves count: the pointer stays null until a question is first asked, and a frame that
  // exists but no longer belongs to this form is not a question on screen.
  static bool Asking(const TZEditTokensForm* form) {
    return form->FZConfirmRemoveFrame != nullptr && form->FZConfirmRemoveFrame->Form() == form;
  }
};

// Before a token is handed over there is nothing to edit or remove.
TEST_F(EditTokensTest, BeforeATokenItsActionsAreOff) {
  // Built directly rather than through the UI core, so no token has been set yet; the label then
  // shows an em dash. SetPairs alone switches the actions on, before any answer of the DEX.
  auto form = std::make_unique<TZEditTokensForm>();
  EXPECT_EQ(form->TokenLabel->text(), QString(QChar(0x2014)));
  EXPECT_FALSE(form->EditPairsRectangle->isEnabled());
  EXPECT_FALSE(form->RemoveButton->isEnabled());
  form->SetPairs(MakeIco(3, "ABC"));
  EXPECT_TRUE(form->EditPairsRectangle->isEnabled());
  EXPECT_TRUE(form->RemoveButton->isEnabled());
}

TEST_F(EditTokensTest, ShowsTheOverallStateAndARowPerListedPair) {
  TZEditTokensForm* form = ShowEditTokens(MakeIco(3, "ABC"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(JournalOf("DEXViewListing").size(), 1u);
  EXPECT_FALSE(form->StatusLayout->isVisibleTo(form)) << "no state before the DEX answered";
  const struct {
    // Counter token and state number of ABC's entries. In these cases the entries in state 1 get a
    // row, while the overall word weighs the mix: 1 alone reads Listed, 1 with 0 reads Waiting, 2
    // with 4 reads Rejected.
    std::vector<std::pair<const char*, int32_t>> Pairs;
    const char* State;
    std::vector<std::string> Rows;
  } cases[] = {
      {{{"NUBX", 1}, {"QVX", 1}, {"USDT", 0}}, "Waiting", {"ABC/NUBX box", "ABC/QVX box"}},
      {{{"NUBX", 2}, {"QVX", 1}, {"USDT", 0}}, "Waiting", {"ABC/QVX box"}},
      {{{"NUBX", 4}, {"QVX", 3}}, "Unlisted", {}},
      {{{"NUBX", 2}, {"QVX", 4}}, "Rejected", {}},
      {{{"NUBX", 1}}, "Listed", {"ABC/NUBX box"}},
      {{}, "New", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    // Another token's entry leads each answer and must count for nothing: in the last case it is
    // the sole entry, and ABC still reads New with no rows.
    TDexTokens states{MakeListing("XYZ", "NUBX", 1)};
    for (const auto& [counter, state] : c.Pairs) states.push_back(MakeListing("ABC", counter, state));
    Answer(states);
    EXPECT_TRUE(form->StatusLayout->isVisibleTo(form));
    EXPECT_EQ(form->TokenStatusLabel->text().toStdString(), c.State);
    EXPECT_EQ(DescribePairRows(form->Rows()), c.Rows);
    // The layout's height follows the row count, so it shrinks to 0 when an answer leaves no rows;
    // the same form goes through the cases one after another.
    EXPECT_EQ(form->PairsLayout->height(), static_cast<int>(c.Rows.size()) * TZMyPairCheckItemFrame::kHeight);
  }
}

// The comparison covers the token's own entries, including those without a row: USDT in state 4
// adds no row, yet its arrival rebuilds the list and unticks NUBX and QVX. Entries of other tokens
// do not disturb the ticks.
TEST_F(EditTokensTest, OnlyTheSameAnswerKeepsTheRowsAndTheirChecks) {
  const TDexTokens first{MakeListing("ABC", "NUBX", 1), MakeListing("ABC", "QVX", 1)};
  const struct {
    const char* Case;
    TDexTokens Next;
    std::vector<std::string> Rows;
  } cases[] = {
      {"the same answer", first, {"ABC/NUBX box ticked", "ABC/QVX box ticked"}},
      {"the same answer among other tokens' entries",
       {MakeListing("XYZ", "NUBX", 0), first[0], first[1]},
       {"ABC/NUBX box ticked", "ABC/QVX box ticked"}},
      {"a pair in another state", {first[0], MakeListing("ABC", "QVX", 5)}, {"ABC/NUBX box"}},
      {"a pair missing", {first[0]}, {"ABC/NUBX box"}},
      {"a pair more", {first[0], first[1], MakeListing("ABC", "USDT", 4)}, {"ABC/NUBX box", "ABC/QVX box"}},
      {"no entry for the token", {MakeListing("XYZ", "NUBX", 1)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TZEditTokensForm* form = OpenWith(first);
    TickAll(form);
    Answer(c.Next);
    EXPECT_EQ(DescribePairRows(form->Rows()), c.Rows);
  }
}

TEST_F(EditTokensTest, ConfirmingSendsOneUnlistingPerCheckedPairInRowOrderThenShowsTheTokenList) {
  TZEditTokensForm* form =
      OpenWith({MakeListing("ABC", "NUBX", 1), MakeListing("ABC", "QVX", 1), MakeListing("ABC", "USDT", 1)});
  const size_t before = UI->Calls.size();
  AskRemoval(form);
  EXPECT_EQ(form->FZConfirmRemoveFrame, nullptr) << "nothing checked asks nothing";
  // Ticked from the bottom up with QVX left out, so the requests expected below, NUBX before USDT,
  // prove that row order decides and not the order of the clicks.
  ClickThroughWindow(form->Rows()[2]);
  ClickThroughWindow(form->Rows()[0]);
  AskRemoval(form);
  ASSERT_TRUE(Asking(form));
  EXPECT_EQ(form->FZConfirmRemoveFrame->QuestionText->text().toStdString(),
            "Are you sure you want to cancel the trading request?");
  EXPECT_TRUE(JournalOf("DEXUnListing").empty());
  ClickThroughWindow(form->FZConfirmRemoveFrame->RemoveRectangle);
  Advance(0.2);
  EXPECT_FALSE(Asking(form));
  EXPECT_EQ(JournalOf("DEXUnListing"),
            (std::vector<std::string>{"DEXUnListing ABC NUBX", "DEXUnListing ABC USDT"}));
  // The toast comes before the change of screen, and the list is opened with an empty pair, which
  // the record shows as a bare slash.
  EXPECT_EQ(CallsFrom(before),
            (std::vector<std::string>{"ShowToastMessage " + GetUIText(TUIText::RequestSending),
                                      "ShowListICOSafe / true"}));
}

// The question closes as it removes: toasts say that the removal went and,
// once the DEX answered it, that it is done.
TEST_F(EditTokensTest, ConfirmingShowsThatTheRemovalWentAndHowItEnded) {
  ExpectAnnouncedUntilTheRequestEnds(
      *Tokens, UI->Calls,
      [this] {
        TZEditTokensForm* form = OpenWith({MakeListing("ABC", "NUBX", 1)});
        ClickThroughWindow(form->Rows()[0]);
        AskRemoval(form);
        ClickThroughWindow(form->FZConfirmRemoveFrame->RemoveRectangle);
        Advance(0.2);
        EXPECT_FALSE(Asking(form));
      },
      "DEXUnListing");
}

// A removal the core cannot send is shown, and the screen stays for another try.
TEST_F(EditTokensTest, ARemovalThatCannotBeSentIsShownAndTheScreenStays) {
  TCaughtExceptions caught;
  // The core's call raises when the removal is sent, that is at the click on the overlay's Remove;
  // opening the form and asking the question still work.
  Tokens->RaiseOn["DEXUnListing"] = [] { Require(false, "the DEX is not connected"); };
  TZEditTokensForm* form = OpenWith({MakeListing("ABC", "NUBX", 1)});
  ClickThroughWindow(form->Rows()[0]);
  AskRemoval(form);
  // Counted after the question is up, so an empty rest means that the failed removal brought
  // neither the sending toast nor the token list.
  const size_t before = UI->Calls.size();
  ClickThroughWindow(form->FZConfirmRemoveFrame->RemoveRectangle);
  Advance(0.2);
  EXPECT_EQ(caught.Messages(), std::vector<std::string>{"the DEX is not connected"});
  EXPECT_EQ(CallsFrom(before), std::vector<std::string>{});
}

TEST_F(EditTokensTest, EveryOtherWayOfDismissingTheQuestionSendsNothing) {
  const struct {
    const char* Case;
    std::function<void(TZEditTokensForm*)> Dismiss;
    std::vector<std::string> Calls;
  } cases[] = {
      {"a tap on the veil",
       [](TZEditTokensForm* f) { ClickThroughWindow(f->FZConfirmRemoveFrame, QPoint(5, 5)); },
       {}},
      {"a tap on the veil, then Remove while it fades",
       [](TZEditTokensForm* f) {
         // The fade advances only after Dismiss returns, so calling the handler straight after the
         // tap hits an overlay that is already closing. It must not send the removal any more.
         ClickThroughWindow(f->FZConfirmRemoveFrame, QPoint(5, 5));
         f->FZConfirmRemoveFrame->RemoveRectangleClick();
       },
       {}},
      {"Back",
       [](TZEditTokensForm* f) { ClickThroughWindow(f->FZConfirmRemoveFrame->ReturnBackRectangle); },
       {}},
      {"the hardware Back key",
       [](TZEditTokensForm* f) {
         // OnKeyUp takes the key by reference and sets it to 0 once the form has used it up.
         uint16_t key = kHardwareBackKey;
         f->OnKeyUp(key);
         EXPECT_EQ(key, 0);
       },
       {}},
      {"Backspace, which opens the main menu",
       [](TZEditTokensForm* f) { QTest::keyClick(f, Qt::Key_Backspace); },
       {"ShowMenu", "SetFirstConnection"}},
  };
  TZEditTokensForm* form = OpenWith({MakeListing("ABC", "NUBX", 1)});
  // A removal confirmed before leaves nothing behind for the next question.
  ClickThroughWindow(form->Rows()[0]);
  AskRemoval(form);
  ClickThroughWindow(form->FZConfirmRemoveFrame->RemoveRectangle);
  Advance(0.2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    form = OpenWith({MakeListing("ABC", "NUBX", 1)});
    ClickThroughWindow(form->Rows()[0]);
    AskRemoval(form);
    ASSERT_TRUE(Asking(form));
    // Cleared because the removal confirmed ahead of the loop left a DEXUnListing entry that would
    // spoil the check for none.
    Tokens->Journal.clear();
    const size_t before = UI->Calls.size();
    c.Dismiss(form);
    Advance(0.2);
    EXPECT_FALSE(Asking(form));
    EXPECT_TRUE(JournalOf("DEXUnListing").empty());
    EXPECT_EQ(CallsFrom(before), c.Calls);
  }
}

TEST_F(EditTokensTest, ANewTokenShowsNoStateAndRemovesNothingUntilItsAnswer) {
  TZEditTokensForm* form = OpenWith({MakeListing("ABC", "NUBX", 1)});
  TickAll(form);
  // The same form object now serves XYZ, so ABC's ticked row must be gone at once; otherwise a
  // removal asked before the answer could concern the wrong token's pairs.
  ShowEditTokens(MakeIco(4, "XYZ"));
  EXPECT_EQ(form->TokenLabel->text(), "XYZ");
  EXPECT_FALSE(form->StatusLayout->isVisibleTo(form));
  EXPECT_TRUE(form->Rows().empty());
  AskRemoval(form);
  EXPECT_EQ(form->FZConfirmRemoveFrame, nullptr);
  // The answer still lists ABC, but the state and the row must come from XYZ's entry alone.
  Answer({MakeListing("ABC", "NUBX", 1), MakeListing("XYZ", "QVX", 1)});
  EXPECT_EQ(form->TokenStatusLabel->text(), "Listed");
  EXPECT_EQ(DescribePairRows(form->Rows()), std::vector<std::string>{"XYZ/QVX box"});
}

TEST_F(EditTokensTest, ShowingAgainClearsTheChecksAndEditPairsOpensTheListingScreen) {
  TZEditTokensForm* form = OpenWith({MakeListing("ABC", "NUBX", 1), MakeListing("ABC", "QVX", 1)});
  TickAll(form);
  // Another screen covers the form and Backward brings it back without a new answer: the rows
  // stay, their ticks do not.
  UI->TUICore::ShowListICO();
  UI->TUICore::Backward();
  QCoreApplication::processEvents();
  ASSERT_EQ(Application().ActiveForm(), form);
  EXPECT_EQ(DescribePairRows(form->Rows()), (std::vector<std::string>{"ABC/NUBX box", "ABC/QVX box"}));
  const size_t before = UI->Calls.size();
  ClickThroughWindow(form->EditPairsRectangle);
  EXPECT_EQ(CallsFrom(before), (std::vector<std::string>{"ShowZTokenTokens ABC"}));
}

}  // namespace
