// The storage screens' texts under the Russian language.
#include "Form.StorageExplorer.h"
#include "Form.StorageFile.h"
#include "Form.StorageSettings.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "StorageTestSupport.h"

namespace {

constexpr int32_t kRussian = kUILanguageRussian;

class StorageScreensRussian : public StorageFormsTest {
 protected:
  // The language is set before the base set-up so that nothing is built in English first. The
  // three screens are registered here because the test shows the real ones.
  void SetUp() override {
    SetUILanguage(kRussian);
    StorageFormsTest::SetUp();
    RegisterStorageSettingsScreen();
    RegisterStorageExplorerScreen();
    RegisterStorageFileScreen();
  }
  void TearDown() override {
    StorageFormsTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// The screens are opened through UI->TUICore:: calls. The fixture's UI core overrides these
// methods only to record them, so an unqualified call would add a line to Calls and open nothing.
TEST_F(StorageScreensRussian, TheScreensTakeTheirTextsInRussian) {
  Queries::TStorage storage;
  storage.StorageID = 1;
  // Sizes are in Kb: 100 * 1024 is 102400, of which 20480, a fifth, is both used and engaged.
  storage.SizeKb = 100 * 1024;
  storage.UsedKb = 20 * 1024;
  storage.EngagedKb = 20 * 1024;
  storage.Flags = 1;
  UI->TUICore::SetStorageScope(storage);
  UI->TUICore::ShowStorageSettings();
  auto* settings = Active<TStorageSettings>();
  ASSERT_NE(settings, nullptr);
  UI->TUICore::ShowStorage();
  auto* explorer = Active<TStorageExplorerForm>();
  ASSERT_NE(explorer, nullptr);
  Queries::TFileItem file = StoredFile(1, "a.txt", 1);
  // The record carries a local path with no file expected behind it, so the file screen has to
  // take its texts without reading one.
  file.LocalFilePath = "/nonexistent/a.txt";
  UI->TUICore::ShowStorageFile(file);
  auto* fileForm = Active<TStorageFileForm>();
  ASSERT_NE(fileForm, nullptr);
  const struct {
    QLabel* Label;
    std::string Text;
  } cases[] = {
      {settings->lblSettings, GetUIText(TUIText::Settings, kRussian)},
      {settings->lblConnected, GetUIText(TUIText::StatusOffline, kRussian)},
      {settings->Label3, GetUIText(TUIText::StorageEnable, kRussian)},
      {settings->SizeLabel, GetUIText(TUIText::IncreaseFreeSpace, kRussian)},
      {settings->Label1, GetUIText(TUIText::DeleteStorage, kRussian)},
      {settings->NavigationFrame->TabLabels[0], GetUIText(TUIText::Files, kRussian)},
      {fileForm->lblOpenWith, GetUIText(TUIText::StorageFileOpenWith, kRussian)},
      {fileForm->Text1, GetUIText(TUIText::StorageFileOfflineAccess, kRussian)},
      {fileForm->Label1, GetUIText(TUIText::Back, kRussian)},
  };
  // The labels are read only now, after the last screen was opened, so the settings form must
  // still exist behind the explorer and the file form.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Label->text().toStdString(), c.Text);
    // Without this, a row whose entry is the same as the Empty entry would pass by showing that
    // text.
    EXPECT_NE(c.Text, GetUIText(TUIText::Empty, kRussian));
  }
  // Tabs count from 0, so this is the second one.
  EXPECT_EQ(explorer->TabControl->tabText(1).toStdString(), GetUIText(TUIText::MyFiles, kRussian));
  // The deletion question, new in both languages.
  EXPECT_NE(GetUIText(TUIText::DeleteDownloadedCopy, kRussian),
            GetUIText(TUIText::DeleteDownloadedCopy, kUILanguageEnglish));
  // The inequality above would also hold for a missing Russian text, so its presence is checked
  // separately.
  EXPECT_FALSE(GetUIText(TUIText::DeleteDownloadedCopy, kRussian).empty());
}

}  // namespace
