/*
 * Walks the locates of a file, one request at a time, and turns the block replies into a finished
 * local file. Download has an existing local copy hashed or goes on to Fetch, which sets up a run
 * and calls NextLocate. From there the callbacks of FClient drive it: a connection leads to
 * Request, a reply or failure back to NextLocate, and the end of the walk to Finish. FLocateIndex
 * names the locate being asked, and FActive tells callbacks whether a run exists. A run that ends
 * clears both, removes its temporary files and calls StartNext, which sends queued entries through
 * Download again.
 */
#include "Storage.DownloadClient.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "App.Intf.h"
#include "Blockchain.DataTypes.h"
#include "Crypto.Encrypt.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "Net.MessageBuffers.h"
#include "Queries.Core.h"
#include "Storage.Log.h"

namespace fs = std::filesystem;

namespace {

// Requests waiting at most; a further one is dropped.
constexpr size_t kMaxQueuedDownloads = 1024;

std::string FileText(int64_t fileID) { return "(FileID=" + std::to_string(fileID) + ")"; }

// An exception from hashing or from parsing the hash text counts as a mismatch, like a missing
// file, so callers have one negative answer to deal with.
bool HashMatches(const std::string& path, const std::string& fileHash) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  try {
    return TFileHash::Create(path) == TFileHash::FromString(fileHash);
  } catch (const std::exception&) {
    return false;
  }
}

// Writes `data` at `offset` of the file, created when missing, and cuts the
// file to `fileSize` when it became longer.
void WriteAt(const std::string& path, int64_t offset, const uint8_t* data, size_t size, int64_t fileSize) {
  // No O_TRUNC: the file is opened anew for each block and must keep what the earlier ones put
  // there.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) RaiseFileError(errno, path);
  size_t done = 0;
  while (done < size) {
    // pwrite may take less than it was given. Of 1000 bytes the first call may write 600; the next
    // then writes the other 400 at offset + 600.
    const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(offset + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so it is reported as EIO instead of being tried forever. The
      // value is saved because close may overwrite errno.
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      RaiseFileError(error, path);
    }
    done += size_t(n);
  }
  // With blocks of 1000 bytes and a file of 2500, block 2 covers 2000 to 3000 and the file is cut
  // back to 2500.
  if (offset + int64_t(size) > fileSize && ::ftruncate(fd, off_t(fileSize)) != 0) {
    const int error = errno;
    ::close(fd);
    RaiseFileError(error, path);
  }
  // Some file systems report a failed write only at close, so its result counts as part of the
  // write.
  if (::close(fd) != 0) RaiseFileError(errno, path);
}

// The package of a block for its writer and its hasher: the last of them to let
// go keeps its buffer for a later message.
std::shared_ptr<TStoragePackage> SharedBlock(TStoragePackage package) {
  // The deleter runs where the last reference is dropped, which may be a worker's thread, so
  // KeepMessageBuffer must bear being called from there.
  return std::shared_ptr<TStoragePackage>(new TStoragePackage(std::move(package)), [](TStoragePackage* done) {
    KeepMessageBuffer(std::move(done->body));
    delete done;
  });
}

// "storage 3, storage 4": the storages that sent blocks in either pass, each
// once, in order.
std::string SendingStorages(std::vector<int32_t> storages, const std::vector<int32_t>& firstPass) {
  storages.insert(storages.end(), firstPass.begin(), firstPass.end());
  std::sort(storages.begin(), storages.end());
  // unique drops only equal neighbours, hence the sort before it: 4, 3, 4 and 3, 0 become 0, 3, 4.
  // The 0 of a block that never came is left out of the text below.
  storages.erase(std::unique(storages.begin(), storages.end()), storages.end());
  std::string text;
  for (const int32_t storage : storages)
    if (storage != 0) text += (text.empty() ? "storage " : ", storage ") + std::to_string(storage);
  return text;
}

}  // namespace

TStorageDownloadClient::TStorageDownloadClient(TQueriesCore& queries, IAppCore& core, TStorageReports reports,
                                               bool cached, std::chrono::milliseconds replyTimeout)
    : QueriesCore(queries), Core(core), FReports(std::move(reports)), FCached(cached), FClient(replyTimeout) {
  // NextLocate only connects; the block is asked for here, once the connection stands.
  FClient.OnConnected = [this](const std::string& remote) {
    DownloadLog("Connected to Server: " + remote);
    Request();
  };
  FClient.OnPackage = [this](TStoragePackage& package) { Received(package); };
  FClient.OnFailed = [this](const std::string& reason) { Failed(reason); };
}

