#pragma once
// The numbers and texts of NFTs that the creation check, the NFT view and the
// web API share: the creation fee's parts, an item's title, its attribute text
// and attribute object, and an item's link on the NFT market site. No state
// but the market site's address.

#include <cstdint>
#include <string>

// `bytes` in megabytes (1024 * 1024 bytes), fractions kept.
long double BytesToMegabytes(int64_t bytes);
// The minting part of the creation fee of `items` items: 10, and one more for
// every item after the first.
long double NftItemsFee(uint64_t items);
// The NFT's name, followed by " #" and the item number when the NFT has more
// than one item.
std::string NftItemTitle(const std::string& name, uint64_t totalSupply, uint64_t itemNumber);

// An NFT names its attributes in `keys`: either a JSON object of member name to
// display name, or a list of display names separated by "," whose values an
// item keeps under "a", "b", "c" ... in list order. `values` is the item's
// JSON object of values; a string or number reads as text, anything else as
// absent. Texts that are not JSON give no attributes: the chain keeps them
// unchecked.

// "name: value" entries joined by ", "; empty without values.
std::string NftPropertiesText(const std::string& keys, const std::string& values);
// Compact JSON text: with object keys, {display: value text or null} in the
// keys' order; else with values, one "value" member per value in order (the
// name repeats); else null.
std::string NftPropertiesJson(const std::string& keys, const std::string& values);

// True when `text` holds "://".
bool IsFullUrl(const std::string& text);
// `base` and `path` joined by exactly one "/" unless either already brings
// one (both kept then); either alone when the other is empty.
std::string JoinUrl(const std::string& base, const std::string& path);

// The market site's base address; empty restores the default, the web site's
// address (GetSiteAddress) followed by "/nft".
void SetNftMarketAddress(const std::string& address);
std::string GetNftMarketAddress();
// An empty or full reference as it is, else joined to the market site's address.
std::string NftMarketLink(const std::string& ref);
