/*
 * Tests the NFT detail screens by playing the core's part: a test hands a record to the UI object,
 * lets the events run, taps the form's controls and compares the recorded calls with what it
 * expects. TakeCalls returns the calls made since it was last used and empties the log, so a test
 * calls it right before the action it measures; entries from the UI carry a "UI." prefix. The
 * core's replies, such as a finished download, are fed in by hand through UI->TUICore. Reports of
 * started actions wait in Core->OpenReports until a test ends them, which lets it look at the busy
 * state in between.
 */
#include <sys/stat.h>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Form.NftCreated.h"
#include "Form.NftItem.h"
#include "Form.NftType.h"
#include "Lib.UIText.h"
#include "ScopedEnv.h"
#include "ScrollFoldTestSupport.h"
#include "StorageTestSupport.h"
#include "TempFolder.h"
#include "UI.DesignTokens.h"
#include "UI.NftFiles.h"
#include "UI.PromptFit.h"

namespace fs = std::filesystem;

namespace nft_detail {

// Goes out with the burn question and has to come back in the answer: "ConfirmResult 1 96" for
// yes, "ConfirmResult 0 96" for no. The expected calls spell the number out, so a change here has
// to be made there too.
constexpr int32_t kBurnCode = 96;
// An ID past 32 bits' signed range.
constexpr int64_t kWideItemID = (int64_t{1} << 31) + 3;

// Notes the calls a test wants to see as text entries and does nothing else for them. TakeCalls
// gives them back with "UI." in front, so "ShowNftForgeSingle" is expected as
// "UI.ShowNftForgeSingle".
class TNftDetailUICore : public TStorageUICore {
 public:
  // The message is part of the entry, so a test can tell which error was shown and not just that
  // there was one.
  void ShowException(const std::string& message) override { Calls.push_back("ShowException " + message); }
  void ShowNftForgeSingle() override { Calls.push_back("ShowNftForgeSingle"); }
  void ShowNftForgeMultiple() override { Calls.push_back("ShowNftForgeMultiple"); }
};

// Asks the burn question back as the real core does, and knows account 42.
class TNftDetailCore : public TStorageCore {
 public:
  static constexpr char kAddress42[] = "ZT42ACCOUNTADDRESSXXXXXXXXXXXXXX";
  // Number and address both lead to the same receiver with both parts filled in, so the send
  // question reads the same whichever was typed. The match is exact; any other text gives a
  // default TReceiver, which the send panel is expected to refuse as UnknownReceiver before it
  // asks anything.
  TReceiver FindReceiver(const std::string& receiver) override {
    return receiver == "42" || receiver == kAddress42 ? TReceiver{42, kAddress42} : TReceiver{};
  }
  // The base call comes first so that "DoNftBurn" is on record before the question. The question
  // is asked inside the same call, so the form has it before DoNftBurn returns. The ID goes back
  // as text made from the full 64 bits.
  void DoNftBurn(int64_t itemID) override {
    TStorageCore::DoNftBurn(itemID);
    UI().ShowNftBurnConfirmation(std::to_string(itemID), kBurnCode);
  }
};

// An owned copy, number 2 of 5, with the permissions below switched on. The marketplace flag, its
// link and the royalty are left at their defaults, so a test that needs them sets them itself. The
// files to open and to share have different IDs, 40 and 41, so a recorded download shows which
// button asked for it.
TNftItem Item(int64_t itemID = 11, uint64_t number = 2, uint64_t total = 5) {
  TNftItem item;
  item.NftID = 3;
  item.ItemID = itemID;
  item.ItemNumber = number;
  item.TotalSupply = total;
  item.Name = "Sunrise";
  item.Description = "A morning";
  item.Properties = "Color: red";
  item.DataFileName = "sunrise.png";
  item.AuthorID = 7;
  item.OpenFileID = 40;
  item.OpenFileName = "sunrise-full.png";
  item.ShareFileID = 41;
  item.ShareFileName = "sunrise-small.png";
  item.CanOpen = item.CanShare = item.CanSend = item.CanDelete = item.CanAvailable = true;
  return item;
}

// An NFT with 4 of 10 copies made, so the next copy is #5.
TNftCreated Created(uint64_t made = 4, uint64_t total = 10) {
  TNftCreated nft;
  nft.NftID = 3;
  nft.CurrentNumber = made;
  nft.TotalSupply = total;
  nft.Name = "Sunrise";
  nft.DataFileName = "sunrise.png";
  nft.AuthorID = 7;
  nft.OpenFileID = 40;
  nft.OpenFileName = "sunrise-full.png";
  nft.ShareFileID = 41;
  nft.ShareFileName = "sunrise-small.png";
  // The comma form of the parameter names. It gives the copies panel one row for each name, here
  // two, and the values are sent under letters by position: "L" typed in the second row goes out
  // as {"b":"L"}.
  nft.PairsKeys = "color,size";
  nft.CanCreateItem = nft.CanOpen = nft.CanShare = true;
  return nft;
}

// The core's word that a download has ended. An empty path stands for a file that has no local
// copy.
Queries::TFileItem Fetched(int32_t fileID, const std::string& localPath) {
  Queries::TFileItem file;
  file.FileID = fileID;
  file.LocalFilePath = localPath;
  return file;
}

// Gives each test a data folder of its own, a file that plays the downloaded one, and the core
// that asks the burn question back.
class NftDetailTest : public StorageFormsTest {
 protected:
  // Member initializers run before this body, so DetailCore already exists here, and the core is
  // in place before SetUp runs.
  NftDetailTest() { StorageCore = DetailCore; }
  void SetUp() override {
    StorageFormsTest::SetUp();
    RegisterNftCreatedScreen();
    RegisterNftItemScreen();
    RegisterNftTypeScreen();
    Source = Data.Path() + "/fetched";
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before a test copies it. Tests compare a copy's content with this text.
    std::ofstream(Source) << "picture bytes";
  }
  std::unique_ptr<TAccountsUICore> MakeUI() override { return std::make_unique<TNftDetailUICore>(); }
  // The qualified call skips virtual dispatch and runs TUICore's own ShowNftItem. The result is
  // null when the active screen is not an item form, so callers check it first. Tests go on using
  // an earlier pointer after showing another item, so they rely on the form being kept and
  // refilled.
  TNftItemForm* ShowItem(const TNftItem& item) {
    UI->TUICore::ShowNftItem(item);
    Settle();
    return Active<TNftItemForm>();
  }
  TNftCreatedForm* ShowCreated(const TNftCreated& nft) {
    UI->TUICore::ShowNftCreated(nft);
    Settle();
    return Active<TNftCreatedForm>();
  }
  // Events run on both sides of the advance: first what the call under test has posted, then what
  // the advance sets off. A check made before Settle sees the state before such deferred work,
  // which the congratulation test uses on purpose.
  void Settle() {
    QCoreApplication::processEvents();
    Advance(1);
    QCoreApplication::processEvents();
  }
  void TapAndSettle(QWidget* control) {
    Tap(control);
    Settle();
  }

