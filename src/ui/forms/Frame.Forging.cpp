#include "Frame.Forging.h"

#include <QMouseEvent>
#include <QPainter>

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

constexpr uint32_t kVeil = kDialogVeil;

}  // namespace

TForgingFrame::TForgingFrame() {
  MultiView1 = new QWidget(this);
  MultiView1->hide();
  Forging = new TForging(MultiView1);
  Forging->ClosedBar->BackButton->OnClick = [this] { HideDrawer(); };
  hide();
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.Amount);
      },
      [this] { Forging->ForgetWallet(); });
  // The token balances come as the wallets' updates.
  GuardedCall([] { AppCore().UpdateWallets(); });
}

TForgingFrame::~TForgingFrame() { GiveKeyUpBack(); }

void TForgingFrame::ShowForging(TForm* form) {
  if (Form != nullptr && Form.data() != form) HideDrawer();
  Form = form;
  if (form == nullptr) return;
  if (!DrawerShown()) {
    FFormOnKeyUp = form->OnKeyUp;
    form->OnKeyUp = [this](uint16_t& key) { FrameKeyUp(key); };
  }
  setParent(form);
  form->installEventFilter(this);
  Forging->ShowWaitBalance(false, {});
  PlaceOnForm();
  ScrollBoxScrollTo(Forging->vrtscrlbxForging, 0, 0, false);
  MultiView1->show();
  show();
  raise();
  MultiView1Shown();
}

void TForgingFrame::PlaceOnForm() {
  if (Form == nullptr) return;
  const QRect client = Form->contentsRect();
  setGeometry(client);
  const int drawer = std::max(0, client.height() - kTopGap);
  MultiView1->setGeometry(0, client.height() - drawer, client.width(), drawer);
  Forging->setGeometry(MultiView1->rect());
}

void TForgingFrame::HideDrawer() {
  if (!DrawerShown()) return;
  MultiView1->hide();
  MultiView1Hidden();
}

void TForgingFrame::MultiView1Shown() {
  GuardedCall([this] { Forging->ShowForging(); });
}

void TForgingFrame::GiveKeyUpBack() {
  if (TForm* form = HostForm(); form != nullptr && FFormOnKeyUp) form->OnKeyUp = std::move(FFormOnKeyUp);
  FFormOnKeyUp = nullptr;
}

void TForgingFrame::MultiView1Hidden() {
  GiveKeyUpBack();
  ClearFormFocus(this);
  if (Form != nullptr) Form->removeEventFilter(this);
  hide();
  setParent(nullptr);
}

void TForgingFrame::FrameKeyUp(uint16_t& key) {
  if (key != kHardwareBackKey) {
    if (FFormOnKeyUp) FFormOnKeyUp(key);
    return;
  }
  key = 0;
  QWidget* focused = Form != nullptr ? Form->focusWidget() : nullptr;
  if (focused == Forging->edtTo || focused == Forging->edtAmountToGet) {
    // The keyboard closes; the drawer stays.
    focused->clearFocus();
    return;
  }
  HideDrawer();
}

bool TForgingFrame::eventFilter(QObject* watched, QEvent* event) {
  // A form being freed is left alone: the drawer goes with it.
  if (watched == Form.data() && HostForm() != nullptr) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange) PlaceOnForm();
    // Another screen takes the window's place: the drawer goes with this one.
    if (event->type() == QEvent::Hide) HideDrawer();
  }
  return QWidget::eventFilter(watched, event);
}

void TForgingFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, width(), MultiView1->y()), ArgbColor(kVeil));
}

// A press on the veil is the drawer's: it closes on the release.
void TForgingFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TForgingFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->position().y() < MultiView1->y()) HideDrawer();
}

void TForgingFrame::SetWallet(const std::string& symbol, const std::string& address, long double amount) {
  Forging->SetWallet(symbol, address, amount);
}

void TForgingFrame::SetCloudBalance(const std::string& address, long double amount,
                                    const std::string& symbol) {
  Forging->SetCloudBalance(address, amount, symbol);
}

void TForgingFrame::SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) {
  Forging->SetCloudRatio(ratioBTC, ratioLTC, ratioETH);
}

void TForgingFrame::SetCloudCommission(long double commissionBTC, long double commissionLTC,
                                       long double commissionETH) {
  Forging->SetCloudCommission(commissionBTC, commissionLTC, commissionETH);
}

void TForgingFrame::SetCloudForgingResult(const std::string& tx) { Forging->SetCloudForgingResult(tx); }

void TForgingFrame::ShowWait(bool wait) { Forging->ShowWait(wait); }

void RegisterForgingFrame() {
  RegisterFrame(TFrameSlot::Forging, [] { return new TForgingFrame; });
}
