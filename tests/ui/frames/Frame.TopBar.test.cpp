#include <QLabel>
#include <QVBoxLayout>

#include "Frame.TopBar.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"

namespace {

class TopBarTest : public FramesTest {
 protected:
  TRecordingUIScope Scope;
  std::vector<std::string>& Calls = Scope.UI->Calls;
};

TEST_F(TopBarTest, EachLookKeepsItsCaptionCentredClearOfItsButtonsAndItsButtonsDoWhatTheySay) {
  using TBack = TTopBarLook::TBack;
  using TAction = TTopBarLook::TAction;
  struct TCase {
    const char* What;
    TTopBarLook Look;
    std::vector<std::string> BackCalls, ActionCalls;
  };
  const QString longCaption = QString::fromUtf8("Подтверждение импорта правил торговой пары токенов");
  const TCase cases[] = {
      {"back icon, caption", {TBack::Icon, false, "Wallets", TAction::None, {}}, {"Backward"}, {}},
      {"back text, long caption, menu", {TBack::IconAndText, false, longCaption, TAction::Menu, {}}, {"Backward"},
       {"ShowQuickAccess"}},
      {"logo and close", {TBack::None, true, {}, TAction::Close, {}}, {}, {"closed"}},
      {"caption and a text action", {TBack::Icon, false, "Pairs", TAction::Text, "Edit"}, {"Backward"}, {"closed"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBaseForm form;
    QVBoxLayout* column = MakeScreenColumn(form);
    auto* bar = new TTopBarFrame(c.Look);
    column->addWidget(bar);
    column->addStretch();
    bar->OnAction = [&] { Calls.push_back("closed"); };
    form.show();
    column->activate();
    EXPECT_TRUE(IsKitPiece(bar, TKitPiece::TopBar));
    EXPECT_EQ(bar->BackButton != nullptr, c.Look.Back != TBack::None);
    EXPECT_EQ(bar->ActionButton != nullptr, c.Look.Action != TAction::None);
    EXPECT_EQ(bar->Logo != nullptr && bar->Logo->isVisible(), c.Look.Logo);
    if (!c.Look.Caption.isEmpty()) {
      const QRect caption = RectInWindow(bar->Caption);
      EXPECT_NEAR(caption.center().x(), form.rect().center().x(), 1) << "centred on the bar";
      for (QWidget* button : {static_cast<QWidget*>(bar->BackButton), static_cast<QWidget*>(bar->ActionButton)})
        if (button != nullptr) {
          EXPECT_FALSE(caption.intersects(RectInWindow(button)));
        }
      EXPECT_GE(bar->Caption->height(), bar->Caption->heightForWidth(bar->Caption->width())) << "cut";
    }
    Calls.clear();
    if (bar->BackButton != nullptr) ClickThroughWindow(bar->BackButton);
    EXPECT_EQ(Calls, c.BackCalls);
    Calls.clear();
    if (bar->ActionButton != nullptr) ClickThroughWindow(bar->ActionButton);
    EXPECT_EQ(Calls, c.ActionCalls);
  }
}

TEST_F(TopBarTest, ABackHandlerOfTheScreenTakesTheBackClickInsteadOfGoingBack) {
  TBaseForm form;
  form.resize(346, 614);
  auto* bar = new TTopBarFrame({}, &form);
  bar->setGeometry(0, 0, 346, TTopBarFrame::kHeight);
  int backs = 0;
  bar->OnBack = [&] { ++backs; };
  form.show();
  ClickThroughWindow(bar->BackButton);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(Calls.empty());
}

}  // namespace
