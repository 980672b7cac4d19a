#include "UI.EmblemArt.h"

#include <utility>

namespace {

const char* const kTickers[] = {"TRON_USDT", "USDT", "NUBX", "BTC", "LTC", "ETH", "TRX", "TON", "QVX", "JXT"};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string EmblemTicker(const std::string& name) {
  for (const char* ticker : kTickers) {
    const std::string t = ticker;
    if (name == t || (name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0))
      return t;
  }
  return "";
}

std::string EmblemIcon(const std::string& name) {
  // The features' pictures: an NFT is a framed picture, its author a person,
  // a node the network, tokens the wallet's coins, a listing a star, a stake
  // time.
  for (const auto& [word, icon] : {std::pair{"nft", "picture"},
                                   {"marketplace", "tab_products"},
                                   {"author", "person"},
                                   {"node", "network"},
                                   {"listing", "star"},
                                   {"staking", "clock"},
                                   {"token", "tab_crypto"}})
    if (Contains(name, word)) return icon;
  if (!StartsWith(name, "logo_")) return "";
  for (const auto& [word, icon] : {std::pair{"dex", "dex"},
                                   {"chat", "chat"},
                                   {"import", "import"},
                                   {"storage", "storage"},
                                   {"dice", "games"},
                                   {"pay", "pay"}})
    if (Contains(name, word)) return icon;
  return "";
}

bool IsEmblemPicture(const std::string& name) {
  // Emblems are named for what they stand for; cards, backgrounds, line icons
  // and illustrations by their kind.
  return StartsWith(name, "logo_") || Contains(name, "emblem") || StartsWith(name, "acc_logo_") ||
         StartsWith(name, "nft_") || StartsWith(name, "marketplace_");
}

bool EmblemShowsLetters(const std::string& name) {
  return IsEmblemPicture(name) && !StartsWith(name, "acc_logo_") && !StartsWith(name, "logo_coin") &&
         EmblemIcon(name).empty() && EmblemTicker(name).empty() && !Contains(name, "zentalor");
}
