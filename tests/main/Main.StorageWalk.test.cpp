// The distributed storage through the program's own screens, tried as a new
// user would, on the one-machine network (127.0.29.10) whose node serves as
// the network's storage: registered and logged in (the platform tokens and
// NUBX made from the administration entry pay the fees, and its "File Explorer" picks a
// local file), the storage settings, a storage of 100 MiB created and online
// after its block, a file loaded from the explorer and uploaded with a
// password, in all three lists, its screen, the download with the password,
// "Open with...", and the copy deleted by a long press and OK. Every block
// wants two copies: a second white storage of the same account stands by on
// 127.0.29.110. Pictures of the screens are kept.
#include <QListWidget>
#include <fstream>

#include "Form.Explorer.h"
#include "Form.StorageCreate.h"
#include "Form.StorageExplorer.h"
#include "Form.StorageFile.h"
#include "Form.StorageSettings.h"
#include "Form.StorageUpload.h"
#include "Lib.UIText.h"
#include "StorageNodeWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr char kStorageUser[] = "alice@example.com";
constexpr char kStorageFilePassword[] = "file secret";
constexpr int kStorageNodeHost = 10;
constexpr int kStoragePeerHost = 110;

class StorageWalk : public TStorageNodeWalkTest {
 protected:
  StorageWalk() : TStorageNodeWalkTest(kStorageNodeHost, kStoragePeerHost, "storage") {}
};

