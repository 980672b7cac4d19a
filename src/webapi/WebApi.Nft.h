#pragma once
// The NFT part of the local HTTP API ("/api/nft/"), for the web marketplace
// that the node's logged-in account runs: reads of the offered items, one item
// with its market condition, the marketplace's bids, the change feeds of its
// bids, invoices and royalty transfers, and the NFTs' data files served from
// the cache; and the signed commands that bid, sell, transfer and invoice.
// Main thread only; the chains are read without a lock of this class.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Blockchain.Nft.h"
#include "Lib.JSON.h"
#include "WebApi.Types.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;
namespace Http {
class TResponse;
}

class TWebApiNft {
 public:
  // The four references are borrowed and must outlive the object.
  TWebApiNft(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore, TVerifySign verifySign);

  // Resets the signature settings and reads "marketplace.sign_require" and
  // "marketplace.key_file" from `jsConfig` when it is an object.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig);
  // The reading of DoSwitchNetwork into `signRequire` and `keyFile`, which
  // hold the defaults; raises for a value of the wrong type.
  static void ReadSignSettings(const nlohmann::json& jsConfig, bool& signRequire, std::string& keyFile);

  // Answers the GET of `pathTail` (the target after "/api/nft/", query
  // included) into `response`, whose status the caller has set to 200; a
  // file being fetched answers 202. Raises with the reply's error text.
  void DoGet(const std::string& pathTail, Http::TResponse& response);

  // Runs the signed command `pathTail` with the JSON `body`; returns "" (the
  // caller answers success). Raises with the reply's error text.
  std::string DoMethod(const std::string& pathTail, const std::string& body);

  bool SignRequire = true;
  std::string KeyFile = "market.pub";

 private:
  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  IAppCore& AppCore;
  TVerifySign VerifySign;
  TWebQuery Query;  // of the GET being answered

  // Reads.
  TJSON ItemObject(int64_t itemID, bool withMarket);
  // null for file ID 0 (or a file the chain does not hold).
  TJSON FileObject(int64_t fileID, bool fixed);
  TJSON ListItems();
  TJSON BidObject(const TNftBidsChain::TBlock& bid);
  TJSON Bids(const std::string& numberText);
  // The text of the newest condition of the bid's item that names the bid; "" for none.
  std::string BidState(const TNftBidsChain::TBlock& bid);
  TJSON Statistics();
  void ServeFile(const std::string& idText, Http::TResponse& response);

  // The account's marketplace contract ID ("market contract not found").
  int64_t MarketContractID();
  // The feeds' "index" query value, at least 1: block 0 is the initial block.
  int64_t FeedStart();
};
