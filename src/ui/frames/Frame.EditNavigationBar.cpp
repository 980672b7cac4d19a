/*
 * Stacks a normal and an edit bar of equal size under one shared caption and fades between them. A
 * click informs the delegate first and then goes to SetEditMode, which changes the flag, switches
 * the buttons, reports the change and starts the animation. Each animation step sets both
 * opacities and passes the progress on. The delegate is optional and is checked before each call.
 */
#include "Frame.EditNavigationBar.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

// Qt's attribute means the opposite of a hit test: set, it lets the mouse pass through the
// control, hence the negation.
void SetHitTest(QWidget* control, bool value) {
  control->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

}  // namespace

TEditNavigationBarFrame::TEditNavigationBarFrame(QWidget* parent) : QWidget(parent) {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  NavigationBar = new TNavigationTextBarFrame(this);
  EditNavigationBar = new TNavigationTextBarFrame(this);
  for (TNavigationTextBarFrame* bar : {NavigationBar, EditNavigationBar}) {
    bar->LogoPanel->setVisible(false);
    bar->ActionButton->Text->setVisible(true);
    bar->ActionButton->Text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  NavigationBar->ActionButton->setFixedWidth(96);
  NavigationBar->ActionButton->Text->setText(QString::fromStdString(GetUIText(TUIText::Edit)));
  NavigationBar->ActionButton->OnClick = [this] { OnEditClick(); };
  // Without its icon, the back button of the edit bar shows only the cancel text.
  EditNavigationBar->BackButton->Image->StyleLookup.clear();
  EditNavigationBar->BackButton->Text->setText(QString::fromStdString(GetUIText(TUIText::ButtonCancel)));
  SetLabelColor(EditNavigationBar->BackButton->Text, kCancelText);
  EditNavigationBar->BackButton->OnClick = [this] { OnCancelClick(); };
  EditNavigationBar->ActionButton->setFixedWidth(88);
  EditNavigationBar->ActionButton->Text->setText(QString::fromStdString(GetUIText(TUIText::ButtonReady)));
  EditNavigationBar->ActionButton->OnClick = [this] { OnReadyClick(); };
  // Matches the initial mode, in which the normal bar is the visible one.
  EditNavigationBar->SetOpacity(0);
  // The kit top bar's caption, drawn once over both bars so that it stays
  // while they cross-fade.
  Caption = MakeLabel(this, {}, kTypeButton, kTextPrimary);
  SetTextWeightMedium(Caption);
  Caption->setAlignment(Qt::AlignCenter);
  // The caption covers the whole bar, so it must let clicks through to the buttons beneath.
  Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  FloatAnimation1.Duration = kFadeDuration;
  FloatAnimation1.OnProcess = [this] { FloatAnimation1Process(); };
  FloatAnimation1.OnFinish = [this] {
    if (FDelegate != nullptr) FDelegate->AnimationFinish();
  };
  // Run once here so that the edit bar, created last and thus on top, goes behind the normal one
  // and its buttons do not react.
  UpdateButtonStates();
}

void TEditNavigationBarFrame::resizeEvent(QResizeEvent*) {
  NavigationBar->setGeometry(rect());
  EditNavigationBar->setGeometry(rect());
  Caption->setGeometry(rect());
}

void TEditNavigationBarFrame::OnEditClick() {
  // The delegate is told while InEditMode still returns false; ChangeMode follows once it returns
  // true.
  if (FDelegate != nullptr) FDelegate->EditClick();
  SetEditMode(true);
}

void TEditNavigationBarFrame::OnCancelClick() {
  if (FDelegate != nullptr) FDelegate->CancelClick();
  SetEditMode(false);
}

void TEditNavigationBarFrame::OnReadyClick() {
  if (FDelegate != nullptr) FDelegate->ReadyClick();
  SetEditMode(false);
}

void TEditNavigationBarFrame::SetEditMode(bool value) {
  // Setting the present mode again neither notifies the delegate nor replays the fade.
  if (value == FInEditMode) return;
  FInEditMode = value;
  // Leaving edit mode plays the same fade backwards. The direction has to be set before Start.
  FloatAnimation1.Inverse = !value;
  // Done before the fade, so the outgoing bar's buttons stop reacting at once and not only when it
  // has vanished.
  UpdateButtonStates();
  if (FDelegate != nullptr) FDelegate->ChangeMode();
  FloatAnimation1.Start();
}

void TEditNavigationBarFrame::UpdateButtonStates() {
  SetHitTest(NavigationBar->BackButton, !FInEditMode);
  SetHitTest(NavigationBar->ActionButton, !FInEditMode);
  SetHitTest(EditNavigationBar->BackButton, FInEditMode);
  SetHitTest(EditNavigationBar->ActionButton, FInEditMode);
  // The bar in front is the one whose buttons react.
  (FInEditMode ? EditNavigationBar : NavigationBar)->raise();
  // Raising a bar puts it above the caption too, so the caption has to be raised after it.
  Caption->raise();
}

void TEditNavigationBarFrame::FloatAnimation1Process() {
  const double opacity = FloatAnimation1.NormalizedTime();
  // The two opacities add up to 1: at a normalised time of 0.25 the normal bar is at 0.75 and the
  // edit bar at 0.25.
  NavigationBar->SetOpacity(1 - opacity);
  EditNavigationBar->SetOpacity(opacity);
  if (FDelegate != nullptr) FDelegate->AnimationProcess(static_cast<float>(opacity));
}
