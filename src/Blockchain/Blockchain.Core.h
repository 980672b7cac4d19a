#pragma once
// The chain database of one network: every typed chain of the network in one
// data folder, opened and closed together, found by chain ID or data name,
// switched into cached updates and run through transactions all at once, with a
// range per chain that marks the blocks added since a remembered moment.
//
// The database takes no lock of its own: callers serialise every access. The
// thread that constructs the database owns it and uses it without a lock; any
// other thread (the part-block import) only while it holds Monitor(), which node
// networking also holds for a whole block import and for a network switch. The
// owner may not use the database while another thread holds the monitor. Debug
// and sanitizer builds check this wherever the database or one of its chains is
// read or changed, and raise EAssertionFailed "chain database accessed from
// another thread without its monitor" (or "... by its owner thread while another
// thread holds its monitor") before anything changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Blockchain.Chain.h"
#include "Lib.Folders.h"
#include "Lib.Monitor.h"
#include "Lib.Types.h"

class TCommitJournal;

// The file of the data folder that holds the signed requests the node
// processed; a batch appends to it in the commit of its chains (AppendInCommit).
extern const char* const kExecutedRequestsName;
class TMasterChain;
class TAccountChain;
class TDetailAccountChain;
class TKeysAccountChain;
class TAddressAccountChain;
class TSignIntoChain;
class TStateAccountChain;
class TIcoChain;
class TIcoFeeChain;
class TStateIcoChain;
class TOwnedTokenChain;
class TStateTokenChain;
class TLockedTokenChain;
class TTransferChain;
class TNodesChain;
class TNodesUpdateChain;
class TNodesStateChain;
class TStoragesChain;
class TStoragesSettingsChain;
class TStoragesStateChain;
class TFilesChain;
class TFilesLocateChain;
class TFilesStateChain;
class TNotesChain;
class TContractsChain;
class TContractsResultChain;
class TPaymentsChain;
class TRoyaltyChain;
class TStakingChain;
class TUnstakingChain;
class TStateStakingChain;
class TIcoDetailChain;
class TStateIcoDetailChain;
class TNftChain;
class TNftCoauthorsChain;
class TNftItemsChain;
class TNftConditionsChain;
class TNftOwnerChain;
class TNftBidsChain;
class TNftStateChain;
class TNftItemsStateChain;

// Master entries per part block: parts run 1 .. 10000, 10001 .. 20000, and so on.
constexpr int64_t kPartSize = 10000;

// What the check on opening found wrong with a chain database.
struct TChainDamage {
  std::string Chain;  // the data name of the first chain found damaged
  std::string Fault;  // what is wrong with it, in the check's words
  // Only state chains that Reindex writes are damaged: rebuilding them from
  // the data chains mends the database.
  bool Rebuildable = false;
  // A torn tail too long for the check on opening to cut by itself
  // (kMaxRolledBackBlocks): RollBack mends it, cutting this many blocks. 0
  // for any other damage.
  int64_t RollBackBlocks = 0;
};

// What a roll-back of a torn tail cut (TBlockchain::CheckOnOpen, RollBack).
struct TChainRollBack {
  // The blocks that went: the master entries cut and the data blocks that no
  // master entry named.
  int64_t Blocks = 0;
  // The file beside the data folder that holds every byte cut.
  std::string Kept;
};

// A chain database that its check on opening refused (TBlockchain::CheckOnOpen).
class EChainDamaged : public EPanicException {
 public:
  explicit EChainDamaged(TChainDamage damage)
      : EPanicException(damage.Fault, kPanicCorruptedChain), FDamage(std::move(damage)) {}
  const char* ClassName() const override { return "EChainDamaged"; }
  const TChainDamage& Damage() const { return FDamage; }

 private:
  TChainDamage FDamage;
};

