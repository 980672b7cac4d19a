/*
 * Checks the screens that create, resize and manage the storage, first one at a time and then
 * under real navigation. Sizes are typed in MB but held and sent in kB, and the size row clamps
 * them, draws their share and colours them by the accepted bounds. A request passes through three
 * stages: the call to the core, a toast that it is being sent, and a report that tests end by hand
 * with an empty string for success or a refusal. The second fixture lets Back really leave a
 * screen, where the first one just records it.
 */
#include "Form.StorageSettings.h"

#include <QKeyEvent>

#include "Form.StorageChange.h"
#include "Form.StorageCreate.h"
#include "Form.StorageExplorer.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "StorageTestSupport.h"
#include "UI.FigureLabel.h"
#include "UI.Helpers.h"

namespace {

// Storage sizes are counted in kB, so a MiB is 1024 of them and a GiB 1024 * 1024.
constexpr int64_t kMiB = 1024;
constexpr int64_t kGiB = 1024 * 1024;

class StorageSettingsTest : public StorageFormsTest {
 protected:
  void SetUp() override {
    StorageFormsTest::SetUp();
    RegisterStorageSettingsScreen();
    RegisterStorageCreateScreen();
    RegisterStorageChangeScreen();
  }
  // Unlike ShowSettings, this and ShowChange leave the record of calls as it is; tests that
  // compare calls empty it after typing and before the tap.
  TStorageCreateForm* ShowCreate() {
    UI->TUICore::ShowAddStorage();
    QCoreApplication::processEvents();
    return Active<TStorageCreateForm>();
  }
  TStorageChangeForm* ShowChange(const Queries::TStorage& storage) {
    // The scope is set first so that the change screen opens with a storage to show.
    UI->TUICore::SetStorageScope(storage);
    UI->TUICore::ShowStorageChange();
    QCoreApplication::processEvents();
    return Active<TStorageChangeForm>();
  }
  TStorageSettings* ShowSettings(const Queries::TStorage& storage) {
    UI->TUICore::SetStorageScope(storage);
    UI->TUICore::ShowStorageSettings();
    QCoreApplication::processEvents();
    TakeCalls();
    return Active<TStorageSettings>();
  }
  // The non-zero ID is what makes the screens treat the storage as existing, even with a size of
  // 0. A flags value of 1 marks it disabled.
  static Queries::TStorage Storage(int64_t sizeKb, int64_t usedKb, int64_t engagedKb, int32_t flags = 0) {
    Queries::TStorage storage;
    storage.StorageID = 3;
    storage.SizeKb = sizeKb;
    storage.UsedKb = usedKb;
    storage.EngagedKb = engagedKb;
    storage.Flags = flags;
    return storage;
  }
};

TEST_F(StorageSettingsTest, TheCreateScreensSizeIsClampedAndColouredByTheCoresBounds) {
  // At least 100 MB must be taken and 100 MB left free, so of 200 MB exactly 100 is accepted and
  // 99 is red, with 99 / 200 * 360 = 178.2 degrees. Text that is no number counts as 0. 9999999999
  // is beyond 32 bits and is cut to the free space, which is a full ring but still red. With no
  // free space the share must be 0, not a division by zero.
  const struct {
    const char* Case;
    int64_t FreeKb;
    QString Typed;
    int64_t UseKb;
    bool Red;
    double Sweep;
  } cases[] = {
      {"letters", 200 * kMiB, "abc", 0, true, 0},
      {"nothing", 200 * kMiB, "", 0, true, 0},
      {"100 of 200 MiB", 200 * kMiB, "100", 100 * kMiB, false, 180},
      {"99 of 200 MiB", 200 * kMiB, "99", 99 * kMiB, true, 178.2},
      {"above the free space", 150 * kMiB, "9999999999", 150 * kMiB, true, 360},
      {"no free space", 0, "100", 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Set before the screen is shown, as the screen takes its free space from the core.
    StorageCore->DiskFreeKb = c.FreeKb;
    TStorageCreateForm* form = ShowCreate();
    ASSERT_NE(form, nullptr);
    TypeText(form->Edit3, c.Typed);
    EXPECT_EQ(form->UseKb(), c.UseKb);
    EXPECT_EQ(form->Circle->StrokeColor, c.Red ? kError : form->SizeRow->FArcColor);
    EXPECT_NEAR(form->Circle->EndAngle(), c.Sweep, 0.01);
    EXPECT_EQ(
        form->HowMuchIsFreeLabel->text().toStdString(),
        FormatUIText(TUIText::DiskShare, {MbText(c.UseKb).toStdString(), MbText(c.FreeKb).toStdString()}));
    EXPECT_EQ(form->SizeRow->PercentLabel->text(), SharePercent(c.UseKb, c.FreeKb));
    // The red ring is explained by the bounds under it, red with it.
    EXPECT_EQ(form->SizeRow->BoundsLabel->text(), SizeBoundsText(c.FreeKb));
    EXPECT_EQ(form->SizeRow->BoundsLabel->palette().color(QPalette::WindowText),
              ArgbColor(c.Red ? kError : kSecondary));
    // Leaves the screen so that the next row opens it anew with its own free space.
    UI->TUICore::Backward();
  }
}

// The lines under the size field are sentences about the size: they keep the
// page's text size and wrap, in both languages, however long their figures.
TEST_F(StorageSettingsTest, TheSizeRowsLinesKeepTheirSizeAndWrap) {
  // The language is shared by the whole program; the destructor puts English back however the test
  // ends, so later tests do not read Russian texts.
  struct TEnglishAfter {
    ~TEnglishAfter() { SetUILanguage(kUILanguageEnglish); }
  } englishAfter;
  const struct {
    const char* Typed;
    // 964506 MB is 987654144 kB, just under the total of 987654321, so the long figure is shown in
    // full and not clamped.
    int64_t TotalKb;
  } cases[] = {{"100", 150 * kMiB}, {"964506", 987654321}};
  for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SetUILanguage(language);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(GetUILanguageCode()) + " " + c.Typed);
      TStorageSizeRow row;
      // The width a row gets on the real page, less both margins; a wider row could hide a line
      // that fails to wrap.
      row.resize(TBaseForm::kWidth - 2 * kScreenMargin, 200);
      row.Edit3->setText(c.Typed);
      row.Recompute(c.TotalKb);
      row.show();
      QCoreApplication::processEvents();
      // A label that shrank its text to fit would report a smaller size here.
      for (const QLabel* line : {row.HowMuchIsFreeLabel, row.BoundsLabel})
        EXPECT_EQ(static_cast<const TFigureLabel*>(line)->ShownPixelSize(), kTypeSmall)
            << line->text().toStdString();
    }
  }
}

