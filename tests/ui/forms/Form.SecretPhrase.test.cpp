#include "Form.SecretPhrase.h"

#include "AccountFormsTestSupport.h"
#include "Form.AccountCongratulation.h"
#include "Form.FaceID.h"

namespace {

TEST_F(AccountFormsTest, TheSecretPhrasePagesFadeAndBackLeavesFromTheFirst) {
  RegisterSecretPhraseScreen();
  UI->TUICore::ShowSecretPhrase();
  auto* form = Active<TSecretPhraseForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_DOUBLE_EQ(form->Rectangle1->Opacity(), 0);
  Tap(form->CreateAccRectangle);
  Advance(0.25);
  EXPECT_GT(form->Rectangle1->Opacity(), 0);
  EXPECT_LT(form->Rectangle1->Opacity(), 1);
  Advance(0.3);
  EXPECT_DOUBLE_EQ(form->Rectangle1->Opacity(), 1);
  EXPECT_DOUBLE_EQ(form->MainRectangle->Opacity(), 0);
  Tap(form->VertScrollBox1);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowFaceID"}));

  uint16_t back = kHardwareBackKey;
  form->OnKeyUp(back);
  Advance(0.6);
  EXPECT_DOUBLE_EQ(form->MainRectangle->Opacity(), 1);
  EXPECT_TRUE(form->isVisible()) << "back on page 2 returns to page 1";
  Tap(form->Rectangle8);
  EXPECT_FALSE(form->isVisible());
}

// "These 15 words are your passphrase": each page shows as many words.
TEST_F(AccountFormsTest, TheSecretPhrasePagesShowTheFifteenWordsTheyNameAndBackClearsTheNetworkBand) {
  RegisterSecretPhraseScreen();
  UI->TUICore::ShowSecretPhrase();
  auto* form = Active<TSecretPhraseForm>();
  ASSERT_NE(form, nullptr);
  for (QWidget* page :
       {static_cast<QWidget*>(form->MainRectangle), static_cast<QWidget*>(form->Rectangle1)}) {
    int words = 0;
    for (const QLabel* label : page->findChildren<QLabel*>())
      if (label->text().startsWith(QLatin1String("word"))) ++words;
    EXPECT_EQ(words, 15);
  }
  // The network's band lies over the form's top: Back is below it.
  const int top = form->contentsMargins().top();
  ASSERT_GT(top, 0);
  EXPECT_GE(form->Label5->mapTo(form, QPoint(0, 0)).y(), top);
}

// The header's "Back" follows its arrow, both inside the pressable header.
TEST_F(AccountFormsTest, TheSecretPhraseBackShowsItsArrowBeforeItsText) {
  RegisterSecretPhraseScreen();
  UI->TUICore::ShowSecretPhrase();
  auto* form = Active<TSecretPhraseForm>();
  ASSERT_NE(form, nullptr);
  const auto inWindow = [](const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  };
  ASSERT_TRUE(form->Image1->isVisible());
  const QRect arrow = inWindow(form->Image1);
  const QRect text = inWindow(form->Label5);
  EXPECT_LE(arrow.right(), text.left());
  EXPECT_TRUE(inWindow(form->Rectangle8).contains(arrow));
  EXPECT_LT(std::abs(arrow.center().y() - text.center().y()), 2);
}

TEST_F(AccountFormsTest, TheCongratulationAndFaceIDButtonsGoWhereTheySay) {
  RegisterAccountCongratulationScreen();
  RegisterFaceIDScreen();
  UI->TUICore::ShowCongrats();
  auto* congratulation = Active<TAccountCongratulationForm>();
  ASSERT_NE(congratulation, nullptr);
  Tap(congratulation->CreateAccRectangle);
  Tap(congratulation->rctnglBackGrayButton);
  UI->TUICore::ShowFaceID();
  auto* faceID = Active<TFaceIDForm>();
  ASSERT_NE(faceID, nullptr);
  Tap(faceID->CreateAccRectangle);
  EXPECT_EQ(UI->Calls,
            (std::vector<std::string>{"ShowExportPrivateKey", "ShowSelectAccount", "ShowUnderConstruction"}));
}

}  // namespace
