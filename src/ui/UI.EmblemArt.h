#pragma once
// What the drawn emblems show: the round pictures of coins, mini-apps and
// features ("logo_dex", "wallet_emblem_QVX", "emblem_nft"). Their SVG files
// are drawn by these rules and the screens' checks read them, so that a disc
// that would carry only letters is known without looking at its pixels.

#include <string>

// The coin an emblem is drawn for ("USDT" for "cloud_emblem_USDT"), or "".
std::string EmblemTicker(const std::string& name);

// The kit icon an emblem carries instead of letters ("" for none).
std::string EmblemIcon(const std::string& name);

// The picture of `name` is drawn as an emblem (a disc), not as a card, a
// background, an illustration or a line icon: emblems are named "logo_…",
// "…emblem…", "acc_logo_…", "nft_…" or "marketplace_…".
bool IsEmblemPicture(const std::string& name);

// The emblem carries letters only (a stand-in for a picture): no coin's mark,
// no kit icon, no mark of its own. Account emblems carry the account's
// initials, which the screens lay over them, and are no stand-in.
bool EmblemShowsLetters(const std::string& name);
