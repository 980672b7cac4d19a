#include "Frame.NftCommissions.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FigureLabel.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"
#include "UI.Resources.h"
#include "UI.WalletImages.h"

namespace {

constexpr int kIconSide = 24;
constexpr int kCardPadding = 12;
// The room the wallet line keeps free beside the address.
constexpr int kWalletLineReserve = 60;
// The Get button is this much wider than its caption.
constexpr int kGetButtonExtra = 60;

// The wallet line: the address label across it, with the token's icon and
// symbol laid over its right end; `OnResize` runs after each new size.
class TWalletLine : public QWidget {
 public:
  TWalletLine(QLabel* text, QWidget* icon, QLabel* symbol) : FText(text), FIcon(icon), FSymbol(symbol) {
    for (QWidget* child : {static_cast<QWidget*>(text), icon, static_cast<QWidget*>(symbol)})
      child->setParent(this);
    setFixedHeight(std::max(kIconSide, text->fontMetrics().height()));
  }
  std::function<void()> OnResize;
  // Places the symbol at the right end, the icon before it.
  void Place() {
    const int symbolWidth = FSymbol->sizeHint().width();
    FText->setGeometry(rect());
    FSymbol->setGeometry(width() - symbolWidth, 0, symbolWidth, height());
    FIcon->setGeometry(width() - symbolWidth - 6 - kIconSide, (height() - kIconSide) / 2, kIconSide,
                       kIconSide);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    Place();
    if (OnResize) GuardedCall(OnResize);
  }

 private:
  QLabel* FText;
  QWidget* FIcon;
  QLabel* FSymbol;
};

TRectangle* MakeCard(QBoxLayout* rows) {
  auto* card = new TRectangle;
  card->FillColor = kLightPanel;
  card->XRadius = card->YRadius = 12;
  rows->addWidget(card);
  return card;
}

// A row of a card: the caption on the left, wrapping when long, the figure on
// the right, whole.
void AddFigureRow(QBoxLayout* rows, QLabel*& caption, QLabel*& figure) {
  auto* row = new QHBoxLayout;
  caption = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  caption->setWordWrap(true);
  figure = new TFigureLabel({}, kTypeSmall, kTypeFloor);
  SetLabelColor(figure, kHeadline);
  figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetTextWeightMedium(figure);
  row->addWidget(caption, 1);
  row->addWidget(figure);
  rows->addLayout(row);
}

}  // namespace

TNftCommissionsFrame::TNftCommissionsFrame(QWidget* parent) : TBaseFrame(parent) {
  QVBoxLayout* column =
      MakeClosedBarPage(this, UIText(TUIText::CreateNFT), ClosedBar, [this] { RectButtonEditNftClick(); });

  QVBoxLayout* rows = nullptr;
  VertScrollBox =
      AddControlledScrollBox(this, column, rows, TPageScroll::Clear, {kScreenMargin, 0, kScreenMargin, 0});
  // The fees pinned below are taller when their captions wrap: the figures
  // above them end on a whole row.
  VertScrollBox->SetEndOnWholeRow(true);
  lbPayTopText = AddWrappedLabel(rows, UIText(TUIText::PayNftCreationWithNubx), kTypeBody, kHeadline);
  lbWalletForPay = MakeLabel(nullptr, UIText(TUIText::WalletForPay), kTypeSmall, kSecondary);
  rows->addWidget(lbWalletForPay);

  RectWalletSymbol = MakeCard(rows);
  auto* wallet = new QVBoxLayout(RectWalletSymbol);
  wallet->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  wallet->setSpacing(6);
  lbYourWallet = MakeLabel(nullptr, UIText(TUIText::YourNubxWallet), kTypeSmall, kSecondary);
  wallet->addWidget(lbYourWallet);
  lbWalletText = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  // Its width comes from the line, never from the address it shows.
  lbWalletText->setMinimumWidth(0);
  imgItemIcon = new TImagePanel(nullptr, "wallet_emblem_JXT");
  lbWalletSymbol = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  SetTextWeightMedium(lbWalletSymbol);
  auto* line = new TWalletLine(lbWalletText, imgItemIcon, lbWalletSymbol);
  line->OnResize = [this] { ShowWalletLine(); };
  wallet->addWidget(line);

  RectButtonGetCoins = new TClickRectangle;
  lbGetCoins = SetUpTextButton(RectButtonGetCoins, UIText(TUIText::GetNubx), kAccentPale, kAccent);
  RectButtonGetCoins->OnClick = [this] { RectButtonGetCoinsClick(); };
  rows->addWidget(RectButtonGetCoins, 0, Qt::AlignLeft);

  // A long sum is drawn smaller, then wraps whole: its unit never stands on
  // a line of its own.
  lbYouPay = MakeFigure(nullptr, {}, kTypeDisplay, kHeadline, kTypeHeadline);
  SetTextWeightMedium(lbYouPay);
  lbYouPayText = MakeLabel(nullptr, UIText(TUIText::YouPayForMintedNFT), kTypeSmall, kSecondary);
  for (QLabel* label : {lbYouPay, lbYouPayText}) {
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    rows->addWidget(label);
  }

  rows->addStretch();

  // The balance, the fees and the buttons stay below the scrolled figures,
  // always in reach: what is paid is read beside Pay, over what there is to
  // pay it from.
  QVBoxLayout* buttons = AddButtonColumn(column);
  RectTokenFee = MakeCard(buttons);
  auto* fees = new QVBoxLayout(RectTokenFee);
  fees->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  // The balance is the card's first row, drawn on the card's own fill.
  RectAvailableCoins = new TRectangle;
  RectAvailableCoins->FillColor = 0;
  fees->addWidget(RectAvailableCoins);
  auto* available = new QVBoxLayout(RectAvailableCoins);
  available->setContentsMargins(0, 0, 0, 0);
  AddFigureRow(available, lbAvailableCoinsText, lbAvailableCoins);
  lbAvailableCoinsText->setText(UIText(TUIText::Balance));
  // A second way to the pay token under the balance, kept hidden: the button
  // above is the one way, so that "Get" is not offered twice.
  RectGetCoins2 = new TClickRectangle;
  RectGetCoins2->FillColor = 0;
  auto* link = new QHBoxLayout(RectGetCoins2);
  link->setContentsMargins(0, 0, 0, 0);
  lbGetCoins2 = MakeLabel(nullptr, UIText(TUIText::GetNubx), kTypeSmall, kAccent);
  lbGetCoins2->setAttribute(Qt::WA_TransparentForMouseEvents);
  link->addWidget(lbGetCoins2);
  RectGetCoins2->OnClick = [this] { RectButtonGetCoinsClick(); };
  available->addWidget(RectGetCoins2, 0, Qt::AlignLeft);
  RectGetCoins2->hide();

  AddFigureRow(fees, lbTokenFeeText, lbTokenFee);
  AddFigureRow(fees, lbFileSizeFeeText, lbFileSizeFee);
  lbTokenFeeText->setText(UIText(TUIText::ZentalorFee));
  lbFileSizeFeeText->setText(UIText(TUIText::FileSizeFee));
  RectButtonPay = new TClickRectangle;
  lbButtonPay = SetUpTextButton(RectButtonPay, UIText(TUIText::Pay), kAccent, kWhite);
  RectButtonPay->OnClick = [this] { RectButtonPayClick(); };
  RectButtonEditNft = new TClickRectangle;
  lbEditNft = SetUpTextButton(RectButtonEditNft, UIText(TUIText::EditNFT), kAccentPale, kAccent);
  RectButtonEditNft->OnClick = [this] { RectButtonEditNftClick(); };
  buttons->addWidget(RectButtonPay);
  buttons->addWidget(RectButtonEditNft);
  RectButtonGetCoins->setFixedWidth(lbGetCoins->sizeHint().width() + kGetButtonExtra);
  resize(kWidth, kHeight);
}