// Work is dropped before the files are removed because WriteAt creates a missing file: a write
// made after the removal would bring the part file back.
TStorageDownloadClient::~TStorageDownloadClient() {
  FClient.Close();
  DropWork();
  RemoveTemporaryFolder();
  RemovePartFile();
}

std::string TStorageDownloadClient::GetDownloadPath() const {
  if (!FDownloadPath.empty()) return FDownloadPath;
  if (IsStoragePermissionGranted()) {
    const std::string path = TFolder::Combine(TFolder::GetSharedDownloadsPath(), "Zentalor");
    // An error is not reported here; a folder still missing shows when Fetch opens the part file
    // in it.
    std::error_code error;
    fs::create_directories(path, error);
    return path;
  }
  return TFolder::GetDownloadsPath();
}

// Counts for paths worked out from now on: a running download keeps the FLocalFile it started
// with.
void TStorageDownloadClient::SetDownloadDirectory(const std::string& directory) {
  FDownloadPath = directory;
  try {
    // The cache holds what the user opened: others may not even list it.
    if (FCached)
      ForcePrivateDirectories(directory);
    else
      ForceDirectories(directory);
  } catch (const EInOutError&) {
    // A folder that cannot be made fails the download that needs it, with its reason.
  }
}

// FFile keeps its value after a run has ended, so its ID counts only while FActive holds. A copy
// being hashed counts with or without a run.
bool TStorageDownloadClient::IsDownloading(int64_t fileID) const {
  const auto listed = [&](const std::vector<TFileQueue>& list) {
    return std::any_of(list.begin(), list.end(), [&](const TFileQueue& entry) { return entry.ID == fileID; });
  };
  return (FActive && (fileID == FFile.FileID || listed(FFilesQueue))) || listed(FChecking);
}

void TStorageDownloadClient::Download(int64_t fileID, const std::string& password) {
  // ID 0 is answered at once with a begin and an end report, the latter with an empty path;
  // nothing is looked up or queued.
  if (fileID == 0) {
    if (FReports.DoBeginDownloadFile) SendReport([&] { FReports.DoBeginDownloadFile(0); });
    SendReport([&] { Core.DoEndDownloadFile(0, ""); });
    return;
  }
  // The lookup takes an int32_t. Without the upper limit the cast would turn 4294967297 into 1 and
  // fetch another file.
  Require(fileID > 0 && fileID <= INT32_MAX, "storage: wrong FileID " + std::to_string(fileID));
  const Queries::TStorageFile file = QueriesCore.Storage().GetStorageFile(int32_t(fileID));
  const std::string name = FCached ? std::to_string(fileID) : StorageLocalName(file.FileName, fileID);
  const std::string local = TFolder::Combine(GetDownloadPath(), name);
  std::error_code error;
  if (!fs::is_regular_file(local, error)) return Fetch(file, local, password);
  const bool checking = std::any_of(FChecking.begin(), FChecking.end(),
                                    [&](const TFileQueue& entry) { return entry.ID == fileID; });
  // A repeated request adds nothing, and its password is dropped with it: the first entry stands.
  if (checking) return;
  // An entry leaves FChecking through LocalCopyChecked or Cancel, so the limit also counts the
  // check that is running and those whose result is still on its way.
  if (FChecking.size() >= kWaitingChecks) {
    DownloadLog("Queue full, download dropped " + FileText(fileID));
    return;
  }
  // Hashed off the main thread: the copy may be large.
  FChecking.push_back({fileID, password});
  // The path and the hash are copied into the job, so the worker reads no member of this object.
  FChecker.Post([this, alive = std::weak_ptr<bool>(FAlive), fileID, local, hash = file.FileHash] {
    const bool valid = HashMatches(local, hash);
    // The result is handled on the main loop, where the lists may be changed. FAlive goes with the
    // object, so a result arriving later finds the weak pointer empty and leaves `this` alone.
    ForceQueue([this, alive, fileID, valid] {
      if (alive.lock()) LocalCopyChecked(fileID, valid);
    });
  });
}

