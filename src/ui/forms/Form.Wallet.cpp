/*
 * Builds the wallet screen of one token and keeps it in step with the account: a coloured header,
 * a sheet that scrolls over it, and a drawer that holds the receive and send panels. The
 * constructor lays out the widgets without any token; SetSymbol then picks one and subscribes to
 * the account state, whose pushes are matched against FSymbol before they are shown. SetSymbol
 * reads the imitation flag, so SetImitation has to come before it. Sending takes two steps: the
 * Transfer button fixes the receiver and the amount in FReceiver and FConfirmAmount, and the
 * confirm button sends exactly those.
 */
#include "Form.Wallet.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Frame.PageState.h"
#include "Lib.Format.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.FigureLabel.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"
#include "UI.QRCode.h"
#include "UI.SendingButton.h"
#include "UI.TapRouter.h"

namespace {

// The header picture is 145 high but the scroll box starts at 60, so the two overlap by 85: the
// picture shows through the transparent upper part of the sheet.
constexpr int kTopHeight = 145;
constexpr int kScrollTop = 60;

// The scroll box's content: transparent over the token's header, white from
// the top of the transactions panel down.
class TWalletSheet : public QWidget {
 public:
  // Nothing is painted while this is null. It has to be a descendant of the sheet, because
  // paintEvent maps its corner into the sheet's coordinates.
  QWidget* WhiteFrom = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (WhiteFrom == nullptr) return;
    QPainter painter(this);
    // Worked out on each paint, so the edge follows the layout. With the panel at 300 in a sheet
    // 800 high, the white covers the lower 500.
    const int top = WhiteFrom->mapTo(this, QPoint(0, 0)).y();
    painter.fillRect(QRect(0, top, width(), height() - top), QColor::fromRgba(kWhite));
  }
};

// A round button of the operations row: a translucent circle with an icon
// over a label.
TClickRectangle* MakeOperation(QLabel*& label, const char* icon) {
  // The label comes back through the reference so that the caller can set its text later. The
  // circle, icon and label let the mouse through, which leaves the button as the one widget that
  // gets the press.
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  button->setFixedHeight(101);
  auto* circle = new TRectangle;
  circle->FillColor = kWhiteCircle;
  circle->XRadius = circle->YRadius = 30;
  circle->setFixedSize(60, 60);
  circle->setAttribute(Qt::WA_TransparentForMouseEvents);
  // White on the token's colour: the actions are there to be pressed.
  auto* image = new TPath(circle);
  image->Data = KitIcon(icon);
  image->SetFillColor(kWhite);
  // Centred by hand, as the circle has no layout: 18 + 24 + 18 makes its 60.
  image->setGeometry(18, 18, 24, 24);
  image->setAttribute(Qt::WA_TransparentForMouseEvents);
  label = MakeLabel(nullptr, {}, kTypeSmall, kWhite);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* column = new QVBoxLayout(button);
  column->setContentsMargins(0, 5, 0, 5);
  column->addWidget(circle, 0, Qt::AlignHCenter);
  column->addStretch();
  column->addWidget(label);
  // Pressed or off, it is the circle that shows it, never a square tile on
  // the header.
  button->SetLooksShape(circle);
  return button;
}

}  // namespace

