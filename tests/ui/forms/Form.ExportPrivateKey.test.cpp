#include "Form.ExportPrivateKey.h"

#include <QScrollBar>

#include "KeyFormsTestSupport.h"
#include "Lib.Folders.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UiTestSupport.h"

namespace {

class ExportFormTest : public KeyFormsTest {
 protected:
  void SetUp() override {
    KeyFormsTest::SetUp();
    RegisterExportPrivateKeyScreen();
    UI->TUICore::ShowExportPrivateKey();
    Form = Active<TExportPrivateKeyForm>();
    ASSERT_NE(Form, nullptr);
  }
  void TypePin(const QString& pin) { KeyFormsTest::TypePin(Form->edtPin, pin); }
  void Generate(const QString& pin) {
    TypePin(pin);
    Tap(Form->rctnglBackExport);
  }
  bool FirstLook() const {
    return Form->MemoKey->toPlainText().isEmpty() && Form->edtPin->text().isEmpty() &&
           Form->lblBtnExport->text() == UIText(TUIText::ButtonGenerate) && Form->Label2->isVisibleTo(Form) &&
           !Form->Rectangle1->isVisibleTo(Form) && !Form->Rectangle2->isVisibleTo(Form) &&
           Form->MemoKey->height() == 63 && Form->Rectangle3->height() == 103 &&
           !Form->rctnglBackExport->isEnabled();
  }

  TExportPrivateKeyForm* Form = nullptr;
};

TEST_F(ExportFormTest, ThePinTakesUpToEightDigitsAndGenerateNeedsFour) {
  const struct {
    const char* Typed;
    const char* Kept;
    bool Enabled;
  } cases[] = {
      {"", "", false},
      {"123", "123", false},
      {"1234", "1234", true},
      {"12a4", "124", false},
      {"12 -3.", "123", false},
      {"12345678", "12345678", true},
      {"123456789", "12345678", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TypePin(c.Typed);
    EXPECT_EQ(Form->edtPin->text().toStdString(), c.Kept);
    EXPECT_EQ(Form->rctnglBackExport->isEnabled(), c.Enabled);
    EXPECT_EQ(Form->edtPin->echoMode(), QLineEdit::Password);
  }
  // Three digits: a tap on Generate asks nothing.
  TypePin("123");
  Tap(Form->rctnglBackExport);
  EXPECT_EQ(Keys->CallCount("ExportPrivateKey"), 0u);
}

TEST_F(ExportFormTest, GenerateShowsTheKeyTextInLinesOf32AndTheMemoGrows21PerLine) {
  Generate("1234");
  ASSERT_EQ(Keys->CallCount("ExportPrivateKey 1234"), 1u);
  const QStringList lines = Form->MemoKey->toPlainText().split('\n');
  ASSERT_GT(lines.size(), 1);
  for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 32) << i;
  EXPECT_LE(lines.back().size(), 32);
  EXPECT_EQ(Form->MemoLineCount(), lines.size());
  EXPECT_EQ(Form->MemoKey->height(), 21 * lines.size());
  EXPECT_EQ(Form->Rectangle3->height(), Form->MemoKey->height() + 37);
  // The whole text shows at the default window: no line hides behind the
  // memo's bottom or right edge.
  Form->resize(346, 614);
  QCoreApplication::processEvents();
  EXPECT_LE(Form->MemoKey->document()->size().height(), Form->MemoKey->viewport()->height());
  for (const QString& line : lines)
    EXPECT_LE(Form->MemoKey->fontMetrics().horizontalAdvance(line), Form->MemoKey->viewport()->width())
        << line.toStdString() << " in " << Form->MemoKey->font().family().toStdString() << " "
        << Form->MemoKey->font().pixelSize();
  EXPECT_EQ(Form->lblBtnExport->text(), UIText(TUIText::GenerateAgain));
  EXPECT_FALSE(Form->Label2->isVisibleTo(Form));
  EXPECT_TRUE(Form->Rectangle1->isVisibleTo(Form));
  EXPECT_TRUE(Form->Rectangle2->isVisibleTo(Form));
}

// In both languages, before and after a generation, the card ends its
// padding under the last thing it holds and Skip shows whole a gap under it
// at the default window, with no button cut by the view's edges.
class ExportLooksTest : public ExportFormTest, public testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    SetUILanguage(GetParam());
    ExportFormTest::SetUp();
    Form->resize(346, 614);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    ExportFormTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  void ExpectFinished(const char* look) {
    SCOPED_TRACE(look);
    int bottom = 0;
    for (QWidget* piece : Form->rctnglBackPin->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (piece->isVisibleTo(Form)) bottom = std::max(bottom, piece->geometry().bottom() + 1);
    EXPECT_EQ(Form->rctnglBackPin->height() - bottom, kKeyCardPadding);
    EXPECT_EQ(Form->rctnglBackSkip->y() - (Form->rctnglBackPin->geometry().bottom() + 1), kKeyCardGap);
    QWidget* viewport = Form->VertScrollBox->viewport();
    for (QWidget* button :
         {static_cast<QWidget*>(Form->rctnglBackExport), static_cast<QWidget*>(Form->Rectangle1),
          static_cast<QWidget*>(Form->Rectangle2), static_cast<QWidget*>(Form->rctnglBackSkip)}) {
      if (!button->isVisibleTo(Form)) continue;
      const QRect place(button->mapTo(viewport, QPoint(0, 0)), button->size());
      EXPECT_TRUE(viewport->rect().contains(place) || !viewport->rect().intersects(place))
          << button->objectName().toStdString() << " at " << place.top() << ".." << place.bottom();
      if (button == Form->rctnglBackSkip) {
        EXPECT_TRUE(viewport->rect().contains(place)) << "Skip";
      }
    }
  }
};

TEST_P(ExportLooksTest, TheCardEndsUnderWhatItHoldsAndSkipFollowsInView) {
  ExpectFinished("before");
  Generate("1234");
  QCoreApplication::processEvents();
  ExpectFinished("after");
}

INSTANTIATE_TEST_SUITE_P(Languages, ExportLooksTest, testing::Values(kUILanguageEnglish, kUILanguageRussian));

// The text on the screen is what another device reads back with the PIN: the
// real cipher and Base64, line breaks and all.
TEST_F(ExportFormTest, TheTextShownDecryptsWithItsPinToTheKey) {
  for (const char* pin : {"1234", "00000000", "9081726"}) {
    SCOPED_TRACE(pin);
    Generate(pin);
    const std::string text = Form->MemoKey->toPlainText().toStdString();
    EXPECT_TRUE(IsBase64Text(text));
    EXPECT_EQ(DecryptBytes(DecodeHexOrBase64(text), pin), Keys->Key);
    EXPECT_NE(DecryptBytes(DecodeHexOrBase64(text), "1235"), Keys->Key);
  }
}

TEST_F(ExportFormTest, SaveOffersExportPkWithTheTextAndShareHandsOverTheText) {
  Generate("1234");
  const std::string text = Form->MemoKey->toPlainText().toStdString();
  Tap(Form->Rectangle2);
  Tap(Form->Rectangle1);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{
                           "ShowSaveFile */* " + TFolder::GetSharedDocumentsPath() + " export.pk " + text,
                           "ShowShareText " + text}));
  Tap(Form->rctnglBackSkip);
  EXPECT_EQ(UI->Calls.back(), "Backward");
}