void TStorageDownloadClient::LocalCopyChecked(int64_t fileID, bool valid) {
  const auto entry = std::find_if(FChecking.begin(), FChecking.end(),
                                  [&](const TFileQueue& checked) { return checked.ID == fileID; });
  // Cancelled meanwhile.
  if (entry == FChecking.end()) return;
  // Copied out first, since erasing destroys the entry. It is erased before any report, so that a
  // report asking for the same file again is not turned away by Download as already being checked.
  const std::string password = entry->Password;
  FChecking.erase(entry);
  Queries::TStorageFile file;
  try {
    // The entry holds only the ID and the password, so the record is read again. This runs from
    // the main loop with no caller to take an error, so a failure is reported here.
    file = QueriesCore.Storage().GetStorageFile(int32_t(fileID));
  } catch (const std::exception& e) {
    DownloadLog("Downloaded failed " + FileText(fileID) + ": " + e.what());
    return Report(e);
  }
  const std::string name = FCached ? std::to_string(fileID) : StorageLocalName(file.FileName, fileID);
  const std::string local = TFolder::Combine(GetDownloadPath(), name);
  if (!valid) return Fetch(file, local, password);
  if (FReports.DoBeginDownloadFile) SendReport([&] { FReports.DoBeginDownloadFile(fileID); });
  SendReport([&] { Core.DoEndDownloadFile(fileID, local); });
  // A valid copy starts no run whose end would move the queue on, so that is done here.
  if (!FActive) StartNext();
}

void TStorageDownloadClient::Fetch(const Queries::TStorageFile& file, const std::string& local,
                                   const std::string& password) {
  const int64_t fileID = file.FileID;
  const std::string name = fs::path(local).filename().string();
  if (FActive) {
    if (fileID == FFile.FileID) return;
    const bool queued = std::any_of(FFilesQueue.begin(), FFilesQueue.end(),
                                    [&](const TFileQueue& entry) { return entry.ID == fileID; });
    if (queued) return;
    if (FFilesQueue.size() >= kMaxQueuedDownloads) {
      DownloadLog("Queue full, download dropped " + FileText(fileID));
      return;
    }
    // Only the ID and the password are kept: StartNext goes through Download again, so the record
    // and the local copy are looked at afresh when the turn comes.
    FFilesQueue.push_back({fileID, password});
    return;
  }
  FFile = file;
  // Failed storages are forgotten with each run, while failed end points stay out of use across
  // runs until Reset.
  FBadStorages.clear();
  FActive = true;
  // Lets WriteBlock tell, after calling a report, whether the run it was serving is still the
  // current one.
  ++FRun;
  FPassword = password;
  FLocalFile = local;
  DownloadLog("Start download file " + FileText(fileID));
  if (FReports.DoBeginDownloadFile) SendReport([&] { FReports.DoBeginDownloadFile(fileID); });
  // In the folder of the final name, because the rename in Finish cannot cross file systems.
  FPartFile = TemporaryNameBeside(local);
  try {
    // A new name of our own: one that exists, or a link there, is refused. The
    // cache's copies are the user's alone from their first byte.
    const int fd = ::open(FPartFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          FCached ? 0600 : 0644);
    if (fd < 0) RaiseFileError(errno, FPartFile);
    ::close(fd);
  } catch (const std::exception& e) {
    // The name is not ours when the open was refused. Were it kept, the clean-up in Abort would
    // delete whatever already lies there.
    FPartFile.clear();
    return Abort(e);
  }
  // A plain download is written straight into the part file. An enciphered one is redirected
  // below, and the part file receives the deciphered content in Finish.
  FDestinationFile = FPartFile;
  if (!password.empty()) {
    // The enciphered form goes to a folder only this user can enter.
    std::string pattern = TFolder::Combine(TFolder::GetTempPath(), "zt-download-XXXXXX");
    // mkdtemp replaces the X's in place and makes the folder with mode 0700, so `pattern` holds
    // the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      const int error = errno;
      // Raised and caught on the spot, only to have an exception to hand to Abort.
      try {
        RaiseFileError(error, pattern);
      } catch (const std::exception& e) {
        return Abort(e);
      }
    }
    FTemporaryFolder = pattern;
    FDestinationFile = TFolder::Combine(FTemporaryFolder, name);
  }
  // One entry for each block, 0 until it comes; a negative count is taken as none.
  FBlocksDownloaded.assign(size_t(std::max(0, FFile.BlocksCount())), 0);
  FBlockStorages.assign(FBlocksDownloaded.size(), 0);
  // Empty during a first pass, which makes TakenBefore false for every locate.
  FFirstPassStorages.clear();
  FMissing.clear();
  FSha = std::make_unique<TSHA256Hash>();
  FWrittenHash = {};
  FSha->Init(FWrittenHash.Data);
  FHashedBlocks = 0;
  // Read once for each run: a storage enabled or disabled meanwhile counts from the next download
  // on.
  FStorages = QueriesCore.Storage().GetStorages();
  // NextLocate steps before it reads, so -1 makes it begin with locate 0.
  FLocateIndex = -1;
  NextLocate();
}

