#include "Data.Webhook.h"

#include <algorithm>
#include <exception>

#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Lib.Config.h"
#include "Lib.JSON.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "WebApi.BlockToJSON.h"
#include "Webhook.Post.h"

namespace {

constexpr const char* kWebhookKey = "data_webhook";
constexpr const char* kMasterIndexKey = "data_master_index";

void DataWebhookLog(const std::string& text) { WriteLog("datawebhook", text); }

}  // namespace

struct TDataWebhook::TPost {
  explicit TPost(const TValuesStorage& values) : Values(values) {}

  // The document a single pass over the whole window would write, byte for
  // byte, put together here rather than on the main thread.
  void BuildBody() {
    size_t size = 16;
    for (const auto& [name, pieces] : Chains) {
      size += name.size() + 32;
      for (const std::string& piece : pieces) size += piece.size() + 1;
    }
    Body.reserve(size);
    Body = "{\"changes\":[";
    for (size_t i = 0; i < Chains.size(); ++i) {
      if (i > 0) Body += ',';
      Body += "{\"name\":";
      Body += JSONQuote(Chains[i].first);
      Body += ",\"data\":[";
      for (size_t p = 0; p < Chains[i].second.size(); ++p) {
        if (p > 0) Body += ',';
        Body += Chains[i].second[p];
      }
      Body += "]}";
      Chains[i].second = {};
    }
    Body += "]}";
  }

  // Each chain's data name and the text of its blocks, a piece per slice, in chain order.
  std::vector<std::pair<std::string, std::vector<std::string>>> Chains;
  std::string URL, Body, CAFile;
  // Where the position confirmed goes, as the store was when the POST began,
  // and that position.
  TValuesStorage Values;
  int64_t NextIndex = 0;
  std::atomic<bool> Stop{false};
  // The POST failed; or it was confirmed and the position's save failed.
  std::exception_ptr Failure, SaveFailure;
  std::thread Thread;
};

TDataWebhook::TDataWebhook(TBlockchain& blockchain, TValuesStorage& valuesStorage, std::string caFile)
    : FBlockchain(blockchain),
      FValuesStorage(valuesStorage),
      FCAFile(std::move(caFile)),
      FSelf(std::make_shared<TDataWebhook*>(this)) {}

TDataWebhook::~TDataWebhook() { Stop(); }

void TDataWebhook::Stop() {
  ++FGeneration;
  FBuilding = false;
  FChainData.clear();
  if (FPost == nullptr) return;
  // The transfer looks at Stop at least once a second; its outcome is dropped.
  FPost->Stop = true;
  if (FPost->Thread.joinable()) FPost->Thread.join();
  FPost.reset();
}

void TDataWebhook::DoSwitchNetwork(const std::string&, const nlohmann::json&) {
  Stop();
  FWebhook = FValuesStorage.GetText(kWebhookKey);
  FMasterIndex = FValuesStorage.GetInt64(kMasterIndexKey);
  if (FValuesStorage.Get(kMasterIndexKey).empty()) {
    // No position yet: from the chain's end, kept so that a restart misses nothing.
    FMasterIndex = FBlockchain.MasterChain()->Count();
    if (!FWebhook.empty()) FValuesStorage.SaveInt64(kMasterIndexKey, FMasterIndex);
  }
  if (!FWebhook.empty())
    DataWebhookLog("Use Webhook: " + FWebhook + " (index=" + std::to_string(FMasterIndex) + ")");
}

void TDataWebhook::SetWebhook(const std::string& url, int64_t masterIndex) {
  if (!url.empty() && !IsWebhookURL(url)) RaiseError("invalid webhook url");
  if (masterIndex < 0) RaiseError("invalid master index");
  Stop();
  FValuesStorage.SaveText(kWebhookKey, url);
  FWebhook = url;
  FValuesStorage.SaveInt64(kMasterIndexKey, masterIndex);
  FMasterIndex = masterIndex;
  DataWebhookLog("Set Webhook: " + url + " (index=" + std::to_string(masterIndex) + ")");
  DoWebhook();
}

void TDataWebhook::DoWebhook() {
  if (FWebhook.empty() || Busy()) return;
  FReadMasterIndex = std::min(FMasterIndex + kDataWebhookWindow - 1, FBlockchain.MasterChain()->Count() - 1);
  if (FReadMasterIndex < FMasterIndex) return;
  FBuilding = true;
  FSliceStart = FMasterIndex;
  FChainData.assign(FBlockchain.Chains().size(), {});
  BuildSlice(FGeneration);
}