TWalletForm::TWalletForm() {
  setWindowTitle("Zentalor");
  resize(kWidth, kHeight);
  // Made before the scroll box, and so stacked beneath it: the sheet slides over the picture.
  TopBackgroundImage = new TBitmapRectangle(this);
  TopBackgroundImage->FillColor = 0;
  NavigationBar = new TNavigationTextBarFrame(TopBackgroundImage);
  NavigationBar->LogoPanel->hide();
  NavigationBar->BackButton->Image->StyleLookup = "path_back_white";
  SetLabelColor(NavigationBar->BackButton->Text, kWhite);
  NavigationBar->ActionButton->hide();
  // The token's name is the chain's, not copy of ours.
  NavigationBar->Caption->setProperty("ztRole", "data");
  NavigationBar->Caption->setVisible(true);
  SetLabelColor(NavigationBar->Caption, kWhite);
  // eventFilter shortens the caption again whenever the label changes its width.
  NavigationBar->Caption->installEventFilter(this);

  auto* sheet = new TWalletSheet;
  auto* rows = new QVBoxLayout(sheet);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  VertScrollBox = MakeSheetScrollBox(sheet);
  VertScrollBox->setParent(this);
  ControlledScrollBox = VertScrollBox;
  auto* head = new QVBoxLayout;
  head->setContentsMargins(20, 0, 20, 0);
  CurrentWalletBalanceLabel = MakeLabel(nullptr, UIText(TUIText::CurrentWalletBalance), kTypeBody, kWhite);
  // A long balance is drawn smaller, never cut: it is the figure the user
  // checks before a transfer.
  AccountBalanceValueLabel = new TFigureLabel({}, kTypeDisplay, kTypeTitle);
  SetLabelColor(AccountBalanceValueLabel, kWhite);
  AccountDollarsBalanceValueLabel = MakeLabel(nullptr, {}, kTypeButton, kWhite);
  for (QLabel* label :
       {CurrentWalletBalanceLabel, AccountBalanceValueLabel, AccountDollarsBalanceValueLabel}) {
    // A long text never widens the whole screen past its window, which would
    // push the buttons and the rows out of view.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(label);
  }
  // Until the balance is read, a turning ring in the figures' place.
  BalanceLoading = new TLoadingStateFrame;
  // As high as the two figures it stands for: the actions under it stay
  // where they are when the balance comes.
  BalanceLoading->layout()->setContentsMargins(0, 0, 0, 0);
  BalanceLoading->layout()->setSpacing(kSpaceTight);
  BalanceLoading->setFixedHeight(AccountBalanceValueLabel->sizeHint().height() +
                                 AccountDollarsBalanceValueLabel->sizeHint().height());
  BalanceLoading->Ring->StrokeColor = kWhite;
  SetLabelColor(BalanceLoading->Line, kWhite);
  BalanceLoading->Line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Inserted at the index of the balance label, which puts the ring between the caption and the
  // figures.
  head->insertWidget(head->indexOf(AccountBalanceValueLabel), BalanceLoading, 0, Qt::AlignLeft);
  ShowBalanceLoading(true);
  BottomBackgroundRectangle = new QWidget;
  BottomBackgroundRectangle->setFixedHeight(152);
  OperationsLayout = new QWidget(BottomBackgroundRectangle);
  // This widget has no layout: its Resize event, caught in eventFilter, is what places the three
  // buttons.
  OperationsLayout->installEventFilter(this);
  auto* bottom = new QVBoxLayout(BottomBackgroundRectangle);
  bottom->setContentsMargins(0, 20, 0, 0);
  bottom->addWidget(OperationsLayout);
  bottom->addStretch();
  OperationsLayout->setFixedHeight(101);
  DepositLayout = MakeOperation(DepositLabel, "plus");
  TransferLayout = MakeOperation(TransferLabel, "minus");
  ExchangeLayout = MakeOperation(ExchangeLabel, "exchange");
  for (TClickRectangle* button : {DepositLayout, TransferLayout, ExchangeLayout})
    button->setParent(OperationsLayout);
  DepositLabel->setText(UIText(TUIText::Deposit));
  TransferLabel->setText(UIText(TUIText::Transfer));
  ExchangeLabel->setText(UIText(TUIText::Exchange));
  DepositLayout->OnClick = [this] { DepositLayoutClick(); };
  TransferLayout->OnClick = [this] { TransferLayoutClick(); };
  ExchangeLayout->OnClick = [this] { GuardedCall([this] { ExchangeLayoutClick(); }); };
  head->addWidget(BottomBackgroundRectangle);
  rows->addLayout(head);
  InfoLayout = new QWidget;
  auto* info = new QVBoxLayout(InfoLayout);
  info->setContentsMargins(0, 0, 0, 0);
  rows->addWidget(InfoLayout);
  rows->addStretch();
  // From here on the sheet paints white, starting at the top of the transactions panel.
  sheet->WhiteFrom = InfoLayout;

  // A child of the form and not of the sheet, so the drawer stays put while the sheet scrolls. It
  // is hidden until ShowMaster opens it.
  MultiView = new QWidget(this);
  MultiView->hide();

  // The receive panel.
  Deposit = new TWalletsReplenish(MultiView);
  Deposit->setObjectName(QString());
  Deposit->ClosedBar->ActionNameLabel->setText(UIText(TUIText::Deposit));
  Deposit->WalletAddressLabel->setText(UIText(TUIText::WalletAddress));
  Deposit->CopyAddressLabel->setText(UIText(TUIText::CopyAddress));
  Deposit->AttentionLabel->setText(UIText(TUIText::Attention));
  Deposit->CopyAddressRectangle->setEnabled(true);
  Deposit->CopyAddressRectangle->OnClick = [this] { GuardedCall([this] { CopyAddress(); }); };
  Deposit->ClosedBar->BackButton->OnClick = [this] { CloseMultiView(); };
  Deposit->hide();
  Deposit->setEnabled(false);

  // The send panel: no fee on this screen.
  Transfer = new TWalletsTransfer(MultiView);
  Transfer->ClosedBar->ActionNameLabel->setText(UIText(TUIText::TransferInNetwork));
  Transfer->AddressLabel->setText(UIText(TUIText::Address));
  SetPrompt(Transfer->EnterAddressEdit, TransferAddressPrompt());
  Transfer->AmountLabel->setText(UIText(TUIText::Amount));
  SetPrompt(Transfer->AmountEdit, UIText(TUIText::EnterAmount));
  Transfer->YouWillTransferLabel->setText(UIText(TUIText::YouWillTransfer));
  Transfer->TransferLabel->setText(UIText(TUIText::Transfer) + " ");
  Transfer->EnterAddressEdit->clear();
  Transfer->AmountEdit->clear();
  Transfer->MaxLabel->OnClick = [this] { MaxLabelClick(); };
  // A refused amount raises: handled here, not through Qt's dispatch.
  Transfer->TransferRectangle->OnClick = [this] { GuardedCall([this] { TransferRectangleClick(); }); };
  Transfer->ClosedBar->BackButton->OnClick = [this] { CloseMultiView(); };
  Transfer->hide();
  // Disabled as well as hidden: FormKeyUp asks whether this panel is enabled to learn which of the
  // two is open.
  Transfer->setEnabled(false);

  LastTransaction = new TLastTransaction;
  LastTransaction->LastTransactionsLabel->setText(UIText(TUIText::LastTransactions));
  LastTransaction->Content->FScrollBox = VertScrollBox;
  info->addWidget(LastTransaction);
  // Presses that reach the scroll box are handed to the list of rows. The release also ends the
  // touch animation, which eventFilter starts when a row is pressed.
  new TTapRouter(VertScrollBox,
                 {[this](QWidget* c, QPointF p) { LastTransaction->Content->ControlMouseDown(c, p); },
                  [this](QWidget* c, QPointF p) {
                    LastTransaction->Content->ControlMouseUp(c, p);
                    Ani.Leave(false);
                  },
                  [this] {
                    LastTransaction->Content->Leave();
                    LastTransaction->Content->UpdateVisibleItems();
                  }});
  SetTextWeightMediumAll(
      {AccountBalanceValueLabel, NavigationBar->Caption, DepositLabel, TransferLabel, ExchangeLabel});
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
}

