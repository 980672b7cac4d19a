#include "UI.PlatformServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Lib.PlainMainLoop.h"
#include "Lib.Types.h"
#include "TempFolder.h"

namespace {

class PlatformServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    SetFileDialogRunner([this](TFileDialogKind kind, const std::string& caption, const std::string& folder,
                               const std::string& fileName) -> std::optional<std::string> {
      Asked.push_back({kind, caption, folder, fileName});
      return Answer;
    });
  }
  void TearDown() override { SetFileDialogRunner({}); }

  struct TAsked {
    TFileDialogKind Kind;
    std::string Caption, Folder, FileName;
  };
  std::vector<TAsked> Asked;
  std::optional<std::string> Answer;
  TPlainMainLoop Loop;
  TTempFolder Folder{"zt_ui_dialogs"};
};

TEST_F(PlatformServicesTest, OpenDialogsAnswerLaterAndNeverWhenCancelled) {
  std::vector<std::string> chosen;
  Answer = "/home/user/photo.png";
  OpenPhotoDialog([&](const std::string& path) { chosen.push_back(path); });
  // The permission is answered after the caller has returned.
  EXPECT_TRUE(Asked.empty());
  Loop.ProcessMessages();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Kind, TFileDialogKind::Open);
  EXPECT_EQ(chosen, (std::vector<std::string>{"/home/user/photo.png"}));

  Answer.reset();
  OpenFileDialog({"application/pdf"}, [&](const std::string& path) { chosen.push_back(path); });
  Loop.ProcessMessages();
  EXPECT_EQ(Asked.size(), 2u);
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(PlatformServicesTest, SaveReplacesTheChosenFileAndACancelWritesNothing) {
  const std::string target = Folder.File("key.txt");
  std::ofstream(target) << "old content that is longer";
  Answer = target;
  SaveFileDialog("Save key", Folder.Path() + "/", "key.txt", TBytes{'n', 'e', 'w'});
  Loop.ProcessMessages();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Kind, TFileDialogKind::Save);
  EXPECT_EQ(Asked[0].FileName, "key.txt");
  EXPECT_EQ(ReadFile(target), "new");
  // The file replaced was readable by all; the key text is the user's alone.
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  Answer.reset();
  SaveFileDialog("Save key", Folder.Path(), "key.txt", TBytes{'x'});
  Loop.ProcessMessages();
  EXPECT_EQ(ReadFile(target), "new");
  // A documents folder not made yet is made, so that the dialog opens there.
  const std::string documents = Folder.Path() + "/Documents";
  SaveFileDialog("Save key", documents, "key.txt", TBytes{'x'});
  Loop.ProcessMessages();
  EXPECT_TRUE(std::filesystem::is_directory(documents));
  EXPECT_EQ(Asked.back().Folder, documents);
}

TEST_F(PlatformServicesTest, FolderChoiceAndSharing) {
  Answer = "/home/user/Apps";
  std::string folder;
  SelectFolderDialog("Install to", [&](const std::string& f) { folder = f; });
  EXPECT_EQ(folder, "/home/user/Apps");
  EXPECT_EQ(Asked.at(0).Kind, TFileDialogKind::Folder);
  // Without a share sheet (and here without screens) nothing is raised.
  EXPECT_NO_THROW(ShareText("my address"));
}

}  // namespace
