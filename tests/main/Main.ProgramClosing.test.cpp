// The program as the network's server, ended right after it took requests,
// by SIGTERM or by the loss of its display (the X server ended): either way it
// stops in order, the batch it held runs before it closes, and every request
// it took is in its chain afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Blockchain.Core.h"
#include "Crypto.RSA.h"
#include "Loopback.h"
#include "MainTestSupport.h"
#include "ProgramPeer.h"
#include "Queries.Account.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"

using namespace std::chrono_literals;

namespace {

// A display of its own for the program, which the test may end: Xvfb started
// by the screen tests' fixture script; stopped, if still running, as the case ends.
struct TOwnDisplay {
  std::string State;
  explicit TOwnDisplay(std::string state) : State(std::move(state)) {}
  ~TOwnDisplay() { Script("stop"); }
  int Script(const std::string& action) const {
    return std::system(
        ("'" ZT_SOURCE_DIR "/tests/ui/xvfb.sh' " + action + " '" + State + "' >/dev/null 2>&1").c_str());
  }
  std::string Name() const {
    const std::string number = ReadFile(State + "/display");
    return ":" + number.substr(0, number.find('\n'));
  }
  void End() const {
    const pid_t server = pid_t(std::stol(ReadFile(State + "/pid")));
    kill(server, SIGKILL);
  }
};

// How the program is ended right after it took the requests.
enum class TEnding { Signal, DisplayLost };

void TheBatchTheServerHoldsRunsBeforeItEnds(TEnding ending) {
  TTempFolder temp("zt_main_closing");
  const std::string networks = temp.File("data/" ZT_BUNDLE_IDENTIFIER "/networks");
  CreateLocalNetwork(networks);
  const std::string address = Loopback(29, 22);
  MoveLocalNetwork(networks, address);
  std::ofstream(networks + "/use", std::ios::binary) << "local";
  std::map<std::string, std::optional<std::string>> env = {
      {"XDG_DATA_HOME", temp.File("data")}, {"HOME", temp.File("home")}, {"QT_QPA_PLATFORM", "offscreen"}};
  std::optional<TOwnDisplay> display;
  if (ending == TEnding::DisplayLost) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    display.emplace(temp.File("display"));
    ASSERT_EQ(display->Script("start"), 0) << "Xvfb did not start";
    env["QT_QPA_PLATFORM"] = "xcb";
    env["DISPLAY"] = display->Name();
  }
  const pid_t pid = StartProgram(ProgramPath(), env, temp.File("stderr"));
  // A case that failed half-way leaves no program behind.
  struct TEnd {
    pid_t Pid;
    ~TEnd() { WaitForExit(Pid, 0s); }
  } end{pid};

  // Registrations of new accounts, each signed with its own new key.
  std::vector<std::string> emails;
  std::vector<TBytes> requests;
  {
    TBlockchain scratch;
    scratch.Open("local", temp.File("scratch"), nullptr);
    TQueriesCore queries(scratch);
    TTransactionCore builder(scratch, queries);
    for (int i = 0; i < 6; ++i) {
      emails.push_back("closing" + std::to_string(i) + "@example.com");
      builder.SetPrivateKey(0, NewRSAKey());
      requests.push_back(builder.GetRequestRegistrationLight(0, "*", emails.back(), "secret", "", 0));
    }
  }

  TPlainMainLoop loop;
  std::unique_ptr<TProgramPeer> peer;
  // The node holds the role once a batch of the first request comes back as blocks.
  ASSERT_TRUE(SendUntil(
      loop, peer, Loopback(29, 23), address, {requests[0]},
      [&] {
        return peer != nullptr && peer->Got({BLOCKS_DATA, BLOCKS_ZIPDATA});
      },
      90s))
      << "the node produced no batch: " << ReadFile(temp.File("stderr"));
  peer->Received.clear();
  peer->SendRequests(std::vector<TBytes>(requests.begin() + 1, requests.end()));
  ASSERT_TRUE(loop.RunUntil([&] { return peer->Got({ECHO}); }, 10s)) << "the requests were not taken";
  // Within the batch's window: without the held batch's run they would be lost.
  if (ending == TEnding::Signal)
    kill(pid, SIGTERM);
  else
    display->End();
  const std::optional<int> status = WaitForExit(pid, 60s);
  ASSERT_TRUE(status.has_value()) << "still running after it was ended";
  const std::string errors = ReadFile(temp.File("stderr"));
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ": " << errors;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << errors;
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  peer.reset();

  TBlockchain chain;
  chain.Open("local", networks + "/local/data", nullptr);
  TQueriesAccount accounts(chain);
  for (const std::string& email : emails) EXPECT_NE(accounts.GetByEmail(email).AccountID, 0) << email;
}

TEST(ProgramClosing, TheBatchTheServerHoldsRunsBeforeItEndsOnSIGTERM) {
  TheBatchTheServerHoldsRunsBeforeItEnds(TEnding::Signal);
}

TEST(ProgramClosing, TheBatchTheServerHoldsRunsBeforeItEndsWhenItsDisplayIsLost) {
  TheBatchTheServerHoldsRunsBeforeItEnds(TEnding::DisplayLost);
}

}  // namespace
