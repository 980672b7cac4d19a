/*
 * Checks the core's handling of storages, uploads, downloads and token pictures. Requests the core
 * sends collect in FDoubles.Net->Sent and are run on the test chain by ExecuteSent, while calls to
 * the screens and the storage service are recorded in FLog. Questions to the person are answered
 * through FUI.OKCancelProc, and the answer takes effect only when FLoop processes its messages.
 * Files are hashed on a worker, so those tests run the loop until the expected call is logged.
 */
#include <filesystem>
#include <fstream>

#include "App.Files.h"
#include "AppChainFixture.h"
#include "Blockchain.DataTypes.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Smartcontract.Executed.h"
#include "Smartcontract.Storage.Payments.h"
#include "Storage.LocalName.h"
#include "Transaction.Types.Storage.h"

namespace {

// The user holds 1000.00 "NUBX" and is signed in; the core sees 1 GiB free.
class TAppCoreStorage : public TAppChainFixture {
 protected:
  static constexpr int64_t kFreeKb = 1048576;

  TAppCoreStorage() {
    const int64_t nubx = Ledger.CreateToken(User, "NUBX", "Nubx", 100000, 2, 0);
    Ledger.Transfer(0, Ledger.NewHolding(User, nubx, ""), 100000);
    // An output stream creates no folders, so MakeFile below needs this one to exist.
    std::filesystem::create_directories(FTemp.File("files"));
  }
  void StartAndSignIn() {
    Start();
    // A fixed number replaces the real free space, so the size limits do not depend on the machine
    // the tests run on.
    FCore->DiskFreeKb = kFreeKb;
    SignIn();
    FDoubles.Net->Sent.clear();
    // Goes back to 0 together with the emptied list, so that ExecuteSent begins with the first
    // request a test sends.
    Executed = 0;
    FLog.Clear();
  }
  using TAppChainFixture::MakeFile;
  // A file with `content` in the test's folder "files".
  std::string MakeFile(const std::string& name, const std::string& content) {
    // This overload would hide the fixture's own MakeFile, which takes a number in place of the
    // content, if it were not brought in by the using line above.
    const std::string path = FTemp.File("files/" + name);
    // The temporary stream is closed at the end of the statement, so the file is complete when its
    // path is returned. Binary mode keeps bytes such as "\r\n" as they are.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  Queries::TStorage NodeStorage() {
    // Asks the chain directly, by the node's identity, so the result shows what executed requests
    // have changed and not what the core believes.
    return TQueriesStorage(*FCore->Blockchain()).GetStorage(kDoubleStorageIdentity);
  }
};

std::string WrongSize(int64_t minimum, int64_t maximum) {
  return "wrong size " + FormatFileSize(minimum) + ".." + FormatFileSize(maximum);
}

TEST_F(TAppCoreStorage, ANewStorageLeavesTheReserveFree) {
  StartAndSignIn();
  // The upper limit is the free space less a reserve of 102400: 1048576 - 102400 = 946176. Both
  // limits are themselves allowed, as the four sizes around them show.
  const std::string error = WrongSize(102400, 946176);
  const struct {
    int64_t sizeKb;
    std::string error;
  } cases[] = {{102399, error}, {102400, ""}, {946176, ""}, {946177, error}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sizeKb);
    // Requests of earlier rows stay in the list, so each row compares with the count before its
    // own call.
    const size_t sent = FDoubles.Net->Sent.size();
    if (c.error.empty()) {
      FCore->CreateStorage("shelf", c.sizeKb);
      EXPECT_EQ(FDoubles.Net->Sent.size(), sent + 1);
    } else {
      EXPECT_EQ(MessageOf([&] { FCore->CreateStorage("shelf", c.sizeKb); }), c.error);
      EXPECT_EQ(FDoubles.Net->Sent.size(), sent);
    }
  }
  EXPECT_EQ(FLog.Count("Storage.StorageCreating"), 2);
  // Both accepted sizes were sent, and the first request is the one whose success is checked: the
  // storage then has its size, 102400.
  EXPECT_EQ(ExecuteSent().front(), "");
  const Queries::TStorage storage = NodeStorage();
  EXPECT_EQ(storage.SizeKb, 102400);
  EXPECT_EQ(storage.EndPoint, "203.0.113.7:7777") << "the external address with the storage port";
}