// A cancelled file gets no end report and no error.
void TStorageDownloadClient::Cancel(int64_t fileID) {
  if (FActive && fileID == FFile.FileID) {
    FClient.Close();
    DropWork();
    FLocateIndex = -1;
    FActive = false;
    RemoveTemporaryFolder();
    RemovePartFile();
    StartNext();
    return;
  }
  // Hashing already under way is not stopped. LocalCopyChecked later finds no entry for the file
  // and drops the result.
  for (std::vector<TFileQueue>* list : {&FFilesQueue, &FChecking}) {
    const auto entry = std::find_if(list->begin(), list->end(),
                                    [&](const TFileQueue& queued) { return queued.ID == fileID; });
    if (entry != list->end()) list->erase(entry);
  }
}

void TStorageDownloadClient::StartNext() {
  // Download may fail at once and come back here through Abort. The nested call returns, and the
  // loop below takes the next entry instead of recursing through the whole queue.
  if (FStarting) return;
  FStarting = true;
  const TDefer started([this] { FStarting = false; });
  // Not every entry starts a run. If the first fails its lookup, the second has a local copy to
  // hash and the third connects, one call uses up all three and stops there, as FActive is then
  // set.
  while (!FActive && !FFilesQueue.empty()) {
    // Copied and taken out before Download, whose reports may change the queue themselves.
    const TFileQueue next = FFilesQueue.front();
    FFilesQueue.erase(FFilesQueue.begin());
    try {
      Download(next.ID, next.Password);
    } catch (const std::exception& e) {
      DownloadLog("Downloaded failed " + FileText(next.ID) + ": " + e.what());
      Report(e);
    }
  }
}

// The walk only goes forward, so the locates must be sorted by block. Take block 0 at storages 3
// and 4, then block 1 at storage 3: once 3 has sent block 0, its copy at 4 is skipped and block 1
// is asked for. If both fail, block 1 finds block 0 missing and the walk ends.
void TStorageDownloadClient::NextLocate() {
  while (FActive) {
    ++FLocateIndex;
    if (FLocateIndex >= int64_t(FFile.Locates.size())) return Finish();
    const Queries::TLocate& locate = FFile.Locates[size_t(FLocateIndex)];
    if (!Usable(locate)) continue;
    const int32_t block = locate.BlockIndex;
    // The index comes with the record and is used to address the block lists, so one outside the
    // file is passed over.
    if (block < 0 || size_t(block) >= FBlocksDownloaded.size()) continue;
    // Blocks come strictly in order: a missing block ends the walk.
    if (block >= 1 && FBlocksDownloaded[size_t(block) - 1] == 0) {
      // An index past the end means no current locate to Request, Failed and NoteMissing, should
      // the client still call back while Finish closes it.
      FLocateIndex = int64_t(FFile.Locates.size());
      return Finish();
    }
    // Storages without an end point are reached by no connection of ours.
    if (FBlocksDownloaded[size_t(block)] != 0 || locate.EndPoint.empty() || TakenBefore(locate)) continue;
    DownloadLog("Connect to " + locate.EndPoint);
    // The walk pauses here; the reply or the failure calls NextLocate again.
    FClient.Connect(locate.EndPoint);
    return;
  }
}

// A storage not listed in FStorages is refused like one with any flag set. End points are checked
// on their own, so storages sharing an address drop out together when one of them fails.
bool TStorageDownloadClient::Usable(const Queries::TLocate& locate) const {
  const auto storage = std::find_if(FStorages.begin(), FStorages.end(), [&](const Queries::TStorage& s) {
    return s.StorageID == locate.StorageID;
  });
  return std::find(FBadStorages.begin(), FBadStorages.end(), locate.StorageID) == FBadStorages.end() &&
         std::find(FBadEndPoints.begin(), FBadEndPoints.end(), locate.EndPoint) == FBadEndPoints.end() &&
         storage != FStorages.end() && storage->Flags == 0;
}