  // Ends the reports of the actions still out, each with `refusal`.
  void EndReports(const std::string& refusal = "") {
    // The list is moved out before any report runs, so a report that starts a new action adds to a
    // fresh list and not to the one being walked. An empty refusal means that the action
    // succeeded.
    auto reports = std::move(Core->OpenReports);
    Core->OpenReports.clear();
    for (auto& ended : reports) ended(refusal);
  }

  std::shared_ptr<TNftDetailCore> DetailCore = std::make_shared<TNftDetailCore>();
  // Has to stay above DataHome, which reads its path while being built. Members are destroyed in
  // reverse order, so the variable is given back before the folder goes.
  TTempFolder Data;
  TScopedEnv DataHome{"XDG_DATA_HOME", Data.Path()};
  std::string Source;
};

// Zero becomes the "no royalties" text, 2.5 keeps its fraction and 10 is written without one. The
// copies badge hangs on the total alone: with a total of 1 it is hidden, although its label is
// still filled in, as "2/1" for the item and "4/1" for the created NFT.
TEST_F(NftDetailTest, RoyaltiesAndTheCopiesBadgeFollowTheRecord) {
  const struct {
    long double Royalty;
    uint64_t Total;
    std::string RoyaltyText;
    bool Badge;
  } cases[] = {
      {0, 5, GetUIText(TUIText::NoRoyalties), true},
      {2.5L, 5, "2.5% royalties", true},
      {10, 1, "10% royalties", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.RoyaltyText);
    TNftItem item = Item(11, 2, c.Total);
    item.AuthorRoyalty = c.Royalty;
    TNftItemForm* form = ShowItem(item);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lbAuthorRoyalty->text().toStdString(), c.RoyaltyText);
    // Stays at 1% in every case while the author's share changes, so the two labels must not be
    // fed from the same field.
    EXPECT_EQ(form->lbBlockchainRoyalty->text().toStdString(), "1% royalties");
    EXPECT_EQ(form->lbAuthor->text().toStdString(), "ID=7");
    // isVisibleTo asks whether the widget would show if the form did, so the answer does not
    // depend on the form's window being on screen.
    EXPECT_EQ(form->OpenBarFrame->CopiesRectangle->isVisibleTo(form), c.Badge);
    EXPECT_EQ(form->OpenBarFrame->CopiesLabel->text().toStdString(),
              GetUIText(TUIText::CopyNoun) + " 2/" + std::to_string(c.Total));
    TNftCreated nft = Created(4, c.Total);
    nft.AuthorRoyalty = c.Royalty;
    TNftCreatedForm* created = ShowCreated(nft);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->lbAuthorRoyalty->text().toStdString(), c.RoyaltyText);
    EXPECT_EQ(created->OpenBarFrame->CopiesLabel->text().toStdString(),
              GetUIText(TUIText::Copies) + " 4/" + std::to_string(c.Total));
    EXPECT_EQ(created->OpenBarFrame->CopiesRectangle->isVisibleTo(created), c.Badge);
  }
}

// Before an NFT is handed over the detail names no author and offers
// nothing to open, share, send or copy.
TEST_F(NftDetailTest, BeforeAnNftTheDetailsActionsAreOff) {
  // The forms are built directly and never given a record, which is the state a screen has before
  // its first ShowNftItem or ShowNftCreated.
  for (const bool created : {true, false}) {
    SCOPED_TRACE(created ? "created" : "owned");
    std::unique_ptr<TNftDetailForm> form;
    if (created)
      form = std::make_unique<TNftCreatedForm>();
    else
      form = std::make_unique<TNftItemForm>();
    EXPECT_EQ(form->lbAuthor->text(), QString(QChar(0x2014)));
    EXPECT_FALSE(form->OpenBarFrame->OpenButton->isEnabled());
    // On a form that was never shown isVisible would be false for every child. isHidden is true
    // for a child that was itself hidden, so this tells that the chip will not appear along with
    // the form.
    EXPECT_TRUE(form->OpenBarFrame->CopiesRectangle->isHidden()) << "no empty copies chip";
    EXPECT_FALSE(form->RectButtonSendNft->isEnabled());
    EXPECT_FALSE(form->RectButtonShare->isEnabled());
  }
}