// The check on opening looks at the last kQuickCheckDepth records of every
// chain, and at all of them while the chain files hold at most
// kWholeCheckBytes together: a whole check hashes every byte, and more than
// once, about a quarter of a gigabyte a second on a desktop (scripts/bench),
// so that it stays within a second also on a machine several times slower.
constexpr int64_t kQuickCheckDepth = 1000;
constexpr int64_t kWholeCheckBytes = int64_t(64) << 20;
// The background check's progress file in the data folder, and how much it
// reads between two writes of it.
extern const char* const kFullCheckName;
constexpr int64_t kFullCheckSaveBytes = int64_t(64) << 20;
struct TFullCheck;
struct TFullCheckStage;
// The most blocks the check on opening cuts by itself from a torn tail. What a
// write cut short leaves (a batch is mostly small) stays below it; a master
// chain put back from an older copy, behind its data chains by more, is
// refused, since those blocks were acknowledged.
constexpr int64_t kMaxRolledBackBlocks = 100;

// The Boolean at the dotted `path` ("blockchain.discard") of a JSON configuration
// object: `defaultValue` when a step of the path is missing or not an object, or
// the value is null; EConvertError when the value is there but not a Boolean.
bool GetConfigBool(const nlohmann::json& jsConfig, const std::string& path, bool defaultValue);

class TBlockchain {
 public:
  // A closed database with cached updates off and no chains, owned by the calling
  // thread. Its chain files and its commit journal use `io`, which must outlive
  // the database.
  explicit TBlockchain(TFileIO& io = TFileIO::Default());
  // Closes the database.
  ~TBlockchain();
  TBlockchain(const TBlockchain&) = delete;
  TBlockchain& operator=(const TBlockchain&) = delete;

