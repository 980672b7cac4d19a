#include "Form.Terminated.h"

#include <QVBoxLayout>

#include "Forms.Palette.h"
#include "UI.AccountFields.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr int kTerminatedLogoSide = 64;

}  // namespace

TTerminatedForm::TTerminatedForm() {
  setWindowTitle("Zentalor");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* rows = nullptr;
  VertScrollBox = MakeVertScrollBox(rows, kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  ControlledScrollBox = VertScrollBox;
  rows->addStretch();
  // The program's mark over the line: the window is the program's, ended.
  AddHeroPicture(rows, "logo_zentalor", kTerminatedLogoSide);
  rows->addSpacing(kSpaceLarge);
  TerminatedLabel = MakeLabel(nullptr, UIText(TUIText::ApplicationTerminated), kTypeTitle, kHeadline);
  TerminatedLabel->setWordWrap(true);
  TerminatedLabel->setAlignment(Qt::AlignCenter);
  rows->addWidget(TerminatedLabel);
  rows->addStretch();
  column->addWidget(VertScrollBox);
}

void TTerminatedForm::SetHeaderOffset(float offset, float) {
  setContentsMargins(0, static_cast<int>(offset), 0, 0);
}

void TTerminatedForm::SetNetworkColors(uint32_t, uint32_t) {}

void RegisterTerminatedScreen() {
  RegisterScreen(TScreenSlot::Terminated, [] { return new TTerminatedForm; });
}
