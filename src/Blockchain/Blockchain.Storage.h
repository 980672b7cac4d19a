#pragma once
// The storage and file chains: the storages with their settings history, the
// files, where each block of a file was placed, and two state chains whose
// block i points at the newest settings and placement of storage i
// ("storages_state") and at the newest placement of file i ("files-state").

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.DynamicChain.h"

struct TBlockStorage {
  TIdentity Identity;  // unique among the storages
  int64_t OwnerID;     // the account that registered the storage
  TString<32> Name;
  TString<61> EndPoint;  // address:7777, or empty for a storage without one
};
static_assert(offsetof(TBlockStorage, Identity) == 0 && offsetof(TBlockStorage, OwnerID) == 32 &&
              offsetof(TBlockStorage, Name) == 40 && offsetof(TBlockStorage, EndPoint) == 104 &&
              sizeof(TBlockStorage) == 232);
static_assert(offsetof(TDataBlock<TBlockStorage>, Data) == 48 && sizeof(TDataBlock<TBlockStorage>) == 288);

struct TBlockSettingsStorage {
  int64_t StorageID;
  int64_t SizeKb;
  int32_t Flags;      // 0 active, 1 allocate only, 2 deleted
  int64_t FromBlock;  // the storage's previous settings; 0 in its first
};
static_assert(offsetof(TBlockSettingsStorage, StorageID) == 0 &&
              offsetof(TBlockSettingsStorage, SizeKb) == 8 && offsetof(TBlockSettingsStorage, Flags) == 16 &&
              offsetof(TBlockSettingsStorage, FromBlock) == 24 && sizeof(TBlockSettingsStorage) == 32);
static_assert(sizeof(TDataBlock<TBlockSettingsStorage>) == 88);

struct TBlockStorageState {
  int64_t LastSettings;
  int64_t LastFileLocate;  // 0 while nothing was placed on the storage
};
static_assert(offsetof(TBlockStorageState, LastSettings) == 0 &&
              offsetof(TBlockStorageState, LastFileLocate) == 8 && sizeof(TBlockStorageState) == 16);
static_assert(sizeof(TDynamicBlock<TBlockStorageState>) == 32);

struct TBlockFile {
  TIdentity Identity;
  int64_t OwnerID;
  TString<1025> FileName;
  TString<801> Description;
  uint8_t FileCategory;
  uint8_t Reserved[451];  // always zero
  int64_t FileSize;       // bytes, above 0
  int64_t BlockSize;      // FileBlockSize(FileSize)
  TFileHash FileHash;
};
static_assert(offsetof(TBlockFile, Identity) == 0 && offsetof(TBlockFile, OwnerID) == 32 &&
              offsetof(TBlockFile, FileName) == 40 && offsetof(TBlockFile, Description) == 2090 &&
              offsetof(TBlockFile, FileCategory) == 3692 && offsetof(TBlockFile, Reserved) == 3693 &&
              offsetof(TBlockFile, FileSize) == 4144 && offsetof(TBlockFile, BlockSize) == 4152 &&
              offsetof(TBlockFile, FileHash) == 4160 && sizeof(TBlockFile) == 4192);
static_assert(offsetof(TDataBlock<TBlockFile>, Data) == 48 && sizeof(TDataBlock<TBlockFile>) == 4248);

// One copy of one block of a file on one storage.
struct TBlockFileLocate {
  int64_t FileID;
  int64_t BlockIndex;
  int64_t StorageID;
  int64_t FromFileBlock;     // the file's previous copy; 0 in its first
  int64_t FromStorageBlock;  // the storage's previous copy; 0 in its first
  int64_t StorageUsedKb;     // the storage's used space after this copy
};
static_assert(offsetof(TBlockFileLocate, FileID) == 0 && offsetof(TBlockFileLocate, BlockIndex) == 8 &&
              offsetof(TBlockFileLocate, StorageID) == 16 &&
              offsetof(TBlockFileLocate, FromFileBlock) == 24 &&
              offsetof(TBlockFileLocate, FromStorageBlock) == 32 &&
              offsetof(TBlockFileLocate, StorageUsedKb) == 40 && sizeof(TBlockFileLocate) == 48);
static_assert(sizeof(TDataBlock<TBlockFileLocate>) == 104);

struct TBlockFileState {
  int64_t LastLocate;  // 0 when no block of the file could be placed
};
static_assert(offsetof(TBlockFileState, LastLocate) == 0 && sizeof(TBlockFileState) == 8);
static_assert(sizeof(TDynamicBlock<TBlockFileState>) == 24);

// The size in bytes of one block of a file of `fileSize` bytes: 1,024 up to
// 5,120 bytes, rising by tiers to 5,120,000 above 51,200,000 bytes.
int64_t FileBlockSize(int64_t fileSize);
// The number of blocks of a file of `fileSize` bytes (the last may be short);
// 0 for a size of 0 or below.
int64_t FileBlockCount(int64_t fileSize);

// Compiled once, in Blockchain.Storage.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockStorage);
ZT_EXTERN_DATA_CHAIN(TBlockSettingsStorage);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockStorageState);
ZT_EXTERN_DATA_CHAIN(TBlockFile);
ZT_EXTERN_DATA_CHAIN(TBlockFileLocate);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockFileState);

class TStoragesChain : public TDataChain<TBlockStorage> {
 public:
  using TDataChain::TDataChain;
};

class TStoragesSettingsChain : public TDataChain<TBlockSettingsStorage> {
 public:
  using TDataChain::TDataChain;
};

class TStoragesStateChain : public TDynamicChain<TBlockStorageState> {
 public:
  using TDynamicChain::TDynamicChain;
};

class TFilesChain : public TDataChain<TBlockFile> {
 public:
  using TDataChain::TDataChain;
  // `fileID` names a file of the chain (block 0 is none).
  bool HasFile(int64_t fileID) { return fileID > 0 && Exists(fileID); }
};

class TFilesLocateChain : public TDataChain<TBlockFileLocate> {
 public:
  using TDataChain::TDataChain;
};

class TFilesStateChain : public TDynamicChain<TBlockFileState> {
 public:
  using TDynamicChain::TDynamicChain;
};
