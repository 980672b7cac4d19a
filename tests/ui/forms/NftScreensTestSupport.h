#pragma once
// The bench of the NFT screens: the feature screens' bench whose core writes
// amounts as "<amount> <symbol>" and whose UI core records the NFT screens it
// is asked to show.

#include <sstream>

#include "FeatureScreensTestSupport.h"

class TNftScreensCore : public TFeatureCore {
 public:
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    Record("FormatAmount", symbol, amount, withSymbol);
    std::ostringstream text;
    text << amount << (withSymbol ? " " + symbol : "");
    return text.str();
  }
};

class TNftUICore : public TFeatureUICore {
 public:
  void ShowNftCreateType() override { Calls.push_back("ShowNftCreateType"); }
  void ShowNftCreated(const TNftCreated& nft) override {
    Calls.push_back("ShowNftCreated " + std::to_string(nft.NftID));
  }
  void ShowNftItem(const TNftItem& nft) override {
    Calls.push_back("ShowNftItem " + std::to_string(nft.ItemID));
  }
};

class NftScreensTest : public FeatureScreensTest {
 protected:
  NftScreensTest() {
    Feature = Nft;
    Core = Nft;
  }
  std::unique_ptr<TWalletUICore> MakeUI() override { return std::make_unique<TNftUICore>(); }
  std::shared_ptr<TNftScreensCore> Nft = std::make_shared<TNftScreensCore>();
};
