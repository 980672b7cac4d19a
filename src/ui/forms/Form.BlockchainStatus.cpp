#include "Form.BlockchainStatus.h"

#include <QFontMetrics>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Path.h"

namespace {

constexpr int kSpaceHeight =
    TBlockchainStatus::kCardHeight - TBlockchainStatus::kTextBlockHeight - TBlockchainStatus::kButtonHeight;
constexpr double kMinSweep = 90;
// The card's buttons keep off its sides and bottom edge.
constexpr int kButtonInset = 8;
constexpr int kCardWidth = 306;
// The card's texts keep off its sides.
constexpr int kLineInset = 10;
constexpr double kLayoutDuration = 0.2;

// The network name and its arrow: a kit button that reports the press apart
// from the click, so that the time held between them can be measured; from
// the keyboard (Return) it is a press let go at once.
class TPressArea final : public TKitButton {
 public:
  std::function<void()> OnMouseDown;
  TPressArea() {
    connect(this, &QAbstractButton::pressed, this, [this] {
      if (OnMouseDown) OnMouseDown();
    });
  }
};

// A caption that would come closer than this to its button's sides at the
// button type takes the body type instead.
constexpr int kCaptionInset = kSpaceLarge;

void FitCaption(QLabel* caption, int buttonWidth) {
  QFont font = caption->font();
  SetFontSize(font, kTypeButton);
  if (QFontMetrics(font).horizontalAdvance(caption->text()) > buttonWidth - 2 * kCaptionInset)
    SetFontSize(font, kTypeBody);
  caption->setFont(font);
}

// The column's stretches would squeeze a wrapped text.
void FitWrapped(QLabel* label) { label->setFixedHeight(label->heightForWidth(label->width())); }

void AnimateHeight(TValueAnimation& animation, QWidget* widget, int height, bool animate) {
  animation.Stop();
  if (!animate) {
    widget->setFixedHeight(height);
    return;
  }
  animation.Duration = kLayoutDuration;
  animation.StartValue = widget->height();
  animation.StopValue = height;
  animation.Setter = [widget](double value) { widget->setFixedHeight(static_cast<int>(value + 0.5)); };
  animation.Start();
}

}  // namespace

