#include "DEX.QueueSign.h"

#include <cmath>
#include <exception>

#include "Blockchain.DataTypes.h"
#include "Crypto.RSA.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"

// What the workers and the posted hand-overs share; a hand-over may run on the
// main thread after the queue is gone and then does nothing.
struct TQueueSign::TShared {
  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<TRequestSign> Requests;
  size_t Capacity = kQueueSignInitialSize;
  bool ShutDown = false;  // destruction: drop everything, end at once
  TBytes PrivateKey;
  TEndWork EndWork;
};

TQueueSign::TQueueSign(int32_t countThreadSign, TBytes privateKey, TEndWork endWork)
    : FShared(std::make_shared<TShared>()), FCountThreadSign(countThreadSign) {
  FShared->PrivateKey = std::move(privateKey);
  FShared->EndWork = std::move(endWork);
  for (int32_t i = 0; i < countThreadSign; ++i) {
    FWorkers.emplace_back([this] { Work(); });
  }
}

TQueueSign::~TQueueSign() {
  size_t dropped = 0;
  {
    const std::lock_guard lock(FShared->Lock);
    FShared->ShutDown = true;
    dropped = FShared->Requests.size();
    FShared->Requests.clear();
  }
  FShared->Changed.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
  if (dropped) WriteLog("dex_server", std::to_string(dropped) + " payouts not signed were dropped");
}

bool TQueueSign::PushRequestSign(TRequestSign request) {
  bool result = true;
  {
    const std::lock_guard lock(FShared->Lock);
    if (int64_t(FShared->Requests.size()) >= int64_t(FMaxSize) - FCountThreadSign - 1) {
      const int32_t grow = int32_t(std::lround(FMaxSize * 0.2));
      FMaxSize += grow;
      FShared->Capacity += size_t(grow);
      result = false;
    }
    // The capacity grows before it is reached; a queue without workers only
    // ever grows, as the requests are never taken.
    FShared->Requests.push_back(std::move(request));
  }
  FShared->Changed.notify_one();
  return result;
}

int32_t TQueueSign::Length() const {
  const std::lock_guard lock(FShared->Lock);
  return int32_t(FShared->Requests.size());
}

void TQueueSign::Work() {
  const std::shared_ptr<TShared> shared = FShared;
  for (;;) {
    TRequestSign request;
    {
      std::unique_lock lock(shared->Lock);
      shared->Changed.wait(lock, [&] { return shared->ShutDown || !shared->Requests.empty(); });
      if (shared->ShutDown || shared->Requests.empty()) break;
      request = std::move(shared->Requests.front());
      shared->Requests.pop_front();
    }
    try {
      const TBlockHash digest = TBlockHash::Create(request.Request);
      request.Sign = RSASignData(shared->PrivateKey, digest.ToBytes());
      if (request.Sign.empty()) throw EConvertError("empty signature");
    } catch (const std::exception& e) {
      WriteLog("dex_server", std::string("a payout was dropped: signing failed: ") + e.what());
      continue;
    }
    // The hand-over: the handler runs on the main thread while this worker
    // waits, so that at most one payout per worker is in flight.
    auto done = std::make_shared<bool>(false);
    auto failed = std::make_shared<std::string>();
    Queue([shared, done, failed, request = std::move(request)] {
      {
        const std::lock_guard lock(shared->Lock);
        if (shared->ShutDown) return;
      }
      try {
        shared->EndWork(request);
      } catch (const std::exception& e) {
        *failed = e.what();
      } catch (...) {
        *failed = "unknown error";
      }
      {
        const std::lock_guard lock(shared->Lock);
        *done = true;
      }
      shared->Changed.notify_all();
    });
    std::unique_lock lock(shared->Lock);
    shared->Changed.wait(lock, [&] { return *done || shared->ShutDown; });
    if (!failed->empty()) WriteLog("dex_server", "a payout was dropped: sending failed: " + *failed);
    if (shared->ShutDown) break;
  }
}
