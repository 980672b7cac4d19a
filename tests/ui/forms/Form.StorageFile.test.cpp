/*
 * Checks the page of one stored file: opening or downloading it, deleting its local copy by a long
 * press, and following the download's progress. The fixture writes a real file into a temporary
 * folder, and a test decides through the path it passes whether the page has a copy. Presses are
 * timed on the fixture's clock rather than by waiting. Download events are raised on the UI layer
 * with a file ID, and the page must react to those of its own file alone.
 */
#include "Form.StorageFile.h"

#include <QWindow>
#include <fstream>
#include <memory>

#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "StorageTestSupport.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

class StorageFileTest : public StorageFormsTest {
 protected:
  void SetUp() override {
    StorageFormsTest::SetUp();
    RegisterStorageFileScreen();
    Copy = Folder.Path() + "/report.pdf";
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before a test opens the page.
    std::ofstream(Copy) << "%PDF";
  }
  // An empty localPath stands for a file that has not been downloaded. The calls made while
  // showing are dropped, so tests start from an empty record.
  TStorageFileForm* Show(const std::string& localPath, int32_t id = 4) {
    Queries::TFileItem file = StoredFile(id, "report.pdf", 100, 3000);
    file.LocalFilePath = localPath;
    UI->TUICore::ShowStorageFile(file);
    QCoreApplication::processEvents();
    TakeCalls();
    return Active<TStorageFileForm>();
  }
  // A press on `control` held `seconds` on the screens' clock, then released.
  void Hold(QWidget* control, double seconds) {
    PressThroughWindow(control);
    // The clock is moved between press and release, so the length of the press is exact and costs
    // no real time.
    Clock.Advance(seconds);
    ReleaseThroughWindow(control);
  }

  TTempFolder Folder;
  std::string Copy;
};

// Before a file is handed over the page names none and offers nothing to
// open, fetch or link; the file brings them.
TEST_F(StorageFileTest, BeforeAFileItShowsDashesAndKeepsItsActionsOff) {
  // Made directly instead of through the UI layer, which would hand it a file at once; the test
  // owns this form.
  auto form = std::make_unique<TStorageFileForm>();
  form->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->lblFileName->text(), QString(QChar(0x2014)));
  EXPECT_FALSE(form->Text1->isVisible());
  EXPECT_FALSE(form->imgIconCheck->isVisible());
  for (TClickRectangle* action : {form->rctnglBackOpenWith, form->rctnglBackCreateLink})
    EXPECT_FALSE(action->isEnabled());
  // A click on the disabled button must not reach the core or the UI.
  ClickThroughWindow(form->rctnglBackOpenWith);
  EXPECT_TRUE(TakeCalls().empty());
  // Handing the file over is enough to enable both actions, with no second showing.
  form->RefreshInfo(StoredFile(4, "report.pdf", 100, 3000));
  EXPECT_TRUE(form->Text1->isVisible());
  for (TClickRectangle* action : {form->rctnglBackOpenWith, form->rctnglBackCreateLink})
    EXPECT_TRUE(action->isEnabled());
}

// The page names the file once in full (its card) and has one way back, the
// top bar's: no title repeating the name, no second Back under the action.
TEST_F(StorageFileTest, TheNameShowsOnceInFullAndTheTopBarIsTheOnlyBack) {
  TStorageFileForm* form = Show(Copy);
  ASSERT_NE(form, nullptr);
  int names = 0;
  int backs = 0;
  // The search goes through children at any depth. Hidden labels are skipped, since only what the
  // user can see counts as a repeated name or a second Back. The Back count includes the top bar,
  // the name count does not.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(form)) continue;
    // The top bar's caption is the shortened one.
    if (label->text() == "report.pdf" && !form->NavigationBar->isAncestorOf(label)) ++names;
    if (label->text().toStdString() == GetUIText(TUIText::Back)) ++backs;
  }
  EXPECT_EQ(names, 1);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(form->lblFileName->isVisibleTo(form));
  EXPECT_TRUE(form->NavigationBar->BackButton->isVisibleTo(form));
  ClickThroughWindow(form->NavigationBar->BackButton);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"UI.Backward"});
}

