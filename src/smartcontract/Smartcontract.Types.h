#pragma once
// The base of every native contract: the decoded request it executes, whether
// that request was validly signed by its sender, the keys the signature was
// checked with, and the one rule by which a contract records a new data block in
// the master chain.

#include <cstdint>

#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Lib.Stream.h"
#include "Transaction.Request.h"

// The administrator: issues tokens without fee, joins any account to a token
// and registers the system contracts and contracts for other owners.
constexpr int64_t kAdministratorID = 1;
// The platform's fee account on every network: it receives the payment-contract
// fee and two thirds of a forging commission, and pays no payment-contract fee.
constexpr int64_t kPlatformFeeAccountID = 3;

class TContract {
 public:
  // Copies the request; `blockchain` is borrowed and must outlive the contract.
  TContract(const TRequest& request, TBlockchain& blockchain) : Blockchain(blockchain), Request(request) {}
  virtual ~TContract() = default;
  TContract(const TContract&) = delete;
  TContract& operator=(const TContract&) = delete;

  // Executes Request.Method against the chains. Raises on any failure; the caller
  // undoes what was appended by rolling its chain transaction back.
  virtual void DoTransaction() = 0;

  TBlockchain& Blockchain;
  TRequest Request;
  // Set by the dispatcher: the signature is good and its account is the sender.
  bool ValidSigned = false;
  TBytes AccountPublicKey;  // the key the signature was checked with
  TBytes RequestPublicKey;  // the key carried inside the signed request (often empty)

 protected:
  // ERequireException "invalid signature" unless ValidSigned.
  void RequireSigned() const;
  // Whether the sender is `ownerID`. Never for owner 0: a request signed as
  // account 0 carries any key, so it speaks for nobody.
  bool IsOwner(int64_t ownerID) const { return ownerID != 0 && ownerID == Request.SenderID; }
  // ERequireException "unknown call <method>": the last branch of every dispatch.
  [[noreturn]] static void RaiseUnknownCall(const std::string& method);
};

// Appends the master entry of `block`, just appended to the data chain
// `chain`: status 1, the block's index and hash, and its time.
template <typename C>
void AddMasterEntry(TBlockchain& blockchain, C& chain, const typename C::TBlock& block) {
  auto entry = blockchain.MasterChain()->NewBlock();
  entry.Status = 1;
  entry.Data.ChainID = chain.ID();
  entry.Data.BlockIndex = block.ID;
  // Through the chain, which keeps the hash for the next block's link.
  entry.Data.BlockHash = chain.HashOf(block);
  entry.TimeEvent = block.TimeEvent;
  blockchain.MasterChain()->Add(entry);
}

// Appends a new block of a contract (`status`, time `timeEvent`) to the data
// chain `chain`, then its master entry; `block` comes back with its ID.
template <typename C>
int64_t AppendBlock(TBlockchain& blockchain, C& chain, typename C::TBlock& block, TUnixTime timeEvent,
                    uint8_t status = 1) {
  block.Status = status;
  block.TimeEvent = timeEvent;
  chain.Add(block);
  AddMasterEntry(blockchain, chain, block);
  return block.ID;
}
