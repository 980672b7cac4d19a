#include "UI.ExplorerLinks.h"

#include <algorithm>
#include <cctype>

#include "App.Intf.h"
#include "UI.PlatformServices.h"

namespace {

TExplorerBases explorerBases;

// The base of another chain's explorer; nullptr for the platform's tokens.
const std::string* ExternalBase(const std::string& token) {
  if (token == "BTC") return &explorerBases.Bitcoin;
  if (token == "LTC") return &explorerBases.Litecoin;
  if (token == "ETH" || token == "USDT") return &explorerBases.Ethereum;
  if (token == "TRON_USDT" || token == "TRX") return &explorerBases.Tron;
  return nullptr;
}

// Every chain names a transaction by a hash of 32 bytes in hexadecimal, the
// Ethereum ones after "0x".
constexpr size_t kHashDigits = 64;

bool IsTransactionHash(const std::string& hash) {
  const size_t start = hash.starts_with("0x") || hash.starts_with("0X") ? 2 : 0;
  if (hash.size() - start != kHashDigits) return false;
  return std::all_of(hash.begin() + start, hash.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

void SetExplorerBases(const TExplorerBases& bases) { explorerBases = bases; }

std::string EncodePathSegment(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

std::string TransactionExplorerURL(const std::string& token, const std::string& hash) {
  // The hash comes from the chain or another chain's explorer: it must not
  // reach another page of the explorer ("..") or a query of its own.
  if (!IsTransactionHash(hash)) return {};
  const std::string segment = EncodePathSegment(hash);
  const std::string* base = ExternalBase(token);
  std::string url;
  if (base == nullptr) {
    url = AppCore().GetExplorerURL("/transactions/" + segment);
  } else if (!base->empty()) {
    url = *base + segment;
  }
  return IsWebLink(url) ? url : std::string();
}
