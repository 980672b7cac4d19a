// The program as the network's server, ended by SIGTERM right after it took
// requests: the batch it held runs before it closes, so every request it took
// is in its chain afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <optional>

#include "Blockchain.Core.h"
#include "Crypto.RSA.h"
#include "Lib.PlainMainLoop.h"
#include "Loopback.h"
#include "MainTestSupport.h"
#include "Net.Protocol.h"
#include "Net.Stream.h"
#include "Net.StreamSocket.h"
#include "Queries.Account.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"

using namespace std::chrono_literals;

namespace {

// A peer of the program's node that keeps every package it receives.
struct TProgramPeer {
  TStreamSocket Socket;
  std::vector<TPackage> Received;

  TProgramPeer(const std::string& from, const std::string& to) {
    Socket.OnReceived = [this](TTCPSocket&) {
      std::vector<TPackage> packages;
      Socket.DataStream->ReadPackages(packages);
      Received.insert(Received.end(), packages.begin(), packages.end());
    };
    // The node closes as it ends; that is no failure.
    Socket.OnExcept = [](TTCPSocket&) {};
    Socket.SourceAddress = from;
    Socket.Connect(to, kNetPort);
  }
  bool Got(std::initializer_list<int32_t> codes) const {
    for (const TPackage& p : Received)
      for (int32_t code : codes)
        if (p.typ == code) return true;
    return false;
  }
  // The requests in one message, and an echo behind them: its answer comes in
  // the turn in which the node took them.
  void SendRequests(const std::vector<TBytes>& requests) {
    TNetStream body;
    body.WriteHeader(int32_t(requests.size() + 1));
    for (const TBytes& r : requests) body.WritePackage(int32_t(r.size()), UNCONFIRMED_TRANSACTIONS, r.data());
    const std::string echo = "taken";
    body.WritePackage(int32_t(echo.size()), ECHO, echo.data());
    Socket.SendStream(body);
  }
};

TEST(ProgramClosing, TheBatchTheServerHoldsRunsBeforeItEndsOnSIGTERM) {
  TTempFolder temp("zt_main_closing");
  const std::string networks = temp.File("data/" ZT_BUNDLE_IDENTIFIER "/networks");
  CreateLocalNetwork(networks);
  const std::string address = Loopback(29, 22);
  MoveLocalNetwork(networks, address);
  std::ofstream(networks + "/use", std::ios::binary) << "local";
  const pid_t pid = StartProgram(
      ProgramPath(),
      {{"XDG_DATA_HOME", temp.File("data")}, {"HOME", temp.File("home")}, {"QT_QPA_PLATFORM", "offscreen"}},
      temp.File("stderr"));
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
  const auto until = std::chrono::steady_clock::now() + 90s;
  // The node holds the role once a batch of the first request comes back as blocks.
  while (peer == nullptr || !peer->Got({BLOCKS_DATA, BLOCKS_ZIPDATA})) {
    ASSERT_LT(std::chrono::steady_clock::now(), until)
        << "the node produced no batch: " << ReadFile(temp.File("stderr"));
    if (peer == nullptr || !peer->Socket.Connected()) {
      peer = std::make_unique<TProgramPeer>(Loopback(29, 23), address);
      loop.RunUntil([&] { return peer->Socket.Connected(); }, 1s);
      if (peer->Socket.Connected()) peer->SendRequests({requests[0]});
    }
    loop.RunUntil([&] { return peer->Got({BLOCKS_DATA, BLOCKS_ZIPDATA}); }, 500ms);
  }
  peer->Received.clear();
  peer->SendRequests(std::vector<TBytes>(requests.begin() + 1, requests.end()));
  ASSERT_TRUE(loop.RunUntil([&] { return peer->Got({ECHO}); }, 10s)) << "the requests were not taken";
  // Within the batch's window: without the held batch's run they would be lost.
  kill(pid, SIGTERM);
  const std::optional<int> status = WaitForExit(pid, 60s);
  ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0) << ReadFile(temp.File("stderr"));
  peer.reset();

  TBlockchain chain;
  chain.Open("local", networks + "/local/data", nullptr);
  TQueriesAccount accounts(chain);
  for (const std::string& email : emails) EXPECT_NE(accounts.GetByEmail(email).AccountID, 0) << email;
}

}  // namespace