TEST_F(TAppCoreStorage, AStorageIsResizedWithinItsLimitsDisabledAndDeletedOnConfirmation) {
  Ledger.AddStorage(User, kDoubleStorageIdentity, "shelf", "", 200000);
  StartAndSignIn();
  // The storage's present size counts as available again when it is resized: 200000 + 1048576 -
  // 102400 = 1146176.
  const std::string error = WrongSize(102400, 200000 + kFreeKb - 102400);
  EXPECT_EQ(MessageOf([&] { FCore->ChangeStorageSize(102399); }), error);
  EXPECT_EQ(MessageOf([&] { FCore->ChangeStorageSize(200000 + kFreeKb - 102400 + 1); }), error);
  FCore->ChangeStorageSize(200000 + kFreeKb - 102400);
  FCore->ChangeStorageSize(102400);
  FCore->SetStorageEnabled(false);
  // The requests run in the order they were sent: first the largest size, then the smallest, then
  // the disabling. The size left is therefore 102400.
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(NodeStorage().SizeKb, 102400);
  EXPECT_EQ(NodeStorage().Flags, 1);

  FCore->DoDeleteStorage();
  EXPECT_TRUE(FLog.Has("UI.ShowMessageOKCancel " + GetUIText(TUIText::RemoveStorage)));
  FUI.OKCancelProc(false);
  // An answer acts only through the loop. Without this run the count below would be right even if
  // Cancel did send something.
  FLoop.ProcessMessages();
  EXPECT_EQ(FDoubles.Net->Sent.size(), 3u) << "cancelled";
  FCore->DoDeleteStorage();
  FUI.OKCancelProc(true);
  EXPECT_EQ(FDoubles.Net->Sent.size(), 3u) << "queued";
  FLoop.ProcessMessages();
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  // Deleting leaves the storage's record on the chain and turns its Flags from 1 into 2.
  EXPECT_EQ(NodeStorage().Flags, 2);
}

// The deletion asks first: the screen's report waits for the answer, ends
// "not sent" on Cancel, and on OK when the server processed the deletion.
TEST_F(TAppCoreStorage, DeletingTheStorageReportsItsEndAfterTheQuestion) {
  StartAndSignIn();
  FCore->CreateStorage("shelf", 102400);
  // The storage has to be on the chain before its deletion can be asked for.
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FDoubles.Net->Sent.clear();
  // Cancel comes first: it sends nothing, so the storage is still there for the second round and
  // exactly one request is expected then.
  for (const bool accepted : {false, true}) {
    SCOPED_TRACE(accepted);
    std::vector<std::string> ends;
    // Cleared so that the check below sees the question of this round and not the one left from
    // the last.
    FUI.OKCancelProc = nullptr;
    // The second function is told how the action ended: an empty text for success, otherwise the
    // reason it was not done.
    FCore->SendReported([this] { FCore->DoDeleteStorage(); },
                        [&](const std::string& refusal) { ends.push_back(refusal); });
    ASSERT_NE(FUI.OKCancelProc, nullptr);
    EXPECT_TRUE(ends.empty()) << "the question is open";
    FUI.OKCancelProc(accepted);
    FLoop.ProcessMessages();
    if (accepted) {
      ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
      EXPECT_TRUE(ends.empty()) << "the deletion is still out";
      // Stands in for the server's report. The request is named by its digest, so the digest is
      // worked out from the very bytes that were sent.
      FDoubles.Net->OnRequestsProcessed(
          {TExecutedRequests::DigestOf(TRequestSign::FromBytes(FDoubles.Net->Sent[0]).Request)});
      FLoop.ProcessMessages();
    }
    // The whole list is compared, so an end reported twice would fail as well.
    EXPECT_EQ(ends, std::vector<std::string>{accepted ? "" : GetUIText(TUIText::RequestNotSent)});
  }
}

