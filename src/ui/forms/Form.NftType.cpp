#include "Form.NftType.h"

#include <QEvent>
#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

constexpr int kTypePictureSide = 64;

TClickRectangle* MakeTypePanel(const char* style, int text, TImagePanel*& image, QLabel*& label) {
  auto* panel = new TClickRectangle;
  panel->FillColor = kWhite;
  panel->XRadius = panel->YRadius = kCardRadius;
  panel->setMinimumHeight(150);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 20, 16, 20);
  column->setSpacing(12);
  image = new TImagePanel(nullptr, style);
  image->setFixedSize(kTypePictureSide, kTypePictureSide);
  image->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(image, 0, Qt::AlignHCenter);
  label = MakeLabel(nullptr, UIText(text), 18, kHeadline);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(label);
  column->addWidget(label);
  return panel;
}

void SetUpFade(TValueAnimation& fade, QWidget* panel) {
  fade.Duration = TNftTypeForm::kFadeDuration;
  fade.StartValue = 1;
  fade.StopValue = TNftTypeForm::kPressedOpacity;
  fade.Setter = [panel](double value) { ApplyOpacity(panel, value); };
}

}  // namespace

TNftTypeForm::TNftTypeForm() {
  resize(kWidth, kHeight);
  QVBoxLayout* column = MakePageColumn(this);
  SetWindowColor(this, kBackground);
  AddActionsBar(column, "logo_nft");
  QVBoxLayout* rows = nullptr;
  TScrollBox* box = MakeClearScrollBox(rows, kScreenMargin, 0, kScreenMargin, kScreenMargin);
  rows->setSpacing(16);
  ControlledScrollBox = box;
  column->addWidget(box, 1);
  lbNftName = AddWrappedLabel(rows, UIText(750), 32, kHeadline);
  SetTextWeightMedium(lbNftName);
  Panel1 = MakeTypePanel("nft_singletoken", 811, Image1, Label1);
  Panel2 = MakeTypePanel("nft_multipletoken", 812, Image2, Label2);
  Panel1->OnClick = [this] { GuardedCall([this] { Panel1Click(); }); };
  Panel2->OnClick = [this] { GuardedCall([this] { Panel2Click(); }); };
  SetUpFade(FloatAnimation1, Panel1);
  SetUpFade(FloatAnimation2, Panel2);
  for (QWidget* panel : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2)}) {
    panel->installEventFilter(this);
    rows->addWidget(panel);
  }
  rows->addStretch(1);
}

void TNftTypeForm::Panel1Click() { UI().ShowNftForgeSingle(); }

void TNftTypeForm::Panel2Click() { UI().ShowNftForgeMultiple(); }

bool TNftTypeForm::eventFilter(QObject* watched, QEvent* event) {
  TValueAnimation* fade = watched == Panel1 ? &FloatAnimation1 : watched == Panel2 ? &FloatAnimation2 : nullptr;
  const QEvent::Type type = event->type();
  if (fade != nullptr && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    // Forward on the press, back on the release.
    fade->Inverse = type == QEvent::MouseButtonRelease;
    fade->Start();
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterNftTypeScreen() {
  RegisterScreen(TScreenSlot::NftType, [] { return new TNftTypeForm; });
}
