/*
 * Exercises the upload screen and the local file picker through the UI core, with files written to
 * a temporary folder. An upload test hands a path to the screen, taps the upload button, raises
 * the upload's events by hand and compares the calls recorded. The screen first knows its upload
 * by the identity string, then by the numeric ID that an event ties to it, so the events are
 * raised in that order. The picker tests build on the same fixture and point the home folder into
 * the temporary one. TakeCalls also drops what was recorded, so each comparison covers only the
 * steps since the last take.
 */
#include "Form.StorageUpload.h"

#include <QImage>
#include <algorithm>
#include <fstream>

#include "Form.Explorer.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "ScopedEnv.h"
#include "StorageTestSupport.h"
#include "TempFolder.h"
#include "UI.ChildOfType.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, so the files it writes meet none of another test's. The picker's
// screen is registered here as well, for the fixture derived from this one.
class StorageUploadTest : public StorageFormsTest {
 protected:
  void SetUp() override {
    StorageFormsTest::SetUp();
    RegisterStorageUploadScreen();
    RegisterExplorerScreen();
  }
  // The stream is a temporary: it is flushed and closed at the end of its statement, so the file
  // is complete on disk before the path is returned. Binary mode keeps the bytes as given.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Folder.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string WritePicture(const std::string& name, int width, int height) {
    const std::string path = Folder.Path() + "/" + name;
    // One bit per pixel keeps the largest test picture cheap: 4097 by 4096 takes about 2 MB here,
    // against about 67 MB at 32 bits per pixel.
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(1);
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    return path;
  }
  // The qualified call runs TUICore's own method without virtual dispatch, so an override in the
  // test's UI core does not stand in for it. Calls recorded while the screen opens are dropped,
  // and a test then compares only what its own steps cause. An empty path opens the screen without
  // a file.
  TStorageUploadForm* Show(const std::string& path) {
    UI->TUICore::ShowAddStorageFile(path);
    QCoreApplication::processEvents();
    TakeCalls();
    return Active<TStorageUploadForm>();
  }

  // Lives as long as the test object. The derived fixture's members use its path in their
  // initializers, which works because base members are constructed first.
  TTempFolder Folder;
};

// The big picture has 4097 * 4096 = 16,781,312 pixels, one column more than a square of 4096. The
// broken PNG still gets the picture icon, so the icon does not depend on a successful decode.
TEST_F(StorageUploadTest, APictureUnderTheCapIsPreviewedAndAnythingElseShowsItsIcon) {
  const struct {
    const char* Case;
    std::string Path;
    bool Preview;
    const char* Icon;
  } cases[] = {
      {"a picture", WritePicture("photo.png", 640, 480), true, ""},
      {"a picture over the cap", WritePicture("huge.png", 4097, 4096), false, "imagefilelarge"},
      {"a picture that does not decode", WriteFile("broken.png", "\x89PNG not really"), false,
       "imagefilelarge"},
      {"a document", WriteFile("report.pdf", "%PDF-1.4"), false, "docfilelarge"},
  };
  // The order of the cases matters: the screen is reused, and the first case leaves a decoded
  // preview behind. The null check in the second therefore also shows that the earlier picture was
  // dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TStorageUploadForm* form = Show(c.Path);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblFileName->text().toStdString(), fs::path(c.Path).filename().string());
    EXPECT_EQ(form->PreviewLayout->isVisibleTo(form), c.Preview);
    EXPECT_EQ(form->imgFile->isVisibleTo(form), !c.Preview);
    if (c.Preview) {
      // Decoded at the preview's size, not at the picture's.
      EXPECT_EQ(form->PreviewRectangle->Picture.size(), form->PreviewRectangle->size());
    } else {
      // Exactly one of preview and icon is visible, so the icon's name is compared only where the
      // icon shows.
      EXPECT_EQ(form->imgFile->StyleLookup, c.Icon);
      EXPECT_TRUE(form->PreviewRectangle->Picture.isNull());
    }
  }
}

