// A chain file of a data folder replaced by other bytes (a damaged disk, a
// file from elsewhere), and the chain database opened and checked on it as a
// network switch does, then rebuilt or rolled back where the check allows it.
#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Lib.Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  const std::string dataPath = folder.File("data");
  TFuzzInput input(data, size);
  {
    TBlockchain db;
    db.Open("testnet", dataPath, nullptr);
    const auto& chains = db.Chains();
    const std::string name = chains[input.Byte() % chains.size()]->DataName();
    db.Close();
    const TBytes bytes = input.Rest();
    TFileStream file(dataPath + "/" + name, TFileMode::fmCreate);
    file.WriteBuffer(bytes.data(), bytes.size());
  }
  {
    TBlockchain db;
    db.Open("testnet", dataPath, nullptr);
    try {
      db.CheckOnOpen();
    } catch (const EChainDamaged& e) {
      try {
        if (e.Damage().Rebuildable) db.RebuildStates();
        if (e.Damage().RollBackBlocks > 0) db.RollBack();
      } catch (const Exception&) {
      }
    }
    // What a roll-back kept beside the folder.
    if (db.RolledBack() != nullptr) std::filesystem::remove(db.RolledBack()->Kept);
    db.Close();
  }
  std::filesystem::remove_all(dataPath);
  return 0;
}
