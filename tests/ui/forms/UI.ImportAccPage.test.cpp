// The account import pages by QR code or pass phrase: where each of their
// controls leads.
#include "UI.ImportAccPage.h"

#include "Form.ImportAcc.h"
#include "Form.ImportAccEnterPhrase.h"
#include "Form.ImportAccQR.h"
#include "Form.ImportAccScanQR.h"
#include "KeyFormsTestSupport.h"
#include "Lib.UIText.h"

namespace {

// The four import screens are registered after the base's SetUp, so that the Show calls of these
// tests have pages to open.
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
    // Show names TUICore:: in its call so that the base's own version runs and opens the page.
    // Without the qualifier the call would go to the recording core's version.
    std::function<void(TUICore&)> Show;
    std::function<QWidget*(TForm*)> Control;
    const char* Call;
  } cases[] = {
      {"choice, QR card", [](TUICore& ui) { ui.TUICore::ShowImportAcc(); },
       [](TForm* f) { return dynamic_cast<TImportAccForm*>(f)->ScanQRRectangle; }, "ShowImportAccScanQR"},
      {"choice, phrase card", [](TUICore& ui) { ui.TUICore::ShowImportAcc(); },
       [](TForm* f) { return dynamic_cast<TImportAccForm*>(f)->EnterPhraseRectangle; },
       "ShowImportAccEnterPhrase"},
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
      {"phrase page, picture", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); },
       [](TForm* f) { return dynamic_cast<TImportAccEnterPhraseForm*>(f)->Picture; },
       "ShowUnderConstruction"},
      {"phrase page, back", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); },
       [](TForm* f) { return dynamic_cast<TImportAccPage*>(f)->NavigationBar->BackButton; }, "Backward"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The real UI core shows the page; the recording one notes where it leads.
    c.Show(*UI);
    TForm* page = Application().ActiveForm();
    ASSERT_NE(page, nullptr);
    // Whatever opening the page recorded is dropped, so the comparison after the tap covers the
    // tap alone. It compares the whole list: a second call fails the case just as a missing one
    // does.
    UI->Calls.clear();
    Tap(c.Control(page));
    EXPECT_EQ(UI->Calls, std::vector<std::string>{c.Call});
  }
}

TEST_F(ImportAccPagesTest, ATabShowsItsPageAndSetsItsCaptionOff) {
  UI->TUICore::ShowImportAccQR();
  auto* form = Active<TImportAccQRForm>();
  ASSERT_NE(form, nullptr);
  // Reads the weight of the first QLabel found under the tab, which therefore has to be its
  // caption.
  const auto medium = [](TClickRectangle* tab) {
    return tab->findChild<QLabel*>()->font().weight() == QFont::Medium;
  };
  // The phrase tab goes first and the scan tab second, so the second round also shows that the
  // switch is undone: index 0 again, the weights exchanged and the import button hidden.
  for (auto [tab, index] : {std::pair{form->EnterPhraseTab, 1}, std::pair{form->ScanQRTab, 0}}) {
    Tap(tab);
    EXPECT_EQ(form->ActiveTab(), index);
    EXPECT_TRUE(medium(tab));
    // The tapped tab is known to be medium by now, so a difference between the two means that the
    // other one is not.
    EXPECT_NE(medium(form->ScanQRTab), medium(form->EnterPhraseTab));
    EXPECT_EQ(form->ImportButton->isVisibleTo(form), index == 1);
  }
}

// The phrase is typed through the window into its labelled field; the import
// takes it only with its 15 words, and a page left keeps none of it.
TEST_F(ImportAccPagesTest, ThePhraseIsTypedInItsFieldAndTakenWithFifteenWords) {
  const struct {
    const char* Case;
    std::function<void(TUICore&)> Show;
    std::function<QPlainTextEdit*(TForm*)> Field;
    std::function<TClickRectangle*(TForm*)> Button;
  } pages[] = {
      {"phrase page", [](TUICore& ui) { ui.TUICore::ShowImportAccEnterPhrase(); },
       [](TForm* f) { return dynamic_cast<TImportAccEnterPhraseForm*>(f)->PhraseEdit; },
       [](TForm* f) { return dynamic_cast<TImportAccEnterPhraseForm*>(f)->ImportButton; }},
      {"QR tabs, phrase tab",
       [](TUICore& ui) {
         // This page holds the same kind of field behind a tab, so the tab is tapped before the
         // field is looked up; the visibility check in the loop relies on it.
         ui.TUICore::ShowImportAccQR();
         Tap(dynamic_cast<TImportAccQRForm*>(Application().ActiveForm())->EnterPhraseTab);
       },
       [](TForm* f) { return dynamic_cast<TImportAccQRForm*>(f)->PhraseEdit; },
       [](TForm* f) { return dynamic_cast<TImportAccQRForm*>(f)->ImportButton; }},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.Case);
    p.Show(*UI);
    TForm* page = Application().ActiveForm();
    ASSERT_NE(page, nullptr);
    page->resize(346, 614);
    page->show();
    QCoreApplication::processEvents();
    QPlainTextEdit* field = p.Field(page);
    TClickRectangle* button = p.Button(page);
    ASSERT_TRUE(field->isVisibleTo(page));
    // The field is named by the label over it.
    EXPECT_EQ(field->accessibleName().toStdString(), GetUIText(TUIText::PassphraseTitle));
    bool labelled = false;
    // The buddy ties a label to its field. One label pointing at the field is enough, whatever
    // other labels the page has.
    for (auto* label : page->findChildren<QLabel*>()) labelled = labelled || label->buddy() == field;
    EXPECT_TRUE(labelled);

    // The mouse events of a QPlainTextEdit go to its viewport, so the tap is aimed there, while
    // the keys are sent to the field itself.
    Tap(field->viewport());
    // Fourteen words, over two lines and with runs of blanks.
    QTest::keyClicks(field, "alpha bravo  charlie delta echo foxtrot golf");
    QTest::keyClick(field, Qt::Key_Return);
    // Seven words on each line make fourteen. The blank at the end keeps "oscar", typed next, from
    // joining "november", so it counts as the fifteenth word.
    QTest::keyClicks(field, "hotel india juliet kilo lima mike  november ");
    UI->Calls.clear();
    // The button is tapped although it is expected to be disabled: the empty call list shows that
    // the tap really leads nowhere.
    Tap(button);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(UI->Calls.empty());

    QTest::keyClicks(field, "oscar");
    ASSERT_TRUE(button->isEnabled());
    Tap(button);
    EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowUnderConstruction"});

    // A sixteenth word disables the import again, so the rule is exactly 15 words and not at least
    // 15.
    QTest::keyClicks(field, " papa");
    EXPECT_FALSE(button->isEnabled());

    // Hiding stands for leaving the page. The emptied field has to disable the button too, or the
    // page would come back offering an import without a phrase.
    page->hide();
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_FALSE(button->isEnabled());
  }
}

}  // namespace