  // Closes, then opens the network's chains in `dataPath` (created with its
  // parents when missing), whose lock it holds until Close. A folder that
  // holds no chain file gets every chain file with its initial block; in one
  // that holds some, a missing chain file is damage: nothing is made, no chain
  // is registered and CheckOnOpen refuses the database. `jsConfig` may be null.
  // A folder that cannot be made or is locked raises EPanicException (code 0);
  // the database then holds the paths and no chain until the next Open or Close.
  void Open(const std::string& network, const std::string& dataPath, const nlohmann::json* jsConfig);
  // Raises what Open would for `jsConfig` ("blockchain.discard" that is no
  // Boolean), changing nothing.
  static void CheckConfig(const nlohmann::json& jsConfig);
  // With the discard option on, cuts the history of the master chain,
  // "accounts-signinto" and "nodes-update" down to their last block, and of
  // "contracts-result" down to the results of the "system://payments" contract
  // (nothing when that contract does not exist). Nothing with the option off or
  // while closed. Writes nothing on chains already cut, but must follow every
  // Open of a cut database, which it makes readable again.
  void Discard();
  // Checks a database just opened, before anything writes to it (Discard
  // included): every chain's file (TChain::CheckFile) to the depth
  // kQuickCheckDepth, or whole while the chains are small (kWholeCheckBytes);
  // that the master entries checked name blocks that are there, with their
  // hash, and that each data chain ends at the block the last of them naming
  // it names; that every holding the checked transfers name holds the balance
  // the last of them left it; and, in a whole check, every balance as Validate
  // sums it. The data chains are judged first, so that a state is judged only
  // against sound data. A database that fails keeps its paths and its folder's
  // lock but no chain, so that nothing writes to it, until RebuildStates,
  // RollBack, SetAside, Open or Close, and raises EChainDamaged.
  //
  // A torn tail is mended first: where the only damage is at the ends of the
  // distributed chains (a last record cut short, records that do not link
  // after the last sound one, blocks past the last master entry that names
  // them, master entries naming blocks that are not whole), the chains are
  // cut back to the last master entry whose blocks are all whole and linked,
  // up to kMaxRolledBackBlocks blocks; the bytes cut are kept in a file
  // beside the data folder, the state chains are rebuilt, and RolledBack()
  // says what went.
  void CheckOnOpen();
  // The background check of a database that CheckOnOpen did not read whole
  // (Blockchain.FullCheck.cpp): after CheckOnOpen passed such a database, the
  // records the check on opening left out, the master entries among them and
  // every balance are checked in steps, so that the whole check ends as a
  // small database's check on opening would. Its progress is kept in the file
  // kFullCheckName of the data folder, which names the master entry it belongs
  // to: after a restart the check goes on from there while that entry is
  // still the one the chain holds, and starts over otherwise. A finished
  // check removes the file; the next opening checks again.
  //
  // Whether records are left to check.
  bool FullCheckPending() const {
    FOwnership.CheckAccess();
    return FFullCheck != nullptr;
  }
  // Checks about `bytes` bytes more of what is left (a record at least); does
  // nothing while a batch or a transaction holds updates (CachedUpdates). On
  // damage the database is refused as CheckOnOpen refuses it: no chain is left
  // to write to, Damage() tells the damage and EChainDamaged is raised. The
  // progress file is written after every kFullCheckSaveBytes read. Returns
  // FullCheckPending().
  bool FullCheckStep(int64_t bytes);
  // The bounds of the check on opening and the bytes between two writes of
  // the progress file, kWholeCheckBytes, kQuickCheckDepth and
  // kFullCheckSaveBytes unless set otherwise, for the tests.
  void SetCheckBounds(int64_t wholeCheckBytes, int64_t quickCheckDepth,
                      int64_t fullCheckSaveBytes = kFullCheckSaveBytes) {
    FWholeCheckBytes = wholeCheckBytes;
    FQuickCheckDepth = quickCheckDepth;
    FFullCheckSaveBytes = fullCheckSaveBytes;
  }
  // What the last CheckOnOpen or RollBack cut; null when nothing since Open.
  const TChainRollBack* RolledBack() const {
    FOwnership.CheckAccess();
    return FRolledBack ? &*FRolledBack : nullptr;
  }
  // On a database that CheckOnOpen refused for a torn tail too long to cut by
  // itself (TChainDamage::RollBackBlocks): cuts it as CheckOnOpen cuts a short
  // one and checks again; the database is then open, or refused again
  // (EChainDamaged). Raises ERequireException "no tail to roll back" on any
  // other database.
  void RollBack();
  // The damage CheckOnOpen found; null while none was found since Open.
  const TChainDamage* Damage() const {
    FOwnership.CheckAccess();
    return FDamage ? &*FDamage : nullptr;
  }
  // On a database that CheckOnOpen refused as rebuildable: empties the state
  // chains that Reindex writes, rebuilds them from every data block and checks
  // again; the database is then open, or refused again (EChainDamaged). Raises
  // ERequireException "no state to rebuild" on any other database.
  void RebuildStates();
  // Closes the database and moves its data folder and its part folder aside,
  // each renamed with ".damaged-<UTC date and time>" appended, so that the next
  // Open starts an empty chain; returns the data folder's new path. Nothing is
  // deleted. File errors raise EInOutError, the database closed all the same.
  std::string SetAside();
  // Frees every chain, releases the folder lock and forgets the paths; nothing
  // when closed. An import that Reindex did not end keeps what it appended.
  // Callers must not keep chain objects across it.
  void Close();
  // Deletes every file directly in the data folder except the lock file, and the
  // part-data folder with its content; nothing when closed. The chains stay
  // registered. File errors raise EInOutError.
  void Delete();

  bool Opened() const {
    FOwnership.CheckAccess();
    return !FDataPath.empty();
  }
  const std::string& Network() const {
    FOwnership.CheckAccess();
    return FNetwork;
  }
  const std::string& DataPath() const {
    FOwnership.CheckAccess();
    return FDataPath;
  }
  // The data folder path with "-parts" appended.
  const std::string& PartDataPath() const {
    FOwnership.CheckAccess();
    return FPartDataPath;
  }
  bool Sparse() const {
    FOwnership.CheckAccess();
    return FSparse;
  }
  // True when the network is exactly "mainnet".
  bool IsMainnet() const;
  // Sum of the sizes of the files directly in the data folder, in bytes.
  int64_t Size() const;

