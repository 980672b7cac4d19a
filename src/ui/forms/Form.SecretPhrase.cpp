#include "Form.SecretPhrase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Forms.Palette.h"
#include "Frame.ToolButton.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kHeaderHeight = 50;

// A grid of `count` placeholder words, four a row.
QWidget* MakeWords(int count, uint32_t fill) {
  auto* words = new TRectangle;
  words->XRadius = words->YRadius = 8;
  words->FillColor = fill;
  words->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* grid = new QGridLayout(words);
  for (int i = 0; i < count; ++i) {
    QLabel* word = MakeLabel(nullptr, QString("word%1").arg(i + 1), kTypeSmall, kHeadline);
    word->setAlignment(Qt::AlignCenter);
    grid->addWidget(word, i / 4, i % 4);
  }
  return words;
}

TClickRectangle* MakeButton(QLabel*& label, TUIText text) {
  auto* button = new TClickRectangle;
  label = SetUpTextButton(button, QString::fromStdString(GetUIText(text)), kAccent, kWhite);
  return button;
}

// Fades `page` between 0 and 1; at the end the page goes to the front when it
// shows and to the back when it has gone.
void SetUpFade(TValueAnimation& animation, TFadeWidget* page, double from, double to) {
  animation.Duration = TSecretPhraseForm::kFadeDuration;
  animation.StartValue = from;
  animation.StopValue = to;
  animation.Setter = [page](double value) { page->SetOpacity(value); };
  animation.OnFinish = [page, to] {
    page->SetOpacity(to);
    if (to >= 1) {
      page->raise();
    } else {
      page->lower();
    }
  };
}

}  // namespace

TSecretPhraseForm::TSecretPhraseForm() {
  setWindowTitle("Zentalor");
  resize(TBaseForm::kWidth, TBaseForm::kHeight);

  // The header comes first, so that Tab reaches Back before the page under it.
  Rectangle8 = new TClickRectangle(this);
  Rectangle8->FillColor = 0;
  auto* header = new QHBoxLayout(Rectangle8);
  header->setContentsMargins(20, 0, 20, 0);
  header->setSpacing(kSpaceTight);
  Image1 = new TPath;
  Image1->Data = KitIcon("back");
  Image1->FillColor = kAccent;
  Image1->setFixedSize(TToolButton::kIconBesideText, TToolButton::kIconBesideText);
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
  header->addWidget(Image1);
  Label5 = MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::Back)), kTypeBody, kAccent);
  Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
  header->addWidget(Label5);
  header->addStretch();
  Rectangle8->OnClick = [this] { Label5Click(); };

  MainRectangle = new TFadeWidget(this);
  auto* first = new QVBoxLayout(MainRectangle);
  first->setContentsMargins(20, kHeaderHeight + 10, 20, 20);
  CreateAccHeaderLabel = AddTextLabel(first, TUIText::PassphraseTitle, kTypeHeadline, kHeadline);
  Label2 = AddTextLabel(first, TUIText::Step1Of2, kTypeBody, kSecondary);
  first->addWidget(MakeWords(kWordCount, kLightPanel));
  Label1 = AddTextLabel(first, TUIText::PassphraseKeepPrivate, kTypeBody, kSecondary);
  Label3 = AddTextLabel(first, TUIText::PassphraseIs15Words, kTypeBody, kSecondary);
  Label4 = AddTextLabel(first, TUIText::ButtonCopy, kTypeBody, kAccent);
  first->addStretch();
  CreateAccRectangle = MakeButton(ScanQRButtonLabel, TUIText::ReadyToContinue);
  CreateAccRectangle->OnClick = [this] { ScanQRButtonLabelClick(); };
  first->addWidget(CreateAccRectangle);

  Rectangle1 = new TFadeWidget(this);
  auto* second = new QVBoxLayout(Rectangle1);
  second->setContentsMargins(0, kHeaderHeight, 0, 0);
  VertScrollBox1 = new TClickRectangle;
  VertScrollBox1->OnClick = [this] { Label6Click(); };
  auto* column = new QVBoxLayout(VertScrollBox1);
  column->setContentsMargins(20, 10, 20, 20);
  Label7 = AddTextLabel(column, TUIText::DialogConfirmation, kTypeHeadline, kHeadline);
  Label9 = AddTextLabel(column, TUIText::Step2Of2, kTypeBody, kSecondary);
  Label8 = AddTextLabel(column, TUIText::PassphraseSelectWordsInOrder, kTypeBody, kSecondary);
  column->addWidget(MakeWords(kWordCount, kWhite));
  Label12 = AddTextLabel(column, TUIText::PassphraseClickWordToAdd, kTypeBody, kSecondary);
  column->addStretch();
  second->addWidget(VertScrollBox1, 1);
  Rectangle2 = MakeButton(Label6, TUIText::ReadyToContinue);
  Rectangle2->OnClick = [this] { Label6Click(); };
  Rectangle2->hide();
  second->addWidget(Rectangle2);
  Rectangle1->SetOpacity(0);
  Rectangle1->lower();

  SetUpFade(Hide1stStageAnimation, MainRectangle, 1, 0);
  SetUpFade(Show1stStageAnimation, MainRectangle, 0, 1);
  SetUpFade(Hide2ndStageAnimation, Rectangle1, 1, 0);
  SetUpFade(Show2ndStageAnimation, Rectangle1, 0, 1);
  // The header stays above the page that came to the front.
  for (TValueAnimation* fade :
       {&Hide1stStageAnimation, &Show1stStageAnimation, &Hide2ndStageAnimation, &Show2ndStageAnimation}) {
    fade->OnFinish = [this, done = fade->OnFinish] {
      done();
      Rectangle8->raise();
    };
  }
  OnKeyUp = [this](uint16_t& key) {
    if (key == kHardwareBackKey) Label5Click();
  };
}

void TSecretPhraseForm::resizeEvent(QResizeEvent*) {
  const QRect area = contentsRect();
  MainRectangle->setGeometry(area);
  Rectangle1->setGeometry(area);
  Rectangle8->setGeometry(area.left(), area.top(), area.width(), kHeaderHeight);
  Rectangle8->raise();
}

void TSecretPhraseForm::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  if (event->type() == QEvent::ContentsRectChange) resizeEvent(nullptr);
}

void TSecretPhraseForm::ScanQRButtonLabelClick() {
  Show2ndStageAnimation.Start();
  Hide1stStageAnimation.Start();
}

void TSecretPhraseForm::Label5Click() {
  if (Rectangle1->Opacity() != 1) {
    close();
    return;
  }
  Show1stStageAnimation.Start();
  Hide2ndStageAnimation.Start();
}

void TSecretPhraseForm::Label6Click() { UI().ShowFaceID(); }

void RegisterSecretPhraseScreen() {
  RegisterScreen(TScreenSlot::SecretPhrase, [] { return new TSecretPhraseForm; });
}
