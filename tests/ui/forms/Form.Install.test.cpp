#include "Form.Install.h"

#include <QTest>
#include <filesystem>

#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.Exceptions.h"
#include "Lib.UIText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "WindowClick.h"

namespace {

// Moves as the real core does, from the worker: each step reported, then the
// copy's path or the refusal.
class TMovingCore : public TAppCoreDouble {
 public:
  std::vector<int32_t> Steps;
  std::string Refusal;  // empty: the move succeeds
  std::string GetInstallFolder() override { return "/home/zoe/.local/opt/zlnode"; }
  void MoveApp(const std::string& toPath, std::string& movedApp) override {
    Record("MoveApp", toPath);
    for (int32_t step : Steps) UI().DoInstallAction(GetUIText(step), 0);
    Require(Refusal.empty(), Refusal);
    movedApp = toPath + "/zentalor";
  }
};

class TInstallUICore : public TRecordingUICore {
 public:
  std::string ChosenFolder;
  void ShowSelectFolder(const std::string& caption, const std::string& initialDir,
                        TFileNameProc proc) override {
    Calls.push_back("ShowSelectFolder " + caption + " " + initialDir);
    proc(ChosenFolder);
  }
};

class InstallFormTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    SetAppCore(Core);
    UI = std::make_unique<TInstallUICore>();
    SetUI(UI.get());
    Application().CreateStartForms();
    Application().OnException = [this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        Refusals.push_back(x.what());
      }
    };
    RegisterInstallScreen();
    UI->TUICore::ShowInstall();
    Form = dynamic_cast<TInstallForm*>(Application().ActiveForm());
    ASSERT_NE(Form, nullptr);
    Form->OnOpenFile = [this](const std::string& path) { Opened.push_back(path); };
  }
  void TearDown() override {
    delete Form;
    Application().OnException = nullptr;
    SetUI(nullptr);
    UI.reset();
    ClearScreenRegistry();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  // Taps Move and waits until the worker has ended: the result page, or Back shown.
  void Move() {
    ClickThroughWindow(Form->InstallRectangle);
    QTRY_VERIFY_WITH_TIMEOUT(Form->TabControl->currentIndex() == 2 || Form->Rectangle4->isVisible(), 30000);
  }
  // The log's lines and which of them are red.
  std::vector<std::pair<std::string, bool>> LogLines() const {
    std::vector<std::pair<std::string, bool>> lines;
    int start = 0;
    for (const QString& line : Form->Text4->Text().split('\n')) {
      bool red = false;
      for (const auto& range : Form->Text4->Attributes())
        red = red || (range.start == start && range.length == line.size() &&
                      range.format.foreground().color() == QColor(0xFF, 0, 0));
      lines.emplace_back(line.toStdString(), red);
      start += int(line.size()) + 1;
    }
    return lines;
  }

  std::shared_ptr<TMovingCore> Core = std::make_shared<TMovingCore>();
  std::unique_ptr<TInstallUICore> UI;
  TInstallForm* Form = nullptr;
  std::vector<std::string> Refusals;
  std::vector<std::string> Opened;
};

TEST_F(InstallFormTest, TheOfferProposesTheUsersProgramsFolder) {
  EXPECT_EQ(Form->TabControl->currentIndex(), 0);
  EXPECT_EQ(Form->InfoLabel2->text(), "/home/zoe/.local/opt/zlnode");
  UI->ChosenFolder = "/srv/apps/zt";
  ClickThroughWindow(Form->NextRectangle1);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowSelectFolder " + GetUIText(TUIText::SelectingFolder) +
                                                 " /home/zoe/.local/opt/zlnode"}));
  EXPECT_EQ(Form->InfoLabel2->text(), "/srv/apps/zt");
  // A cancelled dialog leaves the folder.
  UI->ChosenFolder.clear();
  ClickThroughWindow(Form->NextRectangle1);
  EXPECT_EQ(Form->InfoLabel2->text(), "/srv/apps/zt");
}

TEST_F(InstallFormTest, ARefusedMoveEndsTheLogInRedAndBackKeepsTheFolder) {
  const struct {
    std::vector<int32_t> Steps;
    int32_t Refusal;
  } cases[] = {
      {{}, 583},
      {{581}, 583},
      {{581, 584}, 582},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Refusal);
    Core->Steps = c.Steps;
    Core->Refusal = GetUIText(c.Refusal);
    Form->InfoLabel2->setText("/srv/full");
    Move();
    std::vector<std::pair<std::string, bool>> expected;
    for (int32_t step : c.Steps) expected.emplace_back(GetUIText(step), false);
    expected.emplace_back(GetUIText(c.Refusal), true);
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(Form->TabControl->currentIndex(), 1);
    EXPECT_TRUE(Refusals.empty()) << "the failure is the log's, not a dialog";
    ClickThroughWindow(Form->Rectangle4);
    EXPECT_EQ(Form->TabControl->currentIndex(), 0);
    EXPECT_EQ(Form->InfoLabel2->text(), "/srv/full");
  }
  EXPECT_EQ(Core->CallCount("MoveApp"), 3u);
}

