// The account import pages by QR code or pass phrase: where each of their
// controls leads.
#include "UI.ImportAccPage.h"

#include "Form.ImportAcc.h"
#include "Form.ImportAccEnterPhrase.h"
#include "Form.ImportAccQR.h"
#include "Form.ImportAccScanQR.h"
#include "KeyFormsTestSupport.h"

namespace {

class ImportAccPagesTest : public KeyFormsTest {
 protected:
  void SetUp() override {
    KeyFormsTest::SetUp();
    RegisterImportAccScreen();
    RegisterImportAccQRScreen();
    RegisterImportAccScanQRScreen();
    RegisterImportAccEnterPhraseScreen();
  }
};

TEST_F(ImportAccPagesTest, EachControlOpensItsPageOrSaysItIsNotAvailable) {
  const struct {
    const char* Case;
    std::function<void(TUICore&)> Show;
    std::function<QWidget*(TForm*)> Control;
    const char* Call;
  } cases[] = {
      {"choice, QR card", [](TUICore& ui) { ui.TUICore::ShowImportAcc(); },
       [](TForm* f) { return dynamic_cast<TImportAccForm*>(f)->ScanQRRectangle; }, "ShowImportAccScanQR"},
      {"choice, phrase card", [](TUICore& ui) { ui.TUICore::ShowImportAcc(); },
       [](TForm* f) { return dynamic_cast<TImportAccForm*>(f)->EnterPhraseRectangle; }, "ShowImportAccEnterPhrase"},
      {"choice, back", [](TUICore& ui) { ui.TUICore::ShowImportAcc(); },
       [](TForm* f) { return dynamic_cast<TImportAccPage*>(f)->NavigationBar->BackButton; }, "Backward"},
      {"QR tabs, scan", [](TUICore& ui) { ui.TUICore::ShowImportAccQR(); },
       [](TForm* f) { return dynamic_cast<TImportAccQRForm*>(f)->ScanButton; }, "ShowUnderConstruction"},
      {"QR tabs, picture", [](TUICore& ui) { ui.TUICore::ShowImportAccQR(); },
       [](TForm* f) { return dynamic_cast<TImportAccQRForm*>(f)->Picture; }, "ShowUnderConstruction"},
      {"QR tabs, back", [](TUICore& ui) { ui.TUICore::ShowImportAccQR(); },
       [](TForm* f) { return dynamic_cast<TImportAccPage*>(f)->NavigationBar->BackButton; }, "Backward"},
      {"scan page, scan", [](TUICore& ui) { ui.TUICore::ShowImportAccScanQR(); },
       [](TForm* f) { return dynamic_cast<TImportAccScanQRForm*>(f)->ScanButton; }, "ShowUnderConstruction"},
      {"phrase page, import", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); },
       [](TForm* f) { return dynamic_cast<TImportAccEnterPhraseForm*>(f)->ImportButton; }, "ShowUnderConstruction"},
      {"phrase page, picture", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); },
       [](TForm* f) { return dynamic_cast<TImportAccEnterPhraseForm*>(f)->Picture; }, "ShowUnderConstruction"},
      {"phrase page, back", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); },
       [](TForm* f) { return dynamic_cast<TImportAccPage*>(f)->NavigationBar->BackButton; }, "Backward"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The real UI core shows the page; the recording one notes where it leads.
    c.Show(*UI);
    TForm* page = Application().ActiveForm();
    ASSERT_NE(page, nullptr);
    UI->Calls.clear();
    Tap(c.Control(page));
    EXPECT_EQ(UI->Calls, std::vector<std::string>{c.Call});
  }
}

TEST_F(ImportAccPagesTest, ATabShowsItsPageAndSetsItsCaptionOff) {
  UI->TUICore::ShowImportAccQR();
  auto* form = Active<TImportAccQRForm>();
  ASSERT_NE(form, nullptr);
  const auto medium = [](TClickRectangle* tab) { return tab->findChild<QLabel*>()->font().weight() == QFont::Medium; };
  for (auto [tab, index] : {std::pair{form->EnterPhraseTab, 1}, std::pair{form->ScanQRTab, 0}}) {
    Tap(tab);
    EXPECT_EQ(form->ActiveTab(), index);
    EXPECT_TRUE(medium(tab));
    EXPECT_NE(medium(form->ScanQRTab), medium(form->EnterPhraseTab));
    EXPECT_EQ(form->ImportButton->isVisibleTo(form), index == 1);
  }
}

}  // namespace