bool TStorageDownloadClient::TakenBefore(const Queries::TLocate& locate) const {
  const size_t block = size_t(locate.BlockIndex);
  // Also false for a negative index, which turns into a huge size_t. If storage 3 sent block 2
  // before, its locate is passed over while storage 4 can be asked for block 2; with no such other
  // holder, storage 3 is asked again.
  if (block >= FFirstPassStorages.size() || FFirstPassStorages[block] != locate.StorageID) return false;
  return std::any_of(FFile.Locates.begin(), FFile.Locates.end(), [&](const Queries::TLocate& other) {
    return size_t(other.BlockIndex) == block && other.StorageID != locate.StorageID && Usable(other) &&
           !other.EndPoint.empty();
  });
}

bool TStorageDownloadClient::RetryFromOtherCopies() {
  // A kept first pass means the second has already run: there is no third.
  if (!FFirstPass.empty()) return false;
  // Set before the search because TakenBefore reads it, and emptied again below when no second
  // pass starts.
  FFirstPassStorages = FBlockStorages;
  const bool other =
      std::any_of(FFile.Locates.begin(), FFile.Locates.end(), [&](const Queries::TLocate& locate) {
        return TakenBefore(locate) || (size_t(locate.BlockIndex) < FFirstPassStorages.size() &&
                                       FFirstPassStorages[size_t(locate.BlockIndex)] != locate.StorageID &&
                                       Usable(locate) && !locate.EndPoint.empty());
      });
  FFirstPass = TemporaryNameBeside(FDestinationFile);
  // The rename frees the old name, and WriteAt then makes a new file there, so the two passes do
  // not mix.
  if (!other || ::rename(FDestinationFile.c_str(), FFirstPass.c_str()) != 0) {
    FFirstPass.clear();
    FFirstPassStorages.clear();
    return false;
  }
  DownloadLog("Wrong file hash " + FileText(FFile.FileID) + ": the blocks again, from their other copies");
  std::fill(FBlocksDownloaded.begin(), FBlocksDownloaded.end(), 0);
  std::fill(FBlockStorages.begin(), FBlockStorages.end(), 0);
  FSha = std::make_unique<TSHA256Hash>();
  FWrittenHash = {};
  FSha->Init(FWrittenHash.Data);
  FHashedBlocks = 0;
  // Finish had cleared it. The run goes on without Fetch, so FRun stays the same and the storages
  // that failed in the first pass remain excluded.
  FActive = true;
  FLocateIndex = -1;
  // This may already lead into a second Finish before it returns, so the caller must leave at once
  // on true.
  NextLocate();
  return true;
}

std::string TStorageDownloadClient::DifferingBlocks() {
  if (FFirstPass.empty()) return {};
  std::string text;
  // An error ends the comparison but keeps the blocks named so far.
  try {
    // Compared as received: with a password both are still enciphered, so a difference comes from
    // the storages and not from the password.
    TFileStream first(FFirstPass, TFileMode::fmOpenRead), second(FDestinationFile, TFileMode::fmOpenRead);
    TBytes a(size_t(std::max<int64_t>(FFile.BlockSize, 0))), b(a.size());
    for (size_t block = 0; block < FFirstPassStorages.size() && block < FBlockStorages.size(); ++block) {
      const int64_t offset = int64_t(block) * FFile.BlockSize;
      // With blocks of 1000 bytes and a file of 2500, block 2 compares 500 bytes; a block past the
      // end would give -500, clamped to 0.
      const size_t size = size_t(std::clamp<int64_t>(FFile.FileSize - offset, 0, int64_t(a.size())));
      first.Seek(offset, TSeekOrigin::soBeginning);
      second.Seek(offset, TSeekOrigin::soBeginning);
      first.ReadBuffer(a.data(), size);
      second.ReadBuffer(b.data(), size);
      if (std::equal(a.begin(), a.begin() + std::ptrdiff_t(size), b.begin())) continue;
      text += (text.empty() ? "" : ", ") + std::string("block ") + std::to_string(block) + " from storage " +
              std::to_string(FFirstPassStorages[block]) + " or " + std::to_string(FBlockStorages[block]);
    }
  } catch (const std::exception& e) {
    DownloadLog("The two copies could not be compared: " + std::string(e.what()));
  }
  return text;
}

