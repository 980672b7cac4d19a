#include "Form.ImportKeySuccess.h"

#include "KeyFormsTestSupport.h"
#include "Lib.UIText.h"

namespace {

class ImportSuccessFormTest : public KeyFormsTest {
 protected:
  void SetUp() override {
    KeyFormsTest::SetUp();
    RegisterImportKeySuccessScreen();
    UI->TUICore::ShowImportKeySuccess();
    Form = Active<TImportKeySuccessForm>();
    ASSERT_NE(Form, nullptr);
  }
  TImportKeySuccessForm* Form = nullptr;
};

TEST_F(ImportSuccessFormTest, TheScreenWarnsThatTheOldKeyIsInvalidAndOffersANewExport) {
  EXPECT_EQ(Form->Label1->text(), UIText(TUIText::PrivateKeyChangedForAccount));
  // That the exported key is now invalid is a warning of its own, in the
  // danger colour on its card, not a line of the body text.
  Form->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Form->KeyWarningCard->isVisible());
  EXPECT_TRUE(Form->KeyWarningCard->isAncestorOf(Form->KeyWarningLabel));
  EXPECT_EQ(Form->KeyWarningLabel->text(), UIText(TUIText::ExportedPrivateKeyInvalid));
  EXPECT_EQ(Form->KeyWarningLabel->palette().color(QPalette::WindowText), QColor::fromRgba(kDanger));
  const struct {
    const char* Case;
    QWidget* Button;
    const char* Call;
  } cases[] = {
      {"save a copy", Form->CreateAccRectangle, "ShowExportPrivateKey"},
      {"done", Form->Rectangle1, "ShowSelectAccount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    UI->Calls.clear();
    Tap(c.Button);
    EXPECT_EQ(UI->Calls, std::vector<std::string>{c.Call});
  }
}

// The Russian captions are the longer ones.
class RussianImportSuccessFormTest : public ImportSuccessFormTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    ImportSuccessFormTest::SetUp();
  }
  void TearDown() override {
    ImportSuccessFormTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// At the window's size each button's caption keeps one line, so that the two
// buttons at the bottom have one height.
TEST_F(RussianImportSuccessFormTest, EachButtonCaptionKeepsOneLine) {
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  for (const QLabel* caption : {Form->CreateAccButtonLabel, Form->Label6}) {
    SCOPED_TRACE(caption->text().toStdString());
    EXPECT_LT(caption->height(), 2 * caption->fontMetrics().lineSpacing());
  }
  EXPECT_EQ(Form->CreateAccRectangle->height(), Form->Rectangle1->height());
}

}  // namespace
