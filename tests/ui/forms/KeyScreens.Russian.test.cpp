// Under the Russian language every table text of the key export and import
// screens and of the account import pages shows its Russian entry.
#include <QLabel>

#include "Form.ExportPrivateKey.h"
#include "KeyFormsTestSupport.h"
#include "UI.BuiltScreens.h"

namespace {

class KeyScreensRussian : public KeyFormsTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    KeyFormsTest::SetUp();
    RegisterBuiltScreens();
  }
  void TearDown() override {
    KeyFormsTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  // The texts of the numbers that no label of `form` shows (a label may
  // show one text after another).
  static std::vector<int> Missing(const QWidget* form, const std::vector<int>& numbers) {
    std::vector<int> missing;
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (int n : numbers) {
      const QString text = QString::fromStdString(GetUIText(n, kUILanguageRussian));
      if (std::none_of(labels.begin(), labels.end(),
                       [&](const QLabel* l) { return l->text().contains(text); }))
        missing.push_back(n);
    }
    return missing;
  }
};

TEST_F(KeyScreensRussian, EveryTextOfTheScreensIsItsRussianEntry) {
  const struct {
    const char* Screen;
    std::function<void(TUICore&)> Show;
    std::vector<int> Texts;
  } cases[] = {
      {"export",
       [](TUICore& ui) { ui.TUICore::ShowExportPrivateKey(); },
       {435, 348, 443, 438, 442, 444, 249, 437, 47}},
      {"import", [](TUICore& ui) { ui.TUICore::ShowImportPrivateKey(); }, {8, 344, 345, 346, 443, 36, 47}},
      {"import success",
       [](TUICore& ui) { ui.TUICore::ShowImportKeySuccess(); },
       {351, 307, 308, 309, 390, 105}},
      {"import choice", [](TUICore& ui) { ui.TUICore::ShowImportAcc(); }, {36, 83, 84, 85, 86}},
      {"import by QR, tabs",
       [](TUICore& ui) { ui.TUICore::ShowImportAccQR(); },
       {8, 36, 87, 88, 89, 90, 83, 92, 91}},
      {"import by QR", [](TUICore& ui) { ui.TUICore::ShowImportAccScanQR(); }, {8, 87, 88, 89, 90, 83}},
      {"import by phrase", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); }, {8, 92, 91, 36}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Screen);
    c.Show(*UI);
    TForm* form = Application().ActiveForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Missing(form, c.Texts), std::vector<int>{});
  }
  // The export's second look.
  UI->TUICore::ShowExportPrivateKey();
  auto* exportForm = Active<TExportPrivateKeyForm>();
  ASSERT_NE(exportForm, nullptr);
  TypePin(exportForm->edtPin, "1234");
  Tap(exportForm->rctnglBackExport);
  EXPECT_EQ(Missing(exportForm, {436}), std::vector<int>{});
}

}  // namespace