// The question gives the form's key handler back when it goes: before the
// form itself is taken down.
TWalletForm::~TWalletForm() { delete FConfirmTransferFrame; }

// Sets the flag and the buttons but redraws nothing: a balance already on the screen stays until
// the next SetSymbol.
void TWalletForm::SetImitation(bool imitation) {
  FIsImitation = imitation;
  for (TClickRectangle* button : {DepositLayout, TransferLayout, ExchangeLayout})
    button->setEnabled(!imitation);
}

// The ring and the two figures are switched together, so exactly one of the two states is on
// display.
void TWalletForm::ShowBalanceLoading(bool loading) {
  BalanceLoading->setVisible(loading);
  AccountBalanceValueLabel->setVisible(!loading);
  AccountDollarsBalanceValueLabel->setVisible(!loading);
}

// Writes the labels directly, because SetWallet and SetUSDRate return at once in imitation mode.
void TWalletForm::ShowImitationBalance() {
  AccountBalanceValueLabel->setText(QString::fromStdString("0 " + FSymbol));
  AccountDollarsBalanceValueLabel->setText(QString::fromStdString(FormatDollars(0)));
  ShowBalanceLoading(false);
}

// The second argument is not used: the caption comes from the core's name for the token. FSymbol
// is set before the rows, the look and the subscriptions, since all of them read it.
void TWalletForm::SetSymbol(const std::string& symbol, const std::string&) {
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
  FSymbol = symbol;
  // The rows of the token shown before are not this one's.
  ShowRows({}, 0);
  if (FIsImitation)
    ShowImitationBalance();
  else {
    AccountBalanceValueLabel->clear();
    AccountDollarsBalanceValueLabel->clear();
    ShowBalanceLoading(true);
    // Its rows come with its balance.
    LastTransaction->ShowLoading();
  }
  // MaxLabelClick subtracts this figure. Left alone, the stake of the token shown before would
  // count against this one until its own arrives.
  FStakingAmount = 0;
  SetCaption(AppCore().GetTokenName(symbol));
  Deposit->AttentionDescriptionLabel->setText(
      QString::fromStdString(FormatUIText(TUIText::TransferOnlyCoinsToWallet, {symbol})));
  Deposit->AttentionDescriptionLabelResized();
  TakeSymbolLook(false, &TSymbolResource::Background);
  Transfer->SetSymbol(symbol, {}, false);
  Transfer->SetCommissionValue({}, 0);
  // A token's wallet follows the account's balances; a coin's (a subclass
  // that sets its own symbol) shows the exchange's instead.
  FBalances = AccountState().FollowBalances([this](const std::string& pushed, const TWalletBalance& balance) {
    SetWallet(pushed, balance.Address, balance.AmountS, balance.Amount);
  });
  FStakes = AccountState().FollowStakingBalances(
      [this](const std::string& pushed, long double amount) { SetStakingBalance(pushed, amount); });
  // The callback ignores its arguments and reads the whole list again from the account state.
  FTransactions =
      AccountState().Subscribe(TAccountState::PartBit(TAccountPart::Transactions),
                               [this](TAccountPart, const std::string&) { ShowLastTransactions(); });
  // Asked for once the subscriptions are in place, so that the answers find them there.
  AppCore().UpdateWallets();
  AppCore().UpdateStaking();
}