TEST_F(TAppCoreStorage, AnUploadIsCheckedThenRegisteredUnderItsDisplayNameAfterTheFee) {
  StartAndSignIn();
  std::string identity;
  // 102401 is one above the limit and is refused before any question; 102400 below is still
  // offered.
  EXPECT_EQ(MessageOf([&] { FCore->DoAddFile(MakeFile("big.bin", 102401), "", "", "", 0, identity); }),
            "too big file: " + FormatFileSize(102401) + " (limit " + FormatFileSize(102400) + ")");
  EXPECT_EQ(identity.size(), 32u) << "known before the size check";
  FCore->DoAddFile(MakeFile("edge.bin", 102400), "", "", "", 0, identity);
  ASSERT_NE(FUI.OKCancelProc, nullptr) << "the largest file is offered";
  EXPECT_FALSE(FLog.Has("UI.WaitCancel"));
  FUI.OKCancelProc(false);
  FLoop.ProcessMessages();
  EXPECT_TRUE(FLog.Has("UI.WaitCancel")) << "the screen waiting for the upload is told none comes";
  EXPECT_TRUE(FDoubles.Net->Sent.empty());

  // Four bytes long, which is where the fee's GetStoragePrice(4, 1) and the expected FileSize of 4
  // come from.
  const std::string pdf = MakeFile("a.pdf", "%PDF");
  // A display name without an extension gets the file's own, so "report" becomes "report.pdf". An
  // empty name falls back to the file's name, and a name with an extension keeps it once the
  // spaces around it are cut off.
  const struct {
    std::string name, registered;
  } cases[] = {{"report", "report.pdf"}, {"", "a.pdf"}, {" report.txt ", "report.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FLog.Clear();
    FCore->DoAddFile(pdf, c.name, "notes", "pw", 3, identity);
    // The fee is part of the question, so it is known before the person agrees to anything.
    EXPECT_TRUE(FLog.Has("UI.ShowMessageOKCancel " + GetUIText(TUIText::YouWillBeCharged) + " " +
                         FCore->FormatAmount("NUBX", GetStoragePrice(4, 1), true)));
    FUI.OKCancelProc(true);
    FLoop.ProcessMessages();
    EXPECT_EQ(FLog.Starting("Storage.AddFile"),
              std::vector<std::string>{"Storage.AddFile " + identity + " " + pdf + " pw"});
    EXPECT_TRUE(FLog.Has("UI.DoAddUploadFile " + identity));
    // Sent grows with each row, so the request of this upload is the last one.
    const TDataFileCategory file =
        TDataFileCategory::Parse(SentRequest(FDoubles.Net->Sent.size() - 1).Params);
    EXPECT_EQ(file.FileName, c.registered);
    EXPECT_EQ(file.Identity, identity);
    EXPECT_EQ(file.FileSize, 4);
    EXPECT_EQ(file.FileCategory, 3);
    EXPECT_EQ(file.FileHash, TFileHash::Create(pdf).ToString());
  }
}

// The fee a screen shows before an upload is the one the core then asks.
TEST_F(TAppCoreStorage, TheUploadFeeShownIsTheOneAsked) {
  StartAndSignIn();
  // Worked out from the size alone; the file made below has the same 40000 bytes, so the two fees
  // must agree.
  const TFee fee = FCore->GetUploadFee(40000);
  EXPECT_GT(fee.Amount, 0);
  EXPECT_EQ(fee.Symbol, "NUBX");
  std::string identity;
  FCore->DoAddFile(MakeFile("photo.png", std::string(40000, 'x')), "", "", "", 0, identity);
  EXPECT_TRUE(FLog.Has("UI.ShowMessageOKCancel " + GetUIText(TUIText::YouWillBeCharged) + " " +
                       FCore->FormatAmount(fee.Symbol, fee.Amount, true)));
}

TEST_F(TAppCoreStorage, TheTwentyFirstFileIsRefused) {
  // Twenty files of the account fill the limit exactly, so the next one is the first to be
  // refused.
  for (int i = 0; i < 20; ++i) Ledger.AddFile(User, "f" + std::to_string(i), 10, {});
  StartAndSignIn();
  std::string identity;
  EXPECT_EQ(MessageOf([&] { FCore->DoAddFile(MakeFile("one.txt", "1"), "", "", "", 0, identity); }),
            "limit on the number of uploaded files (20)");
  // The refusal comes before the fee question, so nobody is asked to pay for an upload that cannot
  // happen.
  EXPECT_EQ(FUI.OKCancelProc, nullptr);
}

TEST_F(TAppCoreStorage, OnlyOwnFilesAreDownloaded) {
  const int64_t own = Ledger.AddFile(User, "own.txt", 10, {});
  const int64_t others = Ledger.AddFile(Other, "others.txt", 10, {});
  Start();
  EXPECT_EQ(MessageOf([&] { FCore->DownloadFile(own, ""); }), "must logged in");
  SignIn();
  EXPECT_EQ(MessageOf([&] { FCore->DownloadFile(others, "pw"); }), "forbidden file");
  FCore->DownloadFile(own, "pw");
  // The list holds the one allowed download only: neither of the refused calls reached the storage
  // service.
  EXPECT_EQ(FLog.Starting("Storage.Download"),
            std::vector<std::string>{"Storage.Download " + std::to_string(own) + " pw"});
}

TEST_F(TAppCoreStorage, AnIDPast32BitsIsCheckedAsItself) {
  const int64_t own = Ledger.AddFile(User, "own.txt", 10, {});
  StartAndSignIn();
  // 2^32 + own would pass as the account's own file if cut to 32 bits.
  EXPECT_EQ(MessageOf([&] { FCore->DownloadFile((int64_t(1) << 32) + own, "pw"); }), "forbidden file");
  EXPECT_TRUE(FLog.Starting("Storage.Download").empty());
}

// The stored file screen finds a downloaded copy under the name the download
// wrote it, inside the download folder, whatever the chain calls the file.
TEST_F(TAppCoreStorage, TheScreensFindTheCopyWhereTheDownloadWroteIt) {
  // All rows share one content and hash, so whether a copy is found depends on its name alone.
  const std::string content = "stored content";
  const std::string hash = TFileHash::Create(TBytes(content.begin(), content.end())).ToString();
  // The local name is the part after the last "/" or "\", without control characters:
  // "tab\there.txt" becomes "tabhere.txt". Where nothing usable is left, as with "..", "dir/" or
  // two control characters, the file's ID is the name.
  const struct {
    std::string ChainName;
    const char* Local;  // nullptr: the file's ID
  } cases[] = {
      {"note.txt", "note.txt"}, {"../../.bashrc", ".bashrc"},
      {"a/b.txt", "b.txt"},     {"a\\b.txt", "b.txt"},
      {"..", nullptr},          {".", nullptr},
      {"dir/..", nullptr},      {"dir/", nullptr},
      {"~user", "~user"},       {"tab\there.txt", "tabhere.txt"},
      {"a~b.png", "a~b.png"},   {"\x01\x02", nullptr},
  };
  std::vector<int64_t> ids;
  for (const auto& c : cases)
    ids.push_back(Ledger.AddFile(User, c.ChainName, int64_t(content.size()), {}, hash));
  StartAndSignIn();
  // Set before the files are listed, because their LocalFilePath is built from this folder.
  FDoubles.DownloadPath = FTemp.File("files");
  const std::vector<Queries::TFileItem> files = FCore->GetStorageFiles();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].ChainName);
    const std::string local = cases[i].Local == nullptr ? std::to_string(ids[i]) : cases[i].Local;
    EXPECT_EQ(StorageLocalName(cases[i].ChainName, ids[i]), local) << "the download's name";
    const std::string copy = TFolder::Combine(FTemp.File("files"), local);
    std::ofstream(copy, std::ios::binary) << content;
    // Cleared for each row, since the wait below ends at the first ShowStorageFile call it finds.
    FLog.Clear();
    FCore->ShowStorageFile(int32_t(ids[i]));
    // The copy is hashed on a worker: its answer is waited for.
    ASSERT_TRUE(FLoop.RunUntil([&] { return !FLog.Starting("UI.ShowStorageFile").empty(); },
                               std::chrono::seconds(10)));
    EXPECT_EQ(FLog.Starting("UI.ShowStorageFile"),
              std::vector<std::string>{"UI.ShowStorageFile " + std::to_string(ids[i]) + " " + copy});
    // Rows can share a local name, as "a/b.txt" and "a\b.txt" do, so no copy is left behind for
    // the next one.
    std::filesystem::remove(copy);
    const auto listed =
        std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.FileID == ids[i]; });
    ASSERT_NE(listed, files.end());
    EXPECT_EQ(listed->LocalFilePath, copy);
  }
}

