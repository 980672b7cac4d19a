/*
 * Presses the numbered buttons of the form through its window and compares the requests that reach
 * the core double, in order, with the expected text. A request is journaled first and may then
 * raise through a RaiseOn hook, so a failing call is still counted. A button that has sent stays
 * busy until EndReports closes its report, so a test that presses the same button again must end
 * the reports first. The outcome shows in the button's status line, and errors raised on the way
 * are gathered by TCaughtExceptions.
 */
#include "Form.NetworkInit.h"

#include <QDate>
#include <QPushButton>

#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "WindowClick.h"

namespace {

// The form is made after the base set-up and destroyed before the base teardown. Scope is a member
// declared before Form, so the UI and core doubles outlive the form that calls them.
class NetworkInitTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Form = std::make_unique<TNetworkInitForm>();
  }
  void TearDown() override {
    Form.reset();
    FramesTest::TearDown();
  }
  // The journal of the calls a click on the button made.
  std::vector<std::string> Click(int number) {
    // Both lists are emptied before the press, so the result holds this press alone. It is
    // returned by value and survives the next Click, while the UI's calls have to be read before
    // then.
    Scope.Core->Journal.clear();
    Scope.UI->Calls.clear();
    Form->resize(346, 614);
    Form->show();
    ClickThroughWindow(Form->Button(number));
    return Scope.Core->Journal;
  }

  // An empty refusal ends the requests as done; any other text ends them as refused with that
  // text.
  void EndReports(const std::string& refusal = "") { Scope.Core->EndReports(refusal); }

  TRecordingUIScope Scope;
  std::unique_ptr<TNetworkInitForm> Form;
};

TEST_F(NetworkInitTest, EachButtonSendsItsRequestsInOrder) {
  // Dates travel as whole days counted from 30 December 1899, so 1 January 1900 would be 2.
  const int today = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  const std::string day = std::to_string(today);
  Form->Memo1->setPlainText("hello");
  struct TCase {
    int Button;
    std::vector<std::string> Journal;
  };
  // Amounts are journaled in short floating form: 1000000 reads 1e+06 and 375000000 reads
  // 3.75e+08. Of the three sales only the QVX one ends later than it starts, 1000 days on.
  const TCase cases[] = {
      {1,
       {"DoCrowdsale Zentalor coin Zentalor coin JXT 10 0 0 " + day + ' ' + day + " 1 1 0",
        "DoCrowdsale Vasqen token Vasqen token QVX 7 10000000000 0 " + day + ' ' +
            std::to_string(today + 1000) + " 0.0045 1 0",
        "DoCrowdsale Zentalor USD Zentalor USD NUBX 4 0 0 " + day + ' ' + day + " 1 1 0"}},
      {4, {"AddContract payments system://payments "}},
      {9, {"AddContract Treasury system://treasury "}},
      {8, {"AddContract referral system://epic.referral "}},
      {10, {"AddContract Zentalor Lab system://payments/zentalorlab "}},
      {2, {"AddContract Lotto 6/49 system://epic.lotto649 "}},
      {5, {"AddContract Free DadorUzid system://epic.duzividudever "}},
      {6, {"AddContract DadorUzid system://epic.dadoruzid "}},
      {7, {"AddContract 7Plus system://epic.zorizodur "}},
      {16, {"AddContract Heads and Tails system://coin.games "}},
      {17, {"AddContract Dice system://dice.games "}},
      {3, {"AddNote hello #system 0"}},
      {11, {"MineCoin NUBX 1e+06", "MineCoin ZBTC 1e+06", "MineCoin ZLTC 1e+06"}},
      {12, {"ForgingBySymbol 1198 NUBX 10.59 0", "ForgingBySymbol 1198 NUBX 0.0042 0"}},
      {14, {"BurnToken QVX 3.75e+08"}},
      {15, {"AddTokenToAllAccounts QVX"}},
  };
  // No reports are ended in this loop, which works because each button is pressed only once.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    EXPECT_EQ(Click(c.Button), c.Journal);
  }
  EXPECT_TRUE(Click(13).empty());
  EXPECT_EQ(Scope.UI->Calls, (std::vector<std::string>{"ShowFileExplorer"}));
}

TEST_F(NetworkInitTest, ARowStopsAtItsFirstFailingCall) {
  TCaughtExceptions errors;
  Scope.Core->RaiseOn["DoCrowdsale"] = [] { throw std::runtime_error("duplicate asset JXT"); };
  // The raising call is the one entry; the other two sales of the row are never sent.
  EXPECT_EQ(Click(1).size(), 1u);
  Scope.Core->RaiseOn["MineCoin"] = [] { throw std::runtime_error("must logged in"); };
  EXPECT_EQ(Click(11), (std::vector<std::string>{"MineCoin NUBX 1e+06"}));
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"duplicate asset JXT", "must logged in"}));
}

