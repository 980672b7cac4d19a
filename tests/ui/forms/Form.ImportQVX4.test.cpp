#include "Form.ImportQVX4.h"

#include "ImportQVXTestSupport.h"

namespace {

class ImportQVX4FormTest : public ImportQVXTest {};

TEST_F(ImportQVX4FormTest, TheConsentButtonTakesClicksExactlyWhileBothBoxesAreTicked) {
  const struct {
    bool First, Second;
  } steps[] = {{false, false}, {true, false}, {true, true}, {false, true}, {true, true}, {true, false}};
  StartWizard();
  UI->TUICore::ShowImportQVX4();
  auto* form = Screen<TImportQVX4Form>();
  EXPECT_FALSE(form->StartWorkRectangle->isEnabled()) << "as created";
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.First) + " " + std::to_string(step.Second));
    Tick(form->IAgreeBox1, step.First);
    Tick(form->IAgreeBox2, step.Second);
    const bool both = step.First && step.Second;
    EXPECT_EQ(form->StartWorkRectangle->isEnabled(), both);
    Core->Journal.clear();
    Tap(form->StartWorkRectangle);
    EXPECT_EQ(Core->CallCount("ImportTokenStart"), both ? 1u : 0u);
    UI->TUICore::WaitCancel();
  }
}

}  // namespace