TEST_F(TAppCoreStorage, ALocalCopyCountsOnlyWithTheChainsHash) {
  const std::string content = "stored content";
  const int64_t fileID = Ledger.AddFile(User, "note.txt", int64_t(content.size()), {},
                                        TFileHash::Create(TBytes(content.begin(), content.end())).ToString());
  StartAndSignIn();
  FDoubles.DownloadPath = FTemp.File("files");
  const std::string id = std::to_string(fileID);
  // Copies are hashed on a worker: each answer is waited for before the file changes.
  const auto answers = [&] {
    // Only the answers are picked out; the calls that lock and unlock the screen would blur the
    // count.
    std::vector<std::string> seen;
    for (const std::string& call : FLog.Calls)
      if (call.starts_with("UI.ShowStorageFile") || call.starts_with("UI.DoEndDownloadFile"))
        seen.push_back(call);
    return seen;
  };
  // The count is a running total, as the log is not cleared in between: 1, then 3, then 5. A
  // failed ASSERT inside a lambda leaves only the lambda, so the test itself would go on to the
  // comparison below.
  const auto settle = [&](size_t count) {
    ASSERT_TRUE(FLoop.RunUntil([&] { return answers().size() >= count; }, std::chrono::seconds(10)));
  };
  // No copy exists yet, so the answer is the file's ID with an empty path.
  FCore->ShowStorageFile(int32_t(fileID));
  // The screen waits meanwhile.
  EXPECT_EQ(FLog.Calls, std::vector<std::string>{"UI.WaitLock"});
  settle(1);
  EXPECT_TRUE(FLog.Has("UI.WaitUnlock"));
  const std::string copy = MakeFile("note.txt", content);
  FCore->ShowStorageFile(int32_t(fileID));
  FCore->DoEndDownloadFile(fileID, copy);
  settle(3);
  // Same path, other bytes: the hash no longer matches the chain's, and both calls must now answer
  // with an empty path.
  MakeFile("note.txt", "changed content");
  FCore->ShowStorageFile(int32_t(fileID));
  FCore->DoEndDownloadFile(fileID, copy);
  FCore->DoEndDownloadFile(0, copy);
  // An ID past 32 bits is no file's, however it ends.
  FCore->DoEndDownloadFile(fileID + (int64_t(1) << 32), copy);
  settle(5);
  // Seven calls were made after the first one locked the screen or later, but only those with the
  // file's real ID may show up here; ID 0 and the ID past 32 bits add nothing.
  EXPECT_EQ(answers(), (std::vector<std::string>{
                           "UI.ShowStorageFile " + id + " ", "UI.ShowStorageFile " + id + " " + copy,
                           "UI.DoEndDownloadFile " + id + " " + copy, "UI.ShowStorageFile " + id + " ",
                           "UI.DoEndDownloadFile " + id + " "}));

  // An answer that comes after the account changed opens nothing.
  FLog.Clear();
  FCore->ShowStorageFile(int32_t(fileID));
  // Logging out before the loop runs makes sure that the worker's answer meets a changed account.
  // The screen must still be unlocked, or it would wait for ever.
  FCore->Logout();
  ASSERT_TRUE(FLoop.RunUntil([&] { return FLog.Has("UI.WaitUnlock"); }, std::chrono::seconds(10)));
  EXPECT_TRUE(FLog.Starting("UI.ShowStorageFile").empty());
}

