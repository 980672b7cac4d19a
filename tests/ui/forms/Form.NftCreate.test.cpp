/*
 * Tests the NFT creation page, its upload frames and its not-enough-funds card. A chosen file
 * enters through DoSelectFile or SetStorageFile, the page adds the typed fields, and Create either
 * reaches DoNftForge, whose arguments TNftCreateCore keeps in Forged, or ends as a HandleException
 * entry in the core's journal. The single and collection pages share one form, so fields and
 * switches carry over between shows while the chosen files do not. Pictures are written into a
 * temporary folder, with pixel and byte sizes picked to fall on either side of the rules for
 * previews and promos.
 */
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QRandomGenerator>
#include <filesystem>
#include <fstream>
#include <set>

#include "FeatureScreensTestSupport.h"
#include "Form.NftCreate.h"
#include "Frame.NftGetAsset.h"
#include "Frame.NftUpload.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "UI.Helpers.h"
#include "UI.Resources.h"

namespace {

// What the screen passed to the core's NFT creation.
struct TForged {
  // The fields stand in the order of DoNftForge's parameters, because the recorder fills them by
  // position. Swapping two strings here would still compile and put values under the wrong names.
  std::string Name, Description, URI, Unlock;
  bool UseUnlock = false, Available = false, HasPromo = false;
  long double Royalty = 0;
  std::vector<TCoautor> Coauthors;
  uint64_t Supply = 0;
  std::string Keys;
  int64_t DataID = 0;
  std::string DataName;
  int64_t PromoID = 0;
  std::string PromoName;
  int64_t CoverID = 0;
  std::string CoverName;
};

class TNftCreateCore : public TFeatureCore {
 public:
  std::vector<TForged> Forged;
  void DoNftForge(const std::string& name, const std::string& description, const std::string& extraURI,
                  const std::string& unlockContent, bool useUnlockContent, bool availableMarket,
                  bool promoIsFixed, long double authorRoyalty, const std::vector<TCoautor>& coauthors,
                  uint64_t supply, const std::string& pairsKeys, int64_t dataFileID,
                  const std::string& dataFileName, int64_t promoFileID, const std::string& promoFileName,
                  int64_t coverFileID, const std::string& coverFileName) override {
    // The base version still runs, so what it does and records stays the same; the full argument
    // list is kept on top of that.
    TFeatureCore::DoNftForge(name, description, extraURI, unlockContent, useUnlockContent, availableMarket,
                             promoIsFixed, authorRoyalty, coauthors, supply, pairsKeys, dataFileID,
                             dataFileName, promoFileID, promoFileName, coverFileID, coverFileName);
    Forged.push_back({name, description, extraURI, unlockContent, useUnlockContent, availableMarket,
                      promoIsFixed, authorRoyalty, coauthors, supply, pairsKeys, dataFileID, dataFileName,
                      promoFileID, promoFileName, coverFileID, coverFileName});
  }
};

// Stands in for the platform's file and photo dialogs by recording the request and its target ID.
// The using-declaration in the public part lets a test release a screen itself.
class TNftCreateUICore : public TFeatureUICore {
 public:
  using TUICore::ReleaseScreen;
  // Read at each IsMobile call, so a test can turn an already open page into a touch screen's.
  bool Mobile = false;
  bool IsMobile() override { return Mobile; }
  void ShowOpenFile(const std::string& mimeType, int32_t targetID) override {
    Calls.push_back("ShowOpenFile " + mimeType + " " + std::to_string(targetID));
  }
  void ShowOpenPhoto(int32_t targetID) override {
    Calls.push_back("ShowOpenPhoto " + std::to_string(targetID));
  }
};

// A PNG of noise (it does not compress), so that its size grows with its
// pixels; with `bytes` it is padded after its end to exactly that size.
std::string WritePicture(const TTempFolder& folder, const std::string& name, QSize size, bool noise = true,
                         int64_t bytes = 0) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::darkCyan);
  if (noise) {
    // The fixed seed makes the same noise on every run, so a picture's file size does not wander
    // across a limit.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, random.generate() | 0xFF000000);
  }
  const std::string path = folder.File(name);
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
  // Zeros after the PNG's end change the file size but not the picture, as decoding stops at the
  // end chunk. Padding can only add bytes, so the picture must not be larger than the size asked
  // for.
  if (bytes > 0) {
    const auto written = static_cast<int64_t>(std::filesystem::file_size(path));
    EXPECT_LE(written, bytes);
    std::ofstream(path, std::ios::binary | std::ios::app)
        << std::string(static_cast<size_t>(bytes - written), '\0');
  }
  return path;
}

// The name may well end in .png: the content is what makes the file no picture.
std::string WriteText(const TTempFolder& folder, const std::string& name) {
  const std::string path = folder.File(name);
  std::ofstream(path) << "not a picture";
  return path;
}