  // Creates a chain of class C on the file DataPath/`dataName`, sets its ID,
  // points `field` at it and appends it to Chains. The database owns the chain;
  // `field` must live as long as the database (Close sets it to null).
  template <typename C>
  void RegisterChain(C*& field, const std::string& dataName, int32_t chainID);

  // Every registered chain in registration order: the order of every loop over
  // all chains and of the chains in the block stream.
  const std::vector<std::unique_ptr<TChain>>& Chains() const {
    FOwnership.CheckAccess();
    return FChains;
  }
  // The first chain with the ID; chain ID 0 is shared by the state chains and
  // the master chain. Raises Exception "unknown chain: <id>" when there is none.
  TChain& ChainByID(int32_t id) const;
  // The chain with exactly this data name (case-sensitive). Raises Exception
  // "unknown chain: <name>" when there is none.
  TChain& ChainByDataName(const std::string& dataName) const;
  TChain& operator[](const std::string& dataName) const { return ChainByDataName(dataName); }

  // Cached updates and transactions of every chain, in Chains order. The first
  // failure passes at once and the chains after it are skipped. Cached updates
  // are off after Open.
  bool CachedUpdates() const {
    FOwnership.CheckAccess();
    return FCachedUpdates;
  }
  void SetChainsCachedUpdates(bool value);
  // Writes the cached updates of every chain as one commit: after a failure, or
  // after a crash once the database is opened again, no chain keeps any of it.
  // A failure drops the whole batch: every cache is empty (open transactions
  // go with it) and the chains hold what their files hold. When an earlier
  // failure could not undo its writes, the next commit undoes them first, and
  // updates cached in between raise Exception "cached updates dropped: an
  // earlier commit was undone" and are dropped.
  void ApplyUpdates();
  // Runs `append`, which appends to the file `name` of the data folder
  // (kExecutedRequestsName), as the first step of the commit that the next
  // ApplyUpdates closes: the file's size is recorded first, so that undoing
  // that commit, or opening the folder after a crash cut it short, cuts the
  // file back too. A failure undoes the commit as ApplyUpdates does. A closed
  // database just runs `append`.
  void AppendInCommit(const std::string& name, const std::function<void()>& append);
  // One transaction over every chain, which a chain joins on its first write
  // (TSharedTransaction): committing or rolling back ends it on the chains that
  // wrote. The messages are the chains' own.
  void StartTransaction();
  void RestartTransaction();
  void CommitTransaction();
  void RollbackTransaction();
  // Savepoints of the open transaction on every chain, innermost last (see
  // TChain): a contract undoes the writes of its own failed steps and keeps
  // what the request wrote before them.
  void Savepoint();
  void RollbackToSavepoint();
  void ReleaseSavepoint();

  // Empties every chain's range and starts it at the chain's count, so that the
  // blocks added afterwards form the range.
  void RememberCount();
  // Widens every chain's range to include block 0.
  void ResetRememberCount();
  // Ends every chain's range at its last block.
  void RangeEndToCount();