TEST_F(TAppCoreStorage, AFileNameFromTheChainStaysInTheDownloadFolder) {
  const std::string content = "outside";
  const int64_t fileID = Ledger.AddFile(User, "../outside.txt", int64_t(content.size()), {},
                                        TFileHash::Create(TBytes(content.begin(), content.end())).ToString());
  StartAndSignIn();
  FDoubles.DownloadPath = FTemp.File("files");
  // This file lies one level above the download folder, exactly where the chain's name points, and
  // its content has the right hash. Only keeping to the download folder prevents it from being
  // shown, hence the empty path below.
  std::ofstream(FTemp.File("outside.txt"), std::ios::binary) << content;
  FCore->ShowStorageFile(int32_t(fileID));
  ASSERT_TRUE(
      FLoop.RunUntil([&] { return !FLog.Starting("UI.ShowStorageFile").empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(FLog.Starting("UI.ShowStorageFile"),
            std::vector<std::string>{"UI.ShowStorageFile " + std::to_string(fileID) + " "});
}

// The first bytes of a PNG picture.
const std::string kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);

TEST_F(TAppCoreStorage, SymbolsSharingAnImageAreAllToldWhenItArrives) {
  const std::string content = kPngStart;
  const TFileHash hash = TFileHash::Create(TBytes(content.begin(), content.end()));
  const int64_t image = Ledger.AddFile(User, "logo.png", int64_t(content.size()), {}, hash.ToString());
  // Same content and hash as the first image, so the two can be told apart by their ID only.
  const int64_t otherImage = Ledger.AddFile(User, "other.png", int64_t(content.size()), {}, hash.ToString());
  StartAndSignIn();
  const std::string path = MakeFile("logo.png", content);
  FCore->LoadSymbolImage("AAA", image);
  FCore->LoadSymbolImage("BBB", image);
  FCore->LoadSymbolImage("CCC", image);
  // CCC now waits for the other image, so the arrival of the first one must no longer be reported
  // to it.
  FCore->LoadSymbolImage("CCC", otherImage);  // moved to another image
  FCore->LoadSymbolImage("NUBX", 0);          // the token's own image 77, no file of the chain
  FCore->LoadSymbolImage("NONE", 0);          // no image at all
  FCore->LoadSymbolImage("PAST", 999);        // past the files chain
  // Each symbol's request is passed to the storage service, even for the same file: AAA, BBB and
  // CCC make three, and CCC's second image makes the fourth below.
  EXPECT_EQ(FLog.Count("Storage.DownloadCache " + std::to_string(image) + " "), 3);
  EXPECT_EQ(FLog.Starting("Storage.DownloadCache").size(), 4u) << "only the chain's files are fetched";
  // Symbols without a file to fetch are answered at once, so that no screen waits for a picture
  // that will not come.
  for (const char* none : {"NUBX", "NONE", "PAST"})
    EXPECT_EQ(FLog.Count("UI.DoEndDownloadSymbolImage " + std::string(none) + " "), 1) << none;
  FLog.Clear();
  FCore->DoEndDownloadFile(image, path);
  ASSERT_TRUE(FLoop.RunUntil([&] { return FLog.Starting("UI.DoEndDownloadSymbolImage").size() >= 2; },
                             std::chrono::seconds(10)));
  // The complete list is compared: CCC is missing from it because it has moved on.
  EXPECT_EQ(FLog.Starting("UI.DoEndDownloadSymbolImage"),
            (std::vector<std::string>{"UI.DoEndDownloadSymbolImage AAA " + path,
                                      "UI.DoEndDownloadSymbolImage BBB " + path}));
}

// A token's picture may name any file of the chain: one too large to be a
// picture is not fetched, and one whose bytes are no picture is shown as none.
TEST_F(TAppCoreStorage, APictureIsFetchedOnlyWithinItsCapAndUsedOnlyWhenItIsOne) {
  // Size is what the chain states and need not be the content's length: CAP and BIG hold the same
  // 16 bytes but state the cap and one byte more. Contents with zero bytes are given an explicit
  // length, since a plain literal would end at the first zero.
  const struct {
    const char* Symbol;
    std::string Content;
    int64_t Size;  // on the chain
    bool Fetched, Used;
  } cases[] = {
      {"PNG", kPngStart, 16, true, true},
      {"JPG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01", 13), 13, true, true},
      {"GIF", std::string("GIF89a\x01\0\x01\0\0\0", 12), 12, true, true},
      {"WEBP", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), 16, true, true},
      {"CAP", kPngStart, kMaxPictureFileKb * 1024, true, true},
      {"BIG", kPngStart, kMaxPictureFileKb * 1024 + 1, false, false},
      {"TEXT", "plain text, not a picture", 25, true, false},
      {"SHORT", "GIF", 3, true, false},
  };
  std::vector<int64_t> ids;
  for (const auto& c : cases)
    ids.push_back(Ledger.AddFile(User, std::string(c.Symbol) + ".png", c.Size, {},
                                 TFileHash::Create(TBytes(c.Content.begin(), c.Content.end())).ToString()));
  StartAndSignIn();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Symbol);
    FLog.Clear();
    FCore->LoadSymbolImage(cases[i].Symbol, ids[i]);
    // The space after the ID keeps a short number from matching the start of a longer one, such as
    // 1 in 12.
    EXPECT_EQ(FLog.Count("Storage.DownloadCache " + std::to_string(ids[i]) + " "), cases[i].Fetched ? 1 : 0);
    if (!cases[i].Fetched) {
      EXPECT_EQ(FLog.Count("UI.DoEndDownloadSymbolImage " + std::string(cases[i].Symbol) + " "), 1);
      // Nothing was fetched, so there is no download whose end could be reported.
      continue;
    }
    const std::string path = MakeFile(cases[i].Symbol, cases[i].Content);
    FCore->DoEndDownloadFile(ids[i], path);
    ASSERT_TRUE(FLoop.RunUntil([&] { return !FLog.Starting("UI.DoEndDownloadSymbolImage").empty(); },
                               std::chrono::seconds(10)));
    // TEXT and SHORT arrive with the hash the chain states, so it is their bytes that rule them
    // out; the screen then gets an empty path.
    EXPECT_EQ(FLog.Starting("UI.DoEndDownloadSymbolImage"),
              std::vector<std::string>{"UI.DoEndDownloadSymbolImage " + std::string(cases[i].Symbol) + " " +
                                       (cases[i].Used ? path : "")});
  }
}