void TDataWebhook::BuildSlice(uint64_t generation) {
  if (generation != FGeneration || !FBuilding) return;
  const int64_t end = std::min(FSliceStart + FSliceEntries - 1, FReadMasterIndex);
  const auto begin = std::chrono::steady_clock::now();
  try {
    FBlockchain.PrepareGetPartBlocks(FSliceStart, end);
    const auto& chains = FBlockchain.Chains();
    for (size_t i = 0; i < chains.size(); ++i) {
      TChain& chain = *chains[i];
      if (!chain.Distributed() || !chain.ExistRangeData()) continue;
      TJSON element;
      ChainToJSON(chain, element);
      // One piece per slice: the text never moves as it grows.
      std::string text;
      for (const TJSON& block : element["data"]) {
        if (!text.empty()) text += ',';
        text += JSONText(block);
      }
      if (!text.empty()) FChainData[i].push_back(std::move(text));
    }
  } catch (const std::exception&) {
    // The delivery is built again at the next batch of blocks.
    FBlockchain.RememberCount();
    FBuilding = false;
    FChainData.clear();
    DataWebhookLog(DescribeException(std::current_exception()));
    return;
  }
  // No range stays set for whoever reads the chains next.
  FBlockchain.RememberCount();
  const auto spent =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
  // At most twice the last slice: entries list ever more blocks further on, and
  // a slice sized from a sparse one would hold the loop for long.
  FSliceEntries =
      std::clamp<int64_t>(FSliceEntries * kDataWebhookTurn.count() / std::max<int64_t>(spent.count(), 1), 1,
                          std::min(2 * FSliceEntries, kDataWebhookMaxSlice));
  FSliceStart = end + 1;
  if (FSliceStart <= FReadMasterIndex) {
    ForceQueue([self = std::weak_ptr<TDataWebhook*>(FSelf), generation] {
      if (const auto webhook = self.lock()) (*webhook)->BuildSlice(generation);
    });
    return;
  }
  FBuilding = false;
  StartPost();
}

void TDataWebhook::StartPost() {
  auto post = std::make_shared<TPost>(FValuesStorage);
  const auto& chains = FBlockchain.Chains();
  for (size_t i = 0; i < FChainData.size(); ++i)
    if (!FChainData[i].empty()) post->Chains.emplace_back(chains[i]->DataName(), std::move(FChainData[i]));
  FChainData.clear();
  if (post->Chains.empty()) return;

  DataWebhookLog("Send changes (index=" + std::to_string(FMasterIndex) + "-" +
                 std::to_string(FReadMasterIndex) + ") to " + FWebhook);
  post->URL = FWebhook;
  post->CAFile = FCAFile;
  post->NextIndex = FReadMasterIndex + 1;
  FPost = post;
  post->Thread = std::thread([post, self = std::weak_ptr<TDataWebhook*>(FSelf)] {
    try {
      post->BuildBody();
      const THttpAnswer answer =
          PostWebhook(post->URL, post->Body, post->CAFile, [&post] { return post->Stop.load(); });
      if (!post->Stop) DataWebhookLog("Response: " + LogExcerpt(answer.Body));
      CheckWebhookReply(answer);
    } catch (const std::exception&) {
      post->Failure = std::current_exception();
    }
    // The confirmed position is saved here rather than on the main thread:
    // the save waits for the disk. A stopped POST's outcome is dropped, as its
    // completion is, and the position stays where it was.
    if (!post->Failure && !post->Stop) {
      try {
        post->Values.SaveInt64(kMasterIndexKey, post->NextIndex);
      } catch (const std::exception&) {
        post->SaveFailure = std::current_exception();
      }
    }
    Queue([self, post] {
      if (const auto webhook = self.lock()) (*webhook)->PostEnded(post);
    });
  });
}

void TDataWebhook::PostEnded(const std::shared_ptr<TPost>& post) {
  if (post != FPost) return;  // stopped: neither confirmed nor logged
  if (post->Thread.joinable()) post->Thread.join();
  FPost.reset();
  if (post->Failure) {
    DataWebhookLog(DescribeException(post->Failure));
    return;
  }
  FMasterIndex = post->NextIndex;
  // The entries were delivered: the next window follows them. A position that
  // did not reach the disk is saved with the next confirmation; until then a
  // restart sends these entries again.
  if (post->SaveFailure) DataWebhookLog(DescribeException(post->SaveFailure));
  DoWebhook();
}