  // The database block stream: for every distributed chain whose range holds
  // blocks, in Chains order, its data name (WriteStringToStream) and its blocks
  // (TChain::WriteTo).
  void WriteTo(TStream& stream);
  // ReadFrom, GetBlocks, PrepareGetPartBlocks, WritePartBlocks, GetPartBlocks
  // and Reindex raise Exception "blockchain not opened" on a closed database.
  // Those given master indexes refuse a negative one (a peer's request) with
  // ERequireException "invalid master index: <index>"; both before they change
  // or write anything.
  //
  // Appends the blocks of a database block stream whose index is their chain's
  // next one. A section naming a chain that does not
  // exist raises Exception "unknown chain: <name>", one naming a chain that does
  // not travel "chain not distributed: <name>"; a block that does not link
  // raises EPanicException (code 2), a stream cut short EReadError. Known blocks
  // are compared: one that differs from the block held at its index raises
  // EPanicException (code 2) "chain fork at master index <N>", N the master
  // entry that names the held block. With cached
  // updates off the blocks are written as part of the import that Reindex (or
  // Close) ends: a failure, or a crash before then, undoes every chain write
  // since the import began. With cached updates on they only join the caches.
  void ReadFrom(TStream& stream);
  // Writes every block produced from master entry `masterStartIndex` on: the
  // entries and, for every chain, the blocks from the first to the last one the
  // entries name. Changes every chain's range.
  void GetBlocks(int64_t masterStartIndex, TStream& stream);
  // Sets the ranges to the master entries `masterStartIndex` .. `masterEndIndex`
  // (0: the last) and, for every chain, to the blocks those entries name.
  void PrepareGetPartBlocks(int64_t masterStartIndex, int64_t masterEndIndex);
  // PrepareGetPartBlocks, then WriteTo.
  void WritePartBlocks(int64_t masterStartIndex, int64_t masterEndIndex, TStream& stream);
  // The part block from `masterStartIndex`: the master chain's count (8 bytes),
  // then the database block stream of up to kPartSize entries. A complete part
  // ending at a multiple of kPartSize is kept as a file in the part-data folder
  // named "<start>-<end>", written whole under a temporary name first, and
  // served from it afterwards.
  void GetPartBlocks(int64_t masterStartIndex, TStream& stream);

  // Rebuilds the state chains from the data blocks of the chains' ranges (every
  // block right after Open) and writes them as one commit that also ends an
  // import begun by ReadFrom: a failure undoes the whole import. A state block
  // that the rebuild adds to follow its data chain starts as the one the
  // contracts add for a new entity.
  void Reindex();
  // Checks every chain's structure and links, then that every balance in
  // "tokens-state" is the sum of the transfers of its holding. Raises the
  // chain's EPanicException (code 2), or ERequireException "amount overflow" or
  // "invalid balance token_id=<index>". Changes nothing.
  void Validate();

  // The lock of the whole database, held by whoever imports blocks or switches
  // the network, and by any thread but the owner while it uses the database.
  TMonitor& Monitor() { return FMonitor; }

