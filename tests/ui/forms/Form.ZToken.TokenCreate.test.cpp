/*
 * Drives the form that creates or edits a token, along with its message overlay and the page shown
 * for created tokens. An icon is checked and uploaded as soon as it is chosen; Save then sends the
 * fields and the image ID, by DoCrowdsale for a new token or SetIcoDetail for an edit. Outcomes
 * are read from two records: Tokens->Journal for what reached the token core, UI->Calls for what
 * was asked of the interface. Balances, fees and tokens are set up before the action that depends
 * on them, and records are often cleared or counted just ahead of the step being judged.
 */
#include "Form.ZToken.TokenCreate.h"

#include <QTest>
#include <nlohmann/json.hpp>

#include "FramesRecordingUI.h"
#include "Lib.UIText.h"
#include "ScrollFoldTestSupport.h"
#include "SendingButtonTestSupport.h"
#include "Smartcontract.Storage.Payments.h"
#include "Smartcontract.Token.Payments.h"
#include "TokenScreensTestSupport.h"

namespace {

// The symbol under which the tests put the account's balance for the fees.
const std::string kFeeSymbol = GetTokenPaySymbol(1);

class TokenCreateTest : public TokenScreensTest {
 protected:
  // The record a refusal leaves in UI->Calls: the message's number is turned into its text, so the
  // tests can name messages by number.
  std::string Message(int number) const { return "ShowZTokenMessage " + GetUIText(number); }
  // The icon chosen in the file dialog.
  void Choose(TZTokensTokenCreateForm* form, const std::string& path) {
    // Goes straight to the handler of the chosen path, so no dialog has to open. What the handler
    // raises therefore reaches the caller, which the refused upload relies on.
    form->DoSelectFile(path, TZTokensTokenCreateForm::kIconKind);
  }
  void Fill(TZTokensTokenCreateForm* form, const char* name, const char* symbol, const char* supply,
            const char* price) {
    form->CryptoNameEdit->setText(name);
    form->ShortNameEdit->setText(symbol);
    form->TotalSupplyEdit->setText(supply);
    form->TokenPriceEdit->setText(price);
  }
};

// Before an icon is chosen its place shows a placeholder, not a letter on a
// filled disc that looks like a token's emblem.
TEST_F(TokenCreateTest, ANewTokensIconPlaceIsAPlaceholderUntilOneIsChosen) {
  TZTokensTokenCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->EmptyTokenImage->isVisible());
  const QImage shot = form->EmptyTokenImage->grab().toImage();
  // The grabbed image is measured in device pixels. Its size is brought to logical units here, and
  // the point, 20% across and half way down, is scaled back before the pixel is read.
  const QSize size = shot.size() / shot.devicePixelRatio();
  // Inside the disc, between its ring and its mark: the pale fill.
  const QPoint inside(static_cast<int>(size.width() * 0.2 * shot.devicePixelRatio()),
                      static_cast<int>(size.height() * 0.5 * shot.devicePixelRatio()));
  // rgb() gives an opaque value on both sides, so the comparison is about colour and not alpha.
  EXPECT_EQ(shot.pixelColor(inside).rgb(), QColor::fromRgba(kLightPanel).rgb());
}

