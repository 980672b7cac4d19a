#include "Form.ImportQVX2fa.h"

#include "ImportQVXTestSupport.h"

namespace {

class ImportQVX2faFormTest : public ImportQVXTest {};

TEST_F(ImportQVX2faFormTest, ReturnInTheCodeFieldActsAsTheButton) {
  const struct {
    Qt::Key Key;
    size_t Calls;
  } cases[] = {{Qt::Key_Return, 1}, {Qt::Key_Enter, 1}, {Qt::Key_Tab, 0}};
  StartWizard();
  UI->TUICore::ShowImportQVX2fa();
  auto* form = Screen<TImportQVX2faForm>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    Core->Journal.clear();
    Tap(form->TwoFactorCodeEdit);
    QTest::keyClicks(form->TwoFactorCodeEdit, "123456");
    QTest::keyClick(form->TwoFactorCodeEdit, c.Key);
    EXPECT_EQ(Core->CallCount("ImportTokenAuth2fa"), c.Calls);
    EXPECT_EQ(form->CreateAccRectangle->Waiting(), c.Calls > 0);
    if (c.Calls > 0) {
      EXPECT_EQ(Core->Journal.back(), "ImportTokenAuth2fa 123456");
    }
    UI->TUICore::WaitCancel();
    form->TwoFactorCodeEdit->clear();
  }
}

}  // namespace