  // The typed chains. Each raises Exception "blockchain not opened" while the
  // database is closed or its opening failed.
  TMasterChain* MasterChain() const { return OpenedChain(FMasterChain); }
  TAccountChain* AccountChain() const { return OpenedChain(FAccountChain); }
  TDetailAccountChain* DetailAccountChain() const { return OpenedChain(FDetailAccountChain); }
  TKeysAccountChain* KeysAccountChain() const { return OpenedChain(FKeysAccountChain); }
  TAddressAccountChain* AddressAccountChain() const { return OpenedChain(FAddressAccountChain); }
  TSignIntoChain* SignIntoChain() const { return OpenedChain(FSignIntoChain); }
  TStateAccountChain* StateAccountChain() const { return OpenedChain(FStateAccountChain); }
  TIcoChain* IcoChain() const { return OpenedChain(FIcoChain); }
  TIcoFeeChain* IcoFeeChain() const { return OpenedChain(FIcoFeeChain); }
  TStateIcoChain* StateIcoChain() const { return OpenedChain(FStateIcoChain); }
  TOwnedTokenChain* OwnedTokenChain() const { return OpenedChain(FOwnedTokenChain); }
  TStateTokenChain* StateTokenChain() const { return OpenedChain(FStateTokenChain); }
  TLockedTokenChain* LockedTokenChain() const { return OpenedChain(FLockedTokenChain); }
  TTransferChain* TransferChain() const { return OpenedChain(FTransferChain); }
  TNodesChain* NodesChain() const { return OpenedChain(FNodesChain); }
  TNodesUpdateChain* NodesUpdateChain() const { return OpenedChain(FNodesUpdateChain); }
  TNodesStateChain* NodesStateChain() const { return OpenedChain(FNodesStateChain); }
  TStoragesChain* StoragesChain() const { return OpenedChain(FStoragesChain); }
  TStoragesSettingsChain* StoragesSettingsChain() const { return OpenedChain(FStoragesSettingsChain); }
  TStoragesStateChain* StoragesStateChain() const { return OpenedChain(FStoragesStateChain); }
  TFilesChain* FilesChain() const { return OpenedChain(FFilesChain); }
  TFilesLocateChain* FilesLocateChain() const { return OpenedChain(FFilesLocateChain); }
  TFilesStateChain* FilesStateChain() const { return OpenedChain(FFilesStateChain); }
  TNotesChain* NotesChain() const { return OpenedChain(FNotesChain); }
  TContractsChain* ContractsChain() const { return OpenedChain(FContractsChain); }
  TContractsResultChain* ContractsResultChain() const { return OpenedChain(FContractsResultChain); }
  TPaymentsChain* PaymentsChain() const { return OpenedChain(FPaymentsChain); }
  TRoyaltyChain* RoyaltyChain() const { return OpenedChain(FRoyaltyChain); }
  TStakingChain* StakingChain() const { return OpenedChain(FStakingChain); }
  TUnstakingChain* UnstakingChain() const { return OpenedChain(FUnstakingChain); }
  TStateStakingChain* StateStakingChain() const { return OpenedChain(FStateStakingChain); }
  TIcoDetailChain* IcoDetailChain() const { return OpenedChain(FIcoDetailChain); }
  TStateIcoDetailChain* StateIcoDetailChain() const { return OpenedChain(FStateIcoDetailChain); }
  TNftChain* NftChain() const { return OpenedChain(FNftChain); }
  TNftCoauthorsChain* NftCoAuthorsChain() const { return OpenedChain(FNftCoAuthorsChain); }
  TNftItemsChain* NftItemsChain() const { return OpenedChain(FNftItemsChain); }
  TNftConditionsChain* NftConditionsChain() const { return OpenedChain(FNftConditionsChain); }
  TNftOwnerChain* NftOwnerChain() const { return OpenedChain(FNftOwnerChain); }
  TNftBidsChain* NftBidsChain() const { return OpenedChain(FNftBidsChain); }
  TNftStateChain* NftStateChain() const { return OpenedChain(FNftStateChain); }
  TNftItemsStateChain* NftItemsStateChain() const { return OpenedChain(FNftItemsStateChain); }

 private:
  // Registers the network's chains in their fixed order (the chain catalogue).
  void RegisterChains();
  // Sets FSparse from "blockchain.discard" when a configuration is given.
  void ReadDiscardOption(const nlohmann::json* jsConfig);
  // Runs `operation` on every chain in Chains order.
  void ForEachChain(const std::function<void(TChain&)>& operation);
  std::vector<TChain*> ChainList() const;

