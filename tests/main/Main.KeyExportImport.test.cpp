// An account's key moved to a fresh device through the program's own screens
// on the one-machine network (127.0.29.4): registered and logged in, the key
// exported with a PIN from quick access and saved through the file dialog;
// logged out and the account's key file removed, as on another machine; the
// saved text loaded on the import screen with its PIN, which replaces the key
// on the chain; the old text is then refused as inactive. The export screen's
// picture is kept.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>

#include "Form.ExportPrivateKey.h"
#include "Form.ImportKeySuccess.h"
#include "Form.ImportPrivateKey.h"
#include "Form.QuickAccess.h"
#include "Lib.Folders.h"
#include "Lib.UIText.h"
#include "ScreensWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAccount[] = "alice@example.com";
constexpr char kPin[] = "1234";

class KeyExportImport : public TScreensWalkTest {
 protected:
  KeyExportImport() : TScreensWalkTest(4, "key-export-import") {}

  // Accounts list → Import, the key file loaded, the PIN typed, Import.
  TImportPrivateKeyForm* Import(const std::string& keyFile) {
    auto* accounts = Active<TAccountsForm>();
    EXPECT_NE(accounts, nullptr) << Asked();
    if (accounts == nullptr) return nullptr;
    SettleAnimations();
    Click(accounts->ImportAccRectangle);
    auto* import = Active<TImportPrivateKeyForm>();
    EXPECT_NE(import, nullptr) << Asked();
    if (import == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    ChooseFileThrough(import->Rectangle4, keyFile);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return !import->MemoKey->toPlainText().isEmpty(); }, 10s));
    Type(import->edtPin, kPin);
    // The new key of the account made at once, not by the background pool.
    Core().AccountsCore()->GeneratePoolPrivateKeySync();
    Click(import->rctnglBackExport);
    return HasFatalFailure() ? nullptr : import;
  }
};

TEST_F(KeyExportImport, AnExportedKeyMovesToAFreshDeviceAndItsOldTextStopsWorking) {
  TNewMainMenuForm* menu = FirstStart({kAccount});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  const int64_t accountID = Core().GetAccountID();
  ASSERT_GT(accountID, 0);

  // Quick access → export, the PIN, Generate, and Save to a file.
  ASSERT_NO_FATAL_FAILURE(Click(menu->NavigationBar->ActionButton));
  auto* quick = Active<TFormQuickAccess>();
  ASSERT_NE(quick, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(quick->Rectangle1));
  auto* exporting = Active<TExportPrivateKeyForm>();
  ASSERT_NE(exporting, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(exporting->edtPin, kPin));
  ASSERT_NO_FATAL_FAILURE(Click(exporting->rctnglBackExport));
  const std::string keyText = exporting->MemoKey->toPlainText().toStdString();
  ASSERT_FALSE(keyText.empty()) << Asked();
  KeepPicture(exporting, "export");
  const std::string keyFile = FDataHome.Temp.File("export.pk");
  ASSERT_NO_FATAL_FAILURE(ChooseFileThrough(exporting->Rectangle2, keyFile));
  ASSERT_TRUE(RunUntil([&] { return fs::exists(keyFile); }, 10s)) << Asked();
  const TBytes saved = ReadFileBytes(keyFile);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), keyText);
  EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Skip, back on the main menu; quick access → log out.
  ASSERT_NO_FATAL_FAILURE(Click(exporting->rctnglBackSkip));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  EXPECT_TRUE(exporting->MemoKey->toPlainText().isEmpty()) << "the key text stays in the closed form";
  menu = Active<TNewMainMenuForm>();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(menu->NavigationBar->ActionButton));
  ASSERT_NE(Active<TFormQuickAccess>(), nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TFormQuickAccess>()->Rectangle3));
  ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 10s)) << Asked();
  EXPECT_EQ(Core().GetAccountID(), 0);

  // The device forgets the account's key, as another machine never had it.
  const std::string accountKey =
      TFolder::Combine(Core().AccountsCore()->AccountsPath(), std::to_string(accountID));
  ASSERT_TRUE(fs::exists(accountKey));
  fs::remove(accountKey);

  // "Log in" → accounts list → Import with the saved file; the key change in
  // a block opens the success screen.
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->StartWorkRectangle));
  TImportPrivateKeyForm* import = Import(keyFile);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->MemoKey->toPlainText().toStdString(), keyText);
  ASSERT_TRUE(RunUntil([&] { return Active<TImportKeySuccessForm>() != nullptr; }, 90s)) << Asked();
  EXPECT_TRUE(fs::exists(accountKey)) << "the account's new key is kept on this device";
  SettleAnimations();

  // Done → accounts list; the old text again is inactive on the chain.
  ASSERT_NO_FATAL_FAILURE(Click(Active<TImportKeySuccessForm>()->Rectangle1));
  ASSERT_NE(Active<TAccountsForm>(), nullptr) << Asked();
  import = Import(keyFile);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(import, nullptr);
  const std::string inactive =
      "ShowException " + GetUIText(TUIText::PrivateKeyInactive) + " (" + kAccount + ")";
  ASSERT_TRUE(RunUntil([&] { return FUI->WasAsked(inactive); }, 30s)) << Asked();
  EXPECT_FALSE(import->rctnglBackExport->Waiting());
  EXPECT_EQ(Active<TImportPrivateKeyForm>(), import);

  // The key text is in the file the user saved, and in no log or other file.
  const std::string firstLine = keyText.substr(0, keyText.find_first_of("\r\n"));
  ASSERT_GE(firstLine.size(), 32u);
  int looked = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(FDataHome.Temp.Path())) {
    if (!entry.is_regular_file() || entry.path() == keyFile) continue;
    ++looked;
    const TBytes bytes = ReadFileBytes(entry.path().string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(firstLine), std::string::npos) << entry.path();
  }
  EXPECT_GT(looked, 1) << "the logs and the chain are files of the data folder";
}

}  // namespace
