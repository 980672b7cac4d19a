#include "Frame.PickerView.h"

TPickerViewFrame::TPickerViewFrame(QWidget* parent) : QWidget(parent) {
  MultiView1 = new QWidget(this);
  MultiView1->setAutoFillBackground(true);
  MultiView1->hide();
}

void TPickerViewFrame::ShowFrame(TForm* form, QWidget* control, bool fullScreen) {
  if (form == nullptr) return;
  FForm = form;
  FKeyUp.Install(form, [this](uint16_t& key) { FrameKeyUp(key); });
  setParent(form);
  setGeometry(form->rect());
  show();
  raise();
  const int height = fullScreen ? form->contentsRect().height() - 40 : control->height();
  MultiView1->setGeometry(0, this->height() - height, width(), height);
  control->setParent(MultiView1);
  control->setGeometry(MultiView1->rect());
  control->show();
  MultiView1->show();
  ViewControl = control;
}

bool TPickerViewFrame::IsShowFrame(const QWidget* control) const {
  return control != nullptr && control == ViewControl && MultiView1->isVisible();
}

void TPickerViewFrame::Close() {
  if (!MultiView1->isVisible()) return;
  MultiView1->hide();
  MultiView1Hidden();
}

void TPickerViewFrame::MultiView1Hidden() {
  FKeyUp.Restore();
  ClearFormFocus(FForm);
  // Hidden, not unparented: whoever owns the frame and the content keeps them.
  hide();
  if (ViewControl) ViewControl->hide();
  ViewControl = nullptr;
}

void TPickerViewFrame::FrameKeyUp(uint16_t& key) {
  if (key != kHardwareBackKey || FKeyboardVisible) return;
  key = 0;
  Close();
}