// `background` says which string field of FRes names the header picture, so a subclass can use
// another one. FRes has to be loaded first: UpdateSymbolImage, the picture and the fill colour are
// all taken from it.
void TWalletForm::TakeSymbolLook(bool cloud, std::string TSymbolResource::*background) {
  FRes = TSymbolResource::CreateBySymbol(FSymbol, cloud);
  UpdateSymbolImage(FSymbol);
  QImage picture = ResourceBitmapDefault(FRes.*background, "wallet_background_JXT");
  if (!picture.isNull()) {
    // This format gives each pixel an alpha channel, which a picture stored without transparency
    // lacks. The fade needs it to let the form's fill colour show through.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    FadeBitmapAlpha(picture, 0.4);
  }
  TopBackgroundImage->SetBitmap(picture);
  FFillColor = FRes.Color;
  update();
}

// The full text is kept in FCaption because the label itself may hold only a shortened one.
void TWalletForm::SetCaption(const std::string& caption) {
  FCaption = caption;
  NavigationBarCaptionResized();
}

// Works from FRes, which describes FSymbol alone, so a call for another symbol is ignored. A
// missing image falls back to the JXT emblem on both panels.
void TWalletForm::UpdateSymbolImage(const std::string& symbol) {
  if (symbol != FSymbol) return;
  const std::string image = ResourceNameOrDefault(FRes.Image, "wallet_emblem_JXT");
  Deposit->EmblemImage->StyleLookup = image;
  Transfer->EmblemImage->StyleLookup = image;
  Deposit->EmblemImage->update();
  Transfer->EmblemImage->update();
}