// The icon's checks, in order: the funds for the fees, the size, then the picture.
TEST_F(TokenCreateTest, AnIconIsCheckedThenUploadedUnencrypted) {
  // An icon needs both fees covered at once: a balance of exactly their sum passes, one less is
  // refused with 417. Without a creation fee the storage fee alone is enough.
  const long double storageFee = GetStoragePrice(1, 1);
  const long double creationFee = GetTokenPrice(1);
  const struct {
    const char* Case;
    long double CreationFee;
    long double Balance;
    int Side;
    // The size bound is exclusive: 50 * 1024 = 51200 bytes is already refused with 1078, while
    // 51199 passes.
    qint64 Bytes;
    int Message;  // 0: uploaded
  } cases[] = {
      {"49.99 kB", creationFee, creationFee + storageFee, 16, 51199, 0},
      {"50 kB", creationFee, creationFee + storageFee, 16, 51200, 1078},
      {"short of the creation fee", creationFee, creationFee + storageFee - 1, 16, 0, 417},
      {"without a creation fee the storage's alone is paid", 0, storageFee, 16, 0, 0},
      {"a picture over the pixel cap", creationFee, creationFee + storageFee, 2049, 0, 1077},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Tokens->CreationFee.Amount = c.CreationFee;
    Tokens->Balances = {{kFeeSymbol, c.Balance}};
    TZTokensTokenCreateForm* form = ShowCreate();
    ASSERT_NE(form, nullptr);
    const size_t calls = UI->Calls.size();
    Tokens->Journal.clear();
    Choose(form, MakePicture("icon.png", c.Side, c.Bytes));
    if (c.Message == 0) {
      EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{});
      ASSERT_EQ(JournalOf("DoAddFile").size(), 1u);
      // Searched from the file's name on, since the entry holds the path as well. The closing
      // "upload-1" is the key by which the core's later reports name this upload.
      EXPECT_NE(JournalOf("DoAddFile")[0].find("icon.png Token icon  0 upload-1"), std::string::npos)
          << JournalOf("DoAddFile")[0];
      // False while an upload runs, which is what holds back Save and another icon. A refused file
      // must leave it true, or the form would wait for an end that never comes.
      EXPECT_FALSE(form->FUpLoadReady);
      EXPECT_TRUE(form->PreviewRectangle->isVisibleTo(form));
    } else {
      EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{Message(c.Message)});
      EXPECT_TRUE(JournalOf("DoAddFile").empty());
      EXPECT_TRUE(form->FUpLoadReady);
    }
  }
}

TEST_F(TokenCreateTest, AFileThatIsNoPictureIsRefused) {
  // Enough for the fees, so the check of the funds passes and the refusal comes from the file
  // itself.
  Tokens->Balances = {{kFeeSymbol, 1000}};
  TZTokensTokenCreateForm* form = ShowCreate();
  // The name ends in .png but the content is plain text, so the form has to go by what it reads.
  // The message is the one an oversized picture gets.
  const std::string path = Folder.File("notes.png");
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  Choose(form, path);
  EXPECT_EQ(UI->Calls.back(), Message(1077));
  EXPECT_TRUE(JournalOf("DoAddFile").empty());
}

