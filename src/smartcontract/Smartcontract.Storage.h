#pragma once
// The "Storage" contract: the register of the distributed storage. Storages
// with their size and state (enabled, disabled by their owner, deleted), and
// files with the storage of every copy of every block, decided when the file is
// registered; the storage servers hold what the register assigns them. A file
// is registered only when each of its blocks finds room, and its sender pays
// the storage fee to the platform.

#include "Smartcontract.Types.h"
#include "Transaction.Types.Storage.h"

class TContractStorage : public TContract {
 public:
  using TContract::TContract;

  // "AddStorage", "ChangeStorage", "AddFileCategory" or "AddFile", after
  // requiring a valid signature.
  void DoTransaction() override;

 private:
  void AddStorage(const TDataStorage& data);
  void ChangeStorage(const TDataChangeStorage& data);
  void AddFileCategory(const TDataFileCategory& data);
};