  // Runs `write`, one step of a commit whose chain writes the journal protects,
  // and closes the commit after it when `complete`. A failure undoes the whole
  // commit, the steps before included, and passes on.
  void CommitStep(const std::function<void()>& write, bool complete);
  // Undoes the commit whose undo failed before; raises when updates were cached
  // since, which it drops.
  void UndoPendingCommit();
  // Empties the cache of every chain in cached-update mode and bases it on the
  // chain's file.
  void DropCaches();
  // Raises unless every chain is registered (and the calling thread may use the
  // database).
  void CheckOpened() const;
  template <typename C>
  C* OpenedChain(C* chain) const {
    CheckOpened();
    return chain;
  }
  // ReadFrom's reading: every chain it appends to is put in cached-update mode
  // and listed in `cached`.
  void ReadSections(TStream& stream, std::vector<TChain*>& cached);
  // The index of the master entry that names block `index` of `chain`; the
  // master chain's count when no entry does.
  int64_t MasterIndexOf(TChain& chain, int64_t index);
  // Reindex's replay into the state chains.
  void ReplayStates();
  // The state chains Reindex writes.
  std::vector<TChain*> ReindexedStates() const;
  // Frees every chain, as Close does, keeping the paths and the folder lock.
  void FreeChains();
  // Whether the chain files are small enough for the check on opening to read whole.
  bool ChecksWhole();
  // The damage that the check in `chain` raised as `e`.
  TChainDamage DamageOf(TChain& chain, const Exception& e) const;
  // After a CheckOnOpen that passed: the background check of what it did not
  // read, taken up from its progress file where that file may be trusted.
  void PlanFullCheck();
  // The parts of the background check in their order, which is CheckOnOpen's.
  std::vector<TFullCheckStage> FullCheckStages() const;
  // One step of the part `stage`: about `bytes` bytes of its records from
  // where the check stands, which it moves on. Whether the part is over.
  bool RunFullCheckStage(const TFullCheckStage& stage, int64_t bytes);
  // Writes the progress file, or removes it when the check is over.
  void SaveFullCheck();
  // CheckMasterEntries over the master chain's file positions `first` .. `end` - 1.
  void CheckMasterEntries(int64_t first, int64_t end);
  // CheckOnOpen's checks; the first damage found, or nothing. With
  // `dataOnly` only the distributed chains are judged.
  std::optional<TChainDamage> FindDamage(bool dataOnly = false);
  // CheckOnOpen, rolling back a torn tail of at most `maxBlocks` blocks.
  void CheckAndMend(int64_t maxBlocks);
  // Refuses the database for `damage`: frees its chains and raises EChainDamaged.
  [[noreturn]] void Refuse(TChainDamage damage);
  // The chain files missing from a folder that holds some of them, by name,
  // in Chains order; none for a folder without chain files.
  std::vector<std::string> MissingChainFiles();
  // What cutting a torn tail back would keep of each distributed chain that
  // loses records or bytes (file records kept), and the blocks that go.
  struct TTailCut {
    std::vector<std::pair<TChain*, int64_t>> Keep;
    int64_t Blocks = 0;
  };
  // The cut that mends the distributed chains' tails; an empty one for sound
  // tails; nothing when their damage is no torn tail.
  std::optional<TTailCut> FindTornTail();
  // Keeps the bytes `cut` drops in a file beside the data folder (written
  // whole before anything is cut), cuts the chains, master first, and drops
  // the part files that reach past the new master count. The file's path.
  std::string CutTail(const TTailCut& cut);
  // Empties the state chains that Reindex writes and replays them from every
  // data block.
  void RebuildStateChains();
  // The master entries in the last `depth` records name blocks that are there
  // and carry their hash (the discarding chains, whose blocks the master
  // cannot find by position, are passed over), and each data chain they name
  // ends at the block the last of them naming it names; with every entry
  // read, a chain none names holds its initial block only.
  void CheckMasterEntries(int64_t depth);
  // Every holding named by the transfers in the last `depth` records holds
  // the balance and the last transfer that the last of them recorded.
  void CheckLastBalances(int64_t depth);
  // Validate's balances: each holding's balance is the sum of its transfers.
  void ValidateBalances();
  // Ends the transaction, or its innermost savepoint, on every chain that joined it.
  void EndTransaction(void (TChain::*end)());
  void EndSavepoint(void (TChain::*end)());
  // RangeInclude, on its chain, of the block that each master entry of the
  // master chain's enumeration names.
  void IncludeReferencedBlocks();

