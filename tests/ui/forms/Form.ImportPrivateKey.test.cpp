#include "Form.ImportPrivateKey.h"

#include <QScrollBar>
#include <nlohmann/json.hpp>

#include "KeyFormsTestSupport.h"
#include "Lib.UIText.h"
#include "UI.PlatformServices.h"
#include "UiTestSupport.h"

namespace {

class ImportFormTest : public KeyFormsTest {
 protected:
  void SetUp() override {
    KeyFormsTest::SetUp();
    RegisterImportPrivateKeyScreen();
    UI->TUICore::ShowImportPrivateKey();
    Form = Active<TImportPrivateKeyForm>();
    ASSERT_NE(Form, nullptr);
  }
  void Paste(const QString& text) {
    Form->MemoKey->setFocus();
    Form->MemoKey->selectAll();
    Form->MemoKey->insertPlainText(text);
  }
  void TypePin(const QString& pin) { KeyFormsTest::TypePin(Form->edtPin, pin); }
  bool Waiting() const { return Form->rctnglBackExport->Waiting(); }

  TImportPrivateKeyForm* Form = nullptr;
};

// The text another device exported, read back here with its PIN: the real
// cipher and Base64, as the export screen shows it or as a file holds it.
TEST_F(ImportFormTest, AnExportedTextImportsWithItsPin) {
  const std::string exported = Keys->ExportPrivateKey("1234");
  const struct {
    const char* Case;
    std::string Text;
  } cases[] = {
      {"as exported, CR LF", exported},
      {"lines joined by LF",
       [&] {
         std::string text = exported;
         std::erase(text, '\r');
         return text;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    UI->TUICore::ShowImportPrivateKey();
    Keys->Imported.clear();
    Paste(QString::fromStdString(c.Text));
    TypePin("1234");
    Tap(Form->rctnglBackExport);
    EXPECT_EQ(Keys->Imported, Keys->Key);
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(Refusals.empty());
  }
}

TEST_F(ImportFormTest, AnEmptyMemoDisablesImportAndOneCharacterEnablesIt) {
  // The empty box says what goes in it, and a caption over it names it.
  EXPECT_EQ(Form->MemoKey->placeholderText().toStdString(), GetUIText(TUIText::EnterPrivateKey));
  EXPECT_EQ(Form->lblPrivateKey->text().toStdString(), GetUIText(TUIText::YourPrivateKey));
  EXPECT_TRUE(Form->lblPrivateKey->isVisibleTo(Form));
  EXPECT_LT(Form->lblPrivateKey->mapTo(Form, QPoint(0, Form->lblPrivateKey->height())).y(),
            Form->Rectangle1->mapTo(Form, QPoint()).y());
  const struct {
    const char* Memo;
    bool Enabled;
  } cases[] = {{"", false}, {"a", true}, {"", false}, {"QUJD\nREVG", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Memo);
    Paste(c.Memo);
    EXPECT_EQ(Form->rctnglBackExport->isEnabled(), c.Enabled);
  }
  // Emptied, the memo empties the PIN too; Import asks nothing.
  TypePin("1234");
  Paste("");
  EXPECT_TRUE(Form->edtPin->text().isEmpty());
  Tap(Form->rctnglBackExport);
  EXPECT_EQ(Keys->CallCount("ImportPrivateKey"), 0u);
}

TEST_F(ImportFormTest, ALoadedFileFillsTheMemoAndPlainWordsAreRefusedWithTheMemoKept) {
  Keys->Files = {{"/keys/export.pk", "QUJD\r\nREVG"}, {"/keys/words.txt", "plain words, not a key"}};
  Tap(Form->Rectangle4);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowOpenFile */* 300"});
  const struct {
    const char* File;
    int32_t Tag;
    const char* Memo;
    std::vector<std::string> Refused;
  } cases[] = {
      {"/keys/export.pk", 300, "QUJD\nREVG", {}},
      {"/keys/words.txt", 300, "QUJD\nREVG", {GetUIText(TUIText::UnknownFileFormat)}},
      {"/keys/words.txt", 301, "QUJD\nREVG", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.Tag));
    Refusals.clear();
    // The desktop's dialog answers with the file, for the tag it was opened with.
    SetFileDialogRunner([&c](TFileDialogKind, const std::string&, const std::string&, const std::string&) {
      return std::optional<std::string>(c.File);
    });
    UI->TUICore::ShowOpenFile("*/*", c.Tag);
    QCoreApplication::processEvents();
    SetFileDialogRunner({});
    EXPECT_EQ(Form->MemoKey->toPlainText().toStdString(), c.Memo);
    EXPECT_EQ(Refusals, c.Refused);
  }
  EXPECT_EQ(Keys->CallCount("ReadKeyFile"), 2u);
  EXPECT_TRUE(Form->rctnglBackExport->isEnabled());
}

TEST_F(ImportFormTest, ARefusalEndsTheWaitThroughWaitCancelWithTheFieldsKept) {
  Paste("plain words, not a key");
  TypePin("1234");
  Tap(Form->rctnglBackExport);
  EXPECT_EQ(Refusals, std::vector<std::string>{GetUIText(TUIText::UnknownDataFormat)});
  // The core's handler ends the wait with the screens' WaitCancel.
  ASSERT_TRUE(Waiting());
  UI->TUICore::WaitCancel();
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(Form->MemoKey->toPlainText(), "plain words, not a key");
  EXPECT_EQ(Form->edtPin->text(), "1234");
}

TEST_F(ImportFormTest, WhileWaitingNeitherButtonsNorFieldsTakeInput) {
  Paste(QString::fromStdString(Keys->ExportPrivateKey("1234")));
  TypePin("1234");
  Tap(Form->rctnglBackExport);
  ASSERT_TRUE(Waiting());
  EXPECT_TRUE(Form->rctnglBackExport->Circle->isVisibleTo(Form));
  Tap(Form->rctnglBackExport);
  Tap(Form->Rectangle4);
  QTest::keyClicks(Form->edtPin, "99");
  QTest::keyClicks(Form->MemoKey, "x");
  EXPECT_EQ(Keys->CallCount("ImportPrivateKey"), 1u);
  EXPECT_TRUE(UI->Calls.empty());
  EXPECT_EQ(Form->edtPin->text(), "1234");
}

TEST_F(ImportFormTest, ShowingAgainStartsEmptyAtTheTopAndNotWaiting) {
  Form->resize(346, 300);
  Paste("QUJD");
  TypePin("1234");
  Tap(Form->rctnglBackExport);
  Form->VertScrollBox->verticalScrollBar()->setValue(Form->VertScrollBox->verticalScrollBar()->maximum());
  ASSERT_GT(Form->VertScrollBox->verticalScrollBar()->value(), 0);
  Form->hide();
  UI->TUICore::ShowImportPrivateKey();
  EXPECT_TRUE(Form->MemoKey->toPlainText().isEmpty());
  EXPECT_TRUE(Form->edtPin->text().isEmpty());
  EXPECT_FALSE(Waiting());
  EXPECT_FALSE(Form->rctnglBackExport->isEnabled());
  EXPECT_EQ(Form->VertScrollBox->verticalScrollBar()->value(), 0);
  Tap(Form->rctnglBackSkip);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"Backward"});
}