// Takes the balance of any token. Only FSymbol's reaches the header and the receive panel, but
// each one is passed to the send panel at the end.
void TWalletForm::SetWallet(const std::string& symbol, const std::string& address, const std::string& amountS,
                            long double amount) {
  if (FIsImitation) return;
  if (symbol == FSymbol) {
    // Stored before SetUSDRate runs, as that multiplies it by the rate.
    FAmount = amount;
    AccountBalanceValueLabel->setText(QString::fromStdString(amountS + " " + symbol));
    ShowBalanceLoading(false);
    SetUSDRate(symbol, AppCore().GetRate(FSymbol, "USD"));
    const bool hasAddress = !address.empty();
    // With an empty address this holds the "not created" message instead, and the emblem takes the
    // place of the QR code. Test the address itself, not this field, to learn whether there is
    // one.
    FWalletAddress = hasAddress ? address : GetUIText(TUIText::AddressNotCreated);
    Deposit->QRcodeImageLayout->setVisible(hasAddress);
    Deposit->EmblemImage->setVisible(!hasAddress);
    Deposit->AddressValueLabel->setText(QString::fromStdString(FWalletAddress));
    if (hasAddress) {
      PaintQRCode(FWalletAddress);
      Deposit->SetBitmap(FBitmap);
    }
  }
  Transfer->SetBalance(symbol, amount);
}

// The result stays in FBitmap; handing it to the panel is left to the caller. The quiet zone is
// the blank border that a scanner needs around the code, counted in modules.
void TWalletForm::PaintQRCode(const std::string& text) {
  FBitmap = PaintQRModules(EncodeQRModules(text, kQuietZone), kQRSize);
}

// Like SetWallet, keeps only FSymbol's figure here but passes each one to the send panel.
void TWalletForm::SetStakingBalance(const std::string& symbol, long double amount) {
  if (FIsImitation) return;
  if (symbol == FSymbol) FStakingAmount = amount;
  Transfer->SetStakingBalance(symbol, amount);
}

// Uses the FAmount stored last, so a new rate alone is enough to refresh the line: 20 tokens at
// 0.5 show as 10 dollars. A rate of zero or less means that none is known, and the line says so
// instead of showing a zero value.
void TWalletForm::SetUSDRate(const std::string& symbol, long double rate) {
  if (FIsImitation || symbol != FSymbol) return;
  AccountDollarsBalanceValueLabel->setText(
      QString::fromStdString(rate > 0 ? FormatDollars(FAmount * rate) : GetUIText(TUIText::NoRate)));
}

void TWalletForm::DoUpdateLastTransactions(const Balances::TTransactions& transactions) {
  if (FIsImitation) return;
  ShowRows(transactions, kMaxRows);
}

// Tells a list that is known to be empty from one not read yet: the first gets the empty state
// from ShowRows, the second the loading state. ShowLoading comes after ShowRows because ShowRows
// has just marked the list as empty.
void TWalletForm::ShowLastTransactions() {
  const TAccountState& state = AccountState();
  if (state.TransactionsKnown()) return DoUpdateLastTransactions(state.Transactions());
  if (FIsImitation) return;
  ShowRows({}, 0);
  LastTransaction->ShowLoading();
}