TBlockchainStatus::TBlockchainStatus() {
  setWindowTitle("Zentalor");
  MainRectangle = new TRectangle(this);
  MainRectangle->FillColor = kBackground;
  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->addWidget(MainRectangle);
  auto* column = new QVBoxLayout(MainRectangle);
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(0);

  // The top bar: the network band with the name in the middle.
  TopLayout = new TRectangle;
  TopLayout->FillColor = kAccentColor;
  TopLayout->setFixedHeight(30);
  auto* top = new QVBoxLayout(TopLayout);
  top->setContentsMargins(0, 0, 0, 0);
  top->addStretch();
  rctnglBackNetwork = new TRectangle;
  rctnglBackNetwork->FillColor = 0;
  rctnglBackNetwork->setFixedHeight(30);
  top->addWidget(rctnglBackNetwork);
  auto* band = new QHBoxLayout(rctnglBackNetwork);
  band->setContentsMargins(0, 0, 0, 0);
  auto* network = new TPressArea;
  network->OnMouseDown = [this] { GuardedCall([this] { Image15MouseDown(); }); };
  network->OnClick = [this] { GuardedCall([this] { Image15Click(); }); };
  lytNetwork = network;
  auto* networkRow = new QHBoxLayout(lytNetwork);
  networkRow->setContentsMargins(0, 0, 0, 0);
  networkRow->setSpacing(8);
  txtNetwork = new TKitLabel;
  QFont font = txtNetwork->font();
  SetFontSize(font, kTypeSmall);
  txtNetwork->setFont(font);
  pthArrowDown = new QLabel(QString::fromUtf8("\u25BE"));
  SetLabelColor(txtNetwork, kWhite);
  SetLabelColor(pthArrowDown, kWhite);
  networkRow->addWidget(txtNetwork);
  networkRow->addWidget(pthArrowDown);
  band->addStretch();
  band->addWidget(lytNetwork);
  band->addStretch();
  ActionButton = new TToolButton;
  ActionButton->Image->StyleLookup = "path_menu_white";
  ActionButton->UseScale = false;
  ActionButton->setFixedSize(30, 30);
  ActionButton->OnClick = [this] { ActionButtonClick(); };
  band->addWidget(ActionButton);
  column->addWidget(TopLayout);

  // The card: the arc, the two lines and the import button.
  column->addStretch();
  Layout1 = new TRectangle;
  Layout1->XRadius = Layout1->YRadius = kPanelRadius;
  Layout1->setFixedHeight(kCardHeight);
  auto* card = new QVBoxLayout(Layout1);
  card->setContentsMargins(0, 20, 0, 0);
  card->setSpacing(0);
  // The arc, or in its place the warning of a chain that is not waited for.
  auto* sign = new QWidget;
  sign->setFixedSize(kSignSide, kSignSide);
  Circle = new TArcFrame(sign);
  Circle->setGeometry(0, 0, kSignSide, kSignSide);
  Circle->StrokeColor = kAccentColor;
  Circle->StrokeThickness = 3;
  Circle->CircleFillColor = 0;
  WarningIcon = new TPath(sign);
  WarningIcon->Data = KitIcon("warning");
  WarningIcon->FillColor = kDanger;
  WarningIcon->setGeometry(0, 0, kSignSide, kSignSide);
  WarningIcon->hide();
  card->addWidget(sign, 0, Qt::AlignHCenter);
  card->addSpacing(kSpaceHeight - 20 - kSignSide);
  Layout2 = new QWidget;
  Layout2->setFixedHeight(kTextBlockHeight);
  auto* lines = new QVBoxLayout(Layout2);
  lines->setContentsMargins(kLineInset, 0, kLineInset, 0);
  lines->setSpacing(0);
  Label1 = new TKitLabel;
  Label1->setFixedHeight(kLabel1Height);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label2 = new TKitLabel;
  Label2->setFixedHeight(kLabel2Height);
  Label2->setAlignment(Qt::AlignCenter);
  SetLabelColor(Label2, kSecondary);
  lines->addWidget(Label1);
  lines->addWidget(Label2);
  lines->addStretch();
  card->addWidget(Layout2);
  // Why the node cannot execute, said in the card under its warning.
  ExecutionFault = new TKitLabel;
  ExecutionFault->setFixedWidth(kCardWidth - 2 * kLineInset);
  ExecutionFault->setWordWrap(true);
  ExecutionFault->setAlignment(Qt::AlignCenter);
  SetLabelColor(ExecutionFault, kError);
  ExecutionFault->hide();
  card->addWidget(ExecutionFault, 0, Qt::AlignHCenter);
  NoWayOut = new TKitLabel;
  NoWayOut->setFixedWidth(kCardWidth - 2 * kLineInset);
  NoWayOut->setWordWrap(true);
  NoWayOut->setAlignment(Qt::AlignCenter);
  NoWayOut->hide();
  card->addWidget(NoWayOut, 0, Qt::AlignHCenter);
  card->addStretch();
  Rectangle1 = new TFilledButton(UIText(TUIText::ImportFromFile), kAccentColor);
  Rectangle1->setFixedHeight(kButtonHeight);
  Rectangle1->OnClick = [this] { Rectangle1Click(); };
  Rectangle1->hide();
  FButtons = new QVBoxLayout;
  FButtons->setContentsMargins(kButtonInset, 0, kButtonInset, 0);
  FButtons->setSpacing(0);
  FButtons->addWidget(Rectangle1);
  RepairButton = new TFilledButton({}, kAccentColor);
  RepairButton->setFixedHeight(kButtonHeight);
  // A long way out takes a second line rather than losing its end.
  RepairButton->Text->setWordWrap(true);
  RepairButton->OnClick = [this] { RepairButtonClick(); };
  RepairButton->hide();
  FButtons->addWidget(RepairButton);
  card->addLayout(FButtons);
  column->addWidget(Layout1);
  column->setAlignment(Layout1, Qt::AlignHCenter);
  Layout1->setFixedWidth(kCardWidth);
  column->addStretch();

  StartWorkRectangle = new TFilledButton(UIText(TUIText::Next), kAccentColor);
  StartWorkRectangle->setFixedSize(kCardWidth, 50);
  StartWorkRectangle->OnClick = [this] { StartWorkRectangleClick(); };
  StartWorkRectangle->hide();
  column->addWidget(StartWorkRectangle, 0, Qt::AlignHCenter);

  SetNetworkText();
  Label1->setText(UIText(TUIText::WaitingForBlockchainData));
  Label2->hide();

  NetworkPicker = new TListFrame(this);
  NetworkPicker->resize(250, NetworkPicker->height());
  std::vector<QString> items;
  FNetworks = AppCore().GetNetworks();
  for (const std::string& name : FNetworks) items.push_back(QString::fromStdString(name));
  NetworkPicker->SetContent(UIText(TUIText::AvailableNetworks), items);
  NetworkPicker->hide();
  NetworkPicker->FOnChange = [this] { NetworkPickerChange(); };
  ActionsPicker = new TListFrame(this);
  ActionsPicker->resize(300, ActionsPicker->height());
  ActionsPicker->SetContent(UIText(TUIText::AvailableActions),
                            {UIText(TUIText::DeleteBlockchain), UIText(TUIText::StartWithWelcome),
                             UIText(TUIText::ConfigureNetwork)});
  ActionsPicker->hide();
  ActionsPicker->FOnChange = [this] { ActionsPickerChange(); };
  Picker = new TPickerFrame(this);
  Picker->hide();
  UpdateVersion = new TUpdateVersionFrame(this);
  UpdateVersion->UpdateButtonRectangle->OnClick = [this] {
    UpdateVersion->Hide();
    UpdateVersionUpdateClick();
  };
  UpdateVersion->BackRectangle->OnClick = [this] {
    UpdateVersion->Hide();
    UpdateVersionBackClick();
  };
}

