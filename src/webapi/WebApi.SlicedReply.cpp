#include "WebApi.SlicedReply.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Lib.HTTPContent.h"
#include "Lib.MainLoop.h"
#include "WebApi.HeldReply.h"
#include "WebApi.Types.h"

void ReserveReply(std::string& out, size_t done, size_t total) {
  if (done == 0 || total <= done) return;
  // An eighth more leaves room for parts larger than the first ones.
  const double estimate = double(out.size()) / double(done) * double(total) * 1.125;
  if (estimate < double(out.max_size() / 2)) out.reserve(size_t(estimate));
}

struct TSlicedReplies::TJob {
  Http::TResponse* Response;
  TWriteSlice WriteSlice;
  std::string Out;
  bool Parts;
  bool Running = false;
};

TSlicedReplies::~TSlicedReplies() {
  for (const auto& job : FJobs) {
    ReturnHeldReply(*job->Response);
    if (job->Response->FStreaming) job->Response->AbortParts();
  }
}

void TSlicedReplies::Start(Http::TResponse& response, TWriteSlice writeSlice, bool parts) {
  // The server reuses a connection's response for its next request: a job
  // still writing into it has lost its request.
  Remove(&response);
  auto job = std::make_shared<TJob>(TJob{&response, std::move(writeSlice), {}, parts});
  if (WriteSlice(*job)) {
    response.AddContentJson(job->Out);
    return;
  }
  // A waiting job keeps its first slice until its turn.
  job->Running = HasPlace(response.PeerAddress);
  FJobs.push_back(job);
  HoldReply(response, [this, held = &response] { Remove(held); });
  if (job->Running) Deliver(job, false);
}

bool TSlicedReplies::HasPlace(const std::string& peer) const {
  return RunningCount() < kMaxRunningReplies &&
         (peer.empty() || std::none_of(FJobs.begin(), FJobs.end(), [&](const auto& job) {
            return job->Running && job->Response->PeerAddress == peer;
          }));
}

size_t TSlicedReplies::RunningCount() const {
  return size_t(std::count_if(FJobs.begin(), FJobs.end(), [](const auto& job) { return job->Running; }));
}

void TSlicedReplies::Stop(const std::string& message) {
  const std::string reply = ErrorJSON(message);
  for (const auto& job : std::exchange(FJobs, {})) {
    if (!job->Response->FStreaming) {
      SendHeldReply(*job->Response, reply);
      continue;
    }
    ReturnHeldReply(*job->Response);
    job->Response->AbortParts();
  }
}

void TSlicedReplies::Queue(const std::shared_ptr<TJob>& job) {
  // Only the list owns a job, so a job ended meanwhile is not run, and a live
  // one means this object is alive too.
  ForceQueue([this, weak = std::weak_ptr<TJob>(job)] {
    if (const auto job = weak.lock()) Run(job);
  });
}

void TSlicedReplies::Run(const std::shared_ptr<TJob>& job) {
  bool whole = false;
  try {
    whole = WriteSlice(*job);
  } catch (const std::exception& e) {
    return Fail(job, e.what());
  } catch (...) {
    return Fail(job, "unknown error");
  }
  Deliver(job, whole);
}

bool TSlicedReplies::WriteSlice(TJob& job) {
  return job.WriteSlice(job.Out, TSliceLimit(SliceRecords, std::chrono::steady_clock::now() + SliceTime),
                        !job.Parts || !job.Response->Streams());
}

void TSlicedReplies::Deliver(const std::shared_ptr<TJob>& job, bool whole) {
  Http::TResponse& response = *job->Response;
  if (whole) {
    Remove(&response);
    if (!response.FStreaming) return SendHeldReply(response, job->Out);
    ReturnHeldReply(response);
    return response.SendLastPart(std::move(job->Out));
  }
  if (!job->Parts || !response.Streams()) return Queue(job);
  // The part goes as the JSON body's; the next slice is written once the
  // connection is ready for it, which may be on a later turn than the next.
  if (!response.FStreaming) response.AddContentJson({});
  response.SendPart(std::exchange(job->Out, {}), [this, weak = std::weak_ptr<TJob>(job)] {
    if (const auto job = weak.lock()) Run(job);
  });
}

void TSlicedReplies::Fail(const std::shared_ptr<TJob>& job, const std::string& message) {
  const std::string reply = ErrorJSON(message);
  ApiLog(reply);
  Http::TResponse& response = *job->Response;
  Remove(&response);
  if (!response.FStreaming) return SendHeldReply(response, reply);
  ReturnHeldReply(response);
  response.AbortParts();
}

std::shared_ptr<TSlicedReplies::TJob> TSlicedReplies::Remove(const Http::TResponse* response) {
  for (auto it = FJobs.begin(); it != FJobs.end(); ++it)
    if ((*it)->Response == response) {
      auto job = std::move(*it);
      FJobs.erase(it);
      if (job->Running) {
        const auto next = std::find_if(FJobs.begin(), FJobs.end(), [this](const auto& waiting) {
          return !waiting->Running && HasPlace(waiting->Response->PeerAddress);
        });
        if (next != FJobs.end()) {
          (*next)->Running = true;
          Queue(*next);
        }
      }
      return job;
    }
  return nullptr;
}