// What is not allowed is treated in two ways: send and open stay in place but are disabled, while
// delete, set available and marketplace disappear.
TEST_F(NftDetailTest, TheItemsPermissionsShowAndEnableItsButtons) {
  const struct {
    const char* Case;
    bool Flag;
    std::string Link;
  } cases[] = {{"all allowed, a link", true, "https://market.example/item/11"},
               {"all allowed, no link yet", true, ""},
               {"nothing allowed", false, "https://market.example/item/11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TNftItem item = Item();
    item.CanSend = item.CanDelete = item.CanAvailable = item.CanGoToMarketplace = item.CanOpen = c.Flag;
    item.MarketRef = c.Link;
    // Empty texts go with the refused case, so the same pass also shows that the description and
    // the properties label vanish when they have nothing to say.
    item.Description = c.Flag ? "A morning" : "";
    item.Properties = c.Flag ? "Color: red" : "";
    TNftItemForm* form = ShowItem(item);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RectButtonSendNft->isEnabled(), c.Flag);
    EXPECT_EQ(form->OpenBarFrame->OpenButton->isEnabled(), c.Flag);
    EXPECT_EQ(form->RectButtonDeleteNft->isVisibleTo(form), c.Flag);
    EXPECT_EQ(form->Rectangle1->isVisibleTo(form), c.Flag);
    EXPECT_EQ(form->RectButtonMarketplace->isVisibleTo(form), c.Flag);
    // Follows the link and not the permission. With the permission but no link the button is
    // visible and disabled; with a link but no permission it is enabled and hidden.
    EXPECT_EQ(form->RectButtonMarketplace->isEnabled(), !c.Link.empty());
    EXPECT_EQ(form->lbDescription->isVisibleTo(form), c.Flag);
    EXPECT_EQ(form->PropertiesLabel->isVisibleTo(form), c.Flag);
  }
  TNftCreated nft = Created();
  // The created NFT's button makes copies instead of sending, so it follows CanCreateItem. Without
  // the flag it is disabled and keeps its text.
  nft.CanCreateItem = false;
  TNftCreatedForm* created = ShowCreated(nft);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(created->RectButtonSendNft->isEnabled());
  EXPECT_EQ(created->lbButtonSendNft->text().toStdString(), GetUIText(TUIText::CreateCopy));
}

// An NFT's screen opened before its picture was fetched (no list went
// before it) asks for the picture and shows it once it is there, on the
// owned item's screen and on the created NFT's.
TEST_F(NftDetailTest, AScreenWhosePictureIsNotFetchedAsksForItAndShowsIt) {
  const std::string path = Data.Path() + "/picture.png";
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
  TNftItem item = Item();
  // The picture is asked for under a symbol made from the NftID, together with the image's file
  // ID: 21 and 77 give "LoadSymbolImage $NFT_21 77". The NftID differs from the one other tests
  // use, so no picture is known for it yet.
  item.NftID = 21;
  item.ImageFileID = 77;
  TakeCalls();
  TNftItemForm* form = ShowItem(item);
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  Settle();
  EXPECT_FALSE(form->PreviewFrame->ShowsPicture());
  const std::vector<std::string> calls = TakeCalls();
  // Looks for the one entry instead of comparing the whole list, so other calls made while the
  // screen opens do not matter.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadSymbolImage $NFT_21 77"), calls.end())
      << ::testing::PrintToString(calls);
  UI->TUICore::DoEndDownloadSymbolImage("$NFT_21", path);
  // The picture need not be there when the call returns. qWaitFor keeps the event loop running
  // meanwhile and gives up after 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->PreviewFrame->ShowsPicture(); }, 10000));

  TNftCreated nft = Created();
  nft.NftID = 22;
  nft.ImageFileID = 78;
  TNftCreatedForm* created = ShowCreated(nft);
  ASSERT_NE(created, nullptr);
  const std::vector<std::string> asked = TakeCalls();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "LoadSymbolImage $NFT_22 78"), asked.end())
      << ::testing::PrintToString(asked);
  UI->TUICore::DoEndDownloadSymbolImage("$NFT_22", path);
  EXPECT_TRUE(QTest::qWaitFor([&] { return created->PreviewFrame->ShowsPicture(); }, 10000));
  // Once fetched the picture shows at once, and nothing is asked again.
  ShowItem(item);
  EXPECT_TRUE(form->PreviewFrame->ShowsPicture());
  const std::vector<std::string> again = TakeCalls();
  EXPECT_EQ(std::find(again.begin(), again.end(), "LoadSymbolImage $NFT_21 77"), again.end());
}

// A missing permission ends in a message. The exact list at the end also shows that no
// DownloadCacheFile went out.
TEST_F(NftDetailTest, OpenAndShareWithoutPermissionShowTheirErrorsAndFetchNothing) {
  TNftItem item = Item();
  item.CanOpen = item.CanShare = false;
  TNftItemForm* form = ShowItem(item);
  ASSERT_NE(form, nullptr);
  TakeCalls();
  // Called directly because the button is disabled without CanOpen and a tap would not reach the
  // handler. The share button does take the tap and answers with its error.
  form->OpenButtonClick();
  TapAndSettle(form->RectButtonShare);
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"UI.ShowException " + GetUIText(TUIText::NoPermissionToOpenSource),
                                      "UI.ShowException " + GetUIText(TUIText::NoDataToShare)}));
}

TEST_F(NftDetailTest, SwitchingItemsDuringAnOpenCancelsItsDownloadAndTheLateFileMatchesNothing) {
  TNftItemForm* form = ShowItem(Item(11));
  ASSERT_NE(form, nullptr);
  TakeCalls();
  TapAndSettle(form->OpenBarFrame->OpenButton);
  // Plays the core's notice that the download has begun; the open bar has to be waiting from here
  // on.
  UI->TUICore::DoBeginDownloadFile(40);
  EXPECT_TRUE(form->OpenBarFrame->Waiting());
  TNftItem other = Item(12);
  other.OpenFileID = 50;
  UI->TUICore::ShowNftItem(other);
  Settle();
  EXPECT_FALSE(form->OpenBarFrame->Waiting());
  // Zero means that no open is pending. The late end of file 40 is compared with this and finds no
  // match, so no viewer opens for an item that has left the screen.
  EXPECT_EQ(form->FOpenFileID, 0);
  UI->TUICore::DoEndDownloadFile(Fetched(40, Source));
  // The list covers everything since the first tap: one request, its cancel when item 12 came, and
  // no ShowPreviewFile for the file that arrived afterwards.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"DownloadCacheFile 40 ", "CancelDownloadCache 40"}));
  // The next item's own open goes through to the viewer.
  TapAndSettle(form->OpenBarFrame->OpenButton);
  UI->TUICore::DoBeginDownloadFile(50);
  // Progress alone must not end the wait.
  UI->TUICore::DoProcessDownloadFile(50, 100, 50);
  EXPECT_TRUE(form->OpenBarFrame->Waiting());
  UI->TUICore::DoEndDownloadFile(Fetched(50, Source));
  // The file is copied on a worker; the wait stays until the copy is shown.
  EXPECT_TRUE(form->OpenBarFrame->Waiting());
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"DownloadCacheFile 50 "}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !form->OpenBarFrame->Waiting(); }));
  // The viewer gets the copy in the program's own folder, named after the record's OpenFileName,
  // and not the path the download came with.
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"UI.ShowPreviewFile " + NftFilesFolder() + "/sunrise-full.png"}));
}