// The overlays first: they restore the form's key hook as they go.
TBlockchainStatus::~TBlockchainStatus() {
  delete Picker;
  delete UpdateVersion;
}

void TBlockchainStatus::SetNetworkText() {
  // A dash until the network is named.
  txtNetwork->setText(UIText(TUIText::CurrentNetwork) + ' ' +
                      (FNetwork.empty() ? kNoValue : QString::fromStdString(FNetwork)));
}

void TBlockchainStatus::Spin() {
  Circle->SetSpinning(true);
  Circle->AnimateEndAngleTo(kMinSweep);
}

void TBlockchainStatus::SetNetwork(const std::string& networkName) {
  HideChainDamaged();
  FNetwork = networkName;
  SetNetworkText();
  Spin();
  StartWorkRectangle->setEnabled(false);
  Label1->setText(UIText(TUIText::WaitingForBlockchainData));
  Label2->clear();
}

void TBlockchainStatus::ShowWait(const std::string& action, TForm*) {
  HideChainDamaged();
  Label1->setText(QString::fromStdString(action));
  Label2->hide();
  ShowSign();
  UpdateLayout(true);
  Spin();
}

void TBlockchainStatus::ShowText(const std::string& text) { Label1->setText(QString::fromStdString(text)); }

void TBlockchainStatus::ShowStatus(const std::string& text) {
  Label2->setText(QString::fromStdString(text));
  Label2->setVisible(!text.empty());
  UpdateLayout(true);
}

