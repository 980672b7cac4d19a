#pragma once
// The "Update" contract: records the update path a node announces, one node
// block per identity and a list of update blocks per node. The node blocks carry
// no owner: any signed account may record a path for any identity, which is
// only shown.

#include "Smartcontract.Types.h"
#include "Transaction.Types.Storage.h"

class TContractUpdate : public TContract {
 public:
  using TContract::TContract;

  // "SetUpdate", after requiring a valid signature.
  void DoTransaction() override;

 private:
  void SetUpdate(const TDataUpdate& data);
};
