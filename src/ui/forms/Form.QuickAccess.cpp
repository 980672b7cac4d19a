#include "Form.QuickAccess.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kQuickRowHeight = 64;
constexpr uint32_t kLogOutFill = kAccentTint;

TClickRectangle* MakeQuickAccessRow(uint32_t fill) {
  auto* row = new TClickRectangle;
  row->FillColor = fill;
  row->XRadius = row->YRadius = kCardRadius;
  row->setMinimumHeight(kQuickRowHeight);
  return row;
}

QLabel* MakeQuickAccessLabel(TUIText textNumber, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, UIText(textNumber), size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

TPath* MakeQuickAccessIcon(const char* name, qreal rotation, uint32_t color) {
  auto* icon = new TPath;
  icon->Data = KitIcon(name);
  icon->RotationAngle = rotation;
  icon->SetFillColor(color);
  icon->setFixedSize(24, 24);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  return icon;
}

}  // namespace

TFormQuickAccess::TFormQuickAccess() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddCaptionBar(column, UIText(TUIText::QuickAccess));
  NavigationBar->BackButton->Text->setText(UIText(TUIText::ButtonCancel));
  NavigationBar->BackButton->Image->StyleLookup.clear();

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both,
                                         {kScreenMargin, 10, kScreenMargin, kScreenMargin});
  rows->setSpacing(12);
  QPalette background = VertScrollBox->viewport()->palette();
  background.setColor(QPalette::Window, ArgbColor(kBackground));
  VertScrollBox->viewport()->setPalette(background);
  VertScrollBox->viewport()->setAutoFillBackground(true);

  lblQuickAccess = AddTextLabel(rows, TUIText::QuickAccess, kTypeDisplay, kHeadline);

  Rectangle1 = MakeQuickAccessRow(kWhite);
  auto* exportRow = new QHBoxLayout(Rectangle1);
  exportRow->setContentsMargins(16, 12, 16, 12);
  Label6 = MakeQuickAccessLabel(TUIText::ExportPrivateKey, kTypeButton, kHeadline);
  exportRow->addWidget(Label6, 1);
  exportRow->addWidget(MakeQuickAccessIcon("back", 180, kSecondary));
  Rectangle1->OnClick = [this] { Rectangle1Click(); };
  rows->addWidget(Rectangle1);

  Rectangle2 = MakeQuickAccessRow(kWhite);
  auto* updateRow = new QHBoxLayout(Rectangle2);
  updateRow->setContentsMargins(16, 12, 16, 12);
  lytUpdate = new QWidget;
  lytUpdate->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* update = new QVBoxLayout(lytUpdate);
  update->setContentsMargins(0, 0, 0, 0);
  update->setSpacing(2);
  Label2 = MakeQuickAccessLabel(TUIText::Update, kTypeButton, kHeadline);
  const std::string version = AppCore().GetAppVersion();
  lblVersion = MakeLabel(nullptr, version.empty() ? kNoValue : QString::fromStdString(version), kTypeSmall,
                         kSecondary);
  lblVersion->setAttribute(Qt::WA_TransparentForMouseEvents);
  update->addWidget(Label2);
  update->addWidget(lblVersion);
  updateRow->addWidget(lytUpdate, 1);
  imgUpdate = MakeQuickAccessIcon("exchange", 0, kAccent);
  updateRow->addWidget(imgUpdate);
  Rectangle2->OnClick = [this] { Rectangle2Click(); };
  rows->addWidget(Rectangle2);

  Rectangle3 = MakeQuickAccessRow(kLogOutFill);
  auto* logOutRow = new QHBoxLayout(Rectangle3);
  logOutRow->setContentsMargins(16, 12, 16, 12);
  Label3 = MakeQuickAccessLabel(TUIText::LogOut, kTypeButton, kAccent);
  Label3->setAlignment(Qt::AlignCenter);
  logOutRow->addWidget(Label3, 1);
  Rectangle3->OnClick = [this] { Rectangle3Click(); };
  rows->addWidget(Rectangle3);
  rows->addStretch();

  SetTextWeightMediumAll({lblQuickAccess, Label3, Label6, Label2});
}

void TFormQuickAccess::Rectangle1Click() {
  GuardedCall([] { UI().ShowExportPrivateKey(); });
}
void TFormQuickAccess::Rectangle2Click() {
  GuardedCall([] { AppCore().ShowUpdate(); });
}
void TFormQuickAccess::Rectangle3Click() {
  GuardedCall([] { AppCore().Logout(); });
}

void RegisterQuickAccessScreen() {
  RegisterScreen(TScreenSlot::FormQuickAccess, [] { return new TFormQuickAccess; });
}
