#include "Form.WelcomeNew.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "EachUILanguage.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "LinkPoint.h"
#include "ScopedEnv.h"
#include "ScrollFoldTestSupport.h"
#include "TempFolder.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.KitLabel.h"
#include "WindowClick.h"
#include "WindowWait.h"

namespace {

class WelcomeTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Form = std::make_unique<TWelcomeNew>();
    Form->OnOpenURL = [this](const std::string& url) { Opened.push_back(url); };
    Form->show();
    Form->DoShow();
  }
  void TearDown() override {
    Form.reset();
    FramesTest::TearDown();
  }
  void Next() { Form->NextButtons[static_cast<size_t>(Form->ActiveTab())]->Click(); }
  void Skip() { Form->NavigationBars[static_cast<size_t>(Form->ActiveTab())]->SkipLable->Click(); }
  void Back() { Form->NavigationBars[static_cast<size_t>(Form->ActiveTab())]->BackButton->Click(); }

  TRecordingUIScope Scope;
  std::unique_ptr<TWelcomeNew> Form;
  std::vector<std::string> Opened;
};

TEST_F(WelcomeTest, BackOnTheLastPageReturnsWhereTheUserCameFrom) {
  struct TCase {
    const char* Name;
    std::vector<char> Steps;  // n: next, s: skip
    int Back;
  };
  const TCase cases[] = {
      {"skip on page 1", {'n', 's'}, 1},
      {"next through every page", {'n', 'n', 'n', 'n'}, 3},
      {"skip on page 0", {'s'}, 0},
      {"skip on page 3", {'n', 'n', 'n', 's'}, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->DoShow();
    for (char step : c.Steps) step == 'n' ? Next() : Skip();
    ASSERT_EQ(Form->ActiveTab(), TWelcomeNew::kLastPage);
    Back();
    EXPECT_EQ(Form->ActiveTab(), c.Back);
  }
}

// Each page's button has its caption in its middle, as drawn.
TEST_F(WelcomeTest, EveryPagesButtonCentresItsCaption) {
  Form->resize(346, 614);
  for (int page = 0; page < TWelcomeNew::kPageCount; ++page) {
    TToolButton* button = Form->NextButtons[static_cast<size_t>(page)];
    QLabel* caption = button->Text;
    QCoreApplication::processEvents();
    ASSERT_TRUE(caption->isVisible()) << page;
    const QRect drawn = caption->fontMetrics().boundingRect(
        caption->rect(), static_cast<int>(caption->alignment()), caption->text());
    const QPoint middle = caption->mapTo(button, drawn.center());
    EXPECT_LE(std::abs(middle.x() - button->rect().center().x()), 1) << page;
    if (page + 1 < TWelcomeNew::kPageCount) Next();
  }
}

// "Start work" is off, and a click on it does nothing, until the three
// agreements are ticked; unticking one turns it off again.
TEST_F(WelcomeTest, StartWorkIsOffUntilAllThreeAgreementsAreTicked) {
  Skip();
  TToolButton* start = Form->NextButtons[TWelcomeNew::kLastPage];
  const auto tick = [this](int box) {
    ClickThroughWindow(Form->TermsAndRulesCheckBoxes[static_cast<size_t>(box)]);
  };
  EXPECT_FALSE(start->isEnabled());
  EXPECT_LT(start->Opacity(), 1) << "it looks off";
  ClickThroughWindow(start);
  tick(0);
  tick(2);
  EXPECT_FALSE(start->isEnabled());
  ClickThroughWindow(start);
  EXPECT_EQ(Form->ActiveTab(), TWelcomeNew::kLastPage);
  EXPECT_EQ(Scope.Core->CallCount("StartWork"), 0u);
  tick(1);
  EXPECT_TRUE(start->isEnabled());
  EXPECT_DOUBLE_EQ(start->Opacity(), 1);
  tick(2);
  EXPECT_FALSE(start->isEnabled()) << "unticked again";
  tick(2);
  ClickThroughWindow(start);
  EXPECT_EQ(Scope.Core->CallCount("StartWork"), 1u);
  EXPECT_TRUE(Scope.UI->Calls.empty());
  Form->DoShow();
  EXPECT_FALSE(start->isEnabled()) << "a new showing agrees to nothing";
}

TEST_F(WelcomeTest, ShowingAgainStartsOverOnTheFirstPage) {
  Next();
  Next();
  Form->ScrollContents[2]->verticalScrollBar()->setValue(50);
  Skip();
  for (QCheckBox* box : Form->TermsAndRulesCheckBoxes) box->setChecked(true);
  Form->DoShow();
  EXPECT_EQ(Form->ActiveTab(), 0);
  EXPECT_EQ(Form->ReturnTab(), 0);
  for (QCheckBox* box : Form->TermsAndRulesCheckBoxes) EXPECT_FALSE(box->isChecked());
  for (TScrollBox* box : Form->ScrollContents) EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

// The first point, line by line, of the privacy policy's link.
QPoint PrivacyLinkPoint(TTextFrame* frame) { return LinkPoint(frame->Label1); }

TEST_F(WelcomeTest, ALinkOfAnAgreementOpensItsAddressAndTicksNothing) {
  Skip();
  QCoreApplication::processEvents();
  TTextFrame* frame = Form->TextFrameOne;
  const QPoint onLink = PrivacyLinkPoint(frame);
  ASSERT_GE(onLink.x(), 0);
  QTest::mouseClick(frame->Label1, Qt::LeftButton, {}, onLink);
  EXPECT_EQ(Opened, (std::vector<std::string>{GetSiteAddress() + "/privacy-policy"}));
  for (QCheckBox* box : Form->TermsAndRulesCheckBoxes) EXPECT_FALSE(box->isChecked());
}

TEST_F(FramesTest, APrivacyLinkThatCannotOpenSaysWhy) {
  struct TCase {
    const char* Name;
    bool OpenerInstalled;
    std::string Site;
    std::vector<std::string> Said;
    std::string Opened;
  };
  const std::string site(kDefaultSiteAddress);
  const std::vector<TCase> cases = {
      {"an opener and an address", true, site, {}, site + "/privacy-policy|"},
      {"no opener on this machine", false, site, {"ShowMessage " + GetUIText(TUIText::NoOpener)}, ""},
      {"no address configured", true, "", {"ShowMessage " + GetUIText(TUIText::NoAddressForLink)}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordingUIScope scope;
    TTempFolder bin;
    if (c.OpenerInstalled) {
      // A stand-in opener that records its argument (with the shell's own
      // commands alone: the search path holds nothing else).
      std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s|' \"$1\" >> \"${0%/*}/args\"\n";
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    TScopedEnv path("PATH", bin.Path().c_str());
    SetSiteAddress(c.Site);
    auto form = std::make_unique<TWelcomeNew>();
    form->show();
    form->DoShow();
    form->NavigationBars[static_cast<size_t>(form->ActiveTab())]->SkipLable->Click();
    QCoreApplication::processEvents();
    const QPoint onLink = PrivacyLinkPoint(form->TextFrameOne);
    SetSiteAddress(kDefaultSiteAddress);
    ASSERT_GE(onLink.x(), 0);
    QTest::mouseClick(form->TextFrameOne->Label1, Qt::LeftButton, {}, onLink);
    EXPECT_EQ(scope.UI->Calls, c.Said);
    // The opener is a process of its own: what it was given is awaited.
    std::string opened;
    if (!c.Opened.empty()) {
      WaitForWindowEvent([&] {
        std::ifstream in(bin / "args");
        opened.assign(std::istreambuf_iterator<char>(in), {});
        return opened.size() >= c.Opened.size();
      });
    }
    EXPECT_EQ(opened, c.Opened);
  }
}

}  // namespace

namespace {

// Only the first page is made before the window first shows; the others
// follow once it is on the screen, unasked, with their controls.
TEST_F(FramesTest, TheLaterWelcomePagesAreMadeOnceTheFirstIsPainted) {
  TWelcomeNew form;
  EXPECT_EQ(form.TabControl->count(), 1);
  form.show();
  ASSERT_TRUE(WaitForWindowEvent([&] { return form.TabControl->count() == TWelcomeNew::kPageCount; }));
  for (QCheckBox* box : form.TermsAndRulesCheckBoxes) EXPECT_NE(box, nullptr);
  EXPECT_NE(form.TextFrameOne, nullptr);
  EXPECT_FALSE(form.NavigationBars[TWelcomeNew::kLastPage]->SkipLable->isVisibleTo(&form));
  EXPECT_EQ(form.ActiveTab(), 0);
}

// Every wrapped text of the first page is as tall as its lines at its width,
// also once a text or a font changed after the page was laid out.
TEST_F(WelcomeTest, AWrappedTextIsNeverCutAfterItsTextOrFontChanges) {
  QList<QLabel*> texts;
  for (QLabel* label : Form->TabControl->widget(0)->findChildren<QLabel*>())
    if (label->wordWrap() && !label->text().isEmpty()) texts << label;
  ASSERT_GE(texts.size(), 3);
  const auto expectWhole = [&] {
    // A label that grows asks for another layout of its page: a few rounds.
    for (int round = 0; round < 8; ++round)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLabel* label : texts) {
      // What a label of the same text and font, measured afresh, needs.
      QLabel fresh(label->text());
      fresh.setWordWrap(true);
      fresh.setFont(label->font());
      fresh.setAlignment(label->alignment());
      EXPECT_GE(label->height(), fresh.heightForWidth(label->width())) << label->text().toStdString();
    }
  };
  expectWhole();
  texts[1]->setText(texts[1]->text().repeated(3));
  expectWhole();
  QFont larger = texts[2]->font();
  larger.setPixelSize(QFontInfo(larger).pixelSize() + 6);
  texts[2]->setFont(larger);
  expectWhole();
}

TEST_F(FramesTest, TheCoreShowsTheRegisteredWelcomePagesWithoutABanner) {
  TRecordingUIScope scope;
  RegisterWelcomeScreen();
  Application().CreateStartForms();
  scope.UI->ShowWelcome();
  auto* form = dynamic_cast<TWelcomeNew*>(Application().ActiveForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->ActiveTab(), 0);
  EXPECT_EQ(form->contentsMargins().top(), 0);
  EXPECT_EQ(form->windowTitle(), "Zentalor");
  ClearScreenRegistry();
  form->close();
}

TEST_F(FramesTest, HoldingSkipDimsAndNarrowsItAndReleasingRestoresIt) {
  TNewNavigationBarFrame bar;
  bar.resize(375, TNewNavigationBarFrame::kHeight);
  bar.show();
  TToolButton* skip = bar.SkipLable;
  QTest::mousePress(skip, Qt::LeftButton, {}, QPoint(5, 5));
  Advance(0.05);
  EXPECT_NEAR(skip->Opacity(), 0.6, 1e-9);
  EXPECT_NEAR(skip->ScaleX(), 0.96, 1e-9);
  QTest::mouseRelease(skip, Qt::LeftButton, {}, QPoint(-5, 5));
  EXPECT_EQ(skip->Opacity(), 1);
  EXPECT_EQ(skip->ScaleX(), 1);
}

// In both languages every page's text ends on a whole line a gap above its
// pinned button, the agreements ticked or not, and leaves less than a line
// of its view blank: what shows of a text the button would cut tells that
// it goes on.
TEST_F(FramesTest, EveryPageEndsOnAWholeLineAGapAboveItsButton) {
  QFont body;
  SetFontSize(body, kTypeBody);
  const int line = QFontMetrics(body).lineSpacing();
  InEachUILanguage([line] {
    TWelcomeNew form;
    form.resize(346, 614);
    form.show();
    form.DoShow();
    ASSERT_TRUE(WaitForWindowEvent([&] { return form.TabControl->count() == TWelcomeNew::kPageCount; }));
    for (bool agreed : {false, true}) {
      for (QCheckBox* box : form.TermsAndRulesCheckBoxes) box->setChecked(agreed);
      for (int page = 0; page < TWelcomeNew::kPageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page) + (agreed ? " agreed" : ""));
        form.TabControl->setCurrentIndex(page);
        for (int round = 0; round < 8; ++round) QCoreApplication::processEvents();
        const TScrollBox* box = form.ScrollContents[static_cast<size_t>(page)];
        EXPECT_EQ(RowsCutAtTheFold(box), std::vector<std::string>{});
        EXPECT_LT(box->height() - box->viewport()->height(), line);
        const QWidget* button = form.NextButtons[static_cast<size_t>(page)];
        EXPECT_GE(button->mapTo(&form, QPoint(0, 0)).y() - box->mapTo(&form, QPoint(0, box->height())).y(),
                  kSpaceMedium);
      }
    }
  });
}

}  // namespace
