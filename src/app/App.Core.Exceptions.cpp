// Exception handling: the one place every failure ends in.

#include <exception>
#include <vector>

#include "App.Core.h"
#include "Blockchain.Core.h"
#include "Lib.Log.h"
#include "Lib.UIText.h"
#include "UI.Intf.h"

namespace {

const char* ClassNameOf(const std::exception& e) {
  const auto* known = dynamic_cast<const Exception*>(&e);
  return known != nullptr ? known->ClassName() : "Exception";
}

// The message of the innermost exception nested in `e` that has one; `e`'s own
// when none has.
std::string DeepestMessage(const std::exception& e) {
  std::string result = e.what();
  std::vector<std::exception_ptr> chain;  // keeps every link alive while walked
  const std::exception* current = &e;
  for (;;) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(current);
    if (nested == nullptr || nested->nested_ptr() == nullptr) break;
    chain.push_back(nested->nested_ptr());
    try {
      std::rethrow_exception(chain.back());
    } catch (const std::exception& inner) {
      current = &inner;
    } catch (...) {
      break;
    }
    if (current->what()[0] != '\0') result = current->what();
  }
  return result;
}

}  // namespace

void TAppCore::RunReported(const std::function<void()>& proc) {
  try {
    proc();
  } catch (const std::exception& e) {
    HandleException(e);
  }
}

void TAppCore::HandleException(const std::exception& e) {
  // On record before any reaction, even when a dialog is never answered; a log
  // that cannot be written must not keep the user from seeing the failure.
  try {
    NetLog(std::string(ClassNameOf(e)) + " " + e.what());
  } catch (const std::exception&) {
  }
  if (const auto* damaged = dynamic_cast<const EChainDamaged*>(&e)) {
    DoChainDamaged(damaged->Damage());
    return;
  }
  if (const auto* panic = dynamic_cast<const EPanicException*>(&e)) {
    switch (panic->Code()) {
      case kPanicEnvironment: DoPanic(panic->Message()); return;
      case kPanicCorruptedChain: DoCorrupted(panic->Message()); return;
      case kPanicVersionTooOld:
        DoSetConnected(false);
        UI().ShowMessage(GetUIText(TUIText::VersionTooOld));
        UI().WaitUnlock();
        return;
      case kPanicServerStart:
        DoPanic(GetUIText(TUIText::CannotStartServer) + "\n\n" + panic->Message());
        return;
      default: DoException(DeepestMessage(e)); return;
    }
  }
  if (const auto* require = dynamic_cast<const ERequireException*>(&e)) {
    DoException(require->Message());
    return;
  }
  DoException(DeepestMessage(e));
}

void TAppCore::DoException(const std::string& text) {
  // A worker that holds the chain database's monitor may not wait for the main
  // thread, which may be waiting for that monitor itself.
  if (!IsMainThread() && FBlockchain != nullptr && FBlockchain->Monitor().HeldByThisThread()) {
    Queue([text] {
      if (HasUI()) UI().ShowException(text);
    });
    return;
  }
  Synchronize([&text] { UI().ShowException(text); });
}

void TAppCore::AnswerRefused(const std::vector<std::pair<std::string, std::string>>& refused) {
  for (const auto& [digest, refusal] : refused) {
    FSentRequests.Take(digest, refusal);
    if (WebAccessCore) WebAccessCore->RequestRefused(digest, refusal);
  }
}

void TAppCore::StopNetworking(const std::string& reason) {
  // The chain takes no more: what the server held is refused to its senders,
  // never dropped unanswered.
  if (FNetExchange != nullptr) AnswerRefused(FNetExchange->RefuseHeld(reason));
  FNetExchange.reset();
  SetConnected(false, "");
}

void TAppCore::DoPanic(const std::string& text) {
  StopNetworking(text);
  UI().ShowMessagePanic(text, WhileAlive([this] { Terminate(); }));
}

void TAppCore::DoChainDamaged(const TChainDamage& damage) {
  // The switch stopped at the chains: the user stays on the status screen,
  // where the way out is offered.
  const TChainWayOut wayOut = ChainWayOut(damage);
  NetLog(std::string("Damaged chain's way out: ") + (wayOut == TChainWayOut::Rebuild    ? "rebuild"
                                                     : wayOut == TChainWayOut::Download ? "download"
                                                                                        : "none here"));
  UI().ShowBlockchainStatus();
  UI().ShowChainDamaged(damage.Chain, wayOut);
}

void TAppCore::DoCorrupted(const std::string& text) {
  // Asked before networking stops: with no other server the chain cannot
  // be loaded again, and the question must not promise it. Networking works
  // on another network, or none, while the chains are refused: their own
  // network's configuration tells.
  const bool refused = FBlockchain != nullptr && FBlockchain->Damage() != nullptr;
  bool onlyServer = true;
  if (FNetExchange != nullptr && !refused)
    onlyServer = FNetExchange->IsOnlyServer();
  else if (FBlockchain != nullptr && FBlockchain->Opened())
    onlyServer = !ChainHeldElsewhere();
  StopNetworking(text);
  if (FBlockchain == nullptr || !FBlockchain->Opened()) {
    Terminate();
    return;
  }
  UI().ShowMessageOKCancel(
      "blockchain is corrupted: " + text + "\n\n" +
          GetUIText(onlyServer ? TUIText::ChainCannotBeLoadedAgain : TUIText::BlockchainReloadedAtStart),
      WhileAlive([this](bool ok) {
        const TDefer terminate([this] { Terminate(); });
        // The next start loads the chain again.
        if (ok) FBlockchain->Delete();
      }),
      false);
}
