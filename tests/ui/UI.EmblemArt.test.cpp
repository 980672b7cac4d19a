// What each emblem carries: its SVG file is drawn by these answers and the
// fit test flags an emblem that would carry letters only.
#include <gtest/gtest.h>

#include "UI.EmblemArt.h"
#include "UI.KitIcons.h"

namespace {

struct TEmblemCase {
  const char* Name;
  const char* Icon;    // the kit icon it carries, "" for none
  const char* Ticker;  // the coin it is drawn for, "" for none
  bool Letters;        // letters only, standing in for a picture
};

const TEmblemCase kEmblems[] = {
    {"logo_nft", "picture", "", false},
    {"emblem_nft", "picture", "", false},
    {"nft_multipletoken", "picture", "", false},
    {"logo_authormicro", "person", "", false},
    {"logo_node", "network", "", false},
    {"logo_listing", "star", "", false},
    {"logo_staking2", "clock", "", false},
    {"logo_token", "tab_crypto", "", false},
    {"marketplace_default", "tab_products", "", false},
    {"logo_dex_new", "dex", "", false},
    {"wallet_emblem_QVX", "", "QVX", false},
    {"clouds_emblem_TRON_USDT", "", "TRON_USDT", false},
    {"logo_zentalor2", "", "", false},
    {"acc_logo_7", "", "", false},
    {"logo_coin", "", "", false},
    {"logo_lottery", "", "", true},
};

TEST(EmblemArt, EachEmblemCarriesAMarkAndOnlyAnUnknownOneLetters) {
  for (const TEmblemCase& emblem : kEmblems) {
    SCOPED_TRACE(emblem.Name);
    EXPECT_TRUE(IsEmblemPicture(emblem.Name));
    EXPECT_EQ(EmblemIcon(emblem.Name), emblem.Icon);
    EXPECT_EQ(EmblemTicker(emblem.Name), emblem.Ticker);
    EXPECT_EQ(EmblemShowsLetters(emblem.Name), emblem.Letters);
    // Every icon named is one the kit draws.
    if (*emblem.Icon != '\0') {
      EXPECT_FALSE(KitIcon(emblem.Icon).isEmpty());
    }
  }
  // Cards, backgrounds, line icons and illustrations are no emblems.
  for (const char* other : {"wallet_back_QVX", "button_close", "Image1", "docfilelarge"})
    EXPECT_FALSE(IsEmblemPicture(other)) << other;
}

}  // namespace
