#include <QLabel>
#include <QVBoxLayout>

#include "Frame.Picker.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.KitChoice.h"

namespace {

class KitChoiceTest : public FramesTest {};

// The choice drops its options down under itself; a tap on one takes it,
// closes the options and tells the owner once; the same option again tells
// nothing.
TEST_F(KitChoiceTest, ATapOnAnOptionChoosesItAndClosesTheOptions) {
  TBaseForm form;
  form.resize(346, 614);
  QVBoxLayout* column = MakeScreenColumn(form);
  auto* choice = new TKitChoice;
  choice->setFixedHeight(40);
  for (const char* text : {"Name", "Date", "Size"}) choice->AddItem(QString::fromUtf8(text));
  column->addWidget(choice);
  column->addStretch();
  int changes = 0;
  choice->OnChange = [&] { ++changes; };
  form.show();
  column->activate();
  EXPECT_EQ(choice->CurrentIndex(), 0);
  EXPECT_EQ(choice->Caption->text(), "Name");

  ClickThroughWindow(choice);
  ASSERT_NE(choice->Picker(), nullptr);
  EXPECT_TRUE(choice->Picker()->isVisible());
  ASSERT_EQ(choice->OptionRows().size(), 3u);
  // Under the choice, not over it.
  EXPECT_GE(RectInWindow(choice->OptionRows()[0]).top(), RectInWindow(choice).bottom());
  ClickThroughWindow(choice->OptionRows()[2]);
  Advance(1);
  EXPECT_EQ(choice->CurrentIndex(), 2);
  EXPECT_EQ(choice->CurrentText(), "Size");
  EXPECT_EQ(choice->Caption->text(), "Size");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(choice->Picker()->isVisible());

  ClickThroughWindow(choice);
  ClickThroughWindow(choice->OptionRows()[2]);
  EXPECT_EQ(changes, 1);
}

}  // namespace