TEST_F(StorageUploadTest, WithoutAFileTheScreenSaysSoAndUploadAsksNothing) {
  TStorageUploadForm* form = Show("");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->lblFileName->text().toStdString(), GetUIText(TUIText::NoFileChosen));
  EXPECT_FALSE(form->Rectangle5->isEnabled());
  // The button is disabled here, and the tap proves that nothing reaches the core even if someone
  // tries.
  Tap(form->Rectangle5);
  EXPECT_TRUE(TakeCalls().empty());
  // The returned form is ignored on purpose: the checks below read the old pointer, which holds
  // only while the UI core reuses one screen for both files.
  Show(WriteFile("a.txt", "a"));
  EXPECT_TRUE(form->Rectangle5->isEnabled());
  EXPECT_EQ(form->lblFileName->text(), "a.txt");
}

// Before a file is chosen, and when none is handed over, the file's place
// shows a plain file: no blank band stands over "No file chosen".
TEST_F(StorageUploadTest, WithoutAFileItsPlaceShowsAPlainFile) {
  // This form is never shown. isVisibleTo(form) still works on it, as it tells whether the child
  // would be visible if the form were.
  TStorageUploadForm fresh;
  TStorageUploadForm* handed = Show(WritePicture("photo.png", 64, 48));
  ASSERT_NE(handed, nullptr);
  // The form held a picture a moment ago, so an empty path has to take the preview away and bring
  // the plain icon back, not merely leave the initial state alone.
  handed->ShowAddFile("", 0);
  const std::pair<const char*, TStorageUploadForm*> cases[] = {{"a new screen", &fresh},
                                                               {"none handed over", handed}};
  for (const auto& [what, form] : cases) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(form->PreviewLayout->isVisibleTo(form));
    EXPECT_TRUE(form->imgFile->isVisibleTo(form));
    EXPECT_EQ(form->imgFile->StyleLookup, "otherfilelarge");
    EXPECT_EQ(form->lblFileName->text().toStdString(), GetUIText(TUIText::NoFileChosen));
  }
}

// The name, description and password fields stand as one column: their
// prompts and what is typed in them read at one size.
TEST_F(StorageUploadTest, TheThreeFieldsReadAtOneSize) {
  TStorageUploadForm* form = Show("");
  ASSERT_NE(form, nullptr);
  // QFontInfo reports the font really used for drawing, after matching, where QFont would give
  // only the size asked for. Both fields are measured against the name field.
  for (const QLineEdit* edit : {form->Edit1, form->Edit2})
    EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), QFontInfo(form->Edit3->font()).pixelSize())
        << edit->placeholderText().toStdString();
}

// A new file starts with empty fields: the previous file's name, typed on,
// would name it wrong ("a.txtb.txt").
TEST_F(StorageUploadTest, TheNextFileStartsWithEmptyNameDescriptionAndPassword) {
  TStorageUploadForm* form = Show(WriteFile("a.txt", "a"));
  ASSERT_NE(form, nullptr);
  // The call expected below fixes which field is which: Edit3 is the name, Edit1 the description
  // and Edit2 the password, sent in that order after the file's path. The last word, identity-1,
  // is what later events of this upload carry.
  TypeText(form->Edit3, "first name");
  TypeText(form->Edit1, "about it");
  TypeText(form->Edit2, "secret");
  Tap(form->Rectangle5);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"DoAddFile " + form->FFileName +
                                                   " first name about it secret 0 identity-1"}));
  // The second file goes to the same form, which still holds the three typed texts until this call
  // clears them.
  Show(WriteFile("b.txt", "b"));
  EXPECT_TRUE(form->Edit3->text().isEmpty());
  EXPECT_TRUE(form->Edit1->text().isEmpty());
  EXPECT_TRUE(form->Edit2->text().isEmpty());
}

