#pragma once
// What the storage queries answer with. Times are of the device's time zone.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

namespace Queries {

struct TStorage {
  int32_t StorageID = 0;
  std::string Identity;
  std::string StorageName;
  int64_t SizeKb = 0;
  int64_t UsedKb = 0;
  int32_t Flags = 0;  // 0 active, 1 allocate only, 2 deleted
  std::string EndPoint;
  TDateTime CreationTime = 0;
  int64_t EngagedKb = 0;
  int64_t OwnerID = 0;
};

// Where one block of a file is stored.
struct TLocate {
  int32_t BlockIndex = 0;
  int32_t StorageID = 0;
  std::string EndPoint;
};

// One file block that a storage holds.
struct TStorageBlock {
  int32_t FileId = 0;
  int32_t BlockIndex = 0;
};

struct TStorageFile {
  int32_t FileID = 0;
  std::string Identity;
  std::string FileName;
  std::string Description;
  int64_t FileSize = 0;   // bytes
  int64_t BlockSize = 0;  // bytes
  std::string FileHash;   // 64 lower-case hexadecimal digits
  int32_t OwnerID = 0;
  std::vector<TLocate> Locates;  // oldest first
  TDateTime CreationTime = 0;

  // FileSize / BlockSize rounded up; 0 when either is 0 or less.
  int32_t BlocksCount() const;
};

struct TFileItem {
  int32_t FileID = 0;
  std::string FileName;
  std::string LocalFilePath;
  std::string Description;
  int64_t FileSize = 0;
  uint8_t Category = 0;
  int32_t OwnerID = 0;
  TDateTime CreationTime = 0;
  std::string FileHash;
};

}  // namespace Queries