// The fields are read in order; the first that breaks its rule gets the
// focus and the error, and nothing is sent.
TEST_F(TokenCreateTest, SaveReadsTheFieldsByTheirRules) {
  Tokens->Balances = {{kFeeSymbol, 1000}};
  const struct {
    // The supply must be a whole number that fits: 1000.5 fails, and so does a value of twenty
    // nines, which is beyond 64 bits. In the price a comma serves as the decimal sign, so "12,5"
    // is sent as 12.5, but a comma alone is no number.
    const char *Name, *Symbol, *Supply, *Price;
    const char* Focus;  // "": sent
    const char* Sent;
  } cases[] = {
      {"Alpha", "ALP", "1000.5", "1", "TotalSupplyEdit", ""},
      {"Alpha", "ALP", "99999999999999999999", "1", "TotalSupplyEdit", ""},
      {"", "ALP", "1000", "1", "CryptoNameEdit", ""},
      {"Alpha", "", "1000", "1", "ShortNameEdit", ""},
      {"Alpha", "ALP", "1000", ",", "TokenPriceEdit", ""},
      {"Alpha", "ALP", "1000", "12,5", "", "Alpha Alpha ALP 4 1000 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Supply) + " " + c.Price);
    TZTokensTokenCreateForm* form = ShowCreate();
    Fill(form, c.Name, c.Symbol, c.Supply, c.Price);
    Tokens->Journal.clear();
    // Has to exist before the click, since the form's error is raised while the click is handled.
    TCaughtExceptions caught;
    ClickThroughWindow(form->SaveRectangle);
    const std::vector<std::string> sent = JournalOf("DoCrowdsale");
    if (*c.Focus != 0) {
      EXPECT_EQ(caught.Messages(), std::vector<std::string>{GetUIText(TUIText::NotValidValue)});
      // focusWidget() names the child that last took the focus within the form, so the check holds
      // even when the test's window is not the active one.
      ASSERT_NE(form->focusWidget(), nullptr);
      EXPECT_TRUE(sent.empty());
      const QLineEdit* focused = qobject_cast<QLineEdit*>(form->focusWidget());
      const std::map<std::string, QLineEdit*> edits = {{"CryptoNameEdit", form->CryptoNameEdit},
                                                       {"ShortNameEdit", form->ShortNameEdit},
                                                       {"TotalSupplyEdit", form->TotalSupplyEdit},
                                                       {"TokenPriceEdit", form->TokenPriceEdit}};
      EXPECT_EQ(focused, edits.at(c.Focus));
    } else {
      EXPECT_TRUE(caught.Messages().empty());
      ASSERT_EQ(sent.size(), 1u);
      // rfind from position 0 can match only at the start, so this asks whether the entry begins
      // with the expected words.
      EXPECT_EQ(sent[0].rfind(std::string("DoCrowdsale ") + c.Sent, 0), 0u) << sent[0];
      // Today to tomorrow, 12.5 US dollars, no icon.
      const TDateTime today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
      std::ostringstream tail;
      tail << ' ' << today << ' ' << today + 1 << " 12.5 1 0";
      EXPECT_TRUE(sent[0].ends_with(tail.str())) << sent[0];
    }
  }
}

TEST_F(TokenCreateTest, SaveBelowTheCreationFeeSaysSoAndSendsNothing) {
  // One below the creation fee, with no icon chosen, so the storage fee plays no part in the
  // refusal.
  Tokens->Balances = {{kFeeSymbol, GetTokenPrice(1) - 1}};
  TZTokensTokenCreateForm* form = ShowCreate();
  Fill(form, "Alpha", "ALP", "1000", "1");
  ClickThroughWindow(form->SaveRectangle);
  EXPECT_EQ(UI->Calls.back(), Message(417));
  EXPECT_TRUE(JournalOf("DoCrowdsale").empty());
  // The balance and the filled fields stay as they were; dropping the fee is the one change, and
  // the second click goes through.
  Tokens->CreationFee.Amount = 0;
  ClickThroughWindow(form->SaveRectangle);
  EXPECT_EQ(JournalOf("DoCrowdsale").size(), 1u) << "an account without a creation fee creates";
}

// Until an upload ends Save and a new icon are refused. Only the upload's
// own end gives the token its icon: a fee declined or refused, an upload
// refused or failed leaves the icon (and picture) there were; a wait ended
// for another reason once the upload is sent releases nothing.
TEST_F(TokenCreateTest, SaveSendsTheIconShownOnceItsOwnUploadEnds) {
  Tokens->Balances = {{kFeeSymbol, 1000}};
  const struct {
    const char* Case;
    bool Edit;
    const char* Refusal;  // raised by the core's DoAddFile
    // Reports played to the form in order after the icon is chosen. "wait ends" before "accepted"
    // means that the fee was declined and frees the form; after "accepted" the same report must
    // change nothing. "registered" gives the upload its ID 77, and the last step ends that ID in
    // success or failure.
    std::vector<std::string> Steps;
    // 77 is the new upload's ID, 40 the icon the edited token already had, and 0 means no icon.
    const char* Sent;  // the image ID Save sends
  } cases[] = {
      {"declined", false, "", {"wait ends"}, "0"},
      {"refused", false, "limit on the number of uploaded files (20)", {}, "0"},
      {"failed", false, "", {"accepted", "registered", "failed"}, "0"},
      {"an error elsewhere, then done",
       false,
       "",
       {"accepted", "wait ends", "registered", "wait ends", "done"},
       "77"},
      {"done", false, "", {"registered", "done"}, "77"},
      {"edit, declined", true, "", {"wait ends"}, "40"},
      {"edit, failed", true, "", {"accepted", "registered", "failed"}, "40"},
      {"edit, done", true, "", {"accepted", "registered", "done"}, "77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TZTokensTokenCreateForm* form = nullptr;
    if (c.Edit) {
      // ShowChangeICO gets just the number 7, so the token has to be among the core's tokens
      // beforehand.
      Tokens->Icos = {MakeIco(7, "ALP")};
      UI->TUICore::ShowChangeICO(7);
      form = dynamic_cast<TZTokensTokenCreateForm*>(UI->ScreenForm(TScreenSlot::ZTokensTokenCreate));
      ASSERT_NE(form, nullptr);
      // Opening an edit asks for the present icon's picture. Its download is reported as ended
      // first, so that the upload steps start from a settled picture.
      UI->TUICore::DoEndDownloadSymbolImage("ALP", "");
    } else {
      form = ShowCreate();
      ASSERT_NE(form, nullptr);
      Fill(form, "Alpha", "ALP", "1000", "1");
    }
    // What fills the icon's place before the upload: the token's picture in an edit, the
    // placeholder for a new token. In the end either this widget or the preview shows, never both.
    QWidget* before = c.Edit ? static_cast<QWidget*>(form->TokenImage) : form->EmptyTokenImage;
    ASSERT_TRUE(before->isVisibleTo(form));
    Tokens->AddFileRefusal = c.Refusal;
    if (*c.Refusal != 0) {
      // The core's refusal passes through the form to the caller. The form must still have
      // released itself by then, as this case has no steps to do it.
      EXPECT_THROW(Choose(form, MakePicture("icon.png", 16, 0)), Exception);
    } else {
      Choose(form, MakePicture("icon.png", 16, 0));
      EXPECT_TRUE(form->PreviewRectangle->isVisibleTo(form)) << "the icon chosen";
    }
    Tokens->AddFileRefusal.clear();
    Tokens->Journal.clear();
    for (const std::string& step : c.Steps) {
      // Save and a new icon wait while the upload runs.
      const size_t calls = UI->Calls.size();
      // Tried before each step is played, so a step that releases the form too early is caught at
      // the start of the next one. Both clicks must give the same message.
      ClickThroughWindow(form->SaveRectangle);
      ClickThroughWindow(form->UploadRectangle);
      EXPECT_EQ(CallsFrom(calls), (std::vector<std::string>{Message(1079), Message(1079)})) << step;
      if (step == "wait ends") {
        UI->TUICore::WaitCancel();
      } else if (step == "accepted") {
        // A foreign upload is reported ahead of the form's own, and the form must react to its own
        // key alone.
        UI->TUICore::DoAddUploadFile("other");
        UI->TUICore::DoAddUploadFile("upload-1");
      } else if (step == "registered") {
        UI->TUICore::DoUploadFileIdentity("other", 78);
        UI->TUICore::DoUploadFileIdentity("upload-1", 77);
        // The foreign upload ends well while the form's own still runs. Taking this for its own
        // end would free Save too early and could give the token the wrong icon.
        UI->TUICore::DoEndUploadFile(78, true, "");
      } else {
        UI->TUICore::DoEndUploadFile(77, step == "done", "");
      }
    }
    EXPECT_TRUE(form->FUpLoadReady);
    const bool taken = std::string(c.Sent) == "77";
    EXPECT_EQ(form->PreviewRectangle->isVisibleTo(form), taken);
    EXPECT_EQ(before->isVisibleTo(form), !taken);
    Tokens->Journal.clear();
    ClickThroughWindow(form->SaveRectangle);
    const std::vector<std::string> sent = JournalOf(c.Edit ? "SetIcoDetail" : "DoCrowdsale");
    ASSERT_EQ(sent.size(), 1u);
    // The image ID is the entry's last word. The leading space makes the match cover the whole
    // number, so 177 would not pass for 77.
    EXPECT_TRUE(sent[0].ends_with(std::string(" ") + c.Sent)) << sent[0];
    Tokens->EndReports();
  }
}

TEST_F(TokenCreateTest, EditModeChangesOnlyThePriceAndTheIconThenGoesBack) {
  Tokens->Icos = {MakeIco(7, "ALP")};
  Tokens->Balances = {{kFeeSymbol, 1000}};
  UI->TUICore::ShowChangeICO(7);
  auto* form = dynamic_cast<TZTokensTokenCreateForm*>(UI->ScreenForm(TScreenSlot::ZTokensTokenCreate));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ShortNameEdit->text(), "ALP");
  EXPECT_EQ(form->TokenPriceEdit->text(), "0.25");
  for (QLineEdit* edit : {form->CryptoNameEdit, form->ShortNameEdit, form->TotalSupplyEdit})
    EXPECT_FALSE(edit->isEnabled());
  // The edit loads the picture of the token's present icon, whose ID is 40; Save below must send
  // that ID back unchanged, as no new icon is chosen.
  EXPECT_EQ(JournalOf("LoadSymbolImage"), std::vector<std::string>{"LoadSymbolImage ALP 40"});
  // A comma again stands for the decimal point, and the core receives 0.5.
  form->TokenPriceEdit->setText("0,5");
  ClickThroughWindow(form->SaveRectangle);
  EXPECT_EQ(JournalOf("SetIcoDetail"), std::vector<std::string>{"SetIcoDetail ALP 0.5 1 40"});
  EXPECT_EQ(UI->Calls.back(), "Backward");
  EXPECT_TRUE(JournalOf("DoCrowdsale").empty());

  // Shown again, the form is back in create mode and empty.
  UI->TUICore::ShowCreateICO();
  // An empty EditSymbol marks create mode. Were it left over from the edit, the next Save could go
  // to the old token instead of making a new one.
  EXPECT_TRUE(form->EditSymbol.empty());
  EXPECT_TRUE(form->ShortNameEdit->isEnabled());
  EXPECT_TRUE(form->TokenPriceEdit->text().isEmpty());
}

// A new token's Save is busy until its request ends and then says how; an
// edit closes the screen, and toasts tell how it went.
TEST_F(TokenCreateTest, SaveShowsThatTheTokensRequestWentAndHowItEnded) {
  Tokens->Balances = {{kFeeSymbol, 1000}};
  TZTokensTokenCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->SaveStatus->isVisible()) << "nothing sent yet";
  Fill(form, "Alpha", "ALP", "1000", "1");
  ExpectBusyUntilTheRequestEnds(
      *Tokens, [form] { ClickThroughWindow(form->SaveRectangle); }, form->SaveRectangle, form->SaveStatus,
      "DoCrowdsale");
  EXPECT_TRUE(UI->Calls.empty()) << "the screen stays";
  // The next token starts without the last one's end.
  form = ShowCreate();
  EXPECT_FALSE(form->SaveStatus->isVisible());

  Tokens->Icos = {MakeIco(7, "ALP")};
  // The edit is opened inside the action because Save goes back from the screen. The pointer stays
  // good, since one form serves both creating and editing.
  ExpectAnnouncedUntilTheRequestEnds(
      *Tokens, UI->Calls,
      [this, form] {
        UI->TUICore::ShowChangeICO(7);
        ClickThroughWindow(form->SaveRectangle);
        EXPECT_EQ(UI->Calls.back(), "Backward");
      },
      "SetIcoDetail");
}