// The kit's buttons, captioned from the text tables; "&" is shown as written.
TEST_F(NetworkInitTest, TheButtonsAreTheKitsAndTheirCaptionsReadAsWritten) {
  // findChildren matches subclasses too, so an empty list means that no button here derives from
  // QPushButton.
  EXPECT_TRUE(Form->findChildren<QPushButton*>().isEmpty());
  EXPECT_EQ(Form->NavigationBar->Caption->text().toStdString(), "Network Init");
  const struct {
    int Button;
    const char* Caption;
  } cases[] = {{13, "File Explorer"},
               {1, "Create tokens JXT & QVX"},
               {4, "Create payments contract"},
               {9, "Create treasury contract"},
               {10, "Create payments/zentalorlab contract"},
               {7, "Create zorizodur contract"},
               {16, "Create coin games contract"},
               {17, "Create dice games contract"},
               {11, "mine 1000000 NUBX"},
               {12, "fix #1"}};
  for (const auto& c : cases) EXPECT_EQ(KitCaption(Form->Button(c.Button)).toStdString(), c.Caption);
}

TEST_F(NetworkInitTest, MiningSkipsTheWrappedCoinsOfANetworkWithoutThem) {
  TCaughtExceptions errors;
  Scope.Core->RaiseOn["MineCoin"] = [this] {
    // The hook runs once the call is journaled, so the last entry is the call in progress.
    // "MineCoin " takes 9 characters, so substr(9, 4) of "MineCoin ZBTC 1e+06" gives ZBTC.
    const std::string& call = Scope.Core->Journal.back();
    if (call != "MineCoin NUBX 1e+06") throw std::runtime_error("unknown coin " + call.substr(9, 4));
  };
  EXPECT_EQ(Click(11),
            (std::vector<std::string>{"MineCoin NUBX 1e+06", "MineCoin ZBTC 1e+06", "MineCoin ZLTC 1e+06"}));
  // The streamed part is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(errors.Messages().empty()) << errors.Messages().front();
  // Frees button 11, which would otherwise still be busy and send nothing at the second press.
  EndReports();
  // The same coin now fails for another reason, and the row stops there: NUBX and ZBTC are
  // journaled, ZLTC is not. Only an unknown coin is passed over.
  Scope.Core->RaiseOn["MineCoin"] = [this] {
    if (Scope.Core->Journal.back() == "MineCoin ZBTC 1e+06") throw std::runtime_error("must logged in");
  };
  EXPECT_EQ(Click(11).size(), 2u);
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"must logged in"}));
}

// A sending button is busy from its press until the core reports the end of
// what it sent: a second press sends nothing; then the line under it tells
// how it ended, and the button sends again.
TEST_F(NetworkInitTest, AButtonIsBusyUntilItsRequestsEndAndThenSaysHowTheyEnded) {
  TCaughtExceptions errors;
  const struct {
    int Button;
    std::string Refusal, Shown;
  } cases[] = {
      {11, "", "Done: the network has processed it"},
      {4, "duplicate contract \"system://payments\"", "duplicate contract \"system://payments\""},
      {9, "", "Done: the network has processed it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    EXPECT_FALSE(Click(c.Button).empty());
    EXPECT_FALSE(Form->Button(c.Button)->isEnabled());
    EXPECT_EQ(Form->Status(c.Button)->text().toStdString(), "Sending…");
    EXPECT_TRUE(Click(c.Button).empty()) << "sent twice";
    // Button 11 sends three requests, yet one report covers them all.
    ASSERT_EQ(Scope.Core->OpenReports.size(), 1u);
    EndReports(c.Refusal);
    EXPECT_TRUE(Form->Button(c.Button)->isEnabled());
    EXPECT_EQ(Form->Status(c.Button)->text().toStdString(), c.Shown);
    EXPECT_FALSE(Click(c.Button).empty()) << "sends again";
    // Closes the report of the repeated press, so that the next case again finds exactly one open.
    EndReports();
  }
  // A call that fails frees the button at once and says why there too.
  Scope.Core->RaiseOn["BurnToken"] = [] { throw std::runtime_error("insufficient funds"); };
  EXPECT_EQ(Click(14).size(), 1u);
  EXPECT_TRUE(Form->Button(14)->isEnabled());
  EXPECT_EQ(Form->Status(14)->text().toStdString(), "insufficient funds");
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{"insufficient funds"});
  // The explorer sends nothing and has no status.
  EXPECT_THROW(Form->Status(13), std::out_of_range);
}

TEST_F(NetworkInitTest, AnEmptyMemoSendsAnEmptyNote) {
  // The two spaces after AddNote enclose the empty text: the note is sent, not skipped.
  EXPECT_EQ(Click(3), (std::vector<std::string>{"AddNote  #system 0"}));
}

}  // namespace