TEST_F(ExportFormTest, ARefusalKeepsTheKeyShownBefore) {
  Generate("1234");
  const QString before = Form->MemoKey->toPlainText();
  const int height = Form->MemoKey->height();
  Keys->Key.clear();
  Generate("5678");
  EXPECT_EQ(Refusals, std::vector<std::string>{"indefinite private key"});
  EXPECT_EQ(Form->MemoKey->toPlainText(), before);
  EXPECT_EQ(Form->MemoKey->height(), height);
}

TEST_F(ExportFormTest, ShowingAgainAndClosingEmptyPinAndKey) {
  const struct {
    const char* Case;
    std::function<void(TExportPrivateKeyForm*)> Leave;
  } cases[] = {
      {"shown again", [this](TExportPrivateKeyForm*) { UI->TUICore::ShowExportPrivateKey(); }},
      {"closed", [](TExportPrivateKeyForm* form) { form->close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    UI->TUICore::ShowExportPrivateKey();
    Form->resize(346, 300);
    Generate("1234");
    Form->VertScrollBox->verticalScrollBar()->setValue(Form->VertScrollBox->verticalScrollBar()->maximum());
    ASSERT_FALSE(FirstLook());
    c.Leave(Form);
    EXPECT_TRUE(FirstLook());
    EXPECT_EQ(Form->VertScrollBox->verticalScrollBar()->value(), 0);
  }
}

TEST_F(ExportFormTest, NoButtonReactsWhileTheScrollBoxGlides) {
  Generate("1234");
  Form->resize(346, 300);
  QCoreApplication::processEvents();
  const auto reactions = [this] {
    return UI->Calls.size() + Keys->CallCount("ExportPrivateKey") + Keys->CallCount("TextToBytes");
  };
  const size_t before = reactions();
  for (TClickRectangle* button :
       {Form->rctnglBackExport, Form->Rectangle1, Form->Rectangle2, Form->rctnglBackSkip}) {
    // A touch during the glide goes to the scroll box (the base form's
    // rule); the keyboard presses the button itself.
    StartGlide(*Form->VertScrollBox, Clock);
    ASSERT_TRUE(IsScrollMoving(Form->VertScrollBox));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
  }
  EXPECT_EQ(reactions(), before) << testing::PrintToString(UI->Calls);
  // Once the glide has ended the keyboard reaches the button again.
  Advance(20);
  ASSERT_TRUE(WaitForGlideEnd(*Form->VertScrollBox));
  QTest::keyClick(Form->rctnglBackSkip, Qt::Key_Space);
  EXPECT_EQ(UI->Calls.back(), "Backward");
}

}  // namespace
