#include "Form.ImportQVX3.h"

#include "ImportQVXTestSupport.h"
#include "Lib.UIText.h"

namespace {

class ImportQVX3FormTest : public ImportQVXTest {};

TEST_F(ImportQVX3FormTest, TheBalancesShowInQVXWithTheirDollarsOrWithoutARate) {
  const struct {
    long double Rate;
    const char* Dollars[3];
  } cases[] = {
      {0, {"", "", ""}},
      {2, {"$ 2.50", "$ 4.00", "$ 6.50"}},
  };
  StartWizard();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Rate));
    Core->Rates[{"QVX", "USD"}] = c.Rate;
    UI->TUICore::ShowImportQVX3();
    auto* form = Screen<TImportQVX3Form>();
    form->SetBalances({1.25L, 2, 3.25L});
    EXPECT_EQ(form->Label4->text(), "1.25 QVX");
    EXPECT_EQ(form->Label9->text(), "2 QVX");
    EXPECT_EQ(form->Label7->text(), "3.25 QVX");
    const QLabel* dollars[] = {form->Label5, form->Label10, form->Label8};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dollars[i]->text().toStdString(), c.Rate > 0 ? c.Dollars[i] : GetUIText(TUIText::NoRate));
  }
}

// The import is offered whatever the balances; a showing without balances
// (their read failed) shows dashes, none of the last ones, and no import.
TEST_F(ImportQVX3FormTest, TheCardGoesOnAtZeroAndAShowingStartsWithoutAmounts) {
  StartWizard();
  UI->TUICore::ShowImportQVX3();
  auto* form = Screen<TImportQVX3Form>();
  form->SetBalances({0, 0, 0});
  Tap(form->CreateAccButtonLabel->parentWidget());
  EXPECT_EQ(ActiveForm(), Screen<TImportQVX4Form>());
  form->Show();
  for (const QLabel* label : {form->Label4, form->Label5, form->Label7, form->Label8})
    EXPECT_EQ(label->text(), QString(QChar(0x2014)));
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           form->CreateAccRectangle, form->CreateAccButtonLabel->parentWidget()})
    EXPECT_FALSE(control->isEnabled());
}

}  // namespace
