#pragma once
// Where a transaction opens in a block explorer. The transaction-page bases
// of the other chains' public explorers are settings, set once at start;
// the platform's own tokens open in the platform's explorer of the network
// in use (IAppCore.GetExplorerURL). Main thread only.

#include <string>

struct TExplorerBases {
  std::string Bitcoin;   // ends in "/btc/transaction/"
  std::string Litecoin;  // ends in "/tx/"
  std::string Ethereum;  // ETH and USDT; ends in "/tx/"
  std::string Tron;      // TRX and TRON_USDT; ends in "#/transaction/"
};

void SetExplorerBases(const TExplorerBases& bases);

// The page of transaction `hash` of `token`: the chain's base followed by the
// hash. Empty when the hash is not 64 hexadecimal digits (after "0x" where
// the chain writes it), when that base is empty or when the address is not
// an http or https one: there is nothing to open.
std::string TransactionExplorerURL(const std::string& token, const std::string& hash);

// `text` with every byte but the unreserved ones (letters, digits, "-", ".",
// "_", "~") written as "%XX".
std::string EncodePathSegment(const std::string& text);
