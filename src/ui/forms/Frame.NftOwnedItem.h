#pragma once
// The tile of an NFT item the account owns: its properties and "Copy n/N"
// for a copy of a collection.

#include "Frame.NftItem.h"
#include "Nft.Types.h"

class TNftOwnedItemFrame : public TNftItemFrame {
 public:
  explicit TNftOwnedItemFrame(QWidget* parent = nullptr) : TNftItemFrame(parent) {}

  int64_t FNftID = 0;
  int64_t ItemID = 0;

  void SetData(const TNftItem& nft);
  void Uploaded(int64_t nftID) override;
};