// A PNG whose header announces `size` but holds one pixel: a picture too
// large to decode, made without the memory it would take.
std::string WriteHugeHeader(const TTempFolder& folder, const std::string& name, QSize size) {
  // Starts from a valid file, so that the announced size is the one thing out of the ordinary.
  const std::string path = WritePicture(folder, name, QSize(1, 1), false);
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  // The IHDR chunk: length at 8, type at 12, width at 16, height at 20, CRC at 29.
  for (int i = 0; i < 4; ++i) {
    // PNG stores numbers with the high byte first: 20000 is 0x4E20 and becomes the bytes 00 00 4E
    // 20.
    bytes[16 + i] = static_cast<char>((size.width() >> (24 - 8 * i)) & 0xFF);
    bytes[20 + i] = static_cast<char>((size.height() >> (24 - 8 * i)) & 0xFF);
  }
  // The CRC-32 that PNG puts after a chunk, worked out bit by bit. It covers the type and the
  // data, bytes 12 to 28, but not the length. With a stale value a decoder could refuse the header
  // as damaged, and the test would never get to the size check.
  uint32_t crc = 0xFFFFFFFF;
  for (int i = 12; i < 29; ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in exactly when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  // Reading left the position at the end; going back makes the write replace the file instead of
  // doubling it. Its length does not change.
  file.seek(0);
  file.write(bytes);
  return path;
}

// Describes a file in storage by ID, name and size alone; nothing is written to disk, so a picture
// for it has to come through the symbol cache.
Queries::TFileItem StoredPicture(int32_t id, const std::string& name, int64_t size) {
  Queries::TFileItem item;
  item.FileID = id;
  item.FileName = name;
  item.FileSize = size;
  return item;
}

class NftCreateTest : public FeatureScreensTest {
 protected:
  // Members are initialised before the constructor's body, so Nft already exists here. Core,
  // Feature and Nft then name one object, and it is in place before SetUp runs.
  NftCreateTest() { Core = Feature = Nft; }
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterNftCreateScreen();
    UI->SetNetwork("local", nlohmann::json());
  }
  // The base fixture gets its UI core from here, which is what makes the static_cast in NftUI
  // valid.
  std::unique_ptr<TWalletUICore> MakeUI() override { return std::make_unique<TNftCreateUICore>(); }
  TNftCreateUICore& NftUI() { return static_cast<TNftCreateUICore&>(*UI); }

  TNftCreateForm* ShowSingle() { return ShowForm(true); }
  TNftCreateForm* ShowMultiple() { return ShowForm(false); }
  // Both ways of opening fill the same screen slot, so a test that calls this twice gets the form
  // as it was left, apart from what showing it resets.
  TNftCreateForm* ShowForm(bool single) {
    single ? UI->TUICore::ShowNftForgeSingle() : UI->TUICore::ShowNftForgeMultiple();
    auto* form = Shown<TNftCreateForm>(TScreenSlot::NftCreate);
    // ASSERT needs a function that returns void, so the failure is noted here and the callers stop
    // on the null pointer.
    EXPECT_NE(form, nullptr);
    if (form == nullptr) return nullptr;
    form->resize(346, 614);
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // A user's tap, once the page has scrolled the control into view.
  void Press(QWidget* control) {
    // Posted layouts settle first, as they do between a user's gestures.
    Advance(1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Tap(control);
  }
  // Tests read a section's height right after this, so the half second lets its opening or closing
  // finish first.
  void Toggle(TShapeSwitchFrame* toggle) {
    Press(toggle);
    Advance(0.5);
  }
  // Replaces the field's text: all of it is selected and deleted before the new keys. With an
  // empty text the field simply ends up empty, which is how a collection without a supply is made.
  void Type(QLineEdit* edit, const QString& text) {
    ScrollIntoView(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  // Events still pending after the tap are delivered here, because callers look at Forged or the
  // journal straight away.
  void Create(TNftCreateForm* form) {
    Press(form->CreateButton);
    QCoreApplication::processEvents();
  }
  // The refusals the core's exception handling was given.
  std::vector<std::string> Refusals() const { return CoreCalls("HandleException"); }

  std::shared_ptr<TNftCreateCore> Nft = std::make_shared<TNftCreateCore>();
  // Must stay above DataHome, whose initialiser asks it for a path. Destruction runs the other way
  // round, so the environment is restored before the folder goes.
  TTempFolder Folder{"zt_nft_create"};
  // The program's own folder, for promo pictures.
  TScopedEnv DataHome{"XDG_DATA_HOME", Folder.File("data")};
};

TEST_F(NftCreateTest, CreateSendsTheSupplyAndPromoThePageGives) {
  const std::string small = WritePicture(Folder, "small.png", QSize(300, 300));
  const std::string large = WritePicture(Folder, "large.png", QSize(900, 600));
  // A single sends a supply of 1 and an empty supply field goes out as 0. The 300 x 300 picture
  // stays under 400 on both sides and serves as its own promo; the 900 x 600 one does not, so a
  // promo has to be made from its preview.
  const struct {
    const char* Case;
    bool Single;
    const char* Supply;
    std::string DataFile;
    uint64_t Supply_;
    bool PromoIsData, PromoIsMade;
  } cases[] = {
      {"a single whatever the supply holds", true, "7", small, 1, true, false},
      {"a collection of 3", false, "3", small, 3, true, false},
      {"a collection without a supply", false, "", small, 0, true, false},
      {"a large picture gets a promo of its preview", true, "", large, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TNftCreateForm* form = ShowForm(c.Single);
    ASSERT_NE(form, nullptr);
    // Hands the file over directly, as if the user had picked it in the dialog opened for the data
    // frame.
    form->DoSelectFile(c.DataFile, TNftCreateForm::kDataKind);
    Type(form->NameEdit, "Sunset");
    Type(form->RoyaltyEdit, "2,5");
    if (!c.Single) Type(form->SupplyEdit, c.Supply);
    // The core outlives the rounds; without this the count of one below would include earlier
    // creations.
    Nft->Forged.clear();
    Create(form);
    ASSERT_EQ(Nft->Forged.size(), 1u)
        << testing::PrintToString(Nft->Journal) << testing::PrintToString(UI->Calls);
    const TForged& sent = Nft->Forged[0];
    EXPECT_EQ(sent.Supply, c.Supply_);
    EXPECT_EQ(sent.Name, "Sunset");
    // 2.5 has an exact binary form, so comparing for equality is sound here. The comma typed above
    // is read as the decimal sign.
    EXPECT_EQ(sent.Royalty, 2.5L);
    EXPECT_EQ(sent.DataName, c.DataFile);
    EXPECT_EQ(sent.DataID, 0);
    // Stays false even though a promo name is sent along: the page worked that promo out itself.
    EXPECT_FALSE(sent.HasPromo);
    EXPECT_EQ(sent.URI, "");
    EXPECT_FALSE(sent.UseUnlock);
    EXPECT_EQ(sent.PromoID, 0);
    if (c.PromoIsData) {
      EXPECT_EQ(sent.PromoName, c.DataFile);
    }
    if (c.PromoIsMade) {
      // The made picture is written below XDG_DATA_HOME, which the fixture points into its
      // temporary folder, so the user's own data folder is not touched.
      EXPECT_EQ(sent.PromoName, TNftCreateForm::PromoPicturePath());
      EXPECT_TRUE(sent.PromoName.starts_with(Folder.File("data")));
      // The 900 x 600 source is cut to a centred square, so the promo is 400 x 400 and not 400 x
      // 267.
      EXPECT_EQ(QImageReader(QString::fromStdString(sent.PromoName)).size(), QSize(400, 400));
      EXPECT_EQ(QImageReader(QString::fromStdString(sent.PromoName)).format(), "png");
      using std::filesystem::perms;
      // Masks out the owner's bits: the made file may give no right to the group or to others.
      EXPECT_EQ(
          std::filesystem::status(sent.PromoName).permissions() & (perms::group_all | perms::others_all),
          perms::none);
    }
  }
}

TEST_F(NftCreateTest, AStoredSmallPictureIsItsOwnPromoByItsID) {
  TNftCreateForm* form = ShowSingle();
  ASSERT_NE(form, nullptr);
  QImage picture(120, 80, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  // The key is the data frame's prefix followed by the file ID. With the picture cached
  // beforehand, SetStorageFile finds it at once and the preview is ready when Create is pressed.
  ResourcesForm->CacheSymbolImage("$NFT_DATA_5", picture);
  form->DataUploadFrame->SetStorageFile(StoredPicture(5, "cat.png", 4000));
  Type(form->NameEdit, "Cat");
  Create(form);
  ASSERT_EQ(Nft->Forged.size(), 1u) << testing::PrintToString(Refusals());
  EXPECT_EQ(Nft->Forged[0].DataID, 5);
  // A stored file is passed on by ID, so the promo repeats ID 5 and leaves its name empty; a local
  // file does the reverse, with ID 0 and a path.
  EXPECT_EQ(Nft->Forged[0].PromoID, 5);
  EXPECT_EQ(Nft->Forged[0].PromoName, "");
}

TEST_F(NftCreateTest, CreateRefusesAPageWithoutAPictureBeforeTheCore) {
  const std::string text = WriteText(Folder, "notes.txt");
  const std::string picture = WritePicture(Folder, "p.png", QSize(50, 50));
  // A text file cannot serve as its own promo, so with no promo picture chosen the page is refused
  // with text 846, whether the promo switch is on or off. With the cover switch on and no cover,
  // text 855 comes instead, although the promo is missing too.
  const struct {
    const char* Case;
    bool Cover, Promo;
    int Refusal;
  } cases[] = {
      {"a text data file, both switches off", false, false, 846},
      {"the promo switch on with its frame empty", false, true, 846},
      {"the cover switch on with its frame empty", true, false, 855},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TNftCreateForm* form = ShowSingle();
    ASSERT_NE(form, nullptr);
    form->DoSelectFile(text, TNftCreateForm::kDataKind);
    // The switches keep their position from one round to the next, so they are tapped only where
    // they differ from what the row wants.
    if (form->AddCoverSwitch->IsChecked() != c.Cover) Toggle(form->AddCoverSwitch);
    if (form->AddPromoSwitch->IsChecked() != c.Promo) Toggle(form->AddPromoSwitch);
    Type(form->NameEdit, "Notes");
    Nft->Journal.clear();
    Create(form);
    EXPECT_TRUE(Nft->Forged.empty());
    EXPECT_EQ(Refusals(), std::vector<std::string>{"HandleException " + GetUIText(c.Refusal)});
    // A refusal leaves the chosen file in place, so the user can correct the page and press Create
    // again.
    EXPECT_EQ(form->DataUploadFrame->FDataFileName, text);
  }
  // A cover chosen, then its switch turned off: no cover is sent, and none is needed.
  TNftCreateForm* form = ShowSingle();
  form->DoSelectFile(picture, TNftCreateForm::kDataKind);
  form->DoSelectFile(picture, TNftCreateForm::kCoverKind);
  // The last row left the cover switch on, so this tap turns it off. The name typed there is still
  // in its field as well, which is why nothing is typed here.
  Toggle(form->AddCoverSwitch);
  Create(form);
  // The refused rounds added nothing to Forged, so the one entry is this creation.
  ASSERT_EQ(Nft->Forged.size(), 1u);
  EXPECT_EQ(Nft->Forged[0].CoverName, "");
}

TEST_F(NftCreateTest, ClosedSectionsSendNoCoauthorsAndNoParameterNames) {
  TNftCreateForm* form = ShowMultiple();
  ASSERT_NE(form, nullptr);
  form->DoSelectFile(WritePicture(Folder, "p.png", QSize(50, 50)), TNftCreateForm::kDataKind);
  Type(form->NameEdit, "Set");
  Type(form->SupplyEdit, "2");
  Toggle(form->AddCoautorsSwitch);
  Toggle(form->AddValuesSwitch);
  // An open section has height and a closed one has none; the check after the second pair of taps
  // relies on the same measure.
  EXPECT_GT(form->CoautorsContentLayout->height(), 0);
  // The list starts without rows: the button adds the one that Rows()[0] then refers to.
  Press(form->CoautorsList->AddButton);
  Type(form->CoautorsList->Rows()[0]->AddressEdit, "12");
  Type(form->CoautorsList->Rows()[0]->RoyaltyEdit, "3");
  Press(form->ValuesList->AddButton);
  Type(form->ValuesList->Rows()[0]->ParameterEdit, "Color");
  Advance(0.5);
  Create(form);
  // Closes both sections without emptying them. The second creation therefore shows that the
  // switches decide what is sent, not the text left in the rows.
  Toggle(form->AddCoautorsSwitch);
  Toggle(form->AddValuesSwitch);
  EXPECT_EQ(form->CoautorsContentLayout->height(), 0);
  Create(form);
  ASSERT_EQ(Nft->Forged.size(), 2u) << testing::PrintToString(Refusals());
  ASSERT_EQ(Nft->Forged[0].Coauthors.size(), 1u);
  EXPECT_EQ(Nft->Forged[0].Coauthors[0].Address, "12");
  // The parameter names go out as a JSON object, in which the first row's name stands under the
  // key a.
  EXPECT_EQ(Nft->Forged[0].Keys, R"({"a":"Color"})");
  EXPECT_TRUE(Nft->Forged[1].Coauthors.empty());
  EXPECT_EQ(Nft->Forged[1].Keys, "");
}

// The wizard outlives a log-out; what the account before typed does not: the
// next account's Create would send its co-author, a royalty receiver.
TEST_F(NftCreateTest, ALogOutEmptiesTheTitleRoyaltyAndCoauthors) {
  UI->DoSetAccountAddress("ZaddressOfA");
  TNftCreateForm* form = ShowMultiple();
  ASSERT_NE(form, nullptr);
  Type(form->NameEdit, "Title of A");
  Type(form->RoyaltyEdit, "7");
  Type(form->SupplyEdit, "2");
  Toggle(form->AddCoautorsSwitch);
  Press(form->CoautorsList->AddButton);
  Type(form->CoautorsList->Rows()[0]->AddressEdit, "12");
  // The log-out comes before the next address is set, and the form is fetched anew after it, so
  // the fields are read as the next account would find them.
  UI->TUICore::DoLogout();
  UI->DoSetAccountAddress("ZaddressOfB");
  form = ShowMultiple();
  ASSERT_NE(form, nullptr);
  for (QLineEdit* edit : {form->NameEdit, form->RoyaltyEdit, form->SupplyEdit, form->DescriptionEdit})
    EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
  // The rows are asked for their content rather than their number, since this list is what a
  // creation would pass on.
  EXPECT_TRUE(form->CoautorsList->GetCoautors().empty());
}

// The confirmation's dialog leaves the form once answered; it goes with the
// form all the same.
TEST_F(NftCreateTest, TheAnsweredConfirmationGoesWithTheForm) {
  TNftCreateForm* form = ShowMultiple();
  ASSERT_NE(form, nullptr);
  form->ShowGetAssetConfirmation("NUBX", 1, 97);
  Advance(1);
  // A QPointer turns null by itself when its object is destroyed, so it can be asked about a frame
  // that may be gone.
  const QPointer<TNftGetAssetFrame> frame = form->FNftGetAssetFrame;
  ASSERT_FALSE(frame.isNull());
  Press(frame->RectButtonCancel);
  Advance(1);
  // Answered, the frame is out of sight but must still exist; were it already deleted, the last
  // check would prove nothing about the form.
  ASSERT_FALSE(frame->isVisibleTo(form));
  const QPointer<TNftCreateForm> released = form;
  NftUI().ReleaseScreen(TScreenSlot::NftCreate, true);
  // Carries out the deletions queued with deleteLater. Nothing here returns to an event loop that
  // would do it, so the pointers could otherwise still be set.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(released.isNull());
  EXPECT_TRUE(frame.isNull());
}

TEST_F(NftCreateTest, FilesGoToTheFrameOfTheirKindAndShowingAgainClearsOnlyThem) {
  TNftCreateForm* form = ShowMultiple();
  ASSERT_NE(form, nullptr);
  const std::string picture = WritePicture(Folder, "p.png", QSize(50, 50));
  // 103 and 200 stand for none of the three kinds: such a file is dropped and does not land in a
  // frame by default.
  form->DoSelectFile(picture, 103);
  form->DoSelectFile(picture, 200);
  for (TNftUploadFrame* frame : {form->DataUploadFrame, form->CoverUploadFrame, form->PromoUploadFrame})
    EXPECT_TRUE(frame->IsEmpty());
  const std::pair<int32_t, TNftUploadFrame*> kinds[] = {{TNftCreateForm::kDataKind, form->DataUploadFrame},
                                                        {TNftCreateForm::kPromoKind, form->PromoUploadFrame},
                                                        {TNftCreateForm::kCoverKind, form->CoverUploadFrame}};
  for (const auto& [kind, frame] : kinds) {
    form->DoSelectFile(picture, kind);
    EXPECT_EQ(frame->FDataFileName, picture) << kind;
  }
  Toggle(form->AddCoverSwitch);
  // The section is as tall as its frame, its label and a gap of 8. The cover chosen before the
  // switch was turned on already counts with the frame's file height.
  EXPECT_EQ(form->UploadCoverLayout->height(),
            TNftUploadFrame::kFileHeight + form->UploadCoverLabel->height() + 8);
  Type(form->NameEdit, "Kept");
  Type(form->RoyaltyEdit, "5");
  // Hiding and showing again is what clears the frames. The checks below go on using the same
  // pointer, as the single page is the same form under another title.
  form->hide();
  ShowSingle();
  EXPECT_EQ(form->TitleLabel->text(), UIText(TUIText::CreateSingleToken));
  EXPECT_EQ(form->NameEdit->text(), "Kept");
  EXPECT_EQ(form->RoyaltyEdit->text(), "5");
  EXPECT_TRUE(form->AddCoverSwitch->IsChecked());
  EXPECT_FALSE(form->SupplyEdit->isVisible());
  for (TNftUploadFrame* frame : {form->DataUploadFrame, form->CoverUploadFrame, form->PromoUploadFrame}) {
    EXPECT_TRUE(frame->IsEmpty());
    EXPECT_EQ(frame->FDataFileName, "");
  }
  // The open cover section follows its frame back to the empty height.
  Advance(0.5);
  EXPECT_EQ(form->UploadCoverLayout->height(),
            TNftUploadFrame::kEmptyHeight + form->UploadCoverLabel->height() + 8);
  form->DoSelectFile(picture, TNftCreateForm::kDataKind);
  Create(form);
  // The cover switch is still on while its frame was emptied, so Create refuses the page even
  // though the data file is a picture.
  EXPECT_EQ(Refusals(), std::vector<std::string>{"HandleException " + GetUIText(TUIText::CoverMustBeImage)});
}

TEST_F(NftCreateTest, ThePercentSignStaysAtTheRoyaltyFieldsEndOnceTyped) {
  TNftCreateForm* form = ShowSingle();
  ASSERT_NE(form, nullptr);
  // Activating the layout brings the geometry up to date at once, without waiting for the posted
  // layout event.
  const auto percentAt = [form] {
    form->RoyaltyEdit->layout()->activate();
    return form->RoyaltyPercentLabel->geometry();
  };
  const QRect empty = percentAt();
  EXPECT_GT(empty.left(), form->RoyaltyEdit->width() / 2);
  Type(form->RoyaltyEdit, "5");
  // Typing hides the prompt that shared the row with the sign; the sign must not slide into the
  // space it leaves.
  ASSERT_TRUE(form->RoyaltyPromptLabel->isHidden());
  EXPECT_EQ(percentAt(), empty) << "the typed figure would run under the sign";
}

TEST_F(NftCreateTest, ChoosingAFileOpensTheDialogOfItsKind) {
  TNftCreateForm* form = ShowSingle();
  ASSERT_NE(form, nullptr);
  Press(form->DataUploadFrame->RectButtonUploadNewFile);
  Toggle(form->AddPromoSwitch);
  Press(form->PromoUploadFrame->RectButtonUploadNewFile);
  // The number after the type is the target ID. It differs between the data and the promo frame,
  // and so tells whose file was asked for.
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowOpenFile */* 100", "ShowOpenFile */* 101"}));
  // A touch screen asks first whether a photo or a file.
  NftUI().Mobile = true;
  UI->Calls.clear();
  Press(form->PromoUploadFrame->RectButtonUploadNewFile);
  Advance(1);
  ASSERT_NE(form->FFileTypeFrame, nullptr);
  // In this menu the rectangle leads to the photo dialog, with the same target ID 101 that the
  // file dialog was given.
  Press(form->FFileTypeFrame->CopyAddressRectangle);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowOpenPhoto 101"});
  EXPECT_FALSE(form->DataUploadFrame->RectButtonChooseInStorage->isVisible());
}

TEST_F(NftCreateTest, TheWizardGoesFromTheFeePanelToForgingAndTheCongratulation) {
  TNftCreateForm* form = ShowSingle();
  ASSERT_NE(form, nullptr);
  Type(form->NameEdit, "Sunset");
  // The last argument, 95, is the request's code and comes back with the answer through
  // ConfirmResult; the funds card uses 97 in the same way.
  UI->ShowNftForgeConfirmation("NUBX", 10, 2.5L, 95);
  Advance(1);
  ASSERT_NE(form->FCommissionsFrame, nullptr);
  EXPECT_TRUE(form->FPickerView->IsShowFrame(form->FCommissionsFrame));
  // Drops what opening the page recorded, so the journal holds just the answers given from here
  // on.
  Nft->Journal.clear();
  Press(form->FCommissionsFrame->RectButtonPay);
  UI->ShowNftGetAssetConfirmation("NUBX", 12.5L, 97);
  Advance(1);
  ASSERT_NE(form->FNftGetAssetFrame, nullptr);
  EXPECT_EQ(form->FNftGetAssetFrame->lbButtonDelete->text(), "Get NUBX");
  Press(form->FNftGetAssetFrame->RectButtonCancel);
  Advance(1);
  // Cancelling the funds card does not end the wizard: the fee panel is back and can be paid
  // again.
  EXPECT_TRUE(form->FPickerView->IsShowFrame(form->FCommissionsFrame));
  Press(form->FCommissionsFrame->RectButtonPay);
  // The first number is the answer, 1 for pay and 0 for cancel, and the second is the code of the
  // request: pay, cancel for lack of funds, pay again.
  EXPECT_EQ(CoreCalls("ConfirmResult"),
            (std::vector<std::string>{"ConfirmResult 1 95", "ConfirmResult 0 97", "ConfirmResult 1 95"}));
  UI->ShowNftForging();
  Advance(1);
  EXPECT_TRUE(form->FExecuteFrame->isVisible());
  EXPECT_FALSE(form->FPickerView->IsShowFrame(form->FCommissionsFrame));
  // Forging cannot be called off from the circle: the frame stays and a toast says so.
  form->FExecuteFrame->Circle->DoCancel();
  EXPECT_TRUE(form->FExecuteFrame->isVisible());
  EXPECT_EQ(UI->Calls.back(), "ShowToastMessage can't cancel");
  // A creation the core gives up ends the wait and keeps the page.
  UI->TUICore::WaitCancel();
  EXPECT_FALSE(form->FExecuteFrame->isVisible());
  EXPECT_EQ(form->NameEdit->text(), "Sunset");
  // Forging starts a second time because the wait just given up was closed. This round succeeds,
  // and in contrast to the cancelled one it empties the fields.
  UI->ShowNftForging();
  UI->ShowNftForged();
  EXPECT_FALSE(form->FExecuteFrame->isVisible());
  EXPECT_EQ(form->NameEdit->text(), "");
  // The congratulation is not up as soon as ShowNftForged returns: it needs the pending events and
  // some time for its panel.
  QCoreApplication::processEvents();
  Advance(1);
  ASSERT_NE(form->FCongratulationFrame, nullptr);
  EXPECT_TRUE(form->FPickerView->IsShowFrame(form->FCongratulationFrame));
  UI->Calls.clear();
  Press(form->FCongratulationFrame->RectButtonOK);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"Backward"});
}

// The file frames.

class NftUploadFrameTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    Window.resize(346, 614);
    // The window is the parent and deletes the frame, so the raw pointer below owns nothing.
    Frame = new TNftUploadFrame(&Window);
    Frame->setFixedWidth(306);
    // The prefix under which this frame looks for stored pictures; the file ID is added to it.
    Frame->SetImageName("$NFT_DATA_");
    Window.show();
  }
  QWidget Window;
  TNftUploadFrame* Frame = nullptr;
  TTempFolder Folder{"zt_nft_upload"};
};

// A small file is its own promo picture, but its preview is decoded at most
// 400 on a side whatever the pixels its few bytes hold.
TEST_F(NftUploadFrameTest, APictureIsItsOwnPreviewWhenSmallElseACentredCropOfAtMost400) {
  // A file is its own promo when both sides are under 400 or when it is below 51,200 bytes. So 400
  // x 10 padded to 60,000 bytes fails both tests, while 3000 x 3000 in one colour passes by its
  // bytes. The preview is capped at 400 a side either way, and a small side is not enlarged: 400 x
  // 10 stays 400 x 10.
  const struct {
    const char* Case;
    QSize Size;
    bool Noise;
    int64_t Bytes;
    bool Own;
    QSize Preview;
  } cases[] = {
      {"399 x 399", QSize(399, 399), true, 0, true, QSize(399, 399)},
      {"400 x 10 of 60,000 bytes", QSize(400, 10), true, 60000, false, QSize(400, 10)},
      {"900 x 600", QSize(900, 600), true, 0, false, QSize(400, 400)},
      {"1000 x 1000 under 51,200 bytes", QSize(1000, 1000), false, 0, true, QSize(400, 400)},
      {"3000 x 3000 under 51,200 bytes", QSize(3000, 3000), false, 0, true, QSize(400, 400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const std::string path = WritePicture(Folder, "p.png", c.Size, c.Noise, c.Bytes);
    if (c.Bytes > 0) {
      // Makes sure that the padding reached the exact size, since this row is about bytes and not
      // about pixels.
      ASSERT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(c.Bytes));
    }
    // Each round writes over the same path and sets it again, so the frame must not keep the
    // earlier round's preview.
    Frame->SetLocalFile(path);
    ASSERT_TRUE(Frame->HasPreview());
    EXPECT_EQ(Frame->FPreviewIsSource, c.Own);
    EXPECT_EQ(Frame->FPreview->size(), c.Preview);
    EXPECT_EQ(Frame->FDataFileName, path);
    EXPECT_EQ(Frame->FDataFileID, 0);
    EXPECT_FALSE(Frame->IsEmpty());
    EXPECT_EQ(Frame->height(), TNftUploadFrame::kFileHeight);
    EXPECT_TRUE(Frame->PreviewFrame->ShowsPicture());
    // Under the picture the file is named by its size and its name.
    EXPECT_TRUE(Frame->FileSizeLabel->text().startsWith(
        QString::fromStdString(FormatFileSize(BytesToKB(GetFileSize(path))))));
    EXPECT_TRUE(Frame->FileSizeLabel->text().endsWith("p.png")) << Frame->FileSizeLabel->text().toStdString();
  }
}

TEST_F(NftUploadFrameTest, AFileThatIsNoPictureOrTooLargeToDecodeIsShownByName) {
  // Decoded at four bytes a pixel, 20000 x 20000 would take 1.6 GB. Such a file, like one that is
  // no picture, still counts as chosen: the frame is not empty, but it shows a name in place of a
  // preview.
  const struct {
    const char* Case;
    std::string Path;
  } cases[] = {
      {"a text", WriteText(Folder, "notes.txt")},
      {"a picture announcing 20000 x 20000", WriteHugeHeader(Folder, "huge.png", QSize(20000, 20000))},
      {"a picture that does not decode", WriteText(Folder, "broken.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Frame->SetLocalFile(c.Path);
    EXPECT_FALSE(Frame->HasPreview());
    EXPECT_FALSE(Frame->FPreviewIsSource);
    EXPECT_FALSE(Frame->IsEmpty());
    EXPECT_FALSE(Frame->PreviewFrame->ShowsPicture());
    EXPECT_EQ(Frame->PreviewFrame->FileName(), FileNamePart(c.Path));
    EXPECT_EQ(Frame->FileSizeLabel->text().toStdString(), FormatFileSize(BytesToKB(GetFileSize(c.Path))));
  }
}

TEST_F(NftUploadFrameTest, AFileWhoseSizeCannotBeReadLeavesTheFrameAsItWas) {
  // The picture set first gives the frame something to lose: the failed call has to throw before
  // it changes the name, the preview or the picture shown.
  const std::string picture = WritePicture(Folder, "p.png", QSize(50, 50));
  Frame->SetLocalFile(picture);
  EXPECT_ANY_THROW(Frame->SetLocalFile(Folder.File("missing.png")));
  EXPECT_EQ(Frame->FDataFileName, picture);
  EXPECT_TRUE(Frame->HasPreview());
  EXPECT_TRUE(Frame->PreviewFrame->ShowsPicture());
}

TEST_F(NftUploadFrameTest, TheEmptyFrameShowsItsLimitAgainAfterAClear) {
  const std::pair<int64_t, const char*> limits[] = {{TNftCreateForm::kDataLimitKb, "(max. 200 MB)"},
                                                    {TNftCreateForm::kPromoLimitKb, "(max. 20 MB)"},
                                                    {TNftCreateForm::kCoverLimitKb, "(max. 5 MB)"}};
  for (const auto& [limit, text] : limits) {
    Frame->SetLimitFileSize(limit);
    EXPECT_EQ(Frame->lbChooseFile->text(), QString("Choose other file from your system\n") + text);
  }
  // The loop ended with the cover's limit, so this is the 5 MB text. It has to come back unchanged
  // after a file was shown and cleared.
  const QString shown = Frame->lbChooseFile->text();
  Frame->SetLocalFile(WriteText(Folder, "a.txt"));
  EXPECT_FALSE(Frame->lbChooseFile->isVisible());
  Tap(Frame->ClearButton);
  EXPECT_TRUE(Frame->IsEmpty());
  EXPECT_TRUE(Frame->lbChooseFile->isVisible());
  EXPECT_EQ(Frame->lbChooseFile->text(), shown);
  EXPECT_EQ(Frame->height(), TNftUploadFrame::kEmptyHeight);
  EXPECT_EQ(Frame->FDataFileName, "");
}

TEST_F(NftUploadFrameTest, AStoredPictureComesByItsSymbolAndOnlyByItsOwnPrefix) {
  // Nothing is cached for file 9, so the frame asks the core for the symbol, prefix and ID joined,
  // and shows the file's name until the picture arrives.
  Frame->SetStorageFile(StoredPicture(9, "dog.png", 90000));
  EXPECT_EQ(CoreCalls("LoadSymbolImage"), std::vector<std::string>{"LoadSymbolImage $NFT_DATA_9 9"});
  EXPECT_FALSE(Frame->HasPreview());
  EXPECT_EQ(Frame->PreviewFrame->FileName(), "dog.png");
  QImage picture(800, 500, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  // The same file ID under the promo prefix: another frame's picture must not become this frame's
  // preview.
  ResourcesForm->CacheSymbolImage("$NFT_PROMO_9", picture);
  Frame->UpdateSymbolImage("$NFT_PROMO_9");
  EXPECT_FALSE(Frame->HasPreview());
  ResourcesForm->CacheSymbolImage("$NFT_DATA_9", picture);
  Frame->UpdateSymbolImage("$NFT_DATA_9");
  ASSERT_TRUE(Frame->HasPreview());
  // 800 x 500 and 90,000 bytes are over both limits for a picture that serves as its own promo, so
  // the preview is a 400 x 400 crop.
  EXPECT_FALSE(Frame->FPreviewIsSource);
  EXPECT_EQ(Frame->FPreview->size(), QSize(400, 400));
  EXPECT_EQ(Frame->FDataFileID, 9);
}

TEST(NftGetAssetFrame, NamesTheTokenToGet) {
  TNftGetAssetFrame frame;
  frame.SetAsset("NUBX");
  // The apostrophe is the typographic one; a plain one in either place would make the comparison
  // fail.
  EXPECT_EQ(frame.lbDeleteText->text(), "You don’t have enough money");
  EXPECT_EQ(frame.lbDeleteText2->text(), "Top up your NUBX wallet balance to continue and create the NFT.");
  EXPECT_EQ(frame.lbButtonDelete->text(), "Get NUBX");
  EXPECT_EQ(frame.lbButtonCancel->text(), "Cancel");
}

}  // namespace

namespace {

// Under the Russian language every table text of the creation screen, its
// file frames and the not-enough-funds card is its Russian entry.
class NftCreateRussian : public NftCreateTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so that the screen is registered and built with Russian already
    // in force.
    SetUILanguage(kUILanguageRussian);
    NftCreateTest::SetUp();
  }
  void TearDown() override {
    // The screens go first and the language is put back after them, so tests that run later in the
    // same process start in English.
    NftCreateTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(NftCreateRussian, EveryTableTextShowsItsRussianEntry) {
  TNftCreateForm* form = ShowMultiple();
  ASSERT_NE(form, nullptr);
  // Opens the four optional sections: labels in a closed section are not visible and would be
  // missing from the set below.
  for (TShapeSwitchFrame* toggle :
       {form->AddCoverSwitch, form->AddPromoSwitch, form->AddValuesSwitch, form->AddCoautorsSwitch})
    Toggle(toggle);
  // Brings up the funds card, so that its title and buttons are collected along with the page's
  // own texts.
  form->ShowGetAssetConfirmation("NUBX", 1, 97);
  Advance(1);
  // Collects what the user can read: the text of visible labels and, for the edit fields, their
  // placeholders.
  std::set<std::string> shown;
  for (const QLabel* label : form->findChildren<QLabel*>())
    if (label->isVisibleTo(form)) shown.insert(label->text().toStdString());
  for (const QLineEdit* edit : form->findChildren<QLineEdit*>())
    if (edit->isVisibleTo(form)) shown.insert(edit->placeholderText().toStdString());
  const int texts[] = {778, 734, 350, 838, 839, 840, 841, 842, 843, 741, 742, 743, 744, 747,
                       748, 749, 813, 814, 873, 874, 870, 871, 827, 750, 736, 816, 282};
  for (int number : texts) {
    const std::string russian = GetUIText(number, kUILanguageRussian);
    // An entry equal to the English one could not tell a translated label from one left in
    // English, so the two have to differ first.
    EXPECT_NE(russian, GetUIText(number, kUILanguageEnglish)) << number;
    EXPECT_TRUE(shown.contains(russian)) << number << " " << russian;
  }
  // These texts have a gap for the token's name, so they are filled in before the search; the bare
  // table entry is never on the screen.
  for (const std::string& text : {FormatUIText(TUIText::TopUpWalletToContinue, {std::string("NUBX")}),
                                  FormatUIText(TUIText::GetAsset, {std::string("NUBX")})})
    EXPECT_TRUE(shown.contains(text)) << text;
  const std::string limit =
      FormatUIText(TUIText::ChooseOtherFileMax, {FormatFileSize(TNftCreateForm::kDataLimitKb)});
  // The table's text breaks its line with a carriage return and the label shows a line feed, so
  // the one is turned into the other before the search.
  EXPECT_TRUE(shown.contains(QString::fromStdString(limit).replace('\r', '\n').toStdString())) << limit;
}

}  // namespace
