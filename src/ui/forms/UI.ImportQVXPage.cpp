#include "UI.ImportQVXPage.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "Frame.Text.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.PlatformServices.h"

namespace {

constexpr int kTopRowHeight = 56;
constexpr int kPictureSide = 40;
constexpr int kLinkHeight = 40;
constexpr int kHiddenKeyboardSpace = 10;

// The shadow of the focused field: 7 px straight down, softened by 2, at 0.4
// of the inactive-text colour.
constexpr double kShadowDistance = 7;
constexpr double kShadowSoftness = 2;
constexpr double kShadowOpacity = 0.4;
constexpr uint32_t kShadowColor = kInactive;

}  // namespace

TImportQVXPage MakeImportQVXPage(TForm* form, bool withBack) {
  TImportQVXPage page;
  form->setWindowTitle("Zentalor");
  form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, ArgbColor(kBackground));
  form->setPalette(palette);
  form->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* top = new QWidget;
  top->setFixedHeight(kTopRowHeight);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(kScreenMargin - 8, 0, kScreenMargin, 0);
  if (withBack) {
    page.BackLink = AddLinkButton(row, TUIText::Back, [form] {
      ClearFormFocus(form);
      UI().Backward();
    });
    page.BackLink->setFixedWidth(page.BackLink->sizeHint().width() + 24);
  }
  row->addStretch();
  page.Image2 = new TClickRectangle;
  page.Image2->setFixedSize(kPictureSide, kPictureSide);
  auto* picture = new QHBoxLayout(page.Image2);
  picture->setContentsMargins(0, 0, 0, 0);
  picture->addWidget(new TImagePanel(nullptr, "logo_zentalor"));
  page.Image2->OnClick = [] { UI().ShowUnderConstruction(); };
  row->addWidget(page.Image2);
  column->addWidget(top);
  page.ScrollBox = MakeVertScrollBox(page.Rows, kScreenMargin, 0, kScreenMargin, kScreenMargin);
  column->addWidget(page.ScrollBox, 1);
  return page;
}

TClickRectangle* AddLinkButton(QBoxLayout* column, TUIText textNumber, std::function<void()> onClick) {
  auto* button = MakeTextButton(UIText(textNumber), 0, kAccent);
  button->setFixedHeight(kLinkHeight);
  button->OnClick = [onClick = std::move(onClick)] { GuardedCall(onClick); };
  column->addWidget(button);
  return button;
}

TTextFrame* MakeLinkText(TUIText textNumber) {
  auto* text = new TTextFrame;
  text->SetLinkText(UIText(textNumber), kAccent);
  text->FLinkProc = [](const QString& link) { OpenTextLink(link.toStdString()); };
  return text;
}

namespace {

void AddFocusShadow(TForm* form) {
  auto shadowed = std::make_shared<QPointer<QWidget>>();
  QObject::connect(qApp, &QApplication::focusChanged, form, [form, shadowed](QWidget*, QWidget* now) {
    if (now != nullptr && FormOf(now) != form) return;
    // The old control's effect goes with it; a new one is made for the next.
    if (*shadowed) (*shadowed)->setGraphicsEffect(nullptr);
    *shadowed = now;
    if (now == nullptr) return;
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setOffset(0, kShadowDistance);
    effect->setBlurRadius(kShadowSoftness * 4);
    QColor color = QColor::fromRgba(kShadowColor);
    color.setAlphaF(kShadowOpacity);
    effect->setColor(color);
    now->setGraphicsEffect(effect);
  });
}

}  // namespace

TKeyboardSpacer* AddKeyboardSpace(TForm* form, const TImportQVXPage& page, QWidget* below) {
  auto* spacer = new TKeyboardSpacer(kHiddenKeyboardSpace);
  page.Rows->addWidget(spacer);
  page.Rows->addStretch();
  OnVirtualKeyboard(form, [spacer, below](bool shown, int height) {
    spacer->AnimateTo(shown ? std::max(kHiddenKeyboardSpace, height - below->height())
                            : kHiddenKeyboardSpace);
  });
  AddFocusShadow(form);
  return spacer;
}

void ShowPageWait(const TImportQVXPage& page, TWaitButton* button, bool wait) {
  button->ShowWait(wait);
  page.ScrollBox->widget()->setEnabled(!wait);
  if (page.BackLink != nullptr) page.BackLink->setEnabled(!wait);
  page.Image2->setEnabled(!wait);
}