// Under the network's banner the fields end on a whole row above Save,
// before the request and while its line under Save shows.
TEST_F(TokenCreateTest, TheFieldsEndOnAWholeRowAboveSave) {
  Tokens->Balances = {{kFeeSymbol, 1000}};
  // Set before the form is shown, so the banner already takes its share of the height when the
  // rows are laid out.
  UI->SetNetwork("local", nlohmann::json());
  TZTokensTokenCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  Fill(form, "Alpha", "ALP", "1000", "1");
  QCoreApplication::processEvents();
  EXPECT_EQ(RowsCutAtTheFold(form->VertScrollBox), std::vector<std::string>{}) << "before";
  // A caption shows in the view only with its field.
  const auto inView = [form](const QWidget* row) {
    return row->mapTo(form->VertScrollBox->viewport(), QPoint(0, 0)).y() <
           form->VertScrollBox->viewport()->height();
  };
  EXPECT_EQ(inView(form->TokenPriceLabel), inView(form->TokenPriceEdit));
  ClickThroughWindow(form->SaveRectangle);
  // The status line takes height from the fields. Layout changes travel as posted events and may
  // post more, so several rounds let the rows settle before they are measured.
  for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
  ASSERT_TRUE(form->SaveStatus->isVisible());
  EXPECT_EQ(RowsCutAtTheFold(form->VertScrollBox), std::vector<std::string>{}) << "sending";
}

