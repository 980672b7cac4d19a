// A block stream from a peer imported into a fresh chain database.
#include "Blockchain.Core.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  const std::string dataPath = folder.File("data");
  {
    TBlockchain db;
    db.Open("testnet", dataPath, nullptr);
    TMemoryStream stream(TBytes(data, data + size));
    try {
      db.ReadFrom(stream);
      db.Reindex();
    } catch (const Exception&) {
    }
    db.Close();
  }
  std::filesystem::remove_all(dataPath);
  return 0;
}
