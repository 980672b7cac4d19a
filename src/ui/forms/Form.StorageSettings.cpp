#include "Form.StorageSettings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Form.StorageExplorer.h"
#include "Lib.Localization.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.SendingButton.h"

namespace {

constexpr int kUsageArcSide = 96;
// Room below the last entry, so that it scrolls clear of the bar.
constexpr int kListBottomRoom = 50;
constexpr QChar kNoBreak(0x00A0);

// A size and its unit, never parted by a wrap.
QString WholeSize(int64_t kb) { return QString::fromStdString(FormatFileSize(kb)).replace(' ', kNoBreak); }

// An entry of the list: a white card with its caption.
TClickRectangle* MakeEntry(QWidget*& item, TUIText textNumber, uint32_t textColor, QLabel*& caption) {
  item = new QWidget;
  auto* box = new QVBoxLayout(item);
  box->setContentsMargins(0, 0, 0, 0);
  auto* entry = new TClickRectangle;
  caption = SetUpTextButton(entry, UIText(textNumber), kWhite, textColor);
  entry->StrokeColor = kStroke;
  box->addWidget(entry);
  return entry;
}

}  // namespace

TStorageSettings::TStorageSettings() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  NavigationBar = AddCaptionBar(column, {});
  QVBoxLayout* rows = nullptr;
  ListBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both,
                                   {kScreenMargin, kScreenMargin, kScreenMargin, kListBottomRoom});
  FillPage(ListBox->viewport(), kBackground);
  rows->setSpacing(12);

  lblSettings = MakeLabel(nullptr, UIText(TUIText::Settings), kTypeHeadline, kHeadline);
  SetTextWeightMedium(lblSettings);
  rows->addWidget(lblSettings);

  ListBoxItem7 = new QWidget;
  auto* status = new QHBoxLayout(ListBoxItem7);
  status->setContentsMargins(0, 0, 0, 0);
  lblStorageStatus = MakeLabel(nullptr, UIText(TUIText::StorageStatus), kTypeBody, kHeadline);
  lblConnected = MakeLabel(nullptr, UIText(TUIText::StatusOnline), kTypeBody, kSecondary);
  lblConnected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  status->addWidget(lblStorageStatus, 1);
  status->addWidget(lblConnected);
  rows->addWidget(ListBoxItem7);

  // The usage card: the arc with the percentage and "used" inside, the sizes
  // and the caption beside it.
  ListBoxItem6 = new QWidget;
  auto* usage = new QHBoxLayout(ListBoxItem6);
  usage->setContentsMargins(0, 0, 0, 0);
  usage->setSpacing(16);
  Circle = new TArcFrame;
  Circle->setFixedSize(kUsageArcSide, kUsageArcSide);
  Circle->CircleFillColor = kAttentionPanel;
  Circle->SetEndAngle(0);
  auto* inside = new QVBoxLayout(Circle);
  // The ring's inside is narrow: "used" takes nearly all of it in Russian.
  inside->setContentsMargins(kSpaceHair, kSpaceSmall, kSpaceHair, kSpaceSmall);
  inside->setSpacing(0);
  inside->addStretch();
  PercentsText = MakeLabel(nullptr, UIText(TUIText::StatusNone), kTypeTitle, kHeadline);
  PercentsText->setAlignment(Qt::AlignCenter);
  UsedLabel = MakeLabel(nullptr, UIText(TUIText::StorageUsed), kTypeFloor, kSecondary);
  UsedLabel->setAlignment(Qt::AlignCenter);
  inside->addWidget(PercentsText);
  inside->addWidget(UsedLabel);
  inside->addStretch();
  usage->addWidget(Circle);
  auto* sizes = new QVBoxLayout;
  sizes->addStretch();
  lblDataVolume = MakeLabel(nullptr, UIText(TUIText::StorageDataVolume), kTypeSmall, kSecondary);
  HowMuchIsFreeLabel = MakeLabel(nullptr, UIText(TUIText::StatusNone), kTypeBody, kHeadline);
  HowMuchIsFreeLabel->setWordWrap(true);
  sizes->addWidget(lblDataVolume);
  sizes->addWidget(HowMuchIsFreeLabel);
  sizes->addStretch();
  usage->addLayout(sizes, 1);
  rows->addWidget(ListBoxItem6);

  Rectangle2 = MakeEntry(ListBoxItem1, TUIText::CreateStorage, kAccent, Label2);
  SizeRectangle = MakeEntry(StatsBoxItem, TUIText::IncreaseFreeSpace, kAccent, SizeLabel);
  Rectangle3 = MakeEntry(ListBoxItem2, TUIText::StorageDisable, kAccent, Label3);
  Rectangle1 = MakeEntry(SettingsBoxItem, TUIText::DeleteStorage, kFall, Label1);
  for (QWidget* item : {ListBoxItem1, StatsBoxItem, ListBoxItem2, SettingsBoxItem}) rows->addWidget(item);
  rows->addStretch(1);

  NavigationFrame = new TStorageNavigationFrame;
  NavigationFrame->SetActiveTab(2);
  column->addWidget(NavigationFrame);

  Rectangle2->OnClick = [this] { GuardedCall([this] { Image6Click(); }); };
  NavigationFrame->CreateLayout->OnClick = [this] { GuardedCall([this] { CreateTabClick(); }); };
  SizeRectangle->OnClick = [this] { GuardedCall([this] { SettingsBoxItemClick(); }); };
  Rectangle3->OnClick = [this] { GuardedCall([this] { Rectangle3Click(); }); };
  Rectangle1->OnClick = [this] { GuardedCall([this] { Rectangle1Click(); }); };
  InstallStorageBackKeys(this);
  SetStorageScope(Queries::TStorage());
}