// One share is pending at a time and the last one wins. File 41 is asked for first, the update
// changes the record to file 42, and the second tap replaces 41 as the pending one, so the end of
// 41 is ignored.
TEST_F(NftDetailTest, SharingTwiceKeepsTheSecondFileAndAFileWithoutACopyShowsNothing) {
  TNftCreated nft = Created();
  TNftCreatedForm* form = ShowCreated(nft);
  ASSERT_NE(form, nullptr);
  TapAndSettle(form->RectButtonShare);
  nft.ShareFileID = 42;
  nft.ShareFileName = "second.png";
  UI->TUICore::UpdateNftCreated(nft);
  // Another NFT's update changes nothing.
  TNftCreated stranger = Created();
  stranger.NftID = 99;
  stranger.ShareFileID = 43;
  // Updates are matched by NftID. If this one got through, the next tap would ask for file 43
  // instead of 42.
  UI->TUICore::UpdateNftCreated(stranger);
  TapAndSettle(form->RectButtonShare);
  TakeCalls();
  UI->TUICore::DoEndDownloadFile(Fetched(41, Source));
  EXPECT_TRUE(TakeCalls().empty());
  // The right file but no local path: the share ends quietly and the pending ID goes back to zero,
  // so the next tap can ask for 42 afresh.
  UI->TUICore::DoEndDownloadFile(Fetched(42, ""));
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(form->FShareFileID, 0);
  TapAndSettle(form->RectButtonShare);
  UI->TUICore::DoEndDownloadFile(Fetched(42, Source));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !form->OpenBarFrame->Waiting(); }));
  const std::string copy = NftFilesFolder() + "/second.png";
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"DownloadCacheFile 42 ", "UI.ShowPreviewFile " + copy}));
  std::ifstream in(copy);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture bytes");
  // A copy that cannot be made is reported, and the share has ended.
  TapAndSettle(form->RectButtonShare);
  TakeCalls();
  // The path names a file that does not exist, so making the copy fails.
  UI->TUICore::DoEndDownloadFile(Fetched(42, Data.Path() + "/gone"));
  // The failure arrives later through Refusals, so the wait is on that list. Its size of one also
  // shows that the earlier steps of this test were refused nothing.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Refusals.empty(); }));
  EXPECT_EQ(Refusals.size(), 1u);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(form->FShareFileID, 0);
}