TEST_F(TokenCreateTest, TheMessageOverlayClosesOnATapAnywhere) {
  TZTokensTokenCreateForm* form = ShowCreate();
  // The frame lives on the stack, so closing must detach it from the form and not delete it; the
  // null parent at the end shows the detaching.
  TZMessageFrame frame;
  frame.StartMessage(form, GetUIText(TUIText::ImageLoadingNotFinished));
  EXPECT_EQ(frame.parentWidget(), form);
  EXPECT_EQ(frame.MessageText->text().toStdString(), GetUIText(TUIText::ImageLoadingNotFinished));
  // A point near the corner stands for anywhere on the overlay. The time advanced next lets the
  // closing finish.
  ClickThroughWindow(&frame, QPoint(5, 5));
  Advance(1);
  EXPECT_EQ(frame.parentWidget(), nullptr);
}

}  // namespace

namespace {

// The administration entry sends three tokens at once: one page shows each
// with its own emblem, name and supply; a page shown anew starts over.
TEST_F(TokenCreateTest, TokensSentTogetherEachShowTheirOwnNamePictureAndSupply) {
  const auto ico = [](const std::string& symbol, const std::string& name, long double supply) {
    Queries::TIco made;
    made.Symbol = symbol;
    made.ShortName = name;
    made.TotalSupply = supply;
    return made;
  };
  // The page is not left between these calls, so the first token fills its main part and the next
  // two are added to FMore, in the order sent.
  UI->TUICore::ShowZTokenCreateCongrat(ico("JXT", "Zentalor coin", 0));
  UI->TUICore::ShowZTokenCreateCongrat(ico("QVX", "Vasqen token", 10000000000.0L));
  UI->TUICore::ShowZTokenCreateCongrat(ico("NUBX", "Zentalor USD", 0));
  auto* page =
      dynamic_cast<TZTokensTokenCreateCongratForm*>(UI->ScreenForm(TScreenSlot::ZTokensTokenCreateCongrat));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SymbolLabel->text(), "JXT");
  EXPECT_EQ(page->TokenNameLabel->text(), "Zentalor coin");
  // A supply of 0 is still written out, and the ten billion of QVX below must appear digit by
  // digit, not with an exponent.
  EXPECT_EQ(page->EmissionLabel->text(), "0 JXT");
  EXPECT_EQ(page->TokenImage->StyleLookup, "wallet_emblem_JXT");
  ASSERT_EQ(page->FMore.size(), 2u);
  const struct {
    std::string Name, Supply, Emblem;
  } rows[] = {{"QVX · Vasqen token", "10000000000 QVX", "wallet_emblem_QVX"},
              {"NUBX · Zentalor USD", "0 NUBX", "wallet_emblem_NUBX"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(page->FMore[i].Name->text().toStdString(), rows[i].Name);
    EXPECT_EQ(page->FMore[i].Supply->text().toStdString(), rows[i].Supply);
    EXPECT_EQ(page->FMore[i].Icon->StyleLookup, rows[i].Emblem);
  }
  // Another screen, then a token of one's own: its page alone.
  ASSERT_NE(ShowCreate(), nullptr);
  EXPECT_FALSE(page->isVisible());
  UI->TUICore::ShowZTokenCreateCongrat(ico("ABC", "Mine", 5));
  EXPECT_EQ(page->SymbolLabel->text(), "ABC");
  EXPECT_TRUE(page->FMore.empty());
}

}  // namespace
