/*
 * Works out ahead of execution what a signed request needs: its decoded form, log text, digest and
 * signature check. For a batch, the constructor reads the signers' keys and then starts the run,
 * whose workers fill one slot per request; At waits for a slot before returning it. Failures stay
 * in the slot instead of escaping a worker.
 */
#include "Smartcontract.Prepared.h"

#include <utility>

#include "Blockchain.Account.h"
#include "Smartcontract.Core.h"
#include "Smartcontract.Executed.h"

namespace {

void Complete(TPreparedRequest& prepared) {
  try {
    prepared.Request = TRequest::FromBytes(prepared.RequestSign.Request);
    prepared.CallText = ContractCallText(prepared.Request);
    prepared.Digest = TExecutedRequests::DigestOf(prepared.RequestSign.Request);
  } catch (...) {
    prepared.Failure = std::current_exception();
  }
}

}  // namespace

bool TPreparedRequest::SignedWith(const TBytes& publicKey) const {
  if (CheckedKey && *CheckedKey == publicKey) return SignatureValid;
  return RequestSign.Verify(publicKey);
}

TPreparedRequest PrepareRequest(const TBytes& requestSign) {
  TPreparedRequest prepared;
  try {
    prepared.RequestSign = TRequestSign::FromBytes(requestSign);
  } catch (...) {
    prepared.Failure = std::current_exception();
    return prepared;
  }
  Complete(prepared);
  return prepared;
}

TPreparedRequest PrepareRequest(TRequestSign requestSign) {
  TPreparedRequest prepared;
  prepared.RequestSign = std::move(requestSign);
  Complete(prepared);
  return prepared;
}

TPreparedBatch::TPreparedBatch(const std::vector<TBytes>& batch, TBlockchain& blockchain)
    : FBatch(batch), FPrepared(batch.size()) {
  // The chains are read here alone: worker threads get the keys as bytes.
  for (const TBytes& request : batch) {
    const std::optional<int64_t> accountID = TRequestSign::AccountIDOf(request);
    // A new account signs with the key it carries.
    if (!accountID || *accountID == 0 || FKeys.contains(*accountID)) continue;
    // Creates an empty entry before the lookup, so a signer whose lookup fails is not looked up
    // again and Prepare finds no key for it.
    std::optional<TBytes>& key = FKeys[*accountID];
    try {
      key = RegisteredPublicKey(blockchain, *accountID);
    } catch (const std::exception&) {
      // Left unchecked: its execution fails in the same lookup.
    }
  }
  // Started last, since the workers read FKeys without a lock: nothing may add to it from here on.
  FRun.emplace(batch.size(), [this](size_t index) { Prepare(index); });
}

const TPreparedRequest& TPreparedBatch::At(size_t index) {
  FRun->Wait(index);
  return FPrepared[index];
}

void TPreparedBatch::Prepare(size_t index) {
  TPreparedRequest& request = FPrepared[index];
  request = PrepareRequest(FBatch[index]);
  if (request.Failure) return;
  const TRequestSign& sign = request.RequestSign;
  const TBytes* key = &sign.PublicKey;
  if (sign.AccountID != 0) {
    const auto found = FKeys.find(sign.AccountID);
    if (found == FKeys.end() || !found->second) return;
    key = &*found->second;
  }
  try {
    request.SignatureValid = sign.Verify(*key);
    // Set only once Verify has returned: after a throw CheckedKey stays empty, and SignedWith
    // verifies anew instead of answering with the default false.
    request.CheckedKey = *key;
  } catch (const std::exception&) {
    // Left to the execution, which checks it again on the main thread.
  }
}