TEST_F(NftDetailTest, NamesFromTheChainStayInsideTheProgramsOwnFolderReadableByTheUserOnly) {
  const struct {
    // PlainFileName keeps the last part after a slash or a backslash, so "dir\c.txt" becomes
    // "c.txt". Control characters turn into underscores: the newline and 0x7f in the seventh pair
    // give "a_b_". If nothing is left, or just "." or "..", the name is "file"; "x/.." ends in
    // ".." and so gives "file" too.
    std::string Chain, Plain;
  } names[] = {{"../x", "x"}, {"a/b", "b"},         {"..", "file"}, {"", "file"},     {"dir\\c.txt", "c.txt"},
               {"/", "file"}, {"a\nb\x7f", "a_b_"}, {".", "file"},  {"x/..", "file"}, {"ok.png", "ok.png"}};
  for (const auto& n : names) EXPECT_EQ(PlainFileName(n.Chain), n.Plain) << n.Chain;
  for (const std::string chain : {"../x", "a/b", "../zt-nft-outside"}) {
    SCOPED_TRACE(chain);
    const std::string copy = CopyNftFile(Source, chain);
    EXPECT_EQ(fs::path(copy).parent_path(), fs::path(NftFilesFolder()));
    // lexically_normal works out any ".." in the text of the path, so a copy whose path climbed
    // out of the data folder would lose the expected beginning.
    EXPECT_TRUE(fs::path(copy).lexically_normal().string().starts_with(Data.Path()));
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else. The folder also needs the owner's execute bit to be entered, hence
    // 0700 below.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(NftFilesFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  EXPECT_FALSE(fs::exists(fs::path(Data.Path()).parent_path() / "zt-nft-outside"));
  // A source that cannot be read leaves an earlier copy as it was.
  EXPECT_THROW(CopyNftFile(Data.Path() + "/missing", "x"), std::exception);
  // The "../x" case above made this file, since its plain name is "x". The failed copy was aimed
  // at the same name and must not have emptied or removed it.
  std::ifstream in(NftFilesFolder() + "/x");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture bytes");
}

// The tap calls DoNftBurn, the test's core asks back at once, and the form puts its delete frame
// into the dialog. Either button closes the dialog and answers with the code; yes also shows a
// toast and leaves the screen, which is why each case shows the item again.
TEST_F(NftDetailTest, DeleteAsksThroughTheCoreAndAnswersWithItsCode) {
  const struct {
    bool Yes;
    std::vector<std::string> Calls;
  } cases[] = {
      {true,
       {"DoNftBurn " + std::to_string(kWideItemID), "ConfirmResult 1 96",
        "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending), "UI.Backward"}},
      {false, {"DoNftBurn " + std::to_string(kWideItemID), "ConfirmResult 0 96"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Yes);
    TNftItemForm* form = ShowItem(Item(kWideItemID));
    ASSERT_NE(form, nullptr);
    TakeCalls();
    TapAndSettle(form->RectButtonDeleteNft);
    ASSERT_EQ(form->FDialog->DialogControl(), form->FDeleteFrame);
    EXPECT_TRUE(form->FDeleteFrame->isVisible());
    // The form holds the code until a button is pressed and hands it back in ConfirmResult.
    EXPECT_EQ(form->FBurnConfirmationTargetID, kBurnCode);
    TapAndSettle(c.Yes ? form->FDeleteFrame->RectButtonDelete : form->FDeleteFrame->RectButtonCancel);
    EXPECT_EQ(TakeCalls(), c.Calls);
    EXPECT_FALSE(form->FDialog->isVisible());
  }
}

// The ID is 2147483651. Squeezed into 32 signed bits it would come out as -2147483645, so the
// expected texts catch a narrowing anywhere between the form and the core.
TEST_F(NftDetailTest, AWideItemIDIsSentAndSetAvailableAsItself) {
  TNftItemForm* form = ShowItem(Item(kWideItemID));
  ASSERT_NE(form, nullptr);
  TakeCalls();
  TapAndSettle(form->Rectangle1);
  TapAndSettle(form->RectButtonSendNft);
  ASSERT_TRUE(form->FPickerView->IsShowFrame(form->FSendFrame));
  Type(form->FSendFrame->AddressEdit, "42");
  TapAndSettle(form->FSendFrame->SendButton);
  // The core's calls come first in the list and the UI's after them, so the order between the two
  // groups is not the order in time: the question stands behind NftTransfer but is asked before
  // it. AnswerOK is not set here, and the transfer shows that the question is then answered with
  // OK.
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{
                "NftSetAvailable " + std::to_string(kWideItemID) + " 1",
                "NftTransfer " + std::to_string(kWideItemID) + " 42",
                "UI.ShowMessageOKCancel " +
                    FormatUIText(TUIText::ConfirmNftSend, {"Sunrise", "42", TNftDetailCore::kAddress42}),
                "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending), "UI.Backward"}));
  EXPECT_FALSE(form->FPickerView->IsShowFrame(form->FSendFrame));
}

// "Set available for sale" stays on the screen: busy from its press until
// the change has ended, then the line under it says how it ended.
TEST_F(NftDetailTest, SetAvailableIsBusyUntilItsChangeEndsAndThenSaysHowItEnded) {
  TNftItemForm* form = ShowItem(Item(11));
  ASSERT_NE(form, nullptr);
  const struct {
    std::string Refusal, Shown;
  } cases[] = {{"", GetUIText(TUIText::RequestDone)}, {"condition forbidden", "condition forbidden"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    TakeCalls();
    TapAndSettle(form->Rectangle1);
    EXPECT_FALSE(form->Rectangle1->isEnabled());
    EXPECT_TRUE(form->SaleStatus->isVisible());
    EXPECT_EQ(form->SaleStatus->text().toStdString(), GetUIText(TUIText::RequestSending));
    // The button is disabled while the change is out, so this second tap must add nothing to the
    // list.
    TapAndSettle(form->Rectangle1);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"NftSetAvailable 11 1"}) << "sent twice";
    ASSERT_EQ(Core->OpenReports.size(), 1u);
    // No Settle follows: the button and the status line have to change within the report itself.
    EndReports(c.Refusal);
    EXPECT_TRUE(form->Rectangle1->isEnabled());
    EXPECT_EQ(form->SaleStatus->text().toStdString(), c.Shown);
  }
  // The item's own update keeps its change out; another item is free of it.
  TapAndSettle(form->Rectangle1);
  // An update for the same ItemID must not be taken for the end of the change, or the button could
  // be pressed again too early.
  UI->TUICore::UpdateNftItem(Item(11));
  EXPECT_FALSE(form->Rectangle1->isEnabled());
  ShowItem(Item(12));
  EXPECT_TRUE(form->Rectangle1->isEnabled());
  EXPECT_FALSE(form->SaleStatus->isVisible());
  // This report belongs to item 11 while item 12 is on screen, so its refusal must not appear
  // there.
  EndReports("not owned");
  EXPECT_TRUE(form->Rectangle1->isEnabled());
  EXPECT_FALSE(form->SaleStatus->isVisible());
}

// The burn, the transfer and the new copies leave their screen or panel as
// they go: a toast says each is being sent, another when it is done; a
// refusal is the core's to show.
TEST_F(NftDetailTest, TheBurnTheTransferAndTheCopiesSayTheyWentAndWhenTheyAreDone) {
  const std::string sending = "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending);
  const std::string done = "UI.ShowToastMessage " + GetUIText(TUIText::RequestDone);
  const struct {
    std::string Sent;
    // Does one whole action and empties the log just before the tap that sends it, so the calls
    // read afterwards belong to that tap alone.
    std::function<void()> Act;
  } cases[] = {
      {"ConfirmResult 1 96",
       [this] {
         TNftItemForm* form = ShowItem(Item(11));
         TapAndSettle(form->RectButtonDeleteNft);
         TakeCalls();
         TapAndSettle(form->FDeleteFrame->RectButtonDelete);
       }},
      {"NftTransfer 11 42",
       [this] {
         TNftItemForm* form = ShowItem(Item(11));
         TapAndSettle(form->RectButtonSendNft);
         // The panel keeps its receiver from one item to the next, so each round begins by
         // emptying the field.
         form->FSendFrame->AddressEdit->clear();
         Type(form->FSendFrame->AddressEdit, "42");
         TakeCalls();
         TapAndSettle(form->FSendFrame->SendButton);
       }},
      {"NftForgeItem 3 1 ",
       [this] {
         TNftCreatedForm* form = ShowCreated(Created());
         TapAndSettle(form->RectButtonSendNft);
         TakeCalls();
         TapAndSettle(form->FCreateItemFrame->CreateButton);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sent);
    for (const std::string refusal : {"", "not owned"}) {
      c.Act();
      const std::vector<std::string> calls = TakeCalls();
      EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                              [&](const std::string& call) { return call.starts_with(c.Sent); }),
                1);
      EXPECT_EQ(std::count(calls.begin(), calls.end(), sending), 1);
      // Each action leaves a single report open. It is ended before the next round, so the count
      // starts from zero again.
      ASSERT_EQ(Core->OpenReports.size(), 1u);
      EndReports(refusal);
      // After a success the "done" toast is the one new call; after a refusal the screen adds
      // nothing of its own.
      EXPECT_EQ(TakeCalls(), refusal.empty() ? std::vector<std::string>{done} : std::vector<std::string>{});
    }
  }
}

// A long name and description push the properties to the pinned action:
// the scrolled part ends on a whole row above it.
TEST_F(NftDetailTest, TheDetailsEndOnAWholeRowAboveThePinnedAction) {
  TNftItem item = Item();
  item.Name = "A sunrise over the harbour with a rather long name";
  item.Description = "The first light over the water, taken from the old pier before the boats went out.";
  item.Properties = "Color: red, Size: L";
  TNftItemForm* form = ShowItem(item);
  ASSERT_NE(form, nullptr);
  // The size decides where the fold falls, so the texts above and this size belong together: a
  // taller form could fit all the rows and leave nothing to check.
  form->resize(346, 614);
  form->show();
  Settle();
  // The helper names the rows that the fold cuts through, so a failure prints which ones they are.
  EXPECT_EQ(RowsCutAtTheFold(form->VertScrollBox), std::vector<std::string>{});
}

// The receiver's prompt is drawn whole in both languages: at the field's
// size where it fits, else a little smaller (never below the body size of the
// screens' other fields); what is typed comes at the field's size.
TEST_F(NftDetailTest, TheSendPanelsPromptShowsWholeInItsFieldInBothLanguages) {
  // Restores English in its destructor, so the language is put back on every way out of the test,
  // an early return or an exception included.
  struct TEnglishAfter {
    ~TEnglishAfter() { SetUILanguage(kUILanguageEnglish); }
  } englishAfter;
  for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SetUILanguage(language);
    TNftItemForm form;
    form.resize(346, 614);
    form.show();
    // Called on the form itself, which needs no item screen shown before it.
    form.ShowNftSend(Item());
    Settle();
    QLineEdit* edit = form.FSendFrame->AddressEdit;
    const QString prompt = edit->placeholderText();
    // elidedText returns its input unchanged when it fits the width, so equal texts mean that the
    // prompt is not cut.
    EXPECT_EQ(QFontMetrics(edit->font()).elidedText(prompt, Qt::ElideRight, EditTextRoom(edit)).toStdString(),
              prompt.toStdString());
    const int promptSize = QFontInfo(edit->font()).pixelSize();
    Type(edit, "42");
    EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), kTypeButton);
    // Measured at the typed size, the field's own.
    const bool longer = QFontMetrics(edit->font()).horizontalAdvance(prompt) > EditTextRoom(edit);
    EXPECT_EQ(promptSize < kTypeButton, longer) << prompt.toStdString();
    EXPECT_GE(promptSize, kTypeBody) << prompt.toStdString();
    edit->clear();
    // With the field empty again the prompt is back, and so is its fitted size.
    EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), promptSize);
  }
}