// The row speaks the field's unit: sizes in MB whatever their magnitude, the
// bounds the core accepts, and no share at all on a disk that cannot hold a
// storage; the ring is no grey disc.
TEST_F(StorageSettingsTest, TheSizeRowShowsItsSizesAndBoundsInTheFieldsUnit) {
  EXPECT_EQ(MbText(100 * kMiB).toStdString(), "100 " + GetUIText(TUIText::UnitMb));
  // The 512 kB on top of 50 GiB are half a MB, so the fraction is kept and the unit does not
  // change to GB.
  EXPECT_EQ(MbText(50 * kGiB + 512).toStdString(), "51200.5 " + GetUIText(TUIText::UnitMb));
  // The upper bound is the total less 100 MB: 1024 - 100 = 924.
  EXPECT_EQ(SizeBoundsText(kGiB).toStdString(),
            FormatUIText(TUIText::SizeBounds,
                         {"100 " + GetUIText(TUIText::UnitMb), "924 " + GetUIText(TUIText::UnitMb)}));
  // 150 MB cannot hold the smallest storage of 100 and leave 100 free, so the text names the 200
  // MB needed instead of a range.
  EXPECT_EQ(SizeBoundsText(150 * kMiB).toStdString(),
            FormatUIText(TUIText::DiskNeeds, {"200 " + GetUIText(TUIText::UnitMb)}));
  StorageCore->DiskFreeKb = 0;
  TStorageCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->HowMuchIsFreeLabel->isVisible()) << "no \"0 MB of 0 MB\"";
  EXPECT_TRUE(form->SizeRow->BoundsLabel->isVisible());
  EXPECT_EQ(form->SizeRow->BoundsLabel->text().toStdString(),
            FormatUIText(TUIText::DiskNeeds, {"200 " + GetUIText(TUIText::UnitMb)}));
  EXPECT_NE(form->Circle->CircleFillColor, kStorageArcTrack);
  UI->TUICore::Backward();
  StorageCore->DiskFreeKb = 50 * kGiB;
  form = ShowCreate();
  EXPECT_TRUE(form->HowMuchIsFreeLabel->isVisible());
  // Nothing has been typed, so the 100 MB is the size the field starts with.
  EXPECT_EQ(form->HowMuchIsFreeLabel->text().toStdString(),
            FormatUIText(TUIText::DiskShare,
                         {"100 " + GetUIText(TUIText::UnitMb), "51200 " + GetUIText(TUIText::UnitMb)}));
  UI->TUICore::Backward();
  // The change screen's limits are in MB too.
  TStorageChangeForm* change = ShowChange(Storage(2 * kGiB, 20 * kMiB, 20 * kMiB));
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->Label3->text().toStdString(),
            FormatUIText(TUIText::CurrentLimit, {"2048 " + GetUIText(TUIText::UnitMb)}));
  EXPECT_EQ(change->Label4->text().toStdString(),
            FormatUIText(TUIText::UsedOf, {"20 " + GetUIText(TUIText::UnitMb)}));
}

