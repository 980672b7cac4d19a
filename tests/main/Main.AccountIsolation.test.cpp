// Two accounts' sessions through every screen the program builds, on the
// one-machine network in this process (127.0.29.19, .26, .27): the first account's
// session ends by its log-out, by a change of account, and by a switch to a
// second network; the next session's screens show nothing of it.
#include <algorithm>
#include <filesystem>

#include "AccountIsolationWalk.h"

namespace {

class AccountIsolationWalk : public TAccountIsolationWalkTest {
 protected:
  using TAccountIsolationWalkTest::TAccountIsolationWalkTest;
  // A second one-machine network beside "local": a chain of its own, served
  // by this node on the same address (a running listener stays where it is
  // across a switch).
  static void CreateSecondNetwork(const std::string& name) {
    const std::string folder = NetworksFolder() + "/" + name;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(NetworksFolder() + "/local/config", folder + "/config");
  }
};
// One suite a way the session ends, each a walk of its own on addresses of
// its own, so that the three run side by side.
class AccountIsolationLogOutWalk : public AccountIsolationWalk {
 protected:
  AccountIsolationLogOutWalk() : AccountIsolationWalk(19, 119) {}
};
class AccountIsolationChangeWalk : public AccountIsolationWalk {
 protected:
  AccountIsolationChangeWalk() : AccountIsolationWalk(26, 126) {}
};
class AccountIsolationSwitchWalk : public AccountIsolationWalk {
 protected:
  AccountIsolationSwitchWalk() : AccountIsolationWalk(27, 127) {}
};

TEST_F(AccountIsolationLogOutWalk, NothingOfTheFirstAccountAfterItsLogOut) {
  ASSERT_NE(SetUpFirstAccount(), nullptr);
  ASSERT_FALSE(HasFatalFailure());
  OpenEndAndScan([&] {
    // Back on the main menu, the log-out and the next account's log-in.
    FUI->ShowMenu();
    ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
    SettleAnimations();
    ASSERT_NE(SwitchTo(isolation::kNext), nullptr);
    ASSERT_EQ(Core().GetAccountID(), 3);
  });
  ASSERT_FALSE(HasFatalFailure());
  NothingAskedWasSent();
}

TEST_F(AccountIsolationChangeWalk, NothingOfTheFirstAccountAfterAnAccountChange) {
  ASSERT_NE(SetUpFirstAccount(), nullptr);
  ASSERT_FALSE(HasFatalFailure());
  OpenEndAndScan([&] {
    // The questions left open lie over every screen, the accounts list too:
    // a user answers them before reaching it, and so does the walk.
    for (int left = 4; left > 0 && !OpenKitDialogs().empty(); --left) {
      SettleAnimations();
      ASSERT_NO_FATAL_FAILURE(Click(OpenKitDialogs().back()->Frame()->CancelButton()));
    }
    ASSERT_TRUE(OpenKitDialogs().empty());
    // The accounts list while the first account is logged in, and the next
    // one's log-in from it.
    FUI->ShowSelectAccount();
    SettleAnimations();
    ASSERT_NE(LogIn(isolation::kNext), nullptr);
    ASSERT_EQ(Core().GetAccountID(), 3);
  });
  ASSERT_FALSE(HasFatalFailure());
  NothingAskedWasSent();
}

TEST_F(AccountIsolationSwitchWalk, NothingOfTheFirstNetworkAfterASwitch) {
  ASSERT_NE(SetUpFirstAccount(), nullptr);
  ASSERT_FALSE(HasFatalFailure());
  CreateSecondNetwork("second");
  OpenEndAndScan([&] {
    // The switch, and an account of the second network registered and logged in.
    Core().DoSwitchNetwork("second");
    ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 90s)) << Asked();
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->Rectangle2));
    ASSERT_NO_FATAL_FAILURE(Register("dave@example.com"));
    ASSERT_NE(LogIn("dave@example.com"), nullptr);
    ASSERT_EQ(Core().Network(), "second");
  });
  ASSERT_FALSE(HasFatalFailure());
  // The second network's chain holds nothing of the first's.
  for (const char* mark : {isolation::kContractMark, isolation::kAskedContractMark, isolation::kStoredMark,
                           isolation::kTokenSymbolMark})
    EXPECT_EQ(Holding(ChainTexts(), mark), 0u) << mark << " on the second network";

  // Back on the first network, what the first account left on chain is
  // there as it was, and its next account sent nothing it asked for.
  const auto readyReports = [&] { return std::ranges::count(FUI->Asked, "HideWaitingBlockchain"); };
  const auto readyBefore = readyReports();
  Core().DoSwitchNetwork("local");
  ASSERT_TRUE(RunUntil([&] { return Core().Network() == "local" && Active<TStartForm>() != nullptr; }, 90s))
      << Asked();
  // Its user goes on to the accounts list at once, before the chains are ready.
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->StartWorkRectangle));
  ASSERT_NE(Active<TAccountsForm>(), nullptr) << Asked();
  // The chains are read again from their files, and ready.
  EXPECT_TRUE(RunUntil(
      [&] {
        const std::set<std::string> chain = ChainTexts();
        return Holding(chain, isolation::kContractMark) == 1 && Holding(chain, isolation::kStoredMark) == 1 &&
               readyReports() > readyBefore;
      },
      90s))
      << testing::PrintToString(ChainTexts()) << "; " << Asked();
  SettleAnimations();
  // The ready chains leave the user where they are; the first account logs in.
  ASSERT_NE(Active<TAccountsForm>(), nullptr) << ActiveFormName() << "; " << Asked();
  ASSERT_NE(LogIn(isolation::kFirst), nullptr) << Asked();
  ASSERT_EQ(Core().GetAccountID(), 2);
  EXPECT_TRUE(RunUntil([&] { return Core().GetBalance("QVX", false) == FFirstQVX; }, 30s))
      << static_cast<double>(Core().GetBalance("QVX", false)) << " QVX, not "
      << static_cast<double>(FFirstQVX);
  EXPECT_EQ(Core().GetBalance("QVX", false) - Core().GetBalance("QVX", true), FFirstStaked);
  NothingAskedWasSent();
  // Connections the switches ended are ended on purpose: no error reaches the user.
  EXPECT_EQ(std::ranges::count_if(FUI->Asked,
                                  [](const std::string& call) { return call.starts_with("ShowException"); }),
            0)
      << Asked();
}

}  // namespace
