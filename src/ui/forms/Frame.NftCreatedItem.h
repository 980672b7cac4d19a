#pragma once
// The tile of an NFT the account created: "Copies n/N" for a collection.

#include "Frame.NftItem.h"
#include "Nft.Types.h"

class TNftCreatedItemFrame : public TNftItemFrame {
 public:
  explicit TNftCreatedItemFrame(QWidget* parent = nullptr) : TNftItemFrame(parent) {}

  int64_t NftID = 0;

  void SetData(const TNftCreated& nft);
  void Uploaded(int64_t nftID) override;
};
