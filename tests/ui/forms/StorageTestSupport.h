/*
 * Screens under test talk to two fakes: TStorageUICore turns navigation and dialogs into lines of
 * text, and TStorageCore answers queries from fields the case fills in. StorageFormsTest joins
 * them, giving the base fixture the core before set-up and the UI core through MakeUI. A case sets
 * the answers, drives a screen, then reads what the screen asked for with TakeCalls, which also
 * empties both records. Time is a manual clock shared with the UI, so it moves when the case
 * advances it.
 */
#pragma once
// What the storage screen tests share: the UI core with the storage
// navigation, dialogs and file choice recorded (a dialog answers as the case
// sets), a core that answers the free disk space, the logged-in account and
// its files as the case sets and hands out an upload identity, and a file
// record maker.

#include <QLineEdit>
#include <QTest>

#include "AccountFormsTestSupport.h"
#include "Queries.Storage.Types.h"
#include "UiTestSupport.h"

// Since these overrides only record, a test that needs the real screen must call the base version
// by name, as in UI->TUICore::ShowStorage(). Dialogs answer at once, inside the Show call, so the
// screen's reaction is complete when the call returns.
class TStorageUICore : public TAccountsUICore {
 public:
  // The answer of the next OK/Cancel question, and the password typed.
  bool AnswerOK = true;
  std::string Password = "pw";
  void ShowStorage() override { Calls.push_back("ShowStorage"); }
  void ShowAddStorage() override { Calls.push_back("ShowAddStorage"); }
  void ShowStorageChange() override { Calls.push_back("ShowStorageChange"); }
  void ShowStorageSettings() override { Calls.push_back("ShowStorageSettings"); }
  void ShowAddStorageFile(const std::string& fileName) override {
    Calls.push_back("ShowAddStorageFile " + fileName);
  }
  void ShowOpenFile(const std::string& mimeType, int32_t targetID) override {
    Calls.push_back("ShowOpenFile " + mimeType + " " + std::to_string(targetID));
  }
  void ShowOpenPhoto(int32_t targetID) override {
    Calls.push_back("ShowOpenPhoto " + std::to_string(targetID));
  }
  void ShowToastMessage(const std::string& text) override { Calls.push_back("ShowToastMessage " + text); }
  void ShowPreviewFile(const std::string& fileName) override {
    Calls.push_back("ShowPreviewFile " + fileName);
  }
  // The message is recorded before the callback runs, so calls made by the callback stand after
  // the question in Calls. An empty callback is skipped.
  void ShowMessageOK(const std::string& message, TMessageOKProc proc) override {
    Calls.push_back("ShowMessageOK " + message);
    if (proc) proc();
  }
  void ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc, bool) override {
    Calls.push_back("ShowMessageOKCancel " + message);
    if (proc) proc(AnswerOK);
  }
  // AnswerOK has no bearing here: the callback receives Password even when the case has set the
  // other dialogs to cancel.
  void ShowQueryPassword(const std::string& message, TMessageQueryStringProc proc) override {
    Calls.push_back("ShowQueryPassword " + message);
    if (proc) proc(Password);
  }
};

// Each override still passes the call to TAccountsCore, but returns its own field in place of the
// base's answer.
class TStorageCore : public TAccountsCore {
 public:
  int64_t DiskFreeKb = 0;
  int64_t AccountID = 7;
  std::vector<Queries::TFileItem> Files;
  std::string NextIdentity = "identity-1";
  int64_t GetDiskFreeSpace() override {
    TAccountsCore::GetDiskFreeSpace();
    return DiskFreeKb;
  }
  int64_t GetAccountID() override {
    TAccountsCore::GetAccountID();
    return AccountID;
  }
  std::vector<Queries::TFileItem> GetStorageFiles() override {
    TAccountsCore::GetStorageFiles();
    return Files;
  }
  void DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                 const std::string& password, uint8_t category, std::string& identity) override {
    // The identity is filled in before the call is forwarded, so the base already receives it; as
    // it is passed by reference, a value written by the base would win.
    identity = NextIdentity;
    TAccountsCore::DoAddFile(fileName, name, description, password, category, identity);
  }
};

// The default owner, 7, equals TStorageCore::AccountID, so a file belongs to the logged-in account
// unless the case passes another owner. Change the two together.
inline Queries::TFileItem StoredFile(int32_t id, const std::string& name, TDateTime created,
                                     int64_t size = 2048, int32_t owner = 7,
                                     const std::string& description = {}) {
  Queries::TFileItem file;
  file.FileID = id;
  file.FileName = name;
  file.CreationTime = created;
  file.FileSize = size;
  file.OwnerID = owner;
  file.Description = description;
  return file;
}

class StorageFormsTest : public AccountFormsTest {
 protected:
  // Core must be set before the base set-up, which would otherwise work with another core. The
  // last TakeCalls discards what the set-up itself recorded, so a case begins with empty records.
  void SetUp() override {
    Core = StorageCore;
    AccountFormsTest::SetUp();
    SetUIClock(&Clock);
    TakeCalls();
  }
  // Clock is a member of the fixture, so the UI must let go of the pointer before the fixture is
  // destroyed.
  void TearDown() override {
    SetUIClock(nullptr);
    AccountFormsTest::TearDown();
  }
  std::unique_ptr<TAccountsUICore> MakeUI() override { return std::make_unique<TStorageUICore>(); }
  // The cast is unchecked and holds because MakeUI creates a TStorageUICore; a derived fixture
  // that overrides MakeUI must return that type or one derived from it.
  TStorageUICore& Storage() { return static_cast<TStorageUICore&>(*UI); }
  // The core's journal (its queries left out), then the UI core's calls, since
  // the last look.
  std::vector<std::string> TakeCalls() {
    // Core lines come before UI lines whatever the real order was, so a case cannot judge the
    // order between the two. With "GetAccountID" and "IsLocked" in the journal and "ShowStorage"
    // in Calls, the result is just "UI.ShowStorage".
    std::vector<std::string> calls;
    for (const std::string& line : Core->Journal)
      if (!line.starts_with("Get") && line != "IsLocked" && line != "IsConnected") calls.push_back(line);
    for (const std::string& line : UI->Calls) calls.push_back("UI." + line);
    Core->Journal.clear();
    UI->Calls.clear();
    return calls;
  }
  void Advance(double seconds) { AdvanceInFrames(Clock, seconds); }
  // Real key events are sent because QLineEdit emits textEdited for typing but not for setText.
  // Selecting everything and pressing Backspace first clears the old text, even when the new text
  // is empty.
  static void TypeText(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QCoreApplication::processEvents();
  }

  // The same object as Core, kept under its own type so that cases can set its fields.
  std::shared_ptr<TStorageCore> StorageCore = std::make_shared<TStorageCore>();
  TManualUIClock Clock;
};
