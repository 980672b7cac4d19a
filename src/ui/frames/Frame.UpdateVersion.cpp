/*
 * Covers a host form with a veil and a message card, and moves itself between its owner and that
 * form. DoUpdate reparents the frame, watches the form's resizes, hooks the key handling and
 * starts the fade in; Hide hands the focus back and runs the same animation in reverse. The hooks
 * stay until that run ends, when ShowAnimationFinish removes them and returns the frame to its
 * owner.
 */
#include "Frame.UpdateVersion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"

namespace {

// A centred label of font size 18 on a button rectangle.
QLabel* AddButtonLabel(TClickRectangle* button, const QString& text, uint32_t color) {
  QLabel* label = MakeLabel(button, text, kTypeButton, color);
  label->setAlignment(Qt::AlignCenter);
  // Presses pass through the label to the button beneath it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(label);
  auto* layout = new QVBoxLayout(button);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  return label;
}

TClickRectangle* MakeButton(uint32_t fill) {
  auto* button = new TClickRectangle;
  button->FillColor = fill;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(50);
  return button;
}

}  // namespace

TUpdateVersionFrame::TUpdateVersionFrame(QWidget* owner) : TFadeWidget(owner), FOwner(owner) {
  // Made before the card, so it stays beneath it; it is in no layout, and FitToForm sizes it by
  // hand.
  Rectangle2 = new TRectangle(this);
  Rectangle2->FillColor = kDialogVeil;
  Rectangle2->setAttribute(Qt::WA_TransparentForMouseEvents);
  Rectangle1 = new TRectangle;
  Rectangle1->FillColor = kWhite;
  Rectangle1->XRadius = Rectangle1->YRadius = kPanelRadius;
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  frameLayout->addStretch();
  frameLayout->addWidget(Rectangle1);
  frameLayout->addStretch();

  auto* card = new QVBoxLayout(Rectangle1);
  card->setContentsMargins(20, 30, 20, 30);
  card->setSpacing(0);
  LogoPanel = new TImagePanel(nullptr, "logo_zentalor2");
  LogoPanel->setFixedHeight(60);
  card->addWidget(LogoPanel);
  MessageText = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  MessageText->setAlignment(Qt::AlignCenter);
  MessageText->setContentsMargins(8, 10, 8, 20);
  card->addWidget(MessageText);
  UpdateButtonRectangle = MakeButton(kAccent);
  UpdateButtonTextLabel = AddButtonLabel(UpdateButtonRectangle, "Update", kWhite);
  card->addWidget(UpdateButtonRectangle);
  card->addSpacing(10);
  BackRectangle = MakeButton(kLightPanel);
  BackLabel = AddButtonLabel(BackRectangle, QString::fromStdString(GetUIText(TUIText::Back)), kAccent);
  card->addWidget(BackRectangle);

  ShowAnimation.Duration = kFadeDuration;
  ShowAnimation.StartValue = 0;
  ShowAnimation.StopValue = 1;
  ShowAnimation.Setter = [this](double value) { SetOpacity(value); };
  ShowAnimation.OnFinish = [this] { ShowAnimationFinish(); };
  // Explicitly hidden, so that showing the owner does not bring the notice up with it.
  hide();
}

void TUpdateVersionFrame::DoUpdate(QWidget* form, const QString& text) {
  if (Form) Form->removeEventFilter(this);
  // A second call on the same form while the notice is open keeps the first record, since the
  // focus may by then be inside the notice.
  if (form != nullptr && (form != Form || FReturnFocus.isNull())) FReturnFocus = FocusToReturn(form, this);
  Form = form;
  if (form == nullptr) return;
  // The owner keeps the frame when it is attached to another form.
  setParent(form);
  form->installEventFilter(this);
  // The texts break lines with CR, which a label does not.
  MessageText->setText(QString(text).replace(QChar(0x0D), QChar(0x0A)));
  FitToForm();
  FadeIn(ShowAnimation);
  Rectangle1->show();
  FKeyUp.Install(this, [this](uint16_t& key) {
    if (key != kHardwareBackKey) return;
    // The key is a reference: zeroing it takes Back away from the caller, while other codes stay
    // as they are.
    key = 0;
    Hide();
  });
  setFocus();
}

void TUpdateVersionFrame::Hide() {
  if (Form != nullptr && !isHidden()) ReturnFocus(FReturnFocus.data(), this);
  // Cleared so that the next DoUpdate records the focus afresh, even on the same form.
  FReturnFocus = nullptr;
  ShowAnimation.Inverse = true;
  ShowAnimation.Start();
}

void TUpdateVersionFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Hide();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    UpdateButtonRectangle->Click();
    return;
  }
  TFadeWidget::keyPressEvent(event);
}

void TUpdateVersionFrame::CloseForLock() {
  if (Form == nullptr || isHidden()) return;
  Hide();
  ShowAnimation.Stop();
}

void TUpdateVersionFrame::ShowAnimationFinish() {
  // Also runs at the end of the fade in, when the frame has to stay attached.
  if (!ShowAnimation.Inverse) return;
  // The focus went back when the fade began; only none may stay in here.
  if (QWidget* focused = FormOf(this)->focusWidget(); focused != nullptr && isAncestorOf(focused))
    focused->clearFocus();
  FKeyUp.Restore();
  if (Form) Form->removeEventFilter(this);
  hide();
  // Under its owner again, the frame is no longer deleted along with the form.
  setParent(FOwner);
}

bool TUpdateVersionFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Form && event->type() == QEvent::Resize) FitToForm();
  return TFadeWidget::eventFilter(watched, event);
}

// Needs Form to be set, as both callers ensure. activate() places the card now instead of on a
// later turn of the event loop.
void TUpdateVersionFrame::FitToForm() {
  setGeometry(Form->rect());
  Rectangle2->setGeometry(rect());
  layout()->activate();
}