TEST_F(NftDetailTest, ARefusedTransferKeepsTheSendPanelAndItsReceiverStaysForTheNextItem) {
  TNftItemForm* form = ShowItem(Item(11));
  ASSERT_NE(form, nullptr);
  TapAndSettle(form->RectButtonSendNft);
  TNftSendFrame* send = form->FSendFrame;
  EXPECT_EQ(send->ClosedBar->ActionNameLabel->text().toStdString(), GetUIText(TUIText::SendNFT));
  EXPECT_EQ(send->NameLabel->text().toStdString(), "Sunrise");
  // An account no one has is refused before any question.
  Type(send->AddressEdit, " ZT1 unknown ");
  TakeCalls();
  TapAndSettle(send->SendButton);
  EXPECT_EQ(Refusals, (std::vector<std::string>{GetUIText(TUIText::UnknownReceiver)}));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  // The question names the NFT and the account with its whole address:
  // Cancel sends nothing; after OK the core's refusal keeps the panel.
  send->AddressEdit->clear();
  Type(send->AddressEdit, TNftDetailCore::kAddress42);
  // The hook throws from inside the core's NftTransfer. The call is still in the list below, so it
  // is recorded before the hook runs.
  Core->RaiseOn["NftTransfer"] = [] { Require(false, "wrong account"); };
  const std::string question =
      "UI.ShowMessageOKCancel " +
      FormatUIText(TUIText::ConfirmNftSend, {"Sunrise", "42", TNftDetailCore::kAddress42});
  // Cancel first, then OK: two questions but a single transfer, and the one new refusal comes from
  // the second round.
  for (bool ok : {false, true}) {
    Storage().AnswerOK = ok;
    TapAndSettle(send->SendButton);
  }
  EXPECT_EQ(Refusals, (std::vector<std::string>{GetUIText(TUIText::UnknownReceiver), "wrong account"}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"NftTransfer 11 42", question, question}));
  EXPECT_TRUE(form->FPickerView->IsShowFrame(send));
  TapAndSettle(send->ClosedBar->BackButton);
  EXPECT_FALSE(form->FPickerView->IsShowFrame(send));
  Core->RaiseOn.clear();
  UI->TUICore::ShowNftItem(Item(12));
  Settle();
  TapAndSettle(form->RectButtonSendNft);
  EXPECT_EQ(send->AddressEdit->text().toStdString(), TNftDetailCore::kAddress42);
  // The receiver stays but the NFT does not: the panel has to hold item 12 now, or the next send
  // would transfer item 11.
  EXPECT_EQ(send->FNft.ItemID, 12);
}

