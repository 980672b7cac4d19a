// A node for the network tests: a chain database in a given folder, the
// contracts, the node core and the network facade on its own main loop. It
// writes what the tests poll into "<folder>/status" and ends cleanly on SIGTERM.
// Requests it reports unconfirmed are appended to "<folder>/unconfirmed", one
// line of hexadecimal bytes each.
//
//   node_harness <address> <folder> <server,server,...> [account]
//
// The chain data lives in "<folder>/data", the log in "<folder>/logs". A JSON
// object in ZT_NODE_NET adds its settings to the node's "net" ones.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Crypto.Hex.h"
#include "Lib.Log.h"
#include "Lib.PlainMainLoop.h"
#include "Lib.Timer.h"
#include "Net.Exchange.h"
#include "Smartcontract.Core.h"

namespace {

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  return parts;
}

// "<master count> <server address> <1 server, 0 not> <1 part-block mode, 0 not>",
// replaced whole so that a reader never sees half a line.
void WriteStatus(const std::string& folder, TBlockchain& db, TNetExchange& exchange) {
  int64_t height = 0;
  {
    const std::lock_guard lock(db.Monitor());
    height = db.MasterChain()->Count();
  }
  const std::string file = folder + "/status", temporary = file + ".tmp";
  std::ofstream(temporary) << height << " " << exchange.GetServerAddress() << " "
                           << exchange.Core().IsServer() << " " << exchange.UseRequestPartBlocks() << "\n";
  std::filesystem::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: node_harness <address> <folder> <servers> [account]\n");
    return 2;
  }
  const std::string address = argv[1], folder = argv[2];
  const int64_t account = argc > 4 ? std::stoll(argv[4]) : 0;

  // SIGTERM and SIGINT are taken by one thread that ends the main loop.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  TPlainMainLoop loop;
  SetLogFolder(folder + "/logs");
  std::atomic<bool> signalled{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    signalled = true;
    loop.Terminate();
  });

  {
    TBlockchain db;
    db.Open("testnet", folder + "/data", nullptr);
    TContractCore contracts(db);
    {
      TNetExchange exchange(db, contracts, nullptr);
      exchange.Core().ListenAddress = address;
      exchange.OnHandleException = [](std::exception_ptr e) {
        try {
          std::rethrow_exception(e);
        } catch (const std::exception& error) {
          std::fprintf(stderr, "node: %s\n", error.what());
        }
      };
      nlohmann::json config = {{"servers", SplitAtCommas(argv[3])}, {"net", {{"ip4", address}}}};
      if (const char* net = std::getenv("ZT_NODE_NET"); net != nullptr && *net != 0)
        config["net"].update(nlohmann::json::parse(net));
      exchange.OnTerminate = [&] { loop.Terminate(); };
      exchange.OnTransactionsUnconfirmed = [&](const TData& requests) {
        std::ofstream file(folder + "/unconfirmed", std::ios::app);
        for (const TBytes& request : requests) file << BytesToHex(request) << "\n";
      };
      exchange.DoSwitchNetwork("testnet", config, folder + "/temp");
      exchange.SetAccount(account);
      TTimer status;
      status.SetInterval(100);
      status.OnTimer = [&] { WriteStatus(folder, db, exchange); };
      status.SetEnabled(true);
      loop.Run();
    }
    db.Close();
  }
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
