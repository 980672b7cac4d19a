#include "Frame.DEX.Overlay.h"

#include <QMouseEvent>
#include <QPainter>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"

namespace {

constexpr int kOverlayPadding = 20;
constexpr int kMessagePictureSide = 60;

}  // namespace

TDEXOverlayFrame::TDEXOverlayFrame(TUIText buttonText) {
  hide();
  Rectangle1 = new TRectangle(this);
  Rectangle1->FillColor = kWhite;
  Rectangle1->XRadius = Rectangle1->YRadius = kCardRadius;
  auto* column = new QVBoxLayout(Rectangle1);
  column->setContentsMargins(kOverlayPadding, kOverlayPadding, kOverlayPadding, kOverlayPadding);
  column->setSpacing(16);
  Content = new QVBoxLayout;
  Content->setSpacing(12);
  column->addLayout(Content);
  ReturnBackRectangle = new TClickRectangle;
  ReturnBackLabel = SetUpTextButton(ReturnBackRectangle, UIText(buttonText), kLightButton, kAccent);
  ReturnBackRectangle->OnClick = [this] { GuardedCall([this] { Hide(); }); };
  column->addWidget(ReturnBackRectangle);
  ShowAnimation.Duration = kFadeDuration;
  ShowAnimation.StartValue = 0;
  ShowAnimation.StopValue = 1;
  ShowAnimation.Getter = [this] { return Opacity(); };
  ShowAnimation.Setter = [this](double value) { SetOpacity(value); };
  ShowAnimation.OnFinish = [this] {
    if (FFadingOut) GuardedCall([this] { ShowAnimationFinish(); });
  };
}

bool TDEXOverlayFrame::ShowOver(QWidget* form) {
  if (form == nullptr) return false;
  if (parentWidget() != form) {
    Detach();
    setParent(form);
    form->installEventFilter(this);
  }
  setGeometry(form->rect());
  FFadingOut = false;
  ShowAnimation.StopAtCurrent();
  ShowAnimation.Inverse = false;
  FadeIn(ShowAnimation);
  FBackKey.Install(form, [this](uint16_t& key) {
    if (key != kHardwareBackKey) return;
    key = 0;
    Hide();
  });
  Rectangle1->show();
  LayoutPanel();
  setFocus();
  return true;
}

void TDEXOverlayFrame::Hide() {
  if (parentWidget() == nullptr || FFadingOut) return;
  FFadingOut = true;
  ShowAnimation.StopAtCurrent();
  ShowAnimation.Inverse = true;
  ShowAnimation.Start();
}

void TDEXOverlayFrame::ShowAnimationFinish() { Detach(); }

void TDEXOverlayFrame::Detach() {
  FFadingOut = false;
  FBackKey.Restore();
  if (parentWidget() == nullptr) return;
  clearFocus();
  parentWidget()->removeEventFilter(this);
  hide();
  setParent(nullptr);
}

void TDEXOverlayFrame::LayoutPanel() {
  const int w = width() - 2 * kOverlayPadding;
  const int h = Rectangle1->layout()->hasHeightForWidth() ? Rectangle1->layout()->heightForWidth(w)
                                                          : Rectangle1->sizeHint().height();
  Rectangle1->setGeometry(kOverlayPadding, (height() - h) / 2, w, h);
}

void TDEXOverlayFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ArgbColor(kOverlayCover));
}

void TDEXOverlayFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) GuardedCall([this] { Hide(); });
}

bool TDEXOverlayFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    LayoutPanel();
  }
  return TFadeWidget::eventFilter(watched, event);
}

TMessageOverlayFrame::TMessageOverlayFrame(const char* picture, uint32_t textColor)
    : TDEXOverlayFrame(TUIText::Back) {
  Picture = new TImagePanel(nullptr, picture);
  Picture->setFixedSize(kMessagePictureSide, kMessagePictureSide);
  Content->addWidget(Picture, 0, Qt::AlignHCenter);
  MessageText = MakeLabel(nullptr, {}, kTypeButton, textColor);
  MessageText->setAlignment(Qt::AlignHCenter);
  MessageText->setWordWrap(true);
  Content->addWidget(MessageText);
}

void TMessageOverlayFrame::ShowMessage(TForm* form, const std::string& message) {
  if (form == nullptr) return;
  // The messages part their paragraphs with carriage returns, which a label
  // would show as blanks.
  MessageText->setText(QString::fromStdString(message).replace('\r', '\n'));
  ShowOver(form);
}