// Rebuilds the list from nothing on each call. The limit counts the rows made, not the
// transactions looked at: with a limit of 15 and 20 matches among 40 entries, the first 15 matches
// are shown. A limit of 0 just empties the list.
void TWalletForm::ShowRows(const Balances::TTransactions& transactions, int maxRows) {
  TStackViewFrame* rows = LastTransaction->Content;
  rows->Clear();
  TLastTransactionItem* last = nullptr;
  int count = 0;
  for (const Balances::TTransaction& transaction : transactions) {
    if (count >= maxRows) break;
    if (transaction.Token != FSymbol) continue;
    auto* row = new TLastTransactionItem(rows);
    // Lets eventFilter see the presses and releases of this row.
    row->installEventFilter(this);
    row->OnClick = [this, row] { GuardedCall([this, row] { LastTransactionClick(row); }); };
    row->recivedData(transaction);
    row->show();
    last = row;
    ++count;
  }
  // Which row is the last is known only after the loop, since the matches may run out before the
  // limit is reached.
  if (last != nullptr) last->ln1->hide();
  rows->DoRealign();
  LastTransaction->SetEmpty(count == 0);
}

// A change of the contents margins moves the client area without a resize, so the layout is run by
// hand. The event passed is null: resizeEvent, and any override of it, must not read its argument.
void TWalletForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ContentsRectChange) resizeEvent(nullptr);
  TBaseForm::changeEvent(event);
}