// Two uploads run side by side: identity-1 with ID 42 is the screen's own, identity-2 with ID 41
// is foreign. Each kind of event is raised for both, and only the own one may change the button,
// the overlay or the calls.
TEST_F(StorageUploadTest, TheUploadFollowsItsOwnEventsOnlyAndEndsWithItsMessage) {
  TStorageUploadForm* form = Show(WriteFile("a.txt", "a"));
  ASSERT_NE(form, nullptr);
  Tap(form->Rectangle5);
  TakeCalls();
  // Another upload's events (a token's icon) pass the screen by.
  UI->TUICore::DoAddUploadFile("identity-2");
  EXPECT_FALSE(form->Rectangle5->Waiting());
  // The tap alone does not start the button's wait; this event for the own identity does.
  UI->TUICore::DoAddUploadFile("identity-1");
  EXPECT_TRUE(form->Rectangle5->Waiting());
  // Ties ID 41 to the foreign identity, so the begin event that follows, which carries only the
  // number, must be ignored.
  UI->TUICore::DoUploadFileIdentity("identity-2", 41);
  UI->TUICore::DoBeginUploadFile(41);
  EXPECT_FALSE(form->ExecuteFrame->isVisible());
  // From here on the screen knows its upload as 42. The begin event moves the sign of work from
  // the button to the overlay, so the button stops waiting as the overlay appears.
  UI->TUICore::DoUploadFileIdentity("identity-1", 42);
  UI->TUICore::DoBeginUploadFile(42);
  EXPECT_TRUE(form->ExecuteFrame->isVisible());
  EXPECT_FALSE(form->Rectangle5->Waiting());
  // The arc is the done share of 360 degrees, with a floor of 36: 50 of 100 gives 180, while 3 of
  // 100 would give 10.8 and is raised to 36. A total of 0 has no share and gives 1.
  const struct {
    int64_t Total, Done;
    double Sweep;
  } progress[] = {{100, 0, 36}, {100, 3, 36}, {100, 50, 180}, {0, 0, 1}};
  for (const auto& p : progress) {
    SCOPED_TRACE(p.Done);
    UI->TUICore::DoProcessUploadFile(42, p.Total, p.Done);
    // A foreign upload reports itself complete right after the own progress. If it were taken for
    // the own one, the arc would read a full circle instead of the expected sweep.
    UI->TUICore::DoProcessUploadFile(41, 100, 100);
    Advance(0.3);
    EXPECT_NEAR(form->ExecuteFrame->Circle->EndAngle(), p.Sweep, 0.01);
  }
  // The overlay cannot cancel.
  form->ExecuteFrame->Circle->DoCancel();
  EXPECT_TRUE(form->ExecuteFrame->isVisible());
  UI->TUICore::DoEndUploadFile(41, true, "");
  EXPECT_TRUE(form->ExecuteFrame->isVisible());
  UI->TUICore::DoEndUploadFile(42, false, "storage 3, block 0: refused");
  EXPECT_FALSE(form->ExecuteFrame->isVisible());
  // The calls come in the order of the steps: the toast from the cancel attempt, then the message
  // with the core's reason after two carriage returns, then the way back. The foreign end in
  // between adds nothing.
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"UI.ShowToastMessage can't cancel",
                                      "UI.ShowMessageOK " + GetUIText(TUIText::FilePartsUploadedLater) +
                                          "\r\rstorage 3, block 0: refused",
                                      "UI.Backward"}));
  // The file's later tries end in the background: nothing is told again.
  UI->TUICore::DoEndUploadFile(42, false, "storage 3, block 0: refused");
  // The same ID now reports success, and this too must stay silent: the end already handled closed
  // the matter for the screen, whatever the later result is.
  UI->TUICore::DoEndUploadFile(42, true, "");
  EXPECT_TRUE(TakeCalls().empty());
}