void TStorageSettings::SetStorageScope(const Queries::TStorage& storage) {
  FStorageExists = storage.StorageID != 0;
  FStorageEnabled = storage.Flags == 0;
  for (QWidget* item : {ListBoxItem6, ListBoxItem2, StatsBoxItem, SettingsBoxItem})
    item->setVisible(FStorageExists);
  ListBoxItem1->setVisible(!FStorageExists);
  if (FStorageExists) {
    lblConnected->setText(UIText(FStorageEnabled ? TUIText::StatusOnline : TUIText::StatusOffline));
    Label3->setText(UIText(FStorageEnabled ? TUIText::StorageDisable : TUIText::StorageEnable));
    Circle->SetEndAngle(ShareSweep(storage.UsedKb, storage.SizeKb));
    PercentsText->setText(SharePercent(storage.UsedKb, storage.SizeKb));
    // The engaged space shows only where it differs from the used one.
    // A wrap keeps every size whole and puts the slash with the total.
    HowMuchIsFreeLabel->setText(storage.EngagedKb == storage.UsedKb
                                    ? SizeOfText(storage.UsedKb, storage.SizeKb)
                                    : WholeSize(storage.UsedKb) + " (" + WholeSize(storage.EngagedKb) +
                                          ") /" + kNoBreak + WholeSize(storage.SizeKb));
  } else {
    lblConnected->setText(UIText(TUIText::NotCreated));
    Circle->SetEndAngle(0);
    PercentsText->setText(UIText(TUIText::StatusNone));
    HowMuchIsFreeLabel->setText(UIText(TUIText::StatusNone));
  }
}

void TStorageSettings::Image6Click() {
  if (FStorageExists) {
    UI().ShowStorageChange();
  } else {
    UI().ShowAddStorage();
  }
}

void TStorageSettings::CreateTabClick() {
  NavigationFrame->FilesLayoutClick();
  if (auto* explorer = dynamic_cast<TStorageExplorerForm*>(Application().ActiveForm()))
    explorer->Image6Click();
}

void TStorageSettings::keyReleaseEvent(QKeyEvent* event) {
  if (!StorageBackspaceReleased(this, event)) TBaseForm::keyReleaseEvent(event);
}

void TStorageSettings::SettingsBoxItemClick() { UI().ShowStorageChange(); }
// The entries have no room for a status line: toasts say how they went.
void TStorageSettings::Rectangle3Click() {
  SendFromButton(Rectangle3, nullptr, [enable = !FStorageEnabled] { AppCore().SetStorageEnabled(enable); });
}
void TStorageSettings::Rectangle1Click() {
  SendFromButton(Rectangle1, nullptr, [] { AppCore().DoDeleteStorage(); });
}

void RegisterStorageSettingsScreen() {
  RegisterScreen(TScreenSlot::StorageSettings, [] { return new TStorageSettings; });
}