// An import abandoned (Skip) or refused and then left: the hidden screen
// keeps neither the key text nor its PIN.
TEST_F(ImportFormTest, LeavingTheScreenEmptiesTheKeyTextAndThePin) {
  const std::pair<const char*, bool> cases[] = {{"abandoned", false}, {"refused", true}};
  for (const auto& [name, refused] : cases) {
    SCOPED_TRACE(name);
    UI->TUICore::ShowImportPrivateKey();
    Paste(QString::fromStdString(Keys->ExportPrivateKey("1234")));
    TypePin("1234");
    if (refused) {
      Form->edtPin->clear();
      TypePin("9999");
      Tap(Form->rctnglBackExport);
      UI->TUICore::WaitCancel();
    }
    Form->hide();
    EXPECT_TRUE(Form->MemoKey->toPlainText().isEmpty());
    EXPECT_TRUE(Form->edtPin->text().isEmpty());
  }
}

// Under the network's banner at the window's size the empty screen fits
// whole: nothing scrolls and no scroll indicator shows.
TEST_F(ImportFormTest, TheEmptyScreenFitsTheWindowWithNothingToScroll) {
  UI->SetNetwork("local", nlohmann::json());
  Form->resize(346, 614);
  Form->show();
  for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
  ASSERT_GT(Form->contentsRect().top(), 0);
  EXPECT_EQ(Form->VertScrollBox->verticalScrollBar()->maximum(), 0);
  EXPECT_FALSE(Form->VertScrollBox->Indicator()->isVisible());
}

}  // namespace