TEST_F(StorageSettingsTest, CreateSendsTheClampedSizeAndGoesBackOnlyWhenTheCoreAccepts) {
  StorageCore->DiskFreeKb = 150 * kMiB;
  TStorageCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Edit1->text(), "storage");
  // 500 MB is clamped to the 150 free, 150 * 1024 = 153600 kB. That is outside the accepted
  // bounds, yet the screen sends it: the red ring warns, and the decision is left to the core.
  TypeText(form->Edit3, "500");
  TakeCalls();
  Tap(form->Rectangle5);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "CreateStorage storage 153600",
                             "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending), "UI.Backward"}));
  // From here the core throws on the call. The screen may then neither show the sending toast nor
  // go back, and the text of the refusal reaches the user by the common route. The form is still
  // there to be tapped because Back was merely recorded.
  Core->RaiseOn["CreateStorage"] = [] { Require(false, "wrong size 100 Mb..50 Mb"); };
  Tap(form->Rectangle5);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"CreateStorage storage 153600"}));
  EXPECT_EQ(Refusals, (std::vector<std::string>{"wrong size 100 Mb..50 Mb"}));
  Tap(form->rctnglBack1);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.Backward"}));
}

// Made before the storage is handed to it, the ring has no share to show:
// it says so with a dash, and the change waits for the storage.
TEST_F(StorageSettingsTest, BeforeTheStorageTheChangeScreensRingShowsADashAndItsChangeIsOff) {
  TStorageChangeForm form;
  EXPECT_EQ(form.SizeRow->PercentLabel->text(), kNoValue);
  EXPECT_FALSE(form.Rectangle5->isEnabled());
  // The free space must be in place before the storage arrives, as the ring's total is the sum of
  // both: 1 GiB free and 1 GiB of its own make 2, and the present size is half of it.
  StorageCore->DiskFreeKb = kGiB;
  form.SetStorageScope(Storage(kGiB, 10 * kMiB, 10 * kMiB));
  EXPECT_EQ(form.SizeRow->PercentLabel->text(), SharePercent(kGiB, 2 * kGiB));
  EXPECT_TRUE(form.Rectangle5->isEnabled());
}