void TStorageDownloadClient::Request() {
  // The run may have ended before the connection came up.
  if (!FActive || FLocateIndex < 0 || FLocateIndex >= int64_t(FFile.Locates.size())) return;
  const Queries::TLocate& locate = FFile.Locates[size_t(FLocateIndex)];
  const TDataTransfer header{locate.StorageID, 0, FFile.FileID, locate.BlockIndex};
  FClient.Send(TransferBytes(header), kPackageDownload);
  DownloadLog("Request File Data (FileID=" + std::to_string(FFile.FileID) + " PartID=" +
              std::to_string(locate.BlockIndex) + ") Storage=" + std::to_string(locate.StorageID));
}

void TStorageDownloadClient::Received(TStoragePackage& package) {
  DownloadLog("Server -" + std::to_string(package.typ) + "-> Client");
  if (!FActive) return;
  if (package.typ == kPackageData) return WriteBlock(package);
  // Any other type is only logged, and the walk stays at the current locate.
  if (package.typ != kPackageNotFound) return;
  FClient.Answered();
  // Unlike Failed, this leaves the storage usable: lacking one block says nothing about the
  // others.
  NoteMissing("not found");
  NextLocate();
}

void TStorageDownloadClient::WriteBlock(TStoragePackage& package) {
  // The connection stays for the next block from the same storage.
  FClient.Answered();
  if (FLocateIndex < 0 || FLocateIndex >= int64_t(FFile.Locates.size())) return;
  const Queries::TLocate& locate = FFile.Locates[size_t(FLocateIndex)];
  DownloadLog("Receive File Data (FileID=" + std::to_string(FFile.FileID) +
              " PartID=" + std::to_string(locate.BlockIndex) + ")");
  // Only the block asked for, whole, is written: a storage answering with
  // anything else has failed.
  const std::string fault =
      BlockReplyFault(package.Payload(), FFile.FileID, locate.BlockIndex, FFile.BlockSize);
  if (!fault.empty()) return Failed(fault);
  // IDPart forms the write offset and indexes the block lists below, so the reply must have passed
  // the check above first.
  TDataTransfer header;
  ReadTransfer(package.Payload(), header);
  // Blocks are written one after the other: a failed one ends the download.
  if (WriteFailed()) return;
  DownloadLog("Write File Data");
  // The block is written and hashed by the workers while the next one travels.
  std::shared_ptr<TStoragePackage> block = SharedBlock(std::move(package));
  // The job carries its own path and sizes, as the members may change while it waits. The part
  // number is widened before multiplying: part 5000 of 1,000,000-byte blocks starts at
  // 5,000,000,000, beyond 32 bits.
  FWriter.Post([block, path = FDestinationFile, offset = int64_t(header.IDPart) * FFile.BlockSize,
                fileSize = FFile.FileSize] {
    const std::span<const uint8_t> data = block->Payload().subspan(sizeof(TDataTransfer));
    WriteAt(path, offset, data.data(), data.size(), fileSize);
    DownloadLog("Writed Data");
  });
  // Marked when handed to the writer, not when on disk; FinishWriting settles later whether the
  // writes succeeded.
  FBlocksDownloaded[size_t(header.IDPart)] = 1;
  FBlockStorages[size_t(header.IDPart)] = locate.StorageID;
  HashWritten(header.IDPart, block);
  // FActive alone would not do: a report that cancels this run may start another, which sets it
  // again.
  const uint64_t run = FRun;
  if (FReports.DoProcessDownloadFile)
    SendReport([&] {
      FReports.DoProcessDownloadFile(FFile.FileID, int64_t(FBlocksDownloaded.size()), BlocksWritten());
    });
  // The report may have cancelled this download, and started the next.
  if (run != FRun || !FActive) return;
  NextLocate();
}