void TBlockchainStatus::ShowExecutionFault(const std::string& text) {
  ExecutionFault->setText(QString::fromStdString(text));
  FitWrapped(ExecutionFault);
  ExecutionFault->setVisible(!text.empty());
  ShowSign();
  UpdateLayout(true);
}

// The arc stays behind the warning, still turning as it was, for the moment
// the node can go on.
void TBlockchainStatus::ShowSign() {
  const bool stopped = !RepairButton->isHidden() || !NoWayOut->isHidden() || !ExecutionFault->isHidden();
  Circle->setVisible(!stopped);
  WarningIcon->setVisible(stopped);
}

// The import button stays hidden: nothing offers it yet.
void TBlockchainStatus::ShowButton(const std::string&) { UpdateLayout(true); }

void TBlockchainStatus::DoProcess(int64_t current, int64_t total) {
  // The busy sweep would overwrite the progress at every frame.
  Circle->SetSpinning(false);
  Circle->SetRotating(true);
  Circle->AnimateProgressTo(current, total, kMinSweep);
}

void TBlockchainStatus::ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) {
  Circle->SetSpinning(false);
  Label1->setText(UIText(TUIText::ChainDamaged));
  Label2->setText(QString::fromStdString(FormatUIText(TUIText::ChainDamagedPart, {chain})));
  Label2->show();
  // No button promises what nothing here can do.
  const bool mendable = wayOut != TChainWayOut::None;
  if (mendable) {
    RepairButton->Text->setText(
        UIText(wayOut == TChainWayOut::Rebuild ? TUIText::RebuildChainState : TUIText::DownloadChainAgain));
    FitCaption(RepairButton->Text, kCardWidth - 2 * kButtonInset);
  } else {
    NoWayOut->setText(UIText(TUIText::ChainHeldNowhereElse));
    FitWrapped(NoWayOut);
  }
  RepairButton->setVisible(mendable);
  NoWayOut->setVisible(!mendable);
  ShowSign();
  UpdateLayout(true);
}

void TBlockchainStatus::HideChainDamaged() {
  if (RepairButton->isHidden() && NoWayOut->isHidden()) return;
  RepairButton->hide();
  NoWayOut->hide();
  ShowSign();
  UpdateLayout(true);
}

// The repair ends in the switch to the network again, which hides the button,
// or in the damage shown again.
void TBlockchainStatus::RepairButtonClick() {
  GuardedCall([] { AppCore().RepairBlockchain(); });
}

void TBlockchainStatus::HideWait() {
  StartWorkRectangle->setEnabled(true);
  Circle->SetSpinning(false);
  // Only while it is on display: after a switch made elsewhere the user may
  // already be on the accounts list or logging in when the chain is ready.
  if (!FShown && isVisible()) UI().ShowStart();
}

void TBlockchainStatus::ShowNetworkSelect() {
  const auto found = std::find(FNetworks.begin(), FNetworks.end(), FNetwork);
  NetworkPicker->SetItemIndex(
      FNetwork.empty() || found == FNetworks.end() ? -1 : static_cast<int>(found - FNetworks.begin()));
  Picker->Popup(NetworkPicker, MainRectangle, TTargetPosition::Center);
}

void TBlockchainStatus::SetAvailableUpdate(const std::string& version, const std::string&, TDateTime) {
  QPalette palette = Rectangle1->palette();
  palette.setColor(QPalette::Window, ArgbColor(kUpdateColor));
  Rectangle1->setPalette(palette);
  if (FShown) return;
  FUpdateMessage = UIText(TUIText::CurrentVersion) + ":\r" +
                   QString::fromStdString(AppCore().GetAppVersion()) + "\r\r" +
                   UIText(TUIText::AvailableVersion) + ":\r" + QString::fromStdString(version);
  FShown = true;
  UpdateVersion->DoUpdate(this, FUpdateMessage);
}

void TBlockchainStatus::UpdateVersionUpdateClick() { AppCore().ShowUpdate(); }

