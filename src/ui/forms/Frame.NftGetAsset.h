#pragma once
// The notice that the pay token's balance does not cover an NFT's fee: the
// card of the delete question with its own texts, offering to get that token
// (the blue button) or to cancel, and reporting the answer to its host.
// Main thread only.

#include <functional>
#include <string>

#include "Frame.NftDelete.h"

class TNftGetAssetFrame : public TNftDeleteFrame {
 public:
  explicit TNftGetAssetFrame(QWidget* parent = nullptr);

  // The blue button; Cancel reports through FOnCancelClick.
  std::function<void()> FOnGetClick;

  // Names the token to get in the text and on the Get button.
  void SetAsset(const std::string& symbol);
};
