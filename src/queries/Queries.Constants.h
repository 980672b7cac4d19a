#pragma once
// The built-in names the queries know: the native coin, its system holders on
// the main network, and the URIs of the system contracts they look for.

#include <array>
#include <cstdint>

// The native coin of every network.
constexpr char kNativeCoinSymbol[] = "QVX";
// Accounts of the main network that hold the native coin for the system; they
// are left out of its holders.
constexpr std::array<int64_t, 2> kMainNetSystemHolders = {5960, 6654};

// Every NFT market contract's URI begins with this.
constexpr char kMarketplaceURIPrefix[] = "system://marketplace/";

// The games whose results start and stop editions, in the order they are looked up.
constexpr std::array<const char*, 5> kEditionGameURIs = {
    "system://epic.lotto649",  "system://epic.dadoruzid", "system://epic.duzividudever",
    "system://epic.zorizodur", "system://zuduzaridu",
};
