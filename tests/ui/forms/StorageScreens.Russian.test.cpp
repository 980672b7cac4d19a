// The storage screens' texts under the Russian language.
#include "Form.StorageExplorer.h"
#include "Form.StorageFile.h"
#include "Form.StorageSettings.h"
#include "Lib.Localization.h"
#include "StorageTestSupport.h"

namespace {

constexpr int32_t kRussian = kUILanguageRussian;

class StorageScreensRussian : public StorageFormsTest {
 protected:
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

TEST_F(StorageScreensRussian, TheScreensTakeTheirTextsInRussian) {
  Queries::TStorage storage;
  storage.StorageID = 1;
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
  file.LocalFilePath = "/nonexistent/a.txt";
  UI->TUICore::ShowStorageFile(file);
  auto* fileForm = Active<TStorageFileForm>();
  ASSERT_NE(fileForm, nullptr);
  const struct {
    QLabel* Label;
    std::string Text;
  } cases[] = {
      {settings->lblSettings, GetUIText(238, kRussian)},   {settings->lblConnected, GetUIText(158, kRussian)},
      {settings->Label3, GetUIText(247, kRussian)},        {settings->SizeLabel, GetUIText(242, kRussian)},
      {settings->Label1, GetUIText(610, kRussian)},        {settings->NavigationFrame->TabLabels[0], GetUIText(228, kRussian)},
      {fileForm->lblOpenWith, GetUIText(252, kRussian)},   {fileForm->Text1, GetUIText(250, kRussian)},
      {fileForm->Label1, GetUIText(8, kRussian)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Label->text().toStdString(), c.Text);
    EXPECT_NE(c.Text, GetUIText(0, kRussian));
  }
  EXPECT_EQ(explorer->TabControl->tabText(1).toStdString(), GetUIText(499, kRussian));
  // The deletion question, new in both languages.
  EXPECT_NE(GetUIText(1087, kRussian), GetUIText(1087, kUILanguageEnglish));
  EXPECT_FALSE(GetUIText(1087, kRussian).empty());
}

}  // namespace
