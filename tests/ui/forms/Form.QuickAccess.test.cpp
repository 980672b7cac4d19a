#include "Form.QuickAccess.h"

#include "Lib.UIText.h"
#include "ShellFormsTestSupport.h"

namespace {

class QuickAccessTest : public ShellFormsTest {
 protected:
  void SetUp() override {
    ShellFormsTest::SetUp();
    RegisterQuickAccessScreen();
    UI->TUICore::ShowQuickAccess();
    Form = Active<TFormQuickAccess>();
    ASSERT_NE(Form, nullptr);
    TakeCalls();
  }
  TFormQuickAccess* Form = nullptr;
};

TEST_F(QuickAccessTest, EachRowMakesItsOneCall) {
  const struct {
    const char* Case;
    QWidget* Row;
    const char* Call;
  } cases[] = {
      {"export", Form->Rectangle1, "UI.ShowExportPrivateKey"},
      {"update", Form->Rectangle2, "ShowUpdate"},
      {"log out", Form->Rectangle3, "Logout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    ClickThroughWindow(c.Row);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{c.Call}));
  }
}

TEST_F(QuickAccessTest, TheBarsCancelGoesBackAndTheFormStaysOffTheStack) {
  EXPECT_EQ(Form->TForm::Tag, -1);
  EXPECT_EQ(Form->NavigationBar->BackButton->Text->text().toStdString(), GetUIText(TUIText::ButtonCancel));
  EXPECT_FALSE(Form->NavigationBar->BackButton->Image->isVisible()) << "Cancel has no arrow";
  ClickThroughWindow(Form->NavigationBar->BackButton);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.Backward"}));
}

// The heading keeps the pages' space under the bar rather than touching it.
TEST_F(QuickAccessTest, TheHeadingKeepsASpaceUnderTheBar) {
  const auto top = [](const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); };
  const int barBottom = top(Form->NavigationBar) + Form->NavigationBar->height();
  EXPECT_GE(top(Form->lblQuickAccess) - barBottom, 10);
}

TEST_F(QuickAccessTest, TheUpdateRowShowsTheRunningVersion) {
  EXPECT_EQ(Form->lblVersion->text().toStdString(), TShellCore::kVersion);
}

}  // namespace
