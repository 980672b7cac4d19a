/*
 * Uploads the files of the upload folder one after another. UploadQueue turns folder names into
 * queued FileIDs, StartNext takes the first, and Start loads the chain's record and the saved
 * progress before FillSlots hands locates to the slots. From then on the connections drive the
 * work: a connected slot sends its block, the answer or failure ends its locate, and Ended calls
 * FillSlots again until nothing is left and Finish judges the result. The locate states and the
 * copies counted per block are shared by all these steps, and FActive tells the handlers whether
 * an upload is still running.
 */
#include "Storage.UploadClient.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "App.Intf.h"
#include "Crypto.Address.h"
#include "Crypto.Encrypt.h"
#include "Lib.Exceptions.h"
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "Net.MessageBuffers.h"
#include "Queries.Core.h"
#include "Storage.DistributedStorage.h"
#include "Storage.Log.h"

namespace fs = std::filesystem;

namespace {

// A progress file holds at most one record per locate; more is not read.
constexpr uintmax_t kMaxProgressBytes = 8 << 20;

// The name read as a decimal FileID; 0 when it is not one.
int64_t FileIDOfName(const std::string& name) {
  // At most 18 digits keep the value below 10^18, so the sum cannot overflow an int64. A progress
  // file such as "42-uploaded" yields 0 because of its '-', and so is not queued.
  if (name.empty() || name.size() > 18) return 0;
  int64_t id = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

bool Contains(const std::vector<int64_t>& list, int64_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

TStorageUploadClient::TStorageUploadClient(TQueriesCore& queries, IAppCore& core, TStorageReports reports,
                                           std::chrono::milliseconds replyTimeout,
                                           std::chrono::milliseconds retryPause)
    : QueriesCore(queries), Core(core), FReports(std::move(reports)), FRetryPause(retryPause) {
  for (size_t i = 0; i < kSlots; ++i) {
    // The slots live on the heap, so the reference each handler captures stays valid while the
    // vector grows.
    TSlot& slot = *FSlots.emplace_back(std::make_unique<TSlot>(replyTimeout));
    slot.Client.OnConnected = [this, &slot](const std::string& remote) {
      UploadLog("Connected to Server: " + remote);
      SendPart(slot);
    };
    slot.Client.OnPackage = [this, &slot](TStoragePackage& package) { Received(slot, package); };
    slot.Client.OnFailed = [this, &slot](const std::string& reason) { Failed(slot, reason); };
  }
}

TStorageUploadClient::~TStorageUploadClient() {
  CloseAll();
  CloseFiles();
}

uint64_t TStorageUploadClient::Connections() const {
  uint64_t connections = 0;
  for (const auto& slot : FSlots) connections += slot->Client.Connections();
  return connections;
}

// Gives the length of the pause as it was set, not the time still left of it.
std::chrono::milliseconds TStorageUploadClient::RetryPause(int64_t fileID) const {
  const auto retry = FRetries.find(fileID);
  return retry == FRetries.end() ? std::chrono::milliseconds(0) : retry->second.Pause;
}

std::string TStorageUploadClient::PathOf(const std::string& name) const {
  return (fs::path(FUploadDirectory) / name).string();
}

void TStorageUploadClient::SetUploadDirectory(const std::string& directory) {
  FUploadDirectory = directory;
  FFilesQueue.clear();
  FRetries.clear();
  // With FActive false, SendPart, Received and Failed return early, so an event that still comes
  // from a slot cannot continue the dropped upload.
  FActive = false;
  CloseAll();
  CloseFiles();
}

void TStorageUploadClient::AddFile(const std::string& fileName, const std::string& sourcePath,
                                   const std::string& password) {
  const std::string target = PathOf(fileName);
  std::error_code error;
  if (fs::exists(target, error)) throw EInOutError("file exists: " + target);
  if (!password.empty()) return EncryptFile(target, sourcePath, password);
  // With copy_options::none the copy itself reports an error when the target has appeared since
  // the check above, so an existing copy is not overwritten then either.
  fs::copy_file(sourcePath, target, fs::copy_options::none, error);
  if (error) RaiseFileError(error.value(), sourcePath + " -> " + target);
}

void TStorageUploadClient::UploadQueue() {
  Require(!FUploadDirectory.empty(), "undefined upload directory");
  std::error_code error;
  if (!fs::is_directory(FUploadDirectory, error)) return;
  // The names are collected before any is handled, because the loop below renames entries and a
  // directory must not change under its iterator. They sort as text, so "10" is queued before "9".
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(FUploadDirectory, error))
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  bool appended = false;
  for (const std::string& name : names) {
    int64_t fileID = 0;
    if (name.size() == size_t(kIdentityLength)) {
      fileID = QueriesCore.Storage().GetFileID(name);
      // The chain does not know this identity yet; the copy keeps its name and is looked up again
      // at the next call.
      if (fileID == 0) continue;
      const std::string renamed = PathOf(std::to_string(fileID));
      // A copy under the FileID already is never replaced.
      if (fs::exists(renamed, error)) {
        UploadLog("Copy of FileID=" + std::to_string(fileID) + " exists, " + name + " kept");
      } else {
        fs::rename(PathOf(name), renamed, error);
        if (error) {
          UploadLog("Client Exception: " + error.message() + ": " + name);
          // The copy still has its identity as name, so the next call tries the rename again.
          continue;
        }
        SendReport([&] { Core.DoUploadFileIdentity(name, fileID); });
      }
    } else {
      fileID = FileIDOfName(name);
    }
    // FFile keeps the last file's ID after its upload has ended, so it counts as a duplicate only
    // while FActive is set. If both an identity copy of file 42 and a file named "42" are present,
    // 42 is queued by the first and skipped here for the second.
    if (fileID == 0 || (FActive && fileID == FFile.FileID) || Contains(FFilesQueue, fileID)) continue;
    // A failed upload waits out its pause, however often the queue is asked.
    if (const auto retry = FRetries.find(fileID);
        retry != FRetries.end() && std::chrono::steady_clock::now() < retry->second.NotBefore)
      continue;
    FFilesQueue.push_back(fileID);
    appended = true;
  }
  if (!appended) return;
  // The running upload takes the new files up itself, as Finish calls StartNext. Without a running
  // one, StartNext reports the queue after each start.
  if (FActive) return ReportQueue();
  StartNext();
}

void TStorageUploadClient::ReportQueue() {
  std::vector<std::string> files;
  for (const int64_t id : FFilesQueue) files.push_back(std::to_string(id));
  if (FActive) files.push_back(std::to_string(FFile.FileID));
  SendReport([&] { Core.DoChangeUploadFiles(files); });
}

void TStorageUploadClient::StartNext() {
  // Start can end in Finish at once, and Finish calls StartNext. The nested call returns here and
  // the loop below goes on, so a row of files that cannot start does not deepen the stack.
  if (FStarting) return;
  FStarting = true;
  const TDefer started([this] { FStarting = false; });
  // An upload that ends at once lets the loop start the next one.
  while (!FActive && !FFilesQueue.empty()) {
    const int64_t fileID = FFilesQueue.front();
    FFilesQueue.erase(FFilesQueue.begin());
    Start(fileID);
    ReportQueue();
  }
}

void TStorageUploadClient::Start(int64_t fileID) {
  // A new number makes the block reads queued by an earlier upload do nothing: Connect compares it
  // when they run.
  ++FRun;
  FLastFailure.clear();
  FBadStorages.clear();
  FFile = {};
  FFile.FileID = int32_t(fileID);
  if (FReports.DoBeginUploadFile) SendReport([&] { FReports.DoBeginUploadFile(fileID); });
  FActive = true;
  // Emptied before anything below can throw: Finish takes an empty FBlocksUploaded as a failure,
  // so a file that fails early is not judged by the counts of the one before.
  FLocateStates.clear();
  FBlocksUploaded.clear();
  FBlocksWanted.clear();
  try {
    Require(fileID > 0 && fileID <= INT32_MAX, "storage: wrong FileID " + std::to_string(fileID));
    FFile = QueriesCore.Storage().GetStorageFile(int32_t(fileID));
    Require(FFile.FileSize > 0 && FFile.BlockSize > 0 && FFile.BlockSize <= kMaxStoredBlockSize,
            "storage: wrong file size of FileID " + std::to_string(fileID));
    FFileStream.open(PathOf(std::to_string(fileID)), std::ios::binary);
    if (!FFileStream) throw EInOutError("cannot open " + PathOf(std::to_string(fileID)));
    FLocateStates.assign(FFile.Locates.size(), 0);
    FBlocksUploaded.assign(size_t(FFile.BlocksCount()), 0);
    // Collects the distinct storages of each block. A block with locates on storages 5, 5 and 8
    // has two and wants 2 copies; one with locates on storage 5 alone wants 1; one without any
    // locate wants 0, which Finish counts as a failure.
    std::vector<std::vector<int64_t>> storages(FBlocksUploaded.size());
    for (const Queries::TLocate& locate : FFile.Locates)
      if (locate.BlockIndex >= 0 && size_t(locate.BlockIndex) < storages.size() &&
          !Contains(storages[size_t(locate.BlockIndex)], locate.StorageID))
        storages[size_t(locate.BlockIndex)].push_back(locate.StorageID);
    FBlocksWanted.resize(storages.size());
    for (size_t block = 0; block < storages.size(); ++block)
      FBlocksWanted[block] = std::min<int32_t>(kWantedCopies, int32_t(storages[block].size()));
    // The progress file: whole 8-byte records only, so a record cut by a
    // crash is dropped before new ones are appended.
    const std::string progress = PathOf(std::to_string(fileID) + kUploadedSuffix);
    std::error_code error;
    const uintmax_t size = fs::exists(progress, error) ? fs::file_size(progress, error) : 0;
    // A file of 20 bytes is cut to 16, two whole records. Otherwise the four stray bytes would
    // shift every record appended after them.
    if (!error && size % 8 != 0) fs::resize_file(progress, size - size % 8, error);
    TBytes records(size_t(std::min(size, kMaxProgressBytes)));
    std::ifstream in(progress, std::ios::binary);
    in.read(reinterpret_cast<char*>(records.data()), std::streamsize(records.size()));
    records.resize(size_t(in.gcount()));
    // The positions index the states unchecked, so ReadUploadProgress has to keep them below the
    // count it is given. Their blocks start with these copies counted, and only the rest is sent.
    for (const int64_t position : ReadUploadProgress(records, FLocateStates.size())) {
      FLocateStates[size_t(position)] = kStored;
      const int32_t block = FFile.Locates[size_t(position)].BlockIndex;
      if (block >= 0 && size_t(block) < FBlocksUploaded.size()) ++FBlocksUploaded[size_t(block)];
    }
    FBlocksFile.open(progress, std::ios::binary | std::ios::app);
    if (!FBlocksFile) throw EInOutError("cannot open " + progress);
  } catch (const std::exception& e) {
    // An upload that cannot start ends as failed; its copy stays.
    UploadLog("Client Exception: " + std::string(e.what()));
    FLastFailure = e.what();
    return Finish();
  }
  FLocateIndex = 0;
  FillSlots();
}

void TStorageUploadClient::FillSlots() {
  // FActive is tested in each round because a connection that fails at once comes back here
  // through Failed and Ended, and may have finished the upload by the time Connect returns.
  while (FActive) {
    while (FLocateIndex < int64_t(FFile.Locates.size()) && Settled(FLocateIndex)) ++FLocateIndex;
    const int64_t next = NextLocate();
    TSlot* slot = next < 0 ? nullptr : SlotFor(next);
    if (slot == nullptr) {
      const bool busy =
          std::any_of(FSlots.begin(), FSlots.end(), [](const auto& s) { return s->Locate >= 0; });
      // No locate to send is not the end while a slot is busy: should that one fail, a locate held
      // back for its sake becomes free, and Ended calls this method again.
      if (next < 0 && !busy) Finish();
      return;
    }
    Connect(*slot, next);
  }
}

// Once true, this stays true for the whole upload: states do not return to kToSend, and confirmed
// copies and bad storages only grow. That lets FLocateIndex move forward without ever going back.
// Copies still under way are not counted here for the same reason, as they may fail.
bool TStorageUploadClient::Settled(int64_t index) const {
  const Queries::TLocate& locate = FFile.Locates[size_t(index)];
  const bool knownBlock = locate.BlockIndex >= 0 && size_t(locate.BlockIndex) < FBlocksUploaded.size();
  // Storages without an end point are reached by no connection of ours.
  return FLocateStates[size_t(index)] != kToSend || !knownBlock ||
         BlockComplete(locate.BlockIndex, FBlocksUploaded[size_t(locate.BlockIndex)]) ||
         Contains(FBadStorages, locate.StorageID) || locate.EndPoint.empty();
}

int64_t TStorageUploadClient::NextLocate() const {
  for (int64_t index = FLocateIndex; index < int64_t(FFile.Locates.size()); ++index) {
    if (Settled(index)) continue;
    const Queries::TLocate& locate = FFile.Locates[size_t(index)];
    bool taken = false;
    // Settled has already ruled out an unknown block, so the index is valid. Copies under way
    // count as if stored: with 2 wanted, 1 stored and 1 being sent, the sum is 2 and a third
    // locate of the block is passed over for now.
    int32_t copies = FBlocksUploaded[size_t(locate.BlockIndex)];
    for (const auto& slot : FSlots) {
      if (slot->Locate < 0) continue;
      const Queries::TLocate& sending = FFile.Locates[size_t(slot->Locate)];
      taken = taken || sending.StorageID == locate.StorageID;
      if (sending.BlockIndex == locate.BlockIndex) ++copies;
    }
    if (!taken && !BlockComplete(locate.BlockIndex, copies)) return index;
  }
  return -1;
}

TStorageUploadClient::TSlot* TStorageUploadClient::SlotFor(int64_t index) {
  const std::string& endPoint = FFile.Locates[size_t(index)].EndPoint;
  TSlot* idle = nullptr;
  for (const auto& slot : FSlots) {
    if (slot->Locate >= 0) continue;
    // A connection kept from the block before is reused, which spares making a new one.
    if (slot->Client.Connected() && slot->Client.EndPoint() == endPoint) return slot.get();
    if (idle == nullptr) idle = slot.get();
  }
  return idle;
}

void TStorageUploadClient::Connect(TSlot& slot, int64_t index) {
  const Queries::TLocate& locate = FFile.Locates[size_t(index)];
  // Set before connecting, because SendPart and Failed ignore a slot whose Locate is negative.
  slot.Locate = index;
  UploadLog("Connect to " + locate.EndPoint);
  slot.Client.Connect(locate.EndPoint);
  // The block is read while the connection is made: from the loop, once the
  // connection has started.
  ForceQueue([this, alive = std::weak_ptr<bool>(FAlive), run = FRun, slot = &slot, index] {
    // The object is checked first, since the slot pointer is valid only as long as it lives. The
    // rest skips a read whose upload or locate is over, or whose block SendPart has read already.
    if (alive.lock() && FActive && run == FRun && slot->Locate == index && slot->PartLocate != index)
      ReadPart(*slot);
  });
}

void TStorageUploadClient::ReadPart(TSlot& slot) {
  const Queries::TLocate& locate = FFile.Locates[size_t(slot.Locate)];
  const TDataTransfer header{locate.StorageID, 0, FFile.FileID, locate.BlockIndex};
  // The block is read straight into the message that carries it; one read for
  // a connection that failed goes back to the kept buffers first.
  KeepMessageBuffer(std::exchange(slot.Part, {}));
  slot.Part = PackageBody(int32_t(sizeof header + size_t(FFile.BlockSize)), kPackageUpload);
  slot.PartLocate = slot.Locate;
  uint8_t* payload = slot.Part.data() + kPackagePayloadOffset;
  std::memcpy(payload, &header, sizeof header);
  // Reading a short last block leaves the stream in a failed state, in which the next seek and
  // read would do nothing.
  FFileStream.clear();
  // The product is formed in 64 bits, as offsets can pass 2 GB: block 3000 of 1,000,000 bytes each
  // starts at 3,000,000,000.
  FFileStream.seekg(std::streamoff(int64_t(locate.BlockIndex) * FFile.BlockSize));
  FFileStream.read(reinterpret_cast<char*>(payload + sizeof header), std::streamsize(FFile.BlockSize));
  // The last block is padded with zeros.
  const size_t read = size_t(std::max<std::streamsize>(FFileStream.gcount(), 0));
  std::fill(payload + sizeof header + read, slot.Part.data() + slot.Part.size(), uint8_t(0));
}

void TStorageUploadClient::SendPart(TSlot& slot) {
  if (!FActive || slot.Locate < 0) return;
  const Queries::TLocate& locate = FFile.Locates[size_t(slot.Locate)];
  // A locate sent again, on a new connection after its kept one closed, reads
  // its block again.
  if (slot.PartLocate != slot.Locate || slot.Part.empty()) ReadPart(slot);
  // Part is left empty while PartLocate keeps the locate. The read queued by Connect therefore
  // does not load the block again, but sending the same locate a second time does.
  slot.Client.SendBody(std::exchange(slot.Part, {}));
  UploadLog("Upload FileID=" + std::to_string(FFile.FileID) + " PartID=" + std::to_string(locate.BlockIndex) +
            " to Storage " + std::to_string(locate.StorageID));
  if (FReports.DoProcessUploadFile)
    SendReport(
        [&] { FReports.DoProcessUploadFile(FFile.FileID, int64_t(FFile.Locates.size()), slot.Locate); });
}

void TStorageUploadClient::Received(TSlot& slot, TStoragePackage& package) {
  UploadLog("Server -" + std::to_string(package.typ) + "-> Client");
  // Packages of another type, and answers for an idle slot, are dropped without ending a locate.
  if (!FActive || package.typ != kPackageUploadResult || slot.Locate < 0) return;
  // The connection stays for the next block to the same storage.
  slot.Client.Answered();
  const Queries::TLocate& locate = FFile.Locates[size_t(slot.Locate)];
  TDataResponse response;
  if (!ReadResponse(package.Payload(), response) || response.Header.IDFile != FFile.FileID ||
      response.Header.IDPart != locate.BlockIndex) {
    return Failed(slot, "answer for another block");
  }
  // The storage answered but did not store the block. Only this locate is given up; unlike after
  // Failed, the connection stays open and the storage may still get other blocks.
  if (response.Code != 1) {
    FLastFailure = "storage " + std::to_string(locate.StorageID) + ", block " +
                   std::to_string(locate.BlockIndex) + ": not stored";
    return Ended(slot, kTried);
  }
  ++FBlocksUploaded[size_t(locate.BlockIndex)];
  const int64_t position = slot.Locate;
  // The position goes out as its eight raw bytes, the record size Start expects, and is flushed at
  // once so that it is not lost in the stream's buffer if the program ends.
  FBlocksFile.write(reinterpret_cast<const char*>(&position), sizeof position);
  FBlocksFile.flush();
  Ended(slot, kStored);
}

void TStorageUploadClient::Failed(TSlot& slot, const std::string& reason) {
  slot.Client.Close();
  UploadLog("Client Exception: " + reason);
  // The loss of a kept connection that carries no locate costs nothing: its storage is not marked
  // as bad.
  if (!FActive || slot.Locate < 0) return;
  const Queries::TLocate& locate = FFile.Locates[size_t(slot.Locate)];
  FLastFailure = "storage " + std::to_string(locate.StorageID) + ", block " +
                 std::to_string(locate.BlockIndex) + ": " + reason;
  // The storage is not asked again for this file.
  FBadStorages.push_back(FFile.Locates[size_t(slot.Locate)].StorageID);
  Ended(slot, kTried);
}

// The state is set and the slot freed before FillSlots looks for work, or the slot would still
// seem busy. FillSlots may finish this file and start the next one before it returns, so callers
// must not touch the slot or FFile afterwards.
void TStorageUploadClient::Ended(TSlot& slot, TLocateState state) {
  FLocateStates[size_t(slot.Locate)] = state;
  slot.Locate = -1;
  FillSlots();
}

void TStorageUploadClient::Finish() {
  FActive = false;
  CloseAll();
  CloseFiles();
  // Copied because StartNext below replaces FFile.
  const int64_t fileID = FFile.FileID;
  // The sizes differ when Start failed between filling the two vectors. A block that wants 0
  // copies has no storage at all and makes the upload fail.
  bool success = !FBlocksUploaded.empty() && FBlocksWanted.size() == FBlocksUploaded.size();
  for (size_t block = 0; success && block < FBlocksUploaded.size(); ++block)
    success = FBlocksWanted[block] > 0 && BlockComplete(int32_t(block), FBlocksUploaded[block]);
  std::string reason;
  if (success) {
    std::error_code error;
    fs::remove(PathOf(std::to_string(fileID)), error);
    fs::remove(PathOf(std::to_string(fileID) + kUploadedSuffix), error);
    UploadLog("Delete uploaded files (FileID=" + std::to_string(fileID) + ")");
    FRetries.erase(fileID);
  } else {
    TRetry& retry = FRetries[fileID];
    // With the 30 s default the first failure gives 30 s, the third 30 * 4 = 120 s, and from the
    // seventh on it stays at 30 * 64 = 1920 s. No timer is set: the file goes again with the first
    // UploadQueue call after NotBefore, and its progress file spares the locates already
    // confirmed.
    retry.Pause = FRetryPause * (int64_t(1) << std::min(retry.Failures, kMaxUploadRetryDoublings));
    ++retry.Failures;
    retry.NotBefore = std::chrono::steady_clock::now() + retry.Pause;
    reason =
        FLastFailure.empty() ? std::string("some blocks have fewer copies than they want") : FLastFailure;
    UploadLog("Upload failed (FileID=" + std::to_string(fileID) + "): " + reason + "; next try in " +
              std::to_string(retry.Pause.count() / 1000) + " s");
  }
  // Sent before StartNext, so that the end of this file is reported ahead of the beginning of the
  // next.
  SendReport([&] { Core.DoEndUploadFile(fileID, success, reason); });
  StartNext();
  // Nothing started after it: the queue without the file, so that what
  // counts the file as uploading (an NFT whose block is still to come) learns
  // that its upload is over.
  if (!FActive) ReportQueue();
}

void TStorageUploadClient::CloseAll() {
  for (const auto& slot : FSlots) {
    slot->Client.Close();
    // Set directly and not through Ended, which would look for new work while everything is being
    // closed.
    slot->Locate = -1;
  }
}

void TStorageUploadClient::CloseFiles() {
  // A block read for a connection that never came serves a later message.
  for (const auto& slot : FSlots) {
    KeepMessageBuffer(std::exchange(slot->Part, {}));
    // Locate numbers start again with each file. Without the reset, locate 0 of the next file
    // would look as if its block had been read.
    slot->PartLocate = -1;
  }
  if (FFileStream.is_open()) FFileStream.close();
  FFileStream.clear();
  if (FBlocksFile.is_open()) FBlocksFile.close();
  FBlocksFile.clear();
}