// Serves two kinds of watched objects: the rows, for taps, and the caption and the operations row,
// for their size. Returning true ends the event here, while resizes go on to the base class.
bool TWalletForm::eventFilter(QObject* watched, QEvent* event) {
  if (auto* row = dynamic_cast<TLastTransactionItem*>(watched)) {
    // A release inside the row after its press is a tap, unless the list
    // that routes the presses clicked the row already.
    // Taken here: they must not travel on to the list's scroll box.
    if (event->type() == QEvent::MouseButtonPress) {
      // Comes before anything else in the press, as the release asks ClickedSincePress whether the
      // row was clicked from this moment on.
      row->BeginPress();
      if (FRowTouchFeedback) Ani.Start(row->MainLayout, static_cast<QMouseEvent*>(event)->position());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      Ani.Leave(false);
      // The position is in the row's own coordinates, so a finger that slid off before lifting
      // does not open the details.
      if (!row->ClickedSincePress() &&
          row->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        row->Click();
      return true;
    }
  } else if (event->type() == QEvent::Resize) {
    if (watched == NavigationBar->Caption) NavigationBarCaptionResized();
    if (watched == OperationsLayout) OperationsLayoutResized();
  }
  return TBaseForm::eventFilter(watched, event);
}

// The amount and the time are passed on as the row displays them, so the details show the same
// text.
void TWalletForm::LastTransactionClick(const TLastTransactionItem* row) {
  UI().ShowTransactionDetails(row->FiKind, row->FiToken, row->AmountLabel->text().toStdString(),
                              row->TimeLabel->text().toStdString(), row->FiAddress, row->FiHASH);
}

// In Qt a widget counts as visible only when its parents are too, so this is false while the form
// itself is hidden.
bool TWalletForm::DrawerShown() const { return MultiView->isVisible(); }

// Does not hide the other panel: it relies on MultiViewHidden having hidden both when the drawer
// last closed. The panel is shown after setParent because changing a widget's parent hides it, and
// the drawer is raised to lie above the scroll box.
void TWalletForm::ShowMaster(QWidget* panel) {
  panel->setParent(MultiView);
  panel->setGeometry(MultiView->rect());
  panel->setEnabled(true);
  panel->show();
  MultiView->show();
  MultiView->raise();
}

void TWalletForm::DepositLayoutClick() {
  ShowMaster(Deposit);
  // Called once ShowMaster has given the panel its size, so that the text is fitted to the real
  // width.
  Deposit->AttentionDescriptionLabelResized();
}

void TWalletForm::TransferLayoutClick() {
  ShowMaster(Transfer);
  Transfer->AmountToTransferLabelResized();
}

void TWalletForm::ExchangeLayoutClick() { UI().ShowDEXStart(FSymbol, true); }

void TWalletForm::CopyAddress() {
  // A touch while the panel is still scrolling is not taken as a press of the button.
  if (IsScrollMoving(Deposit->VertScrollBox)) return;
  UI().Copy(Deposit->AddressValueLabel->text().toStdString());
  CloseMultiView();
}

// The focus is dropped even when no drawer is open. The visibility test after it keeps the panels
// from being reset when there is nothing to close.
void TWalletForm::CloseMultiView() {
  ClearFormFocus(this);
  if (!MultiView->isVisible()) return;
  MultiView->hide();
  MultiViewHidden();
}

// Puts both panels back to their closed state whichever was open: hidden, disabled and scrolled to
// the top. The two edits are cleared so that the next transfer starts blank.
void TWalletForm::MultiViewHidden() {
  for (TBaseFrame* panel : {static_cast<TBaseFrame*>(Deposit), static_cast<TBaseFrame*>(Transfer)}) {
    panel->hide();
    panel->setEnabled(false);
    ScrollBoxScrollTo(panel->ControlledScrollBox, 0, 0, false);
  }
  Transfer->AmountEdit->clear();
  Transfer->EnterAddressEdit->clear();
}

// The most that can be sent is the balance less the fee and the staked part: 100 with an empty fee
// and 30 staked gives 70. A fee that cannot be read counts as 0.
void TWalletForm::MaxLabelClick() {
  Transfer->SetAmountValue(FAmount - ParseFloatDef(Transfer->FeeEdit->text().toStdString(), 0) -
                           FStakingAmount);
}

void TWalletForm::TransferRectangleClick() {
  if (IsScrollMoving(Transfer->VertScrollBox)) return;
  // The receiver is looked up before the question, which names the account
  // that will be paid; neither an unknown one nor an amount that cannot be
  // sent reaches it.
  const bool amountReady = Transfer->CheckAmount();
  // The amount has been checked by now, but its result is tested last: CheckAmount thus runs even
  // when the address turns out to be wrong. An empty address skips the lookup and is treated as
  // account 0, which stands for no receiver.
  const std::string typed = Transfer->EnterAddressEdit->text().trimmed().toStdString();
  const TReceiver receiver = typed.empty() ? TReceiver{} : AppCore().FindReceiver(typed);
  if (receiver.AccountID == 0) {
    Transfer->ShowAddressFault(typed.empty() ? TransferAddressPrompt() : UIText(TUIText::UnknownReceiver));
    return;
  }
  if (!amountReady) return;
  // Copied out of the panel: the question shows these values and the confirm button sends them,
  // whatever the edits hold by then.
  FReceiver = receiver;
  FConfirmAmount = Transfer->FAmountValue;
  ConfirmFrame(ResourceNameOrDefault("wallet_emblem_" + FSymbol, "wallet_emblem_JXT"))
      ->StartConfirm(this, FSymbol, FReceiver, FConfirmAmount);
}

// The frame is made once and used again for later transfers, with its emblem set anew each time.
TConfirmTransferFrame* TWalletForm::ConfirmFrame(const std::string& emblem) {
  if (FConfirmTransferFrame == nullptr) {
    FConfirmTransferFrame = new TConfirmTransferFrame(this);
    // The core refuses by raising: handled here, not through Qt's dispatch.
    FConfirmTransferFrame->ConfirmRectangle->OnClick = [this] {
      GuardedCall([this] { ConfirmRectangleClick(); });
    };
  }
  FConfirmTransferFrame->EmblemImage->StyleLookup = emblem;
  // Needed on each use, because ConfirmRectangleClick leaves the button disabled.
  FConfirmTransferFrame->ConfirmRectangle->setEnabled(true);
  return FConfirmTransferFrame;
}

void TWalletForm::ConfirmRectangleClick() {
  // Disabled first: a second press cannot send twice, and a refusal (raised
  // by the core) leaves the question shown with the button disabled.
  FConfirmTransferFrame->ConfirmRectangle->setEnabled(false);
  // The question closes: the toasts tell that the transfer went and when it is done.
  SendAnnounced([this] { AppCore().Transfer(FSymbol, std::to_string(FReceiver.AccountID), FConfirmAmount); });
  // Reached only if the send did not raise. After a refusal the question, the drawer and what was
  // typed all stay.
  FConfirmTransferFrame->Hide();
  Transfer->EnterAddressEdit->clearFocus();
  Transfer->AmountEdit->clearFocus();
  CloseMultiView();
}

// Setting the key to 0 marks it as handled. With the drawer closed the key is left as it came, for
// others to act on.
void TWalletForm::FormKeyUp(uint16_t& key) {
  if (key != kHardwareBackKey || !DrawerShown()) return;
  key = 0;
  // Back works in two steps while an edit has the focus: the first press only drops the focus, the
  // next one closes the drawer.
  if (Transfer->isEnabled()) {
    QWidget* focused = focusWidget();
    // The fee edit is shown on the coin wallet screen only.
    if (focused == Transfer->EnterAddressEdit || focused == Transfer->AmountEdit ||
        focused == Transfer->FeeEdit) {
      // The keyboard closes; the drawer stays.
      Transfer->EnterAddressEdit->clearFocus();
      Transfer->AmountEdit->clearFocus();
      Transfer->FeeEdit->clearFocus();
      return;
    }
  }
  CloseMultiView();
}

// Always starts from FCaption, so a caption that was cut grows back when the label gets wider. 210
// of the width is held back: a label 390 wide leaves 180 for the text.
void TWalletForm::NavigationBarCaptionResized() {
  QLabel* caption = NavigationBar->Caption;
  caption->setText(
      EllipsisText(QString::fromStdString(FCaption), caption->width() - 210, caption->font(), 10, 0));
}

// Runs on each resize of the row. The three shares add up to 0.9 and not to 1.
void TWalletForm::OperationsLayoutResized() {
  ArrangeColumns({DepositLayout, TransferLayout, ExchangeLayout}, {0.3, 0.3, 0.3}, OperationsLayout);
}

void TWalletForm::resizeEvent(QResizeEvent*) {
  // Below the network banner (the top contents margin).
  const QRect client = contentsRect();
  // The navigation bar is a child of this picture, so its own geometry starts at 0, 0 and moves
  // along with it.
  TopBackgroundImage->setGeometry(client.left(), client.top(), client.width(), kTopHeight);
  NavigationBar->setGeometry(0, 0, client.width(), TNavigationTextBarFrame::kHeight);
  VertScrollBox->setGeometry(client.left(), client.top() + kScrollTop, client.width(),
                             std::max(0, client.height() - kScrollTop));
  // The drawer leaves the top 40 of the client area uncovered. QRect's bottom() is the last row
  // inside, hence the + 1: for a client area at 0 and 800 high, 799 + 1 - 760 puts the drawer's
  // top at 40.
  const int drawer = std::max(0, client.height() - 40);
  MultiView->setGeometry(client.left(), client.bottom() + 1 - drawer, client.width(), drawer);
  for (QWidget* panel : {static_cast<QWidget*>(Deposit), static_cast<QWidget*>(Transfer)}) {
    panel->setGeometry(MultiView->rect());
  }
}

// Qt delivers this event while the form is still visible, so CloseMultiView finds an open drawer
// and resets its panels.
void TWalletForm::closeEvent(QCloseEvent* event) {
  CloseMultiView();
  TBaseForm::closeEvent(event);
}

// Fills the whole form, the contents margins included, behind the faded header picture.
void TWalletForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), ArgbColor(FFillColor));
  // Ended before the base class paints: only one painter at a time may be active on a widget.
  painter.end();
  TBaseForm::paintEvent(event);
}

void RegisterWalletScreen() {
  RegisterScreen(TScreenSlot::Wallet, [] { return new TWalletForm; });
}