TEST_F(StorageFileTest, TheScreenOffersDownloadWithoutACopyAndOpenWithOne) {
  const struct {
    const char* Case;
    bool Local;
    // Both are text numbers given to GetUIText: the caption of the main button and the line of
    // state text.
    int Button, State;
  } cases[] = {{"no copy", false, 251, 1097}, {"a copy", true, 252, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TStorageFileForm* form = Show(c.Local ? Copy : "");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblOpenWith->text().toStdString(), GetUIText(c.Button));
    EXPECT_EQ(form->Text1->text().toStdString(), GetUIText(c.State));
    EXPECT_EQ(form->imgIconCheck->isVisibleTo(form), c.Local);
    // The size of 3000 is shown as 2 units of 1024: 3000 / 1024 is 2.93 and the fraction is cut,
    // where rounding would give 3.
    EXPECT_EQ(form->lblFileSize->text().toStdString(),
              GetUIText(TUIText::FileSize) + " " + FormatFileSize(2));
    // The icon opens only with a copy.
    Tap(form->Circle3);
    EXPECT_EQ(TakeCalls(),
              c.Local ? std::vector<std::string>{"UI.ShowPreviewFile " + Copy} : std::vector<std::string>{});
  }
}

TEST_F(StorageFileTest, APressOf5001MsAsksToDeleteTheCopyAndShorterOrKeyboardClicksOpen) {
  // The limit itself still counts as a short press: 5.000 s opens the file, 5.001 s asks. After
  // the question the copy goes only on OK. The keyboard row answers OK as well, so a question
  // asked there by mistake would also delete the copy and show up in CopyKept.
  const struct {
    const char* Case;
    double Seconds;
    bool KeyboardClick;
    bool Answer;
    std::vector<std::string> Calls;
    bool CopyKept;
  } cases[] = {
      {"5000 ms", 5.000, false, true, {"UI.ShowPreviewFile "}, true},
      {"5001 ms, OK",
       5.001,
       false,
       true,
       {"UI.ShowMessageOKCancel " + GetUIText(TUIText::DeleteDownloadedCopy)},
       false},
      {"5001 ms, Cancel",
       5.001,
       false,
       false,
       {"UI.ShowMessageOKCancel " + GetUIText(TUIText::DeleteDownloadedCopy)},
       true},
      {"a keyboard click after a long press elsewhere", 6, true, true, {"UI.ShowPreviewFile "}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Written anew for each row, because the row answered with OK deletes it.
    std::ofstream(Copy) << "%PDF";
    TStorageFileForm* form = Show(Copy);
    ASSERT_NE(form, nullptr);
    Storage().AnswerOK = c.Answer;
    if (c.KeyboardClick) {
      // Held on the icon and let go outside: no click. Then Enter on the button.
      PressThroughWindow(form->Circle3);
      Clock.Advance(c.Seconds);
      // Released at a corner of the window, away from the icon. The six seconds of this press must
      // not be counted towards the Return key's click that follows.
      QTest::mouseRelease(form->window()->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
      form->rctnglBackOpenWith->setFocus();
      QTest::keyClick(form->rctnglBackOpenWith, Qt::Key_Return);
      QCoreApplication::processEvents();
    } else {
      Hold(form->rctnglBackOpenWith, c.Seconds);
    }
    std::vector<std::string> calls = c.Calls;
    // The table holds the call without its path, so the path is added here before comparing.
    if (calls[0] == "UI.ShowPreviewFile ") calls[0] += Copy;
    EXPECT_EQ(TakeCalls(), calls);
    EXPECT_EQ(fs::exists(Copy), c.CopyKept);
    EXPECT_EQ(form->lblOpenWith->text().toStdString(),
              GetUIText(c.CopyKept ? TUIText::StorageFileOpenWith : TUIText::StorageFileDownload));
  }
}

TEST_F(StorageFileTest, ACopyRemovedBehindTheScreensBackGivesAToast) {
  TStorageFileForm* form = Show(Copy);
  ASSERT_NE(form, nullptr);
  // Removed after the page has read its state, so the button still says open. The press has to
  // look at the disk again, gives a toast instead of a preview, and leaves the caption as it was.
  fs::remove(Copy);
  Tap(form->rctnglBackOpenWith);
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"UI.ShowToastMessage " + GetUIText(TUIText::NotDownloadedYet)}));
  EXPECT_EQ(form->lblOpenWith->text().toStdString(), GetUIText(TUIText::StorageFileOpenWith));
}