void TStorageDownloadClient::HashWritten(int32_t part, std::shared_ptr<TStoragePackage> block) {
  // A block out of turn is left out of the running hash. FHashedBlocks then stays short of the
  // block count, and Finish hashes the file from disk instead.
  if (!FSha || part != FHashedBlocks) return;
  // A hash that failed is given up.
  if (FHasher.Failure()) FinishHashing();
  if (!FSha) return;
  // Blocks are whole 64-byte multiples; the last one counts up to the file's end.
  const size_t size = block->size - sizeof(TDataTransfer);
  const bool last = part + 1 == FFile.BlocksCount();
  // With 1024-byte blocks and a file of 2500, block 2 is the last and adds 2500 - 2048 = 452
  // bytes, whatever else the reply holds.
  const int64_t length = last ? FFile.FileSize - int64_t(part) * FFile.BlockSize : int64_t(size);
  if (length < 0 || length > int64_t(size) || (!last && length % 64 != 0)) {
    FSha.reset();
    return;
  }
  // The worker takes the blocks in the order they come.
  FHasher.Post([sha = FSha.get(), block = std::move(block), length, last] {
    sha->HashBuf(block->Payload().data() + sizeof(TDataTransfer), int32_t(length), last);
  });
  // Counts the blocks handed to the worker; FinishHashing waits until they are really hashed.
  ++FHashedBlocks;
}

void TStorageDownloadClient::DropWork() {
  FWriter.Cancel();
  FHasher.Cancel();
}

// Asking Failure first keeps the usual case from waiting. Only after a failure does FinishWriting
// wait, receive the worker's exception and abort with it.
bool TStorageDownloadClient::WriteFailed() { return FWriter.Failure() && !FinishWriting(); }

bool TStorageDownloadClient::FinishWriting() {
  try {
    FWriter.Wait();
    return true;
  } catch (const std::exception& e) {
    Abort(e);
    return false;
  }
}

// After the wait the main thread may read FWrittenHash. Without FSha, Finish reads the file back,
// so a failed hash costs time and not the download.
void TStorageDownloadClient::FinishHashing() {
  try {
    FHasher.Wait();
  } catch (const std::exception&) {
    FSha.reset();
  }
}

int64_t TStorageDownloadClient::BlocksWritten() const {
  return std::count(FBlocksDownloaded.begin(), FBlocksDownloaded.end(), uint8_t(1));
}

void TStorageDownloadClient::Failed(const std::string& reason) {
  FClient.Close();
  DownloadLog("Client Exception: " + reason);
  if (!FActive || FLocateIndex < 0 || FLocateIndex >= int64_t(FFile.Locates.size())) return;
  const Queries::TLocate& locate = FFile.Locates[size_t(FLocateIndex)];
  // Comes before NextLocate, which moves the index off the locate that failed.
  NoteMissing(reason);
  FBadStorages.push_back(locate.StorageID);
  DownloadLog("Add to BadStorages: " + std::to_string(locate.StorageID));
  if (!locate.EndPoint.empty()) {
    FBadEndPoints.push_back(locate.EndPoint);
    DownloadLog("Add to BadEndPoint: " + locate.EndPoint);
  }
  NextLocate();
}

void TStorageDownloadClient::NoteMissing(const std::string& reason) {
  if (FLocateIndex < 0 || FLocateIndex >= int64_t(FFile.Locates.size())) return;
  const Queries::TLocate& locate = FFile.Locates[size_t(FLocateIndex)];
  const std::string block = "block " + std::to_string(locate.BlockIndex);
  // Only the first block that fails to come matters: the walk ends there.
  if (!FMissing.empty() && !FMissing.starts_with(block + ":")) return;
  FMissing +=
      (FMissing.empty() ? block + ":" : ",") + " storage " + std::to_string(locate.StorageID) + " " + reason;
  // Bounded: a block has a few locates, each noted once.
  if (FMissing.size() > 1024) FMissing.resize(1024);
}

