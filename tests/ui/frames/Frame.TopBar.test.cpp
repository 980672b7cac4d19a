#include <QLabel>
#include <QVBoxLayout>
#include <functional>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.NavigationBar.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.NewNavigationBar.h"
#include "Frame.TopBar.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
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
      {"back text, long caption, menu",
       {TBack::IconAndText, false, longCaption, TAction::Menu, {}},
       {"Backward"},
       {"ShowQuickAccess"}},
      {"logo and close", {TBack::None, true, {}, TAction::Close, {}}, {}, {"closed"}},
      {"caption and a text action",
       {TBack::Icon, false, "Pairs", TAction::Text, "Edit"},
       {"Backward"},
       {"closed"}},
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
      for (QWidget* button :
           {static_cast<QWidget*>(bar->BackButton), static_cast<QWidget*>(bar->ActionButton)})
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

// The screens' named bars are the kit's bar with their own tool buttons at
// its sides: the same columns keep a shown caption centred and clear of them.
TEST_F(TopBarTest, TheScreensNamedBarsKeepTheKitColumnsAndTheirButtonsTakeAClickThroughTheWindow) {
  struct TClick {
    const char* Button;
    std::vector<std::string> Calls;
  };
  struct TCase {
    const char* What;
    std::function<TTopBarFrame*(std::vector<std::pair<const char*, QWidget*>>&)> Make;
    std::vector<TClick> Clicks;
  };
  const TCase cases[] = {
      {"the logo bar",
       [](auto& buttons) {
         auto* bar = new TNavigationBarFrame;
         buttons = {{"back", bar->BackButton}};
         return bar;
       },
       {{"back", {"Backward"}}}},
      {"the text bar",
       [](auto& buttons) {
         auto* bar = new TNavigationTextBarFrame;
         bar->ActionButton->OnClick = [] { UI().ShowQuickAccess(); };
         buttons = {{"back", bar->BackButton}, {"action", bar->ActionButton}};
         return bar;
       },
       {{"back", {"Backward"}}, {"action", {"ShowQuickAccess"}}}},
      {"the welcome pages' bar",
       [](auto& buttons) {
         auto* bar = new TNewNavigationBarFrame;
         bar->BackButton->OnClick = [] { UI().Backward(); };
         bar->SkipLable->OnClick = [] { UI().Cancel(); };
         buttons = {{"back", bar->BackButton}, {"skip", bar->SkipLable}};
         return bar;
       },
       {{"back", {"Backward"}}, {"skip", {"Cancel"}}}},
      {"the actions bar",
       [](auto& buttons) {
         auto* bar = new TActionsNavigationBarFrame;
         buttons = {{"back", bar->BackButton}, {"menu", bar->ToolButton1}, {"close", bar->ToolButton2}};
         return bar;
       },
       {{"back", {"Backward"}}, {"menu", {"ShowQuickAccess"}}, {"close", {"Cancel"}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBaseForm form;
    std::vector<std::pair<const char*, QWidget*>> buttons;
    TTopBarFrame* bar = c.Make(buttons);
    ShowBarOnScreen(form, bar, true);
    EXPECT_TRUE(IsKitPiece(bar, TKitPiece::TopBar));
    EXPECT_TRUE(bar->Logo->isVisible());
    EXPECT_FALSE(bar->Caption->isVisible()) << "hidden until the screen shows it";
    bar->Logo->hide();
    bar->Caption->setText(QString::fromUtf8("Токены"));
    bar->Caption->show();
    QCoreApplication::processEvents();
    const QRect caption = RectInWindow(bar->Caption);
    EXPECT_NEAR(caption.center().x(), form.rect().center().x(), 1) << "centred on the bar";
    EXPECT_GE(bar->Caption->height(), bar->Caption->heightForWidth(bar->Caption->width())) << "cut";
    for (const auto& [name, button] : buttons) {
      SCOPED_TRACE(name);
      const QRect place = RectInWindow(button);
      EXPECT_FALSE(caption.intersects(place));
      EXPECT_TRUE(RectInWindow(bar).contains(place)) << "inside the bar";
    }
    for (const TClick& click : c.Clicks) {
      SCOPED_TRACE(click.Button);
      Calls.clear();
      for (const auto& [name, button] : buttons)
        if (std::string(name) == click.Button) ClickThroughWindow(button);
      EXPECT_EQ(Calls, click.Calls);
    }
  }
}

// A side button hidden by its screen gives its room back: the caption keeps
// the middle between the columns of the buttons still shown.
TEST_F(TopBarTest, HidingTheBackButtonWidensTheCaptionAndKeepsItCentred) {
  TBaseForm form;
  auto* bar = new TNavigationTextBarFrame;
  bar->SetCaption("Products");
  ShowBarOnScreen(form, bar, true);
  const int narrow = bar->Caption->width();
  bar->BackButton->hide();
  QCoreApplication::processEvents();
  EXPECT_GT(bar->Caption->width(), narrow);
  EXPECT_NEAR(RectInWindow(bar->Caption).center().x(), form.rect().center().x(), 1);
  EXPECT_FALSE(RectInWindow(bar->Caption).intersects(RectInWindow(bar->ActionButton)));
}

// The text bar's Back is wide and its action hidden: a caption that would
// break between equal columns moves toward the empty side on one line; one
// that needs more than the bar leaves wraps, centred.
TEST_F(TopBarTest, ACaptionTooLongForTheMiddleTakesTheEmptySideBeforeItWraps) {
  struct TCase {
    const char* Caption;
    bool OneLine;
  };
  const TCase cases[] = {{"Инициализация сети", true},
                         {"Подтверждение импорта правил торговой пары токенов", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    TBaseForm form;
    auto* bar = new TNavigationTextBarFrame;
    bar->ActionButton->hide();
    bar->SetCaption(QString::fromUtf8(c.Caption));
    ShowBarOnScreen(form, bar, true);
    const QRect caption = RectInWindow(bar->Caption);
    const int lines =
        bar->Caption->heightForWidth(bar->Caption->width()) / bar->Caption->fontMetrics().lineSpacing();
    EXPECT_EQ(lines == 1, c.OneLine) << lines;
    EXPECT_FALSE(caption.intersects(RectInWindow(bar->BackButton)));
    EXPECT_TRUE(RectInWindow(bar).contains(caption));
    if (!c.OneLine) {
      EXPECT_NEAR(caption.center().x(), form.rect().center().x(), 1);
    }
  }
}

}  // namespace