TEST_F(StorageWalk, AFileGoesIntoTheNodesStorageAndComesBackWithItsPassword) {
  ASSERT_NO_FATAL_FAILURE(WelcomeAndNetwork());
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->Rectangle2));
  ASSERT_NO_FATAL_FAILURE(Register(kStorageUser));
  // Storage fees go to account 3: two more accounts make it exist.
  for (const char* other : {"bob@example.com", "carol@example.com"}) {
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(Active<TAccountsForm>()->CreateAccRectangle));
    ASSERT_NO_FATAL_FAILURE(Register(other));
  }
  TNewMainMenuForm* menu = LogIn(kStorageUser);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

  // The platform tokens pay the fees; the administration entry's local
  // picker chooses a file and hands it back.
  const std::string local = TFolder::Combine(TFolder::GetDocumentsPath(), "notes.txt");
  fs::create_directories(TFolder::GetDocumentsPath());
  std::ofstream(local) << std::string(3 * 1024 * 1024 + 17, 'z');
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  TNetworkInitForm* admin = OpenAdministration(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(admin, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(admin->Button(11)));
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", true) > 0; }, 90s)) << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(admin->Button(13)));
  auto* picker = Active<TExplorerForm>();
  ASSERT_NE(picker, nullptr) << Asked();
  EXPECT_EQ(picker->FSelectedDirectory, TFolder::GetDocumentsPath());
  int notes = -1;
  for (int i = 0; i < std::ssize(picker->Entries()); ++i)
    if (picker->Entries()[static_cast<size_t>(i)].Text == "notes.txt") notes = i;
  ASSERT_GE(notes, 0);
  ASSERT_NO_FATAL_FAILURE(Click(picker->RowOf(notes)));
  EXPECT_EQ(picker->FSelected, local);
  KeepPicture(picker, "local-picker");
  ASSERT_NO_FATAL_FAILURE(Click(picker->Rectangle5));
  ASSERT_NE(Active<TNetworkInitForm>(), nullptr) << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(admin->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  menu = Active<TNewMainMenuForm>();
  SettleAnimations();

  // The storage settings from the main menu: none yet; create 100 MiB.
  ASSERT_NO_FATAL_FAILURE(Click(menu->ControlStorageLabel));
  auto* settings = Active<TStorageSettings>();
  ASSERT_NE(settings, nullptr) << Asked();
  EXPECT_EQ(settings->lblConnected->text().toStdString(), GetUIText(TUIText::NotCreated));
  ASSERT_NO_FATAL_FAILURE(Click(settings->Rectangle2));
  auto* create = Active<TStorageCreateForm>();
  ASSERT_NE(create, nullptr) << Asked();
  SettleAnimations();
  EXPECT_EQ(create->Edit3->text(), "100");
  EXPECT_EQ(create->Circle->StrokeColor, create->SizeRow->FArcColor) << "100 MiB on a disk with room";
  KeepPicture(create, "create");
  ASSERT_NO_FATAL_FAILURE(Click(create->Rectangle5));
  ASSERT_EQ(Active<TStorageSettings>(), settings) << Asked();
  ASSERT_TRUE(RunUntil(
      [&] {
        return settings->FStorageExists &&
               settings->lblConnected->text().toStdString() == GetUIText(TUIText::StatusOnline);
      },
      90s))
      << Asked();
  KeepPicture(settings, "settings");
  ASSERT_NO_FATAL_FAILURE(StartPeerStorage());

  // The explorer from the bar's Files tab; its Create tab and "Load file".
  ASSERT_NO_FATAL_FAILURE(TapToastAway());
  ASSERT_NO_FATAL_FAILURE(Click(settings->NavigationFrame->FilesLayout));
  auto* explorer = Active<TStorageExplorerForm>();
  ASSERT_NE(explorer, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(explorer->NavigationFrame->CreateLayout));
  ASSERT_TRUE(explorer->PickerView->IsShowFrame(explorer->ActionsFrame));
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(ChooseFileThrough(explorer->ActionsFrame->Rectangle1, local));
  auto* upload = Active<TStorageUploadForm>();
  ASSERT_NE(upload, nullptr) << Asked();
  SettleAnimations();
  EXPECT_EQ(upload->lblFileName->text(), "notes.txt");
  ASSERT_NO_FATAL_FAILURE(Type(upload->Edit1, "my notes"));
  ASSERT_NO_FATAL_FAILURE(Type(upload->Edit2, kStorageFilePassword));
  ASSERT_NO_FATAL_FAILURE(Click(upload->Rectangle5));
  // The fee question, OK; the progress; the end.
  EXPECT_EQ(Answer().rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u);
  // The progress shows while the parts go out; a fast upload can be over
  // before the walk looks, and its end message then shows instead.
  ASSERT_TRUE(RunUntil([&] { return upload->ExecuteFrame->isVisible() || OpenMessage() != nullptr; }, 90s))
      << Asked() << Log("upload") << Log("storage") << Logs();
  if (upload->ExecuteFrame->isVisible()) KeepPicture(upload, "uploading");
  EXPECT_EQ(Answer(), GetUIText(TUIText::UploadedSuccessfully)) << Log("storage");
  ASSERT_TRUE(RunUntil([&] { return Active<TStorageExplorerForm>() == explorer; }, 10s)) << Asked();
  ASSERT_TRUE(
      RunUntil([&] { return Names(explorer->LastView) == std::vector<std::string>{"notes.txt"}; }, 30s));
  EXPECT_EQ(Names(explorer->FilesView), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(Names(explorer->SelfView), std::vector<std::string>{"notes.txt"});
  KeepPicture(explorer, "explorer");

  // The file's screen from its row: Download with the password.
  ASSERT_NO_FATAL_FAILURE(Click(TStorageExplorerForm::Rows(explorer->FilesView)[0]));
  auto* file = Active<TStorageFileForm>();
  ASSERT_NE(file, nullptr) << Asked();
  SettleAnimations();
  EXPECT_EQ(file->lblOpenWith->text().toStdString(), GetUIText(TUIText::StorageFileDownload));
  ASSERT_NO_FATAL_FAILURE(DownloadWithPassword(file->rctnglBackOpenWith, kStorageFilePassword));
  EXPECT_EQ(file->lblOpenWith->text().toStdString(), GetUIText(TUIText::StorageFileOpenWith));
  const std::string copy = file->FFileItem.LocalFilePath;
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_EQ(fs::file_size(copy), fs::file_size(local));
  KeepPicture(file, "downloaded");

  // "Open with..." opens the copy; held past 5 s it asks, and OK deletes it.
  ASSERT_NO_FATAL_FAILURE(Click(file->rctnglBackOpenWith));
  EXPECT_TRUE(FUI->WasAsked("ShowPreviewFile " + copy)) << Asked();
  ASSERT_NO_FATAL_FAILURE(HoldThroughWindow(file->rctnglBackOpenWith, 5.001));
  EXPECT_EQ(Answer(), GetUIText(TUIText::DeleteDownloadedCopy));
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(file->lblOpenWith->text().toStdString(), GetUIText(TUIText::StorageFileDownload));
  KeepPicture(file, "copy-deleted");
}

}  // namespace