// The user may open another screen while the file uploads. The result is still told, but going
// back would then close a screen that has nothing to do with the upload.
TEST_F(StorageUploadTest, TheResultsOKLeavesOnlyTheUploadScreenNeverOneTheUserWentOnTo) {
  for (const bool stayed : {true, false}) {
    SCOPED_TRACE(stayed ? "still on the upload screen" : "gone on to another screen");
    TStorageUploadForm* form = Show(WriteFile("a.txt", "a"));
    ASSERT_NE(form, nullptr);
    Tap(form->Rectangle5);
    // No DoAddUploadFile is raised in this test: the identity obtained by the tap is enough for
    // the screen to accept the ID.
    UI->TUICore::DoUploadFileIdentity("identity-1", 42);
    UI->TUICore::DoBeginUploadFile(42);
    // Declared inside the loop, so the extra form lives until the calls of its round are compared
    // and is gone when the round ends.
    TForm other;
    if (!stayed) {
      other.resize(346, 614);
      other.Show();
      QCoreApplication::processEvents();
    }
    TakeCalls();
    UI->TUICore::DoEndUploadFile(42, true, "");
    std::vector<std::string> expected{"UI.ShowMessageOK " + GetUIText(TUIText::UploadedSuccessfully)};
    if (stayed) expected.push_back("UI.Backward");
    EXPECT_EQ(TakeCalls(), expected);
  }
}

// The screen acts on the events of the upload it started only: a later
// retry of its finished upload, and the old upload's events while a new one
// still waits for its file ID, show nothing and send nobody back.
TEST_F(StorageUploadTest, AFinishedUploadsLaterEventsAreNotTakenForTheNextOne) {
  TStorageUploadForm* form = Show(WriteFile("a.txt", "a"));
  ASSERT_NE(form, nullptr);
  Tap(form->Rectangle5);
  TakeCalls();
  UI->TUICore::DoUploadFileIdentity("identity-1", 42);
  UI->TUICore::DoBeginUploadFile(42);
  UI->TUICore::DoEndUploadFile(42, true, "");
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "UI.ShowMessageOK " + GetUIText(TUIText::UploadedSuccessfully), "UI.Backward"}));

  // The cases build on each other: the first uses the screen just as the finished upload left it,
  // the second puts a new file on it. ID 42 belongs to the finished upload in both.
  const struct {
    const char* Case;
    bool NewUpload;
  } cases[] = {{"a retry after the end", false}, {"a new upload waiting for its ID", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    if (c.NewUpload) {
      form = Show(WriteFile("b.txt", "b"));
      ASSERT_NE(form, nullptr);
      // Set before the tap, because the tap is what requests the identity. With a different
      // identity, nothing ties the new upload to the old ID 42.
      StorageCore->NextIdentity = "identity-2";
      Tap(form->Rectangle5);
      TakeCalls();
    }
    UI->TUICore::DoBeginUploadFile(42);
    EXPECT_FALSE(form->ExecuteFrame->isVisible());
    UI->TUICore::DoEndUploadFile(42, true, "");
    EXPECT_TRUE(TakeCalls().empty());
  }
}

TEST_F(StorageUploadTest, ARefusedUploadKeepsTheScreenWithoutASpinner) {
  TStorageUploadForm* form = Show(WriteFile("a.txt", "a"));
  ASSERT_NE(form, nullptr);
  // Makes the core's DoAddFile throw, as a refused limit does. The message has to arrive among the
  // refusals, and since no upload event follows, the button must not be left waiting.
  Core->RaiseOn["DoAddFile"] = [] { Require(false, "limit on the number of uploaded files (20)"); };
  Tap(form->Rectangle5);
  EXPECT_EQ(Refusals, (std::vector<std::string>{"limit on the number of uploaded files (20)"}));
  EXPECT_FALSE(form->Rectangle5->Waiting());
}