void TBlockchainStatus::UpdateVersionBackClick() { StartWorkRectangle->show(); }

void TBlockchainStatus::SetHeaderOffset(float offset, float bandHeight) {
  TopLayout->setFixedHeight(static_cast<int>(offset + bandHeight));
  rctnglBackNetwork->setFixedHeight(static_cast<int>(bandHeight));
}

void TBlockchainStatus::SetNetworkColors(uint32_t fillColor, uint32_t textColor) {
  TopLayout->FillColor = fillColor;
  TopLayout->update();
  SetLabelColor(txtNetwork, textColor);
  SetLabelColor(pthArrowDown, textColor);
}

void TBlockchainStatus::Image15MouseDown() { FDownNetworkTickCount = static_cast<uint32_t>(UITickCount()); }

void TBlockchainStatus::Image15Click() {
  const uint32_t elapsed = static_cast<uint32_t>(UITickCount()) - FDownNetworkTickCount;
  if (elapsed <= kHoldForActionsMs) {
    ShowNetworkSelect();
  } else {
    ActionButtonClick();
  }
}

void TBlockchainStatus::ActionButtonClick() {
  ActionsPicker->SetItemIndex(-1);
  Picker->Popup(ActionsPicker, MainRectangle, TTargetPosition::Center);
}

void TBlockchainStatus::StartWorkRectangleClick() {
  if (FNetwork.empty()) {
    ShowNetworkSelect();
  } else {
    UI().ShowStart();
  }
}

void TBlockchainStatus::Rectangle1Click() {
  UI().ShowSelectFile(UIText(TUIText::ImportFromFile).toStdString(), "",
                      [](const std::string& path) { AppCore().Unzip(path); });
}

void TBlockchainStatus::NetworkPickerChange() {
  Picker->Hide();
  const int index = NetworkPicker->GetItemIndex();
  if (index >= 0 && index < static_cast<int>(FNetworks.size())) {
    AppCore().DoSwitchNetwork(FNetworks[static_cast<size_t>(index)]);
  }
}

void TBlockchainStatus::ActionsPickerChange() {
  Picker->Hide();
  // After the popup has closed and the list's handler has returned.
  QTimer::singleShot(0, this, [this, index = ActionsPicker->GetItemIndex()] {
    GuardedCall([this, index] { DoAction(index); });
  });
}

void TBlockchainStatus::DoAction(int index) {
  switch (index) {
    case 0:
      // The core reports the chain as corrupted and offers to delete it.
      Panic(true, "USER ACTION", kPanicCorruptedChain);
      break;
    case 1: AppCore().DoSwitchNetwork(""); break;
    // The network to work on is chosen from the list of networks.
    case 2:
      AppCore().SelectOtherNetwork();
      ShowNetworkSelect();
      break;
    default: break;
  }
}

void TBlockchainStatus::UpdateLayout(bool animate) {
  int h = kLabel1Height;
  if (!Label2->isHidden()) h += kLabel2Height;
  int card = kSpaceHeight + h;
  if (!Rectangle1->isHidden()) card += kButtonHeight;
  if (!RepairButton->isHidden()) card += kButtonHeight;
  if (!ExecutionFault->isHidden()) card += ExecutionFault->height() + kSpaceLarge;
  if (!NoWayOut->isHidden()) card += NoWayOut->height() + kSpaceLarge;
  const int below = !Rectangle1->isHidden() || !RepairButton->isHidden() ? kButtonInset : 0;
  FButtons->setContentsMargins(kButtonInset, 0, kButtonInset, below);
  card += below;
  AnimateHeight(FTextAnimation, Layout2, h, animate);
  AnimateHeight(FCardAnimation, Layout1, card, animate);
}

void RegisterBlockchainStatusScreen() {
  RegisterScreen(TScreenSlot::BlockchainStatus, [] { return new TBlockchainStatus; });
}