// With 4 copies made the title says #5. The count starts at 1, and a press with a count that is
// refused leaves the panel open.
TEST_F(NftDetailTest, TheCopiesPanelIsTitledWithTheNextNumberAndSendsOnlyAWholeCountFromOne) {
  TNftCreatedForm* form = ShowCreated(Created(4, 10));
  ASSERT_NE(form, nullptr);
  TapAndSettle(form->RectButtonSendNft);
  TNftCreateItemFrame* copies = form->FCreateItemFrame;
  ASSERT_NE(copies, nullptr);
  ASSERT_TRUE(form->FPickerView->IsShowFrame(copies));
  EXPECT_EQ(copies->ClosedBar->ActionNameLabel->text().toStdString(), GetUIText(TUIText::CreateCopy) + " #5");
  EXPECT_EQ(copies->SupplyEdit->text().toStdString(), "1");
  ASSERT_EQ(copies->ValuesList->Rows().size(), 2u);
  // The first row is left blank on purpose of the check below: the values sent are {"b":"L"}, with
  // no entry for "a".
  Type(copies->ValuesList->Rows()[1]->ParameterEdit, "L");
  const struct {
    QString Count;
    std::vector<std::string> Sent;
    std::string Refusal;
  } cases[] = {
      {"abc", {}, "invalid amount"},
      {"0", {}, "invalid amount"},
      {"-2", {}, "invalid amount"},
      {"2.5", {}, "invalid amount"},
      {"", {}, "invalid amount"},
      {" 3 ",
       {R"(NftForgeItem 3 3 {"b":"L"})", "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending)},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count.toStdString());
    Refusals.clear();
    TakeCalls();
    Type(copies->SupplyEdit, c.Count);
    TapAndSettle(copies->CreateButton);
    EXPECT_EQ(TakeCalls(), c.Sent);
    EXPECT_EQ(Refusals, c.Refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Refusal});
    // The panel closes when the copies were sent and stays when the count was refused, so the next
    // case can type into it again.
    EXPECT_EQ(form->FPickerView->IsShowFrame(copies), !c.Refusal.empty());
  }
  // The core's refusal keeps the panel open with its input.
  TapAndSettle(form->RectButtonSendNft);
  Type(copies->SupplyEdit, "7");
  // The input passes the panel's own check this time and the core refuses it. The typed 7 has to
  // survive, so the user can correct it instead of starting over.
  Core->RaiseOn["NftForgeItem"] = [] { Require(false, "limited supply"); };
  TapAndSettle(copies->CreateButton);
  EXPECT_TRUE(form->FPickerView->IsShowFrame(copies));
  EXPECT_EQ(copies->SupplyEdit->text().toStdString(), "7");
  TapAndSettle(copies->CancelButton);
  EXPECT_FALSE(form->FPickerView->IsShowFrame(copies));
}

// From JSON the values are the names, so {"a":"Color"} labels its row "Color"; the keys are not
// shown. In the comma form each part is a name and gets a capital first letter, "weight" becoming
// "Weight".
TEST_F(NftDetailTest, TheCopiesPanelReadsParameterNamesFromJSONOrCommasAndHonoursTheFlag) {
  TNftCreatedForm* form = ShowCreated(Created());
  ASSERT_NE(form, nullptr);
  const struct {
    std::string Keys;
    bool CanCreate;
    std::vector<std::string> Names;
  } cases[] = {{R"({"a":"Color","b":"Size"})", true, {"Color", "Size"}},
               {"weight,height", false, {"Weight", "Height"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    TNftCreated nft = Created();
    nft.PairsKeys = c.Keys;
    nft.CanCreateItem = c.CanCreate;
    // Opens the panel without the form's button, so it can be looked at even when making copies is
    // not allowed: the rows are still filled in and just the create button is off.
    UI->TUICore::ShowNftForgeItem(nft);
    Settle();
    TNftCreateItemFrame* copies = form->FCreateItemFrame;
    ASSERT_NE(copies, nullptr);
    std::vector<std::string> names;
    for (const TNftValueFrame* row : copies->ValuesList->Rows())
      names.push_back(row->ParameterLabel->text().toStdString());
    // Compares the whole list, so rows left over from the case before would show up here.
    EXPECT_EQ(names, c.Names);
    EXPECT_EQ(copies->CreateButton->isEnabled(), c.CanCreate);
  }
}

TEST_F(NftDetailTest, TheCongratulationShowsTheLastNewCopyAfterTheCurrentEvent) {
  TNftCreatedForm* form = ShowCreated(Created());
  ASSERT_NE(form, nullptr);
  TNftItems items;
  // Makes copies 5, 6 and 7 of 10 with item IDs 105 to 107. The frame has to take its name and
  // number from the last one: "Sunrise 7", "#7" and "7/10".
  for (uint64_t n = 5; n <= 7; ++n) {
    TNftItem item = Item(100 + static_cast<int64_t>(n), n, 10);
    item.Name = "Sunrise " + std::to_string(n);
    items.push_back(item);
  }
  UI->TUICore::ShowNftForgedItems(items);
  TNftCreateItemCongratulationFrame* done = form->FCongratulationFrame;
  ASSERT_NE(done, nullptr);
  // Read before Settle: the frame already exists but is not shown until the events have run.
  EXPECT_FALSE(form->FPickerView->IsShowFrame(done));
  Settle();
  ASSERT_TRUE(form->FPickerView->IsShowFrame(done));
  EXPECT_EQ(done->ClosedBar->ActionNameLabel->text().toStdString(), "Sunrise 7");
  EXPECT_EQ(done->CreatedLabel->text().toStdString(),
            FormatUIText(TUIText::CopyCreated, {std::string("#7")}));
  EXPECT_EQ(done->BarFrame->CopiesLabel->text().toStdString(), GetUIText(TUIText::CopyNoun) + " 7/10");
  TapAndSettle(done->ContinueButton);
  EXPECT_FALSE(form->FPickerView->IsShowFrame(done));
}

// A link is opened when its scheme is http or https, in either case of letters, and is handed over
// unchanged, as the HTTPS case shows. Other schemes and a link with none open nothing, even though
// the button can be pressed.
TEST_F(NftDetailTest, TheMarketplaceOpensOnlyWebLinks) {
  const struct {
    std::string Link;
    bool Opened;
  } cases[] = {{"https://market.example/item/11", true}, {"http://market.example/i?id=11", true},
               {"HTTPS://market.example/x", true},       {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},           {"market.example/item", false},
               {"ftp://market.example/x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Link);
    TNftItem item = Item();
    item.CanGoToMarketplace = true;
    item.MarketRef = c.Link;
    TNftItemForm* form = ShowItem(item);
    ASSERT_NE(form, nullptr);
    std::vector<std::string> opened;
    // Takes the place of opening the link. It refers to the list of this pass, so it has to be set
    // anew in each pass and must not be called after the pass has ended.
    form->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
    TapAndSettle(form->RectButtonMarketplace);
    EXPECT_EQ(opened, c.Opened ? std::vector<std::string>{c.Link} : std::vector<std::string>{});
  }
}

TEST_F(NftDetailTest, TheTypeChoiceOpensTheWizardForOneOrManyAndDimsWhilePressed) {
  UI->TUICore::ShowNftCreateType();
  Settle();
  auto* form = Active<TNftTypeForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->lbNftName->text().toStdString(), GetUIText(TUIText::CreateNFT));
  EXPECT_EQ(form->Label1->text().toStdString(), GetUIText(TUIText::SingleToken));
  EXPECT_EQ(form->Label2->text().toStdString(), GetUIText(TUIText::MultipleTokenCollection));
  // Each kind is a picture, not a letter on a disc: a picture card whose
  // middle is its pale sky (a letter's disc is the accent there, or white).
  for (QWidget* picture : {form->Image1, form->Image2}) {
    // grab draws the widget into a picture, so the check sees what the user would see at its
    // middle point.
    const QImage shot = picture->grab().toImage();
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    // rgb() leaves out transparency, so the colours alone are compared.
    EXPECT_NE(middle.rgb(), QColor::fromRgba(kAccent).rgb());
    EXPECT_NE(middle.rgb(), QColor(Qt::white).rgb());
  }
  EXPECT_NE(form->Image1->grab().toImage(), form->Image2->grab().toImage()) << "one card, and a stack";
  TakeCalls();
  TapAndSettle(form->Panel1);
  TapAndSettle(form->Panel2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowNftForgeSingle", "UI.ShowNftForgeMultiple"}));
  // The press may dim the panel through an effect, and none may be left on it after the release.
  EXPECT_EQ(form->Panel1->graphicsEffect(), nullptr);
}

}  // namespace nft_detail

namespace nft_detail {

// Fills the screens and panels under Russian and compares their labels with the text catalogue by
// number, so a label set from the wrong text or left in English is named by that number.
TEST_F(NftDetailTest, TheDetailScreensAndPanelsShowTheirRussianTexts) {
  SetUILanguage(kUILanguageRussian);
  TNftItemForm* owned = ShowItem(Item());
  ASSERT_NE(owned, nullptr);
  UI->TUICore::ShowNftSend(Item());
  TNftCreatedForm* created = ShowCreated(Created());
  ASSERT_NE(created, nullptr);
  UI->TUICore::ShowNftForgeItem(Created());
  // An empty list still has to produce the congratulation frame. With no copy to name, its title
  // falls back to text 750, the same one the type screen carries.
  UI->TUICore::ShowNftForgedItems({});
  Settle();
  UI->TUICore::ShowNftCreateType();
  Settle();
  auto* type = Active<TNftTypeForm>();
  ASSERT_NE(type, nullptr);
  ASSERT_NE(created->FCreateItemFrame, nullptr);
  ASSERT_NE(created->FCongratulationFrame, nullptr);
  const TNftSendFrame* send = owned->FSendFrame;
  const TNftCreateItemFrame* copies = created->FCreateItemFrame;
  const TNftCreateItemCongratulationFrame* done = created->FCongratulationFrame;
  // The numbers index the same catalogue as the TUIText names. Text 726 is expected for the
  // author's royalty because Item() sets none.
  const struct {
    QString Shown;
    int32_t Text;
  } cases[] = {
      {owned->lbButtonSendNft->text(), 728},
      {owned->lbButtonShare->text(), 249},
      {owned->lbButtonMarketplace->text(), 729},
      {owned->Label1->text(), 827},
      {owned->lbButtonDeleteNft->text(), 730},
      {owned->lbAuthorText->text(), 731},
      {owned->lbBlockchainText->text(), 732},
      {owned->lbPriceForMegabyteText->text(), 777},
      {owned->lbAuthorRoyalty->text(), 726},
      {created->lbButtonSendNft->text(), 848},
      {send->SendLabel->text(), 766},
      {send->AddressLabel->text(), 764},
      {send->AddressEdit->placeholderText(), 765},
      {send->DisclaimerLabel->text(), 767},
      {send->DisclaimerLabels[0]->text(), 768},
      {send->DisclaimerLabels[2]->text(), 770},
      {copies->CancelLabel->text(), 282},
      {copies->CreateLabel->text(), 848},
      {copies->SupplyLabel->text(), 878},
      {copies->SupplyEdit->placeholderText(), 814},
      {done->CongratulationsLabel->text(), 771},
      {done->CreatedLabel->text(), 772},
      {done->ContinueLabel->text(), 225},
      {done->ClosedBar->ActionNameLabel->text(), 750},
      {type->lbNftName->text(), 750},
      {type->Label1->text(), 811},
      {type->Label2->text(), 812},
      {owned->OpenBarFrame->OpenLabel->text(), 845},
  };
  // The language is passed explicitly, so the expected text does not depend on the current setting
  // that the labels were made under.
  for (const auto& c : cases)
    EXPECT_EQ(c.Shown.toStdString(), GetUIText(c.Text, kUILanguageRussian)) << c.Text;
  EXPECT_EQ(owned->lbBlockchainRoyalty->text().toStdString(),
            FormatUIText(TUIText::RoyaltiesPercent, {std::string("1")}, kUILanguageRussian));
  // Created() has 4 copies made, so the number after the translated title is 5, as in English.
  EXPECT_EQ(copies->ClosedBar->ActionNameLabel->text().toStdString(),
            GetUIText(TUIText::CreateCopy, kUILanguageRussian) + " #5");
  SetUILanguage(kUILanguageEnglish);
}

}  // namespace nft_detail