// Lays out a small home folder for the picker: Documents with a nested folder and one file, and
// Pictures beside it.
class LocalPickerTest : public StorageUploadTest {
 protected:
  void SetUp() override {
    StorageUploadTest::SetUp();
    // create_directories also makes the missing parents, so one path yields Documents, sub and
    // deeper. This has to precede the letter, as a stream does not create its folder.
    for (const char* folder : {"Documents/sub/deeper", "Pictures"})
      fs::create_directories(Folder.Path() + "/" + folder);
    std::ofstream(Folder.Path() + "/Documents/letter.txt") << "hi";
  }
  TExplorerForm* Open() {
    UI->TUICore::ShowFileExplorer();
    QCoreApplication::processEvents();
    return Active<TExplorerForm>();
  }
  // The entries shown as (text, kind).
  static std::vector<std::pair<std::string, int>> Entries(const TExplorerForm* form) {
    // Reduces the entries to pairs that can be compared with a literal list, keeping their order,
    // so a test checks the sorting too.
    std::vector<std::pair<std::string, int>> entries;
    for (const TExplorerForm::TEntry& entry : form->Entries())
      entries.emplace_back(entry.Text.toStdString(), entry.Kind);
    return entries;
  }
  // The rows made.
  static int Rows(const TExplorerForm* form) {
    // Counts the row widgets that exist, which may be far fewer than the entries listed.
    return static_cast<int>(ChildrenOfType<TExplorerRow>(form).size());
  }
  // A tap through the window on the row that shows `text`, which shows it.
  void TapEntry(TExplorerForm* form, const std::string& text) {
    // Looks the text up among the entries, not the widgets, because an entry out of view may have
    // no row until RowOf is called. The first match wins, and a text that is not listed fails the
    // test instead of passing silently.
    for (int i = 0; i < std::ssize(form->Entries()); ++i) {
      if (form->Entries()[static_cast<size_t>(i)].Text.toStdString() != text) continue;
      TExplorerRow* row = form->RowOf(i);
      ASSERT_NE(row, nullptr) << text << " has no row";
      EXPECT_EQ(row->Caption->text().toStdString(), text);
      ClickThroughWindow(row);
      return;
    }
    ADD_FAILURE() << text << " is not listed";
  }

  // Set while the test object is constructed, so before SetUp and before a picker opens and looks
  // for its start folder.
  TScopedEnv Home{"HOME", Folder.Path()};
  // Keeps a lookup of user folders away from the settings of whoever runs the tests, which could
  // place Documents elsewhere.
  TScopedEnv Config{"XDG_CONFIG_HOME", Folder.Path() + "/.config"};
};

TEST_F(LocalPickerTest, ItStartsInTheDocumentsFolderAndThenInTheFolderLastShown) {
  TExplorerForm* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents");
  // The "up" entry comes first and bears the name of the folder shown, not of its parent. Folders
  // follow, then files.
  EXPECT_EQ(Entries(form),
            (std::vector<std::pair<std::string, int>>{{"Documents", TExplorerForm::kUpEntry},
                                                      {"sub", TExplorerForm::kFolderEntry},
                                                      {"letter.txt", TExplorerForm::kFileEntry}}));
  TapEntry(form, "sub");
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents/sub");
  UI->TUICore::Backward();
  form = Open();
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents/sub");
  // The history starts anew: one folder entered, and back does nothing.
  TapEntry(form, "deeper");
  // The start folder is not part of the history on this second opening, so after entering deeper
  // there is no earlier folder for back to return to.
  Tap(form->Button1);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents/sub/deeper");
  // Only the "up" entry reaches the start folder again.
  TapEntry(form, "deeper");
  // The tap went to the entry named deeper while deeper itself was shown, which is its "up" entry,
  // so it leads to the parent.
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents/sub");
}

TEST_F(LocalPickerTest, AHomeWithoutADocumentsFolderOpensAtHome) {
  // Undoes part of SetUp before the picker opens, since the start folder is chosen on opening.
  fs::remove_all(Folder.Path() + "/Documents");
  TExplorerForm* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path());
  const auto entries = Entries(form);
  // Searches for one entry instead of comparing the whole list, so whatever else lies in the home
  // folder does not matter.
  EXPECT_NE(std::find(entries.begin(), entries.end(),
                      std::pair<std::string, int>{"Pictures", TExplorerForm::kFolderEntry}),
            entries.end());
}