TEST_F(InstallFormTest, AMoveShowsTheResultAndItsButtonsActOnTheCopy) {
  Core->Steps = {581, 584};
  Form->InfoLabel2->setText("/srv/zt");
  Move();
  ASSERT_EQ(Form->TabControl->currentIndex(), 2);
  // "Done" once the move has returned, after every step.
  EXPECT_EQ(LogLines(),
            (std::vector<std::pair<std::string, bool>>{{GetUIText(TUIText::CreatingDestinationFolder), false},
                                                       {GetUIText(TUIText::CopyingExecutableFile), false},
                                                       {GetUIText(TUIText::ButtonDone), false}}));
  // One line each on the screen, never run together.
  EXPECT_GE(Form->Text4->sizeHint().height(), 3 * QFontMetrics(Form->Text4->font()).height());
  EXPECT_EQ(Form->FMovedApp, "/srv/zt/zentalor");
  // The result names the folder the program is now in.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->MovedFolderLabel->isVisible());
  EXPECT_EQ(Form->MovedFolderLabel->text(), "/srv/zt");
  ClickThroughWindow(Form->Rectangle2);
  ClickThroughWindow(Form->StartWorkRectangle);
  EXPECT_EQ(Opened, (std::vector<std::string>{"/srv/zt", "/srv/zt/zentalor"}));
  EXPECT_EQ(Core->CallCount("Terminate"), 1u);
  ClickThroughWindow(Form->NextRectangle2);
  EXPECT_EQ(Core->CallCount("Terminate"), 2u);
}

TEST_F(InstallFormTest, TheShortcutIsReportedOnlyOnceWritten) {
  TTempFolder home;
  std::filesystem::create_directory(home / "Desktop");
  Form->InfoLabel2->setText(QString::fromStdString(home / "zt"));
  Move();
  ASSERT_EQ(Form->TabControl->currentIndex(), 2);
  const struct {
    std::string Desktop;
    bool Written;
  } cases[] = {{home / "Desktop", true}, {home / "no-desktop", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Desktop);
    TScopedEnv desktop("XDG_DESKTOP_DIR", c.Desktop);
    UI->Calls.clear();
    Refusals.clear();
    ClickThroughWindow(Form->Rectangle1);
    EXPECT_EQ(std::filesystem::exists(c.Desktop + "/zentalor.desktop"), c.Written);
    EXPECT_EQ(UI->Calls, c.Written
                             ? std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::ShortcutCreated)}
                             : std::vector<std::string>{});
    EXPECT_EQ(Refusals.size(), c.Written ? 0u : 1u);
  }
}

class InstallFormRussianTest : public InstallFormTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    InstallFormTest::SetUp();
  }
  void TearDown() override {
    InstallFormTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(InstallFormRussianTest, EveryTextIsTheRussianEntry) {
  const std::pair<QLabel*, int> texts[] = {
      {Form->WelcomeHeaderLabel, 406},
      {Form->WelcomeLabel0, 407},
      {Form->InfoLabel1, 569},
      {Form->NextText1, 570},
      {Form->InstallLabel, 571},
      {Form->Label4, 572},
      {Form->Text3, 8},
      {Form->WelcomeLabel4, 573},
      {Form->Label1, 574},
      {Form->Text1, 575},
      {Form->Text2, 576},
      {Form->StartWorkLabel, 577},
      {Form->NextText2, 578},
  };
  for (const auto& [label, number] : texts)
    EXPECT_EQ(label->text().toStdString(), GetUIText(number, kUILanguageRussian));
  QString shown;
  ParseLinks(QString::fromStdString(GetUIText(TUIText::CannotRunFromDownloadsLinked, kUILanguageRussian)),
             shown);
  EXPECT_EQ(Form->TextFrame3->Label1->DisplayText(), shown + ' ');
}

// With a long folder and the Russian captions on two lines, the result's
// card ends whole above the pinned buttons at the window's size.
TEST_F(InstallFormRussianTest, TheResultsCardEndsAboveTheButtons) {
  Form->resize(346, 614);
  Form->show();
  Form->InfoLabel2->setText("/home/somebody/.local/opt/a-rather-long-folder-name/zlnode");
  Move();
  ASSERT_EQ(Form->TabControl->currentIndex(), 2);
  QCoreApplication::processEvents();
  const QWidget* view = Form->VertScrollBox4->viewport();
  const QWidget* card = Form->InfoRectangle5;
  EXPECT_LE(card->mapTo(view, QPoint(0, card->height())).y(), view->height());
}

}  // namespace
