#pragma once
// A signed request with what its execution needs of its bytes alone worked
// out before it runs: decoded, its digest for the executed-request set, its log
// text, and its signature checked against the sender's key as registered when
// the batch was prepared. All of that is a pure function of the bytes and the
// key, so a batch shares it among worker threads; the key lookups stay on the
// main thread, and the dispatcher checks the signature again when the sender's
// key changed in between (an earlier request of the batch may set it).

#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lib.ParallelRun.h"
#include "Lib.Types.h"
#include "Transaction.Request.h"

class TBlockchain;

struct TPreparedRequest {
  TRequestSign RequestSign;
  TRequest Request;
  std::string CallText;  // ContractCallText of Request
  std::string Digest;    // TExecutedRequests::DigestOf the request bytes
  // The key Verify was given, and what it said; none when nothing was checked.
  std::optional<TBytes> CheckedKey;
  bool SignatureValid = false;
  // What decoding raised; the dispatcher raises it when the request runs.
  std::exception_ptr Failure;

  // Whether RequestSign is signed with `publicKey`: the check made ahead when
  // it was made with that key, else Verify now.
  bool SignedWith(const TBytes& publicKey) const;
};

// Decodes signed-request bytes and works out the rest but the signature (any thread).
TPreparedRequest PrepareRequest(const TBytes& requestSign);
// The same for a request already decoded (any thread).
TPreparedRequest PrepareRequest(TRequestSign requestSign);

// The requests of a batch being prepared on worker threads, from the first
// on, while the main thread executes them in order. The signers' keys are
// looked up when it is made: a key that cannot be read leaves its requests
// unchecked, for their execution to fail in the same lookup.
class TPreparedBatch {
 public:
  // Main thread, while nobody else writes the chains. `batch` must outlive the
  // object unchanged.
  TPreparedBatch(const std::vector<TBytes>& batch, TBlockchain& blockchain);
  TPreparedBatch(const TPreparedBatch&) = delete;
  TPreparedBatch& operator=(const TPreparedBatch&) = delete;

  size_t Size() const { return FPrepared.size(); }
  // The request at `index`, prepared here when no worker has begun it.
  const TPreparedRequest& At(size_t index);

 private:
  void Prepare(size_t index);

  const std::vector<TBytes>& FBatch;
  // The registered key of every signer of the batch, none where the lookup
  // failed (each signer is looked up once); read-only while the run lasts.
  std::unordered_map<int64_t, std::optional<TBytes>> FKeys;
  std::vector<TPreparedRequest> FPrepared;
  // Last: its threads stop before the rest goes.
  std::optional<TParallelRun> FRun;
};