void TStorageDownloadClient::Finish() {
  FClient.Close();
  // On false, Abort has already cleaned up, reported and moved the queue on.
  if (!FinishWriting()) return;
  FinishHashing();
  FLocateIndex = -1;
  FActive = false;
  // Kept apart because a report below may start another download and replace FFile.
  const int64_t fileID = FFile.FileID;
  const bool complete =
      std::all_of(FBlocksDownloaded.begin(), FBlocksDownloaded.end(), [](uint8_t b) { return b; });
  bool ended = true;
  try {
    if (!FCached)
      Require(complete,
              "part download (some blocks not available" + (FMissing.empty() ? "" : "; " + FMissing) + ")");
    const std::string path = FPartFile;
    if (!FPassword.empty()) DecryptFile(FDestinationFile, path, FPassword);
    // Every block written once, in order, makes the file, when nothing lies
    // past its end: its hash is known.
    std::error_code error;
    // With a password the running hash covers the enciphered bytes, while the file's hash is
    // compared with the deciphered content, so only a plain download can use it. The size test
    // catches bytes that lie past the end and were never hashed.
    const bool hashed = FPassword.empty() && FSha && FHashedBlocks == FFile.BlocksCount() && complete &&
                        fs::is_regular_file(path, error) &&
                        fs::file_size(path, error) == uintmax_t(std::max<int64_t>(FFile.FileSize, 0));
    const bool hashOK =
        hashed ? FWrittenHash == TFileHash::FromString(FFile.FileHash) : HashMatches(path, FFile.FileHash);
    // Returns without cleaning up: the second pass still needs the part file, the temporary folder
    // and the first copy.
    if (!FCached && complete && !hashOK && RetryFromOtherCopies()) return;
    // The storages whose copies differ: one of each pair sent a bad block.
    const std::string differing = DifferingBlocks();
    if (!differing.empty()) DownloadLog("Copies differ " + FileText(fileID) + ": " + differing);
    // For the cache client a wrong hash, like missing blocks, is only logged and the file still
    // takes its name.
    if (!FCached && !hashOK) {
      // The copies tell which block is bad; else every storage that sent one is named.
      const std::string senders = SendingStorages(FBlockStorages, FFirstPassStorages);
      // Copies that agree and still miss the hash once deciphered point at
      // the password first.
      const std::string cause =
          !FPassword.empty() && differing.empty() ? GetUIText(TUIText::WrongPassword) + ": " : std::string();
      // If block 2 differs, the text reads "wrong file hash (block 2 from storage 3 or 4)";
      // without a difference it reads "wrong file hash (blocks from storage 3, storage 4)".
      Require(hashOK, cause + (!differing.empty() ? "wrong file hash (" + differing + ")"
                               : senders.empty()  ? "wrong file hash"
                                                  : "wrong file hash (blocks from " + senders + ")"));
    }
    if (!complete)
      DownloadLog("Downloaded failed " + FileText(fileID) + ": some blocks not available; " + FMissing);
    else if (hashOK)
      DownloadLog("Downloaded successfully " + FileText(fileID));
    else
      DownloadLog("Downloaded with invalid hash " + FileText(fileID));
    // Only now does the file take its name.
    if (::rename(path.c_str(), FLocalFile.c_str()) != 0) RaiseFileError(errno, FLocalFile);
    FPartFile.clear();
  } catch (const std::exception& e) {
    DownloadLog("Downloaded failed " + FileText(fileID) + ": " + e.what());
    Report(e);
    ended = false;
  }
  // Done before the end report, which may start a download that fills these names again.
  RemoveTemporaryFolder();
  RemovePartFile();
  // The file has its name: what the report does is no failure of the download.
  if (ended) SendReport([&] { Core.DoEndDownloadFile(fileID, FLocalFile); });
  StartNext();
}

// Works at any stage of a run, as the removals skip names that are empty. Callers must return at
// once, since StartNext may already have put another file into FFile.
void TStorageDownloadClient::Abort(const std::exception& e) {
  FClient.Close();
  DropWork();
  FLocateIndex = -1;
  FActive = false;
  DownloadLog("Downloaded failed " + FileText(FFile.FileID) + ": " + e.what());
  Report(e);
  RemoveTemporaryFolder();
  RemovePartFile();
  StartNext();
}

void TStorageDownloadClient::Report(const std::exception& e) {
  // The cache client's files are the screens' business; its failures stay in the log.
  if (!FCached) SendReport([&] { Core.HandleException(e); });
}

void TStorageDownloadClient::RemovePartFile() {
  std::error_code ignored;
  // Handled before the early return: after a successful second pass FPartFile is empty, but the
  // first copy may still lie on disk.
  if (!FFirstPass.empty()) fs::remove(FFirstPass, ignored);
  FFirstPass.clear();
  if (FPartFile.empty()) return;
  std::error_code error;
  fs::remove(FPartFile, error);
  FPartFile.clear();
}

void TStorageDownloadClient::RemoveTemporaryFolder() {
  if (FTemporaryFolder.empty()) return;
  std::error_code error;
  // Takes the enciphered copy and a first pass kept beside it together. The error_code form lets a
  // failed removal pass without an exception, as the destructor comes here too.
  fs::remove_all(FTemporaryFolder, error);
  FTemporaryFolder.clear();
}