void TNftCommissionsFrame::SetCommissions(const std::string& paySymbol, long double tokenFee,
                                          long double fileSizeFee) {
  FPaySymbol = paySymbol;
  FCommission = tokenFee + fileSizeFee;
  IAppCore& core = AppCore();
  lbWalletText->setText(QString::fromStdString(core.GetTokenName(paySymbol)));
  imgItemIcon->StyleLookup =
      ResourceNameOrDefault(TSymbolResource::CreateBySymbol(paySymbol, false).Image, "wallet_emblem_JXT");
  imgItemIcon->update();
  lbWalletSymbol->setText(QString::fromStdString(paySymbol));
  lbTokenFee->setText(QString::fromStdString(core.FormatAmount(paySymbol, tokenFee, true)));
  lbFileSizeFee->setText(QString::fromStdString(core.FormatAmount(paySymbol, fileSizeFee, true)));
  lbYouPay->setText(QString::fromStdString(core.FormatAmount(paySymbol, FCommission, true)));
  if (auto* line = dynamic_cast<TWalletLine*>(lbWalletText->parentWidget())) line->Place();
}

void TNftCommissionsFrame::SetBalance(const std::string& symbol, long double balance) {
  if (symbol != FPaySymbol) return;
  lbAvailableCoins->setText(QString::fromStdString(AppCore().FormatAmount(FPaySymbol, balance, true)));
}

void TNftCommissionsFrame::SetAccountAddress(const std::string& address) {
  FAccountAddress = address;
  ShowWalletLine();
}

void TNftCommissionsFrame::ShowWalletLine() {
  // Until an account is named the line shows the token's name.
  if (FAccountAddress.empty()) return;
  const qreal room =
      lbWalletText->width() - imgItemIcon->width() - lbWalletSymbol->width() - kWalletLineReserve;
  lbWalletText->setText(
      EllipsisText(QString::fromStdString(FAccountAddress), room, lbWalletText->font(), 2, 1));
}

void TNftCommissionsFrame::RectButtonPayClick() {
  if (FOnPayClick) GuardedCall(FOnPayClick);
}

void TNftCommissionsFrame::RectButtonEditNftClick() {
  if (FOnEditClick) GuardedCall(FOnEditClick);
}

void TNftCommissionsFrame::RectButtonGetCoinsClick() {
  GuardedCall([this] { AppCore().OpenTokenSite(FPaySymbol, FCommission); });
}

void TNftCommissionsFrame::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // The Get button fits its caption (lbGetCoinsResize).
  RectButtonGetCoins->setFixedWidth(lbGetCoins->sizeHint().width() + kGetButtonExtra);
}