// The history grows as Documents, sub, Pictures. Two steps back return sub and then Documents;
// with Documents alone, back leaves the folder as it is.
TEST_F(LocalPickerTest, BackWithOneFolderDoesNothingAndWithMoreReturns) {
  TExplorerForm* form = Open();
  ASSERT_NE(form, nullptr);
  Tap(form->Button1);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents");
  TapEntry(form, "sub");
  // A jump by this button enters the history just like a folder tapped in the list, so back
  // returns to sub and not to the parent of Pictures.
  Tap(form->Button5);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Pictures");
  Tap(form->Button1);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents/sub");
  Tap(form->Button1);
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents");
}

// A folder of many files lists them all in rows made only while in view: the
// last is reached by scrolling and picked by a tap like the first.
TEST_F(LocalPickerTest, AFolderOfManyFilesKeepsFewRowsAndItsLastFileCanBePicked) {
  // Numbers from 1000 to 1999 all have four digits, so sorting by name equals sorting by number.
  for (int i = 0; i < 1000; ++i)
    std::ofstream(Folder.Path() + "/Documents/file" + std::to_string(1000 + i) + ".txt") << i;
  TExplorerForm* form = Open();
  ASSERT_NE(form, nullptr);
  // 1000 new files, letter.txt, the folder sub and the "up" entry make 1003.
  ASSERT_EQ(form->Entries().size(), 1003u);
  std::vector<std::string> chosen;
  form->SelectFile([&](const std::string& path) { chosen.push_back(path); });
  // A copy, so the text and path stay valid whatever the form does with its list during the scroll
  // and the tap.
  const TExplorerForm::TEntry last = form->Entries().back();
  ASSERT_EQ(last.Kind, TExplorerForm::kFileEntry);
  // The first fill makes the rows in view and those of the margin around it;
  // so does the scroll to the last.
  const int shown = form->ListBox1->ScrollBox->viewport()->height() / TExplorerForm::kItemHeight + 1;
  // A viewport not yet laid out, with height 0, would give 0 / kItemHeight + 1 = 1 and make the
  // limits below meaningless.
  ASSERT_GT(shown, 1);
  // The division drops a part of a row, so one is added to count it. The margin lies above and
  // below the view, hence twice in the limit.
  const int margin = static_cast<int>(form->ListBox1->Content->FOverscan) / TExplorerForm::kItemHeight + 1;
  EXPECT_LE(Rows(form), shown + 2 * margin) << "rows made for entries out of view";
  TapEntry(form, last.Text.toStdString());
  // Checked again after the scroll: rows left behind at the top must not pile up on the way to the
  // end.
  EXPECT_LE(Rows(form), shown + 2 * margin) << "rows made for entries out of view";
  Tap(form->Rectangle5);
  EXPECT_EQ(chosen, (std::vector<std::string>{last.Path}));
}

TEST_F(LocalPickerTest, ATapOnAFileSelectsItAndSelectHandsItOver) {
  TExplorerForm* form = Open();
  ASSERT_NE(form, nullptr);
  std::vector<std::string> chosen;
  // The callback holds a reference to the local vector, so it must not be called after this test
  // returns.
  form->SelectFile([&](const std::string& path) { chosen.push_back(path); });
  TakeCalls();
  // With no file selected the button does nothing at all: no path is handed over, and the single
  // Backward compared below shows that the picker did not close either.
  Tap(form->Rectangle5);
  EXPECT_TRUE(chosen.empty());
  TapEntry(form, "letter.txt");
  // A tap on a file only marks it; unlike a tap on a folder, it leaves the listing where it is.
  EXPECT_EQ(form->FSelectedDirectory, Folder.Path() + "/Documents");
  Tap(form->Rectangle5);
  EXPECT_EQ(chosen, (std::vector<std::string>{Folder.Path() + "/Documents/letter.txt"}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.Backward"}));
  form->LoadFolder("", true);
  // Guards the loop that follows, which would pass without checking anything on an empty list.
  // With true as the second argument, neither files nor an "up" entry may appear.
  ASSERT_FALSE(form->Entries().empty());
  for (const auto& [text, kind] : Entries(form)) EXPECT_EQ(kind, TExplorerForm::kFolderEntry) << text;
}

}  // namespace
