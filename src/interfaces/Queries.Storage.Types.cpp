#include "Queries.Storage.Types.h"

int32_t Queries::TStorageFile::BlocksCount() const {
  // A record without a block size has no blocks rather than a division by zero.
  if (FileSize <= 0 || BlockSize <= 0) return 0;
  return int32_t(FileSize / BlockSize + (FileSize % BlockSize != 0));
}