TEST_F(StorageFileTest, DownloadAsksThePasswordAndFollowsItsOwnFilesEvents) {
  TStorageFileForm* form = Show("", 4);
  ASSERT_NE(form, nullptr);
  Storage().Password = "p@ss";
  Tap(form->rctnglBackOpenWith);
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"DownloadFile 4 p@ss", "UI.ShowQueryPassword Enter file password"}));
  // File 5 is not the one on the page, so its start must not bring up the overlay; the start of
  // file 4 must.
  UI->TUICore::DoBeginDownloadFile(5);
  EXPECT_FALSE(form->ExecuteFrame->isVisible());
  UI->TUICore::DoBeginDownloadFile(4);
  EXPECT_TRUE(form->ExecuteFrame->isVisible());
  // Half done is half the ring, 180 degrees. 3 of 100 would be 10.8 degrees but is expected as 36,
  // a tenth of the ring, so a small share is drawn larger than it is.
  const struct {
    int64_t Done;
    double Sweep;
  } progress[] = {{3, 36}, {50, 180}};
  for (const auto& p : progress) {
    UI->TUICore::DoProcessDownloadFile(4, 100, p.Done);
    // The other file reports itself complete in between; if the page listened, the ring would go
    // to the full circle.
    UI->TUICore::DoProcessDownloadFile(5, 100, 100);
    Advance(0.3);
    EXPECT_NEAR(form->ExecuteFrame->Circle->EndAngle(), p.Sweep, 0.01);
  }
  Queries::TFileItem other = StoredFile(5, "other.txt", 1);
  UI->TUICore::DoEndDownloadFile(other);
  EXPECT_TRUE(form->ExecuteFrame->isVisible());
  Queries::TFileItem done = StoredFile(4, "report.pdf", 100, 3000);
  // The end event carries the path of the new copy, which is what turns the button from download
  // to open.
  done.LocalFilePath = Copy;
  UI->TUICore::DoEndDownloadFile(done);
  EXPECT_FALSE(form->ExecuteFrame->isVisible());
  EXPECT_EQ(form->lblOpenWith->text().toStdString(), GetUIText(TUIText::StorageFileOpenWith));
  // The record has run since the password was asked, so a single message also proves that the end
  // of file 5 was not announced here.
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"UI.ShowMessage " + GetUIText(TUIText::DownloadedSuccessfully)}));
}

TEST_F(StorageFileTest, TheOverlaysCancelStopsTheDownloadAndCreateLinkIsNotAvailable) {
  TStorageFileForm* form = Show("", 4);
  ASSERT_NE(form, nullptr);
  UI->TUICore::DoBeginDownloadFile(4);
  TakeCalls();
  // The overlay must close on the tap itself, without waiting for an end event, and the cancel
  // call must name the page's file.
  Tap(form->ExecuteFrame->Circle);
  EXPECT_FALSE(form->ExecuteFrame->isVisible());
  Tap(form->rctnglBackCreateLink);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"CancelDownload 4", "UI.ShowUnderConstruction"}));
}

}  // namespace
