#pragma once
// The contract chains: "contracts", one block per registered contract (its ID
// is the contract ID), and "contracts-result", the journal of what the system
// contracts produced, whose history can be discarded. TContractsAgentsChain is a
// chain class with no file: the chain database never opens one.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Blockchain.DataTypes.h"
#include "Blockchain.SparseDataChain.h"
#include "Lib.Types.h"

struct TBlockContract {
  int64_t OwnerID;
  TString<255> Name;
  TString<101> URI;  // unique among the contracts
  TFileHash SourceHash;
};
static_assert(offsetof(TBlockContract, OwnerID) == 0 && offsetof(TBlockContract, Name) == 8 &&
              offsetof(TBlockContract, URI) == 518 && offsetof(TBlockContract, SourceHash) == 720 &&
              sizeof(TBlockContract) == 752);
static_assert(offsetof(TDataBlock<TBlockContract>, Data) == 48 && sizeof(TDataBlock<TBlockContract>) == 808);

struct TBlockContractResult {
  int64_t ContractID;  // the contract in "contracts" the result belongs to
  int64_t AccountID;   // the account the result concerns
  TIdentity Identity;  // of the game, ticket or invoice
  TResultData ResultData;
};
static_assert(offsetof(TBlockContractResult, ContractID) == 0 &&
              offsetof(TBlockContractResult, AccountID) == 8 &&
              offsetof(TBlockContractResult, Identity) == 16 &&
              offsetof(TBlockContractResult, ResultData) == 48 && sizeof(TBlockContractResult) == 112);
static_assert(sizeof(TDataBlock<TBlockContractResult>) == 168);

struct TBlockContractAgent {
  int64_t ContractID;
  int64_t AgentID;
  uint32_t Fee;
  int32_t Params;
};
static_assert(offsetof(TBlockContractAgent, ContractID) == 0 && offsetof(TBlockContractAgent, AgentID) == 8 &&
              offsetof(TBlockContractAgent, Fee) == 16 && offsetof(TBlockContractAgent, Params) == 20 &&
              sizeof(TBlockContractAgent) == 24);
static_assert(sizeof(TDataBlock<TBlockContractAgent>) == 80);

// The URI of the payment contract, whose results hold the invoices.
constexpr char kPaymentsContractURI[] = "system://payments";

// Compiled once, in Blockchain.Contracts.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockContract);
ZT_EXTERN_SPARSE_DATA_CHAIN(TBlockContractResult);
ZT_EXTERN_DATA_CHAIN(TBlockContractAgent);

class TContractsChain : public TDataChain<TBlockContract> {
 public:
  using TDataChain::TDataChain;

  // The first contract, in index order from the enumeration start, whose URI is
  // `uri` exactly (case-sensitive): `contract` is set and the result is valid.
  // Otherwise the result is invalid, "unknown contract " and the URI in double
  // quotes, and `contract` is unchanged; the empty URI never names a contract.
  // Uses the chain's enumeration.
  TBoolean GetByURI(const std::string& uri, TBlock& contract);
};

class TContractsResultChain : public TSparseDataChain<TBlockContractResult> {
 public:
  using TSparseDataChain::TSparseDataChain;
};

class TContractsAgentsChain : public TDataChain<TBlockContractAgent> {
 public:
  using TDataChain::TDataChain;

  // The AgentID of the first block of `contractID`; invalid "no agent" and
  // `agent` unchanged when there is none. Uses the chain's enumeration.
  TBoolean GetByContract(int64_t contractID, int64_t& agent);
  // The Fee of the first block of `contractID`; invalid "no fee" and `fee`
  // unchanged when there is none. Uses the chain's enumeration.
  TBoolean GetFee(int64_t contractID, uint32_t& fee);
};