TEST_F(StorageSettingsTest, TheChangeScreensBoundHoldsTheStoragesOwnSize) {
  // 1 GiB reserved and nothing free: 100 to 924 MiB are drawn normally.
  StorageCore->DiskFreeKb = 0;
  TStorageChangeForm* form = ShowChange(Storage(kGiB, 10 * kMiB, 10 * kMiB));
  ASSERT_NE(form, nullptr);
  // The field starts with the present size, 1024 MB, which lies above the upper bound of 924 here.
  EXPECT_EQ(form->Edit3->text(), "1024");
  const struct {
    QString Typed;
    bool Red;
  } cases[] = {{"99", true}, {"100", false}, {"924", false}, {"925", true}, {"1024", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    TypeText(form->Edit3, c.Typed);
    // No value is clamped in this table, since the largest, 1024, is exactly the total; red alone
    // does not change the size that would be sent.
    EXPECT_EQ(form->UseKb(), c.Typed.toLongLong() * kMiB);
    EXPECT_EQ(form->Circle->StrokeColor, c.Red ? kError : form->SizeRow->FArcColor);
  }
  TypeText(form->Edit3, "500");
  TakeCalls();
  Tap(form->Rectangle5);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "ChangeStorageSize 512000",
                             "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending), "UI.Backward"}));
}

// Both screens go back as their request goes: a toast says it is being
// sent, another when it is done; a refusal is the core's to show.
TEST_F(StorageSettingsTest, CreatingAndChangingTheStorageSayTheyWentAndWhenTheyAreDone) {
  StorageCore->DiskFreeKb = kGiB;
  const std::string sending = "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending);
  const std::string done = "UI.ShowToastMessage " + GetUIText(TUIText::RequestDone);
  const struct {
    std::string Sent;
    // Called anew for each refusal, so a round starts from a freshly shown screen. Both screens
    // are handled through their shared base type.
    std::function<TStorageSizeForm*()> Show;
  } cases[] = {
      {"CreateStorage storage 204800", [this] { return ShowCreate(); }},
      {"ChangeStorageSize 204800", [this] { return ShowChange(Storage(kGiB, 10 * kMiB, 10 * kMiB)); }},
  };
  for (const auto& c : cases) {
    for (const std::string refusal : {"", "storage exists"}) {
      SCOPED_TRACE(c.Sent + " / " + refusal);
      TStorageSizeForm* form = c.Show();
      ASSERT_NE(form, nullptr);
      TypeText(form->Edit3, "200");
      TakeCalls();
      Tap(form->Rectangle5);
      // The toast and the way back come while the request is still open, so they say nothing about
      // its outcome.
      EXPECT_EQ(TakeCalls(), (std::vector<std::string>{c.Sent, sending, "UI.Backward"}));
      ASSERT_EQ(Core->OpenReports.size(), 1u);
      // Taken out before the list is cleared, which would destroy it. The clearing lets the next
      // round again expect exactly one open report.
      auto ended = std::move(Core->OpenReports.back());
      Core->OpenReports.clear();
      ended(refusal);
      // Success brings the second toast even though the screen has already asked to go back; a
      // refusal adds nothing from the screen.
      EXPECT_EQ(TakeCalls(), refusal.empty() ? std::vector<std::string>{done} : std::vector<std::string>{});
    }
  }
}

TEST_F(StorageSettingsTest, ShowingTheChangeScreenAgainKeepsTheTypedSizeAndUpdatesTheLimits) {
  StorageCore->DiskFreeKb = kGiB;
  TStorageChangeForm* form = ShowChange(Storage(kGiB, 10 * kMiB, 10 * kMiB));
  ASSERT_NE(form, nullptr);
  TypeText(form->Edit3, "700");
  // The returned form is not needed: the checks go on with the first pointer, so the screen
  // already open must be the one that is updated.
  ShowChange(Storage(2 * kGiB, 20 * kMiB, 20 * kMiB));
  EXPECT_EQ(form->Edit3->text(), "700");
  EXPECT_EQ(form->Label3->text().toStdString(),
            FormatUIText(TUIText::CurrentLimit, {MbText(2 * kGiB).toStdString()}));
  EXPECT_EQ(form->Label4->text().toStdString(),
            FormatUIText(TUIText::UsedOf, {MbText(20 * kMiB).toStdString()}));
  // The storage's own size counts as available for its change: 1 GiB free and the new 2 GiB make
  // 3, where the old storage would have given 2.
  EXPECT_EQ(form->FreeDiskSpace(), 3 * kGiB);
}

TEST_F(StorageSettingsTest, TheSettingsShowTheStoragesStateUsageAndEntries) {
  // The engaged size appears in brackets only where it differs from the used one. 5 of 200 MB is
  // 2.5%: the text rounds to the even 2%, while the ring keeps the exact share, 0.025 * 360 = 9
  // degrees. A storage of size 0 still exists, so it shows 0% and its entries instead of the texts
  // for no storage.
  const struct {
    const char* Case;
    Queries::TStorage Storage;
    int Status;
    std::string Percent;
    std::string Sizes;
    double Sweep;
  } cases[] = {
      {"none", Queries::TStorage(), 611, GetUIText(TUIText::StatusNone), GetUIText(TUIText::StatusNone), 0},
      // A wrap keeps each size whole and the slash with the total.
      {"engaged differs", Storage(100 * kMiB, 20 * kMiB, 35 * kMiB), 146, "20%",
       "20\u00a0MB (35\u00a0MB) /\u00a0100\u00a0MB", 72},
      {"engaged equal, disabled", Storage(100 * kMiB, 25 * kMiB, 25 * kMiB, 1), 158, "25%", "25 MB / 100 MB",
       90},
      {"a half rounds to even", Storage(200 * kMiB, 5 * kMiB, 5 * kMiB), 146, "2%", "5 MB / 200 MB", 9},
      {"no size", Storage(0, 0, 0), 146, "0%", "0 kB / 0 kB", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TStorageSettings* form = ShowSettings(c.Storage);
    ASSERT_NE(form, nullptr);
    const bool exists = c.Storage.StorageID != 0;
    EXPECT_EQ(form->lblConnected->text().toStdString(), GetUIText(c.Status));
    EXPECT_EQ(form->PercentsText->text().toStdString(), c.Percent);
    EXPECT_EQ(form->HowMuchIsFreeLabel->text().toStdString(), c.Sizes);
    EXPECT_NEAR(form->Circle->EndAngle(), c.Sweep, 0.01);
    // One entry is offered only without a storage, the other four only with one, so the two groups
    // are not seen together.
    EXPECT_EQ(form->ListBoxItem1->isVisibleTo(form), !exists);
    for (QWidget* item : {form->ListBoxItem6, form->StatsBoxItem, form->ListBoxItem2, form->SettingsBoxItem})
      EXPECT_EQ(item->isVisibleTo(form), exists);
  }
}

TEST_F(StorageSettingsTest, TheSettingsEntriesAskTheCoreOrOpenTheScreens) {
  TStorageSettings* form = ShowSettings(Queries::TStorage());
  ASSERT_NE(form, nullptr);
  Tap(form->Rectangle2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowAddStorage"}));
  // The same label changes with the flag: text 247 for a disabled storage, 246 for an enabled one.
  form = ShowSettings(Storage(100 * kMiB, 0, 0, 1));
  EXPECT_EQ(form->Label3->text().toStdString(), GetUIText(247));
  form = ShowSettings(Storage(100 * kMiB, 0, 0));
  EXPECT_EQ(form->Label3->text().toStdString(), GetUIText(246));
  Tap(form->SizeRectangle);
  Tap(form->NavigationFrame->FilesLayout);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowStorageChange", "UI.ShowStorage"}));
}

// Enabling, disabling and deleting go from entries with no room under them:
// the entry is busy until the request ends (a second press sends nothing),
// a toast says it is being sent and another when it is done; a refusal is
// the core's to show.
TEST_F(StorageSettingsTest, TheSettingsEntriesSayTheyWentAndWhenTheyAreDone) {
  const std::string sending = "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending);
  const std::string done = "UI.ShowToastMessage " + GetUIText(TUIText::RequestDone);
  const struct {
    // The flags choose the direction of Rectangle3: a storage with 0 is enabled, so the tap sends
    // 0 to disable it, and one with 1 is sent 1 to enable it.
    int32_t Flags;
    TClickRectangle* TStorageSettings::*Entry;
    std::string Sent;
  } cases[] = {
      {0, &TStorageSettings::Rectangle3, "SetStorageEnabled 0"},
      {1, &TStorageSettings::Rectangle3, "SetStorageEnabled 1"},
      {0, &TStorageSettings::Rectangle1, "DoDeleteStorage"},
  };
  for (const auto& c : cases) {
    for (const std::string refusal : {"", "storage not found"}) {
      SCOPED_TRACE(c.Sent + " / " + refusal);
      TStorageSettings* form = ShowSettings(Storage(100 * kMiB, 0, 0, c.Flags));
      ASSERT_NE(form, nullptr);
      // The member pointer is resolved on the form just shown, so the row keeps no widget between
      // rounds.
      TClickRectangle* entry = form->*c.Entry;
      Tap(entry);
      EXPECT_EQ(TakeCalls(), (std::vector<std::string>{c.Sent, sending}));
      EXPECT_FALSE(entry->isEnabled());
      Tap(entry);
      EXPECT_TRUE(TakeCalls().empty()) << "sent twice";
      ASSERT_EQ(Core->OpenReports.size(), 1u);
      Core->EndReports(refusal);
      // The entry must come back after a refusal as well as after success, or the user could not
      // try again.
      EXPECT_TRUE(entry->isEnabled());
      EXPECT_EQ(TakeCalls(), refusal.empty() ? std::vector<std::string>{done} : std::vector<std::string>{});
    }
  }
}

// The storage screens on the real navigation: the bar's tabs show their
// screen in place of the one they sit on, every way back leaves the storage
// for the screen it was opened from, and Create means a new file on both.
class StorageTabsTest : public StorageFormsTest {
 protected:
  void SetUp() override {
    StorageFormsTest::SetUp();
    RegisterStorageSettingsScreen();
    RegisterStorageExplorerScreen();
    RegisterStorageCreateScreen();
    RegisterStorageChangeScreen();
    Application().CreateForm(Home);
    Home->resize(346, 614);
    // There must be an active screen before the storage opens, as this is where Back has to
    // return.
    ShowHome();
  }
  // The screen the storage is opened from, shown and active.
  void ShowHome() {
    Home->show();
    Home->activateWindow();
    Settle();
  }
  // The real navigation, Back included.
  class TNavigatingUICore : public TAccountsUICore {
   public:
    // Goes straight to the base version, so that Back changes the active screen; the tests here
    // check the screen reached and not a recorded call.
    void Backward() override { TUICore::Backward(); }
  };
  std::unique_ptr<TAccountsUICore> MakeUI() override { return std::make_unique<TNavigatingUICore>(); }
  static void Settle() {
    // Handling one event can post another, such as a change of focus after a screen is shown or
    // the delayed building of the lists, so one pass may not be enough.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  TForm* Home = nullptr;
};

TEST_F(StorageTabsTest, TheTabsReplaceEachOtherAndEveryWayBackLeavesTheStorage) {
  enum class TBack { BarButton, BackKey, MouseBack, Backspace };
  const struct {
    const char* Name;
    bool FromSettings;
    int TabSwitches;
    TBack Back;
  } cases[] = {
      {"settings, its bar's Back", true, 0, TBack::BarButton},
      {"settings, the back key", true, 0, TBack::BackKey},
      {"settings, the mouse's back button", true, 0, TBack::MouseBack},
      {"settings, Backspace", true, 0, TBack::Backspace},
      {"settings and three tabs, Backspace", true, 3, TBack::Backspace},
      {"explorer and four tabs, the mouse's back button", false, 4, TBack::MouseBack},
      {"explorer and one tab, the back key", false, 1, TBack::BackKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each row starts again from the home screen, so an earlier row leaves nothing for Back to
    // return to.
    ShowHome();
    ASSERT_EQ(Application().ActiveForm(), Home);
    if (c.FromSettings)
      UI->ShowStorageSettings();
    else
      UI->ShowStorage();
    Settle();
    for (int i = 0; i < c.TabSwitches; ++i) {
      // The tab tapped depends on the screen that is active now, so every round of the loop
      // changes to the other one.
      if (auto* settings = dynamic_cast<TStorageSettings*>(Application().ActiveForm()))
        Tap(settings->NavigationFrame->FilesLayout);
      else if (auto* explorer = dynamic_cast<TStorageExplorerForm*>(Application().ActiveForm()))
        Tap(explorer->NavigationFrame->SettingsLayout);
      Settle();
    }
    TForm* storage = Application().ActiveForm();
    ASSERT_NE(storage, Home);
    const bool onSettings = dynamic_cast<TStorageSettings*>(storage) != nullptr;
    // An even number of switches ends on the screen it began with, an odd one on the other.
    // Settings with three switches ends on the explorer, the explorer with one ends on the
    // settings. One Back must then reach home, so the tabs may not pile up behind each other.
    EXPECT_EQ(onSettings, c.FromSettings == (c.TabSwitches % 2 == 0));
    // Keys go to the widget that has the focus, as from a keyboard, and to the screen itself when
    // none has it.
    QWidget* target = storage->focusWidget() != nullptr ? storage->focusWidget() : storage;
    switch (c.Back) {
      // The cast holds because the row with this way back stays on the settings; a row that ended
      // on the explorer would need another branch.
      case TBack::BarButton: Tap(static_cast<TStorageSettings*>(storage)->NavigationBar->BackButton); break;
      case TBack::BackKey: QTest::keyRelease(target, Qt::Key_Back); break;
      case TBack::MouseBack:
        // Sent to the native window at a point inside it rather than to a widget, so the event
        // takes the path of a real mouse press.
        QTest::mousePress(storage->window()->windowHandle(), Qt::BackButton, {}, QPoint(100, 300));
        QTest::mouseRelease(storage->window()->windowHandle(), Qt::BackButton, {}, QPoint(100, 300));
        break;
      case TBack::Backspace: QTest::keyRelease(target, Qt::Key_Backspace); break;
    }
    Settle();
    EXPECT_EQ(Application().ActiveForm(), Home);
  }
}

TEST_F(StorageTabsTest, BackspaceInTheSearchFieldEditsItAndCreateOpensTheUploadMenuOnBothScreens) {
  UI->ShowStorage();
  Settle();
  auto* explorer = Active<TStorageExplorerForm>();
  ASSERT_NE(explorer, nullptr);
  Tap(explorer->edtSearch);
  QTest::keyClicks(explorer->edtSearch, "ab");
  // With the focus in a field that holds text, the key must delete one letter, "ab" to "a", and
  // not leave the screen.
  QTest::keyClick(explorer->edtSearch, Qt::Key_Backspace);
  Settle();
  EXPECT_EQ(Application().ActiveForm(), explorer);
  EXPECT_EQ(explorer->edtSearch->text(), "a");
  explorer->edtSearch->clear();
  Tap(explorer->NavigationFrame->SettingsLayout);
  Settle();
  auto* settings = Active<TStorageSettings>();
  ASSERT_NE(settings, nullptr);
  Tap(settings->NavigationFrame->CreateLayout);
  Settle();
  // Compared with the pointer from the start: the explorer replaced by the settings tab must be
  // shown again, not made anew, and with its upload menu already open.
  EXPECT_EQ(Application().ActiveForm(), explorer);
  EXPECT_TRUE(explorer->PickerView->IsShowFrame(explorer->ActionsFrame));
}

}  // namespace