  std::string FNetwork;
  std::string FDataPath;
  std::string FPartDataPath;
  bool FCachedUpdates = false;
  bool FSparse = false;
  TFileIO& FIO;
  std::unique_ptr<TCommitJournal> FJournal;
  std::optional<TChainDamage> FDamage;
  int64_t FWholeCheckBytes = kWholeCheckBytes;
  int64_t FQuickCheckDepth = kQuickCheckDepth;
  int64_t FFullCheckSaveBytes = kFullCheckSaveBytes;
  std::unique_ptr<TFullCheck> FFullCheck;
  std::optional<TChainRollBack> FRolledBack;
  // While set, RegisterChain only lists the chains' data names here.
  std::vector<std::string>* FNamesOnly = nullptr;
  int LockHandle = kNoDataDirectoryLock;
  std::vector<std::unique_ptr<TChain>> FChains;
  TSharedTransaction FTransaction;
  // Clear the typed fields that RegisterChain set, so that none outlives its chain.
  std::vector<std::function<void()>> FFieldResets;
  TMonitor FMonitor;
  TThreadOwnership FOwnership{FMonitor, "chain database"};
  // The typed chains, set by RegisterChain and cleared by Close.
  TMasterChain* FMasterChain = nullptr;
  TAccountChain* FAccountChain = nullptr;
  TDetailAccountChain* FDetailAccountChain = nullptr;
  TKeysAccountChain* FKeysAccountChain = nullptr;
  TAddressAccountChain* FAddressAccountChain = nullptr;
  TSignIntoChain* FSignIntoChain = nullptr;
  TStateAccountChain* FStateAccountChain = nullptr;
  TIcoChain* FIcoChain = nullptr;
  TIcoFeeChain* FIcoFeeChain = nullptr;
  TStateIcoChain* FStateIcoChain = nullptr;
  TOwnedTokenChain* FOwnedTokenChain = nullptr;
  TStateTokenChain* FStateTokenChain = nullptr;
  TLockedTokenChain* FLockedTokenChain = nullptr;
  TTransferChain* FTransferChain = nullptr;
  TNodesChain* FNodesChain = nullptr;
  TNodesUpdateChain* FNodesUpdateChain = nullptr;
  TNodesStateChain* FNodesStateChain = nullptr;
  TStoragesChain* FStoragesChain = nullptr;
  TStoragesSettingsChain* FStoragesSettingsChain = nullptr;
  TStoragesStateChain* FStoragesStateChain = nullptr;
  TFilesChain* FFilesChain = nullptr;
  TFilesLocateChain* FFilesLocateChain = nullptr;
  TFilesStateChain* FFilesStateChain = nullptr;
  TNotesChain* FNotesChain = nullptr;
  TContractsChain* FContractsChain = nullptr;
  TContractsResultChain* FContractsResultChain = nullptr;
  TPaymentsChain* FPaymentsChain = nullptr;
  TRoyaltyChain* FRoyaltyChain = nullptr;
  TStakingChain* FStakingChain = nullptr;
  TUnstakingChain* FUnstakingChain = nullptr;
  TStateStakingChain* FStateStakingChain = nullptr;
  TIcoDetailChain* FIcoDetailChain = nullptr;
  TStateIcoDetailChain* FStateIcoDetailChain = nullptr;
  TNftChain* FNftChain = nullptr;
  TNftCoauthorsChain* FNftCoAuthorsChain = nullptr;
  TNftItemsChain* FNftItemsChain = nullptr;
  TNftConditionsChain* FNftConditionsChain = nullptr;
  TNftOwnerChain* FNftOwnerChain = nullptr;
  TNftBidsChain* FNftBidsChain = nullptr;
  TNftStateChain* FNftStateChain = nullptr;
  TNftItemsStateChain* FNftItemsStateChain = nullptr;
};

template <typename C>
void TBlockchain::RegisterChain(C*& field, const std::string& dataName, int32_t chainID) {
  FOwnership.CheckAccess();
  if (FNamesOnly != nullptr) {
    FNamesOnly->push_back(dataName);
    return;
  }
  auto chain = std::make_unique<C>(TFolder::Combine(FDataPath, dataName), FIO);
  chain->SetID(chainID);
  chain->SetThreadOwnership(&FOwnership);
  chain->ShareTransaction(&FTransaction);
  // The folder's lock keeps every other database out, and this one changes a
  // chain's file only through the chain.
  chain->SetExclusive();
  field = chain.get();
  FFieldResets.push_back([&field] { field = nullptr; });
  FChains.push_back(std::move(chain));
}
