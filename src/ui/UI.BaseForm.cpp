#include "UI.BaseForm.h"

#include "UI.Application.h"
#include "UI.FormHost.h"

namespace {

// The diversion both base classes share: the glide's scroll box takes the
// touch, and the root's captured control is let go.
QWidget* Divert(TScrollBox* box, TForm* root, QPoint screenPoint) {
  if (!IsScrollMoving(box) || !box->PointInObject(screenPoint)) return nullptr;
  if (root != nullptr && root->CapturedControl() != nullptr && root->CapturedControl() != box) {
    root->ReleaseCapturedControl();
  }
  return box;
}

}  // namespace

bool IsScrollMoving(const TScrollBox* box) { return box != nullptr && box->Flinging(); }

TBaseForm::TBaseForm(QWidget* parent) : TForm(parent) {
  setWindowTitle("Form1");
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  resize(kWidth, kHeight);
}

QWidget* TBaseForm::ObjectAtPoint(QPoint screenPoint) {
  if (QWidget* box = Divert(GetControlledScrollBox(), this, screenPoint)) return box;
  return TForm::ObjectAtPoint(screenPoint);
}

TBaseFrame::TBaseFrame(QWidget* parent) : QWidget(parent) { resize(kWidth, kHeight); }

QWidget* TBaseFrame::DivertAt(QPoint screenPoint) {
  // A frame not yet placed on a form never diverts.
  auto* root = dynamic_cast<TForm*>(FormOf(this));
  if (parentWidget() == nullptr || root == nullptr) return nullptr;
  return Divert(GetControlledScrollBox(), root, screenPoint);
}