TEST_F(TAppCoreStorage, TransferEventsReachTheScreens) {
  StartAndSignIn();
  // Only the cache file name at the end depends on this folder.
  FDoubles.CachePath = FTemp.File("cache");
  FCore->DoUploadFileIdentity("id5", 5);
  FCore->DoEndUploadFile(5, true, "");
  FCore->DoEndUploadFile(6, false, "storage 3, block 0: not stored");
  FCore->DoChangeUploadFiles({"a", "b"});
  EXPECT_TRUE(FCore->IsDownloadingCache(6));
  FCore->CancelDownload(7);
  FCore->CancelDownloadCache(8);
  // The order counts too: a finished upload, stored or failed, is reported first and unlocks the
  // screen after that.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{
                            "UI.DoUploadFileIdentity id5 5", "UI.DoEndUploadFile 5 true", "UI.WaitUnlock",
                            "UI.DoEndUploadFile 6 false storage 3, block 0: not stored", "UI.WaitUnlock",
                            "Nft.DoChangeUploadFiles 2", "Storage.IsDownloadingCache 6",
                            "Storage.CancelDownload 7", "Storage.CancelDownloadCache 8"}));
  // A cached file is named by its ID alone, without an extension.
  EXPECT_EQ(FCore->GetCacheFileName(9), FTemp.File("cache") + "/9");
}

}  // namespace
