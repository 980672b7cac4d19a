#pragma once
// The "Notes" contract: appends short public notes with hashtags, each owned
// by the account that sent it.

#include "Smartcontract.Types.h"
#include "Transaction.Types.Storage.h"

class TContractNotes : public TContract {
 public:
  using TContract::TContract;

  // "AddNote", after requiring a valid signature.
  void DoTransaction() override;

 private:
  void AddNote(const TDataNote& data);
};
