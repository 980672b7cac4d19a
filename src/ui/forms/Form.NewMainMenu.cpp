/*
 * Builds the home screen from kit frames and then repaints parts of it as data comes in. The
 * constructor creates the widgets, fills the transaction list once and subscribes to the account
 * state, whose callbacks feed the wallet, staking and transaction methods; the interface overrides
 * bring the rest. The wallet blocks, the hidden tickers and the payment requests are kept as
 * members, and the carousel and payment rows are rebuilt from them rather than patched in place.
 * Payment rows carry an index into the stored requests, so the two must change together. Taps on
 * the logo and on the storage link go through the event filter, while other taps use click
 * handlers.
 */
#include "Form.NewMainMenu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Frame.PageState.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.Resources.h"
#include "UI.SendingButton.h"

namespace {

constexpr uint32_t kPage = kBackground;
constexpr int kWalletsHeight = 217;
// Shared by three measures of the carousel: a page is this much narrower than the slider, half of
// it is the margin at each end and a third the space between pages. For a slider 390 wide that
// gives pages of 360, margins of 15 and a spacing of 10.
constexpr int kPageGap = 30;
constexpr int kTopMiddleHeight = 70;
constexpr int kSide = 20;

// The rows of a list, stacked from the top at their fixed heights; each row
// after the first overlaps the one before by `Overlap` pixels.
class TRowsContent final : public QWidget {
 public:
  explicit TRowsContent(int overlap) : FOverlap(overlap) {}
  // Walks the child widgets in the order Qt keeps them, which is the order they were added as long
  // as no row is raised or lowered. Hidden rows are left out, so a row waiting for its deferred
  // deletion stops counting as soon as it is hidden.
  std::vector<TListBoxItem*> Rows() const {
    std::vector<TListBoxItem*> rows;
    for (QObject* child : children()) {
      auto* row = dynamic_cast<TListBoxItem*>(child);
      if (row != nullptr && !row->isHidden()) rows.push_back(row);
    }
    return rows;
  }
  // Call it after rows are added, hidden or resized: nothing else moves them except a resize of
  // the content. Three rows of 40 with an overlap of 1 land at 0, 39 and 78.
  void Relayout() {
    int top = 0;
    for (TListBoxItem* row : Rows()) {
      row->setGeometry(0, top, width(), row->height());
      top += row->height() - FOverlap;
    }
    // The loop takes the overlap off after the last row as well, so it is given back here: in the
    // example above 117 + 1 = 118, the bottom edge of the third row.
    FHeight = std::max(0, top + FOverlap);
    updateGeometry();
  }
  // The scroll box resizes its content to the viewport but not below this hint, so the height here
  // is what makes a long list scroll. The width of 0 leaves the width to the box.
  QSize minimumSizeHint() const override { return QSize(0, FHeight); }
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void resizeEvent(QResizeEvent*) override { Relayout(); }

 private:
  int FOverlap;
  int FHeight = 0;
};

// The cast is unchecked: pass only the two tab lists, which are built around a TRowsContent. The
// page's own scroll box holds a plain widget.
TRowsContent& RowsOf(const TScrollBox* list) { return *static_cast<TRowsContent*>(list->widget()); }

// A scroll box moved by touch, without scroll bars.
TScrollBox* MakeScrollBox(QWidget* content) {
  auto* box = new TScrollBox;
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setWidgetResizable(true);
  // The content is as wide as the box; long texts are cut rather than scrolled.
  content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  box->setWidget(content);
  // The lists show what lies under them (the tab's page).
  content->setAutoFillBackground(false);
  box->viewport()->setAutoFillBackground(false);
  return box;
}

QLabel* Title(const QString& text, qreal size) {
  QLabel* label = MakeLabel(nullptr, text, size, kHeadline);
  label->setContentsMargins(kSide, 0, kSide, 0);
  return label;
}

// The "more" arrow at the right of a block.
TImagePanel* MoreArrow() {
  auto* arrow = new TImagePanel(nullptr, "MoreStyle");
  arrow->setFixedSize(16, 16);
  return arrow;
}

// Cuts at each comma and keeps empty pieces, without trimming spaces: "AB,C" gives "AB" and "C",
// and "AB," gives "AB" and an empty string. An empty input gives an empty list instead of one
// empty ticker.
std::vector<std::string> SplitSymbols(const std::string& symbols) {
  std::vector<std::string> result;
  if (symbols.empty()) return result;
  size_t start = 0;
  while (true) {
    const size_t comma = symbols.find(',', start);
    // For the last piece the comma is npos, so the count is huge and substr stops at the end of
    // the string.
    result.push_back(symbols.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return result;
}

}  // namespace

// The side margins inset the held frame, because resizeEvent fits it to the contents rectangle.
// Payment rows set them back to 0.
TListBoxItem::TListBoxItem(QWidget* parent) : TClickRectangle(parent) {
  FillColor = 0;
  setContentsMargins(kSide, 0, kSide, 0);
}

void TListBoxItem::mousePressEvent(QMouseEvent* event) {
  TClickRectangle::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(event->position());
}

// The member is read after the base handler has run, so the row must outlive whatever that handler
// sets off. This is why the lists remove rows with deleteLater and not with delete. Unlike the
// press, the release is reported for any mouse button.
void TListBoxItem::mouseReleaseEvent(QMouseEvent* event) {
  TClickRectangle::mouseReleaseEvent(event);
  if (OnMouseUp) OnMouseUp();
}

void TListBoxItem::resizeEvent(QResizeEvent*) {
  if (TagObject != nullptr) TagObject->setGeometry(contentsRect());
}

// The page becomes the parent of the frame, so it owns it, and RebuildWallets finds the page again
// through the frame's parentWidget. The frame lets the mouse through so that the page receives the
// tap.
TWalletPage::TWalletPage(TMainMenuWalletFrame* frame) : Frame(frame) {
  FillColor = 0;
  frame->setParent(this);
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TWalletPage::resizeEvent(QResizeEvent*) { Frame->setGeometry(rect()); }

TTile::TTile(const QString& caption, const std::string& style) {
  FillColor = 0;
  // Room for a caption of two lines under the icon.
  setFixedSize(66, 96);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  Icon = new TImagePanel(nullptr, style);
  Icon->setFixedSize(54, 60);
  Caption = MakeLabel(nullptr, caption, kTypeCaption, kHeadline);
  Caption->setAlignment(Qt::AlignHCenter);
  Caption->setWordWrap(true);
  column->addWidget(Icon, 0, Qt::AlignHCenter);
  column->addWidget(Caption);
  // Without this the icon and the caption would be the targets of a press, not the tile that has
  // the click handler.
  Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TNewMainMenuForm::TNewMainMenuForm() {
  setWindowTitle("Zentalor");
  resize(kWidth, kHeight);
  QPalette background = palette();
  background.setColor(QPalette::Window, ArgbColor(kPage));
  setPalette(background);
  setAutoFillBackground(true);
  // A page parented here is out of sight whatever its own state, because the shelf itself stays
  // hidden. It is made before anything that can park a page on it.
  FShelf = new QWidget(this);
  FShelf->hide();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  NavigationBar = new TNavigationTextBarFrame;
  NavigationBar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  NavigationBar->BackButton->hide();
  NavigationBar->ActionButton->OnClick = [] { UI().ShowQuickAccess(); };
  NavigationBar->LogoPanel->installEventFilter(this);
  column->addWidget(NavigationBar);

  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 10, 0, 20);
  rows->setSpacing(16);
  VertScrollBox = MakeScrollBox(content);
  VertScrollBox->setPalette(background);
  VertScrollBox->viewport()->setAutoFillBackground(true);
  column->addWidget(VertScrollBox, 1);

  MyBalanceLabel = Title(UIText(TUIText::MyBalance), 32);
  rows->addWidget(MyBalanceLabel);
  WalletsSlider = new TSliderFrame;
  WalletsSlider->setFixedHeight(kWalletsHeight + TSliderFrame::kDotStripHeight);
  WalletsSlider->Layout1->hide();
  WalletsSlider->Content->setContentsMargins(kPageGap / 2, 0, kPageGap / 2, 0);
  // The next card shows its edge apart from the current one.
  WalletsSlider->Spacing = kPageGap / 3;
  rows->addWidget(WalletsSlider);
  // In the slider's place until the wallets are answered, then while none is shown.
  BalanceLoading = new TLoadingStateFrame;
  BalanceLoading->setFixedHeight(WalletsSlider->height());
  rows->addWidget(BalanceLoading);
  BalanceEmpty = new TEmptyStateFrame("tab_crypto", UIText(TUIText::NoPlatformTokensYet));
  BalanceEmpty->setFixedHeight(WalletsSlider->height());
  BalanceEmpty->hide();
  rows->addWidget(BalanceEmpty);
  WalletsSlider->hide();
  CurrentStatusLabel = Title(UIText(TUIText::NetworkStatus), 24);
  rows->addWidget(CurrentStatusLabel);
  BuildMiddle(rows);
  BuildTiles(rows);
  BuildTabs(rows);
  rows->addStretch();

  NavigationFrame = new TNavigationFrame;
  NavigationFrame->setFixedHeight(TNavigationFrame::kHeight);
  column->addWidget(NavigationFrame);
  // Has to come after the three Build calls, since ModeLabel and MydAppsLabel are created there.
  SetTextWeightMediumAll({MyBalanceLabel, CurrentStatusLabel, MydAppsLabel, ModeLabel});

  // FormCreate, in its order.
  ControlledScrollBox = VertScrollBox;
  // Read before the staking subscription is made: SetStakingBalance drops every symbol that
  // differs from this one.
  FStakingSymbol = AppCore().GetStakingSymbol();
  StakingStateFrame->SetStakingSymbol(FStakingSymbol);
  PercentsText->adjustSize();
  // A glide of the page locks the carousels' taps until it rests; a swipe a
  // carousel took ends the vertical scroll, and a vertical move ends theirs.
  QObject::connect(VertScrollBox->Scroller(), &QScroller::stateChanged, this, [this](QScroller::State state) {
    // Only the rest state unlocks the carousels; the lock is set by the scroll bar handler below
    // while the page is still moving.
    if (state != QScroller::Inactive) return;
    WalletsSlider->Lock(false);
    dAppsSlider->Lock(false);
  });
  QObject::connect(VertScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Worked out once for both carousels. A change of the scroll value without a glide passes
    // false and so also lifts a lock.
    const bool gliding = IsScrollMoving(VertScrollBox);
    for (TSliderFrame* slider : {WalletsSlider, dAppsSlider}) {
      slider->Leave();
      slider->Lock(gliding);
    }
  });
  for (TSliderFrame* slider : {WalletsSlider, dAppsSlider}) {
    slider->FOnGestureHandled = [this] { VertScrollBox->EndTracking(); };
  }
  Ani = std::make_unique<TTouchAnimation>();
  TabControl->setCurrentWidget(TabItem2);
  // The import tile is a page too: nothing else leads to the import wizard.
  for (TTile* tile : {FirstLayout, PaymentLayout, FifthLayout, ThirdLayout, FourthLayout})
    dAppsSlider->AddControl(tile);
  // The chat tile is not among those given to the slider, so it stays in this holder and is hidden
  // along with it.
  MydAppsLayout->hide();
  NavigationFrame->SetActiveTab(0);
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
  // Both sliders are watched for their resize events: the wallet pages get their width from the
  // slider, and the tiles are realigned.
  WalletsSlider->installEventFilter(this);
  dAppsSlider->installEventFilter(this);
  // The subscriptions come after the widgets are built, because their callbacks use the slider,
  // the shelf, the staking frame and the transaction list. The returned handles are kept as
  // members for the life of the form.
  FBalances = AccountState().FollowBalances([this](const std::string& symbol, const TWalletBalance& balance) {
    SetWallet(symbol, balance.Address, balance.AmountS, balance.Amount);
  });
  FStakes = AccountState().FollowStakingBalances(
      [this](const std::string& symbol, long double amount) { SetStakingBalance(symbol, amount); });
  // Fills the list with what is already known; the subscription below covers the later changes and
  // passes the whole list again each time.
  DoUpdateLastTransactions(AccountState().Transactions());
  FTransactions = AccountState().Subscribe(
      TAccountState::PartBit(TAccountPart::Transactions),
      [this](TAccountPart, const std::string&) { DoUpdateLastTransactions(AccountState().Transactions()); });
  // The menu made at the first log-in after a start finds the account's
  // stake, requests and hidden wallets already read: they are asked for once
  // the menu is in its slot, which the answers need.
  AskOnceMade(this, [] {
    AppCore().UpdateStaking();
    AppCore().UpdatePayments();
    AppCore().UpdateWallets();
  });
}

TNewMainMenuForm::~TNewMainMenuForm() {
  // The press effect may sit on a row that goes with the form.
  Ani->Cancel();
}

// Stacks the node, staking and storage blocks without spacing. The node block rounds just its top
// corners and the storage block just its bottom ones, so that together they look like one card.
void TNewMainMenuForm::BuildMiddle(QVBoxLayout* rows) {
  MiddleLayout = new QWidget;
  // A starting height: the first balance of the staking symbol replaces it with 295 or 320 in
  // SetStakingBalance.
  MiddleLayout->setFixedHeight(335);
  auto* middle = new QVBoxLayout(MiddleLayout);
  middle->setContentsMargins(kSide, 0, kSide, 0);
  middle->setSpacing(0);

  TopMiddleRectangle = new TClickRectangle;
  TopMiddleRectangle->XRadius = TopMiddleRectangle->YRadius = kBlockRadius;
  TopMiddleRectangle->Corners = kCornerTopLeft | kCornerTopRight;
  TopMiddleRectangle->setFixedHeight(kTopMiddleHeight);
  TopMiddleRectangle->OnClick = [] { UI().ShowNode(); };
  auto* node = new QHBoxLayout(TopMiddleRectangle);
  node->setContentsMargins(kSide, 0, kSide, 0);
  auto* logo = new TImagePanel(nullptr, "logo_zentalor");
  logo->setFixedSize(40, 40);
  ModeLabel = MakeLabel(nullptr, UIText(TUIText::MenuNode), kTypeButton, kHeadline);
  StatusModeLabel = MakeLabel(nullptr, UIText(TUIText::StatusOnline), kTypeSmall, kAccent);
  auto* Circle1 = new TRectangle;
  Circle1->FillColor = kAccent;
  Circle1->XRadius = Circle1->YRadius = 3;
  Circle1->setFixedSize(6, 6);
  auto* status = new QHBoxLayout;
  status->addWidget(Circle1);
  status->addWidget(StatusModeLabel, 1);
  auto* texts = new QVBoxLayout;
  texts->addWidget(ModeLabel);
  texts->addLayout(status);
  node->addWidget(logo);
  node->addLayout(texts, 1);
  node->addWidget(MoreArrow());
  middle->addWidget(TopMiddleRectangle);

  // Placed directly under the node block.
  StakingStateFrame = new TStakingStateFrame;
  StakingStateFrame->MainFrameRectangle->OnClick = [] { UI().ShowStakingList(); };
  middle->addWidget(StakingStateFrame);

  MiddleRectangle = new TClickRectangle;
  MiddleRectangle->XRadius = MiddleRectangle->YRadius = kBlockRadius;
  MiddleRectangle->Corners = kCornerBottomLeft | kCornerBottomRight;
  MiddleRectangle->OnClick = [] { UI().ShowStorage(); };
  auto* storage = new QHBoxLayout(MiddleRectangle);
  storage->setContentsMargins(10, 10, 10, 10);
  Circle = new TArcFrame;
  Circle->setFixedSize(100, 100);
  Circle->CircleFillColor = 0;
  Circle->StrokeColor = kAccent;
  // The ring starts empty and gets its angle from SetStorageScope.
  Circle->SetEndAngle(0);
  PercentsText = MakeLabel(Circle, {}, kTypeTitle, kHeadline);
  UsedLabel = MakeLabel(Circle, UIText(TUIText::StorageUsed), kTypeCaption, kSecondary);
  auto* inside = new QVBoxLayout(Circle);
  inside->addStretch();
  inside->addWidget(PercentsText, 0, Qt::AlignHCenter);
  inside->addWidget(UsedLabel, 0, Qt::AlignHCenter);
  inside->addStretch();
  HowMuchIsFreeLabel = MakeLabel(nullptr, UIText(TUIText::StatusNone), kTypeBody, kHeadline);
  ControlStorageLabel = MakeLabel(nullptr, UIText(TUIText::ManageStorage), kTypeSmall, kAccent);
  ControlStorageLabel->setWordWrap(true);
  // The link sits inside the clickable storage block but opens another screen, so the event filter
  // takes its press and release before the block can see them.
  ControlStorageLabel->installEventFilter(this);
  auto* figures = new QVBoxLayout;
  figures->addStretch();
  figures->addWidget(HowMuchIsFreeLabel);
  figures->addWidget(ControlStorageLabel);
  figures->addStretch();
  storage->addWidget(Circle);
  storage->addLayout(figures, 1);
  storage->addWidget(MoreArrow());
  // The search goes through all levels, so the texts inside the ring are covered too. It must run
  // after the last child has been added, or a later one would swallow taps meant for the block.
  // The link is spared because it needs its own mouse events.
  for (QWidget* child : MiddleRectangle->findChildren<QWidget*>()) {
    if (child != ControlStorageLabel) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The one stretch in the column: the storage block takes the height that the node block of 70
  // and the staking block leave over.
  middle->addWidget(MiddleRectangle, 1);
  rows->addWidget(MiddleLayout);
}

void TNewMainMenuForm::BuildTiles(QVBoxLayout* rows) {
  MydAppsRectangle = new QWidget;
  MydAppsRectangle->setFixedHeight(145);
  auto* apps = new QVBoxLayout(MydAppsRectangle);
  apps->setContentsMargins(0, 0, 0, 0);
  MydAppsLabel = Title(UIText(TUIText::MenuMyPrefix) + "DeFi", 24);
  apps->addWidget(MydAppsLabel);
  dAppsSlider = new TSliderFrame;
  dAppsSlider->Layout1->hide();
  dAppsSlider->Content->setContentsMargins(kSide, 0, kSide, 0);
  apps->addWidget(dAppsSlider, 1);
  rows->addWidget(MydAppsRectangle);

  // In no layout of its parent: it just holds the tiles until the constructor hands most of them
  // to the slider.
  MydAppsLayout = new QWidget(MydAppsRectangle);
  FirstLayout = new TTile("DEX", "logo_dex");
  FirstLayout->OnClick = [] { UI().ShowDEXStart("", true); };
  SecondLayout = new TTile(UIText(TUIText::Chat), "logo_chat");
  SecondLayout->OnClick = [] { AppCore().ShowChat(); };
  FourthLayout = new TTile(UIText(TUIText::Import), "logo_import");
  FourthLayout->OnClick = [] { UI().ShowImportQVX(); };
  ThirdLayout = new TTile(UIText(TUIText::Storage), "logo_storage");
  ThirdLayout->OnClick = [] { UI().ShowStorage(); };
  FifthLayout = new TTile(UIText(TUIText::Games), "logo_coin");
  FifthLayout->OnClick = [] { UI().ShowGameCoin(); };
  PaymentLayout = new TTile(UIText(TUIText::ZentalorPay), "logo_pay");
  PaymentLayout->OnClick = [] { UI().ShowZPayments(); };
  auto* kept = new QHBoxLayout(MydAppsLayout);
  for (TTile* tile : {FirstLayout, SecondLayout, FourthLayout, ThirdLayout, FifthLayout, PaymentLayout}) {
    kept->addWidget(tile);
  }
  // A child of the payment tile, so the badge travels with it when the tile moves to the slider or
  // is swiped.
  NotifyCircle = new TRectangle(PaymentLayout);
  NotifyCircle->FillColor = kError;
  NotifyCircle->XRadius = NotifyCircle->YRadius = 13.5;
  // Laid on the icon's corner on purpose.
  NotifyCircle->setProperty("ztRole", "badge");
  // The tile's fixed width of 66 is already in force after its constructor, so the badge starts at
  // x = 39 and ends flush with the tile's right edge. The radius of 13.5 is half of 27, which
  // makes it round.
  NotifyCircle->setGeometry(PaymentLayout->width() - 27, 0, 27, 27);
  NotifyLabel = MakeLabel(NotifyCircle, {}, kTypeSmall, kWhite);
  NotifyLabel->setAlignment(Qt::AlignCenter);
  NotifyLabel->setGeometry(NotifyCircle->rect());
  // A tap on the badge goes to the tile under it and opens the payments.
  NotifyCircle->setAttribute(Qt::WA_TransparentForMouseEvents);
  NotifyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  NotifyCircle->hide();
}

void TNewMainMenuForm::BuildTabs(QVBoxLayout* rows) {
  TabControl = new QTabWidget;
  TabControl->setFixedHeight(300);
  TabControl->setDocumentMode(true);
  TabControl->tabBar()->setExpanding(true);
  // The style is optional: without the resources form, or without this entry in it, the tabs keep
  // their default look.
  if (ResourcesForm != nullptr) {
    const auto style = ResourcesForm->AppStyle.find("TabControlstyleMainMenu");
    if (style != ResourcesForm->AppStyle.end()) TabControl->setStyleSheet(style->second);
  }

  TabItem2 = new QWidget;
  auto* finance = new QVBoxLayout(TabItem2);
  finance->setContentsMargins(0, 0, 0, 0);
  FinanceListBox = MakeScrollBox(new TRowsContent(0));
  finance->addWidget(FinanceListBox);
  TabControl->addTab(TabItem2, UIText(TUIText::MenuWallets));

  TabItem4 = new QWidget;
  auto* payments = new QVBoxLayout(TabItem4);
  payments->setContentsMargins(0, 0, 0, 0);
  payments->setSpacing(0);
  PaymentsTitle = new TRectangle;
  PaymentsTitle->FillColor = kPage;
  PaymentsTitle->setFixedHeight(28);
  lblUnpaidId = MakeLabel(PaymentsTitle, "ID", kTypeCaption, kSecondary);
  lblUnpaidDeFiName = MakeLabel(PaymentsTitle, UIText(TUIText::Seller), kTypeCaption, kSecondary);
  lblUnpaidAmount = MakeLabel(PaymentsTitle, UIText(TUIText::Amount), kTypeCaption, kSecondary);
  lblUnpaidPayNow = MakeLabel(PaymentsTitle, UIText(TUIText::Status), kTypeCaption, kSecondary);
  for (QLabel* label : {lblUnpaidId, lblUnpaidDeFiName, lblUnpaidAmount, lblUnpaidPayNow}) {
    // The widths are still 0 here; the columns get them when the title is first resized, through
    // the filter installed below.
    label->setGeometry(0, 0, 0, 28);
  }
  TFrameZPayments::SetUpHead(PaymentsTitle,
                             {lblUnpaidId, lblUnpaidDeFiName, lblUnpaidAmount, lblUnpaidPayNow});
  PaymentsTitle->installEventFilter(this);
  payments->addWidget(PaymentsTitle);
  // Neighbouring rows share one pixel line, whereas the transaction rows above are stacked with no
  // overlap.
  PaymentsListBox = MakeScrollBox(new TRowsContent(1));
  payments->addWidget(PaymentsListBox, 1);
  TabControl->addTab(TabItem4, UIText(TUIText::Payment));

  // Once a list scrolls, the press under the finger is no longer a tap, so its effect is ended
  // just as a release would end it.
  for (TScrollBox* list : {FinanceListBox, PaymentsListBox}) {
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { Ani->Leave(true); });
  }
  rows->addWidget(TabControl);
}

// The wallet blocks.

TMainMenuWalletFrame* TNewMainMenuForm::GetWallet(const std::string& symbol) const {
  for (TMainMenuWalletFrame* frame : Wallets) {
    if (frame->FSymbol == symbol) return frame;
  }
  return nullptr;
}

// The cast holds because RebuildWallets adds nothing but wallet pages to this slider. Pages of
// hidden wallets are on the shelf and so not in the result.
std::vector<TWalletPage*> TNewMainMenuForm::WalletPages() const {
  std::vector<TWalletPage*> pages;
  for (QWidget* page : WalletsSlider->Pages()) pages.push_back(static_cast<TWalletPage*>(page));
  return pages;
}

// The first balance of a ticker makes its block, puts it in order and rebuilds the carousel; later
// ones just change the figures, so the carousel does not move under the user. The staking block is
// told in both cases.
void TNewMainMenuForm::SetWallet(const std::string& symbol, const std::string&, const std::string& amountS,
                                 long double amount) {
  if (TMainMenuWalletFrame* frame = GetWallet(symbol)) {
    frame->SetAmount(symbol, amountS, amount);
  } else {
    // The variable declared in the condition is still in scope here and is null, so it is reused
    // for the new frame.
    frame = new TMainMenuWalletFrame;
    auto* page = new TWalletPage(frame);
    page->setParent(FShelf);
    // The slider may not be laid out yet and be narrower than the gap, hence the floor of 0.
    // WalletsSliderResize sets the final width later.
    page->resize(std::max(0, WalletsSlider->width() - kPageGap), kWalletsHeight);
    // The symbol is read from the frame at the time of the tap. The pointer stays valid as long as
    // the page does, since the page owns the frame.
    page->OnClick = [frame] { UI().ShowWallet(frame->FSymbol); };
    if (ResourcesForm != nullptr) {
      const std::string fallback = TSymbolResource::CreateBySymbol("JXT", false).Background;
      const TMultiResBitmap* bitmap = ResourcesForm->GetMultiResBitmapDefault(
          TSymbolResource::CreateBySymbol(symbol, false).Background, fallback);
      if (bitmap != nullptr) {
        if (const QImage* image = bitmap->Bitmap(devicePixelRatioF())) frame->MainImage->Bitmap = *image;
      }
    }
    // The new frame is given its ticker here, ahead of RebuildWallets, which compares FSymbol with
    // the hidden ones.
    frame->SetAmount(symbol, amountS, amount);
    if (symbol == "NUBX") {
      Wallets.insert(Wallets.begin(), frame);
    } else if (symbol == "JXT" && !Wallets.empty()) {
      // Goes in before the current last block: with NUBX, A and B present the order becomes NUBX,
      // A, JXT, B. The test for an empty list is needed because end() - 1 would be invalid there;
      // a lone JXT is appended instead.
      Wallets.insert(Wallets.end() - 1, frame);
    } else {
      Wallets.push_back(frame);
    }
    RebuildWallets();
  }
  StakingStateFrame->SetWallet(symbol, amount);
}

// Parks all pages on the shelf and adds the visible ones again, so the slider follows the order of
// Wallets and a wallet hidden since the last time drops out. Hidden wallets keep their block and
// go on receiving balances and rates.
void TNewMainMenuForm::RebuildWallets() {
  for (QWidget* page : WalletsSlider->Pages()) page->setParent(FShelf);
  bool shown = false;
  for (TMainMenuWalletFrame* frame : Wallets) {
    if (std::find(FHiddenSymbols.begin(), FHiddenSymbols.end(), frame->FSymbol) != FHiddenSymbols.end())
      continue;
    WalletsSlider->AddControl(frame->parentWidget());
    shown = true;
  }
  // Exactly one of the three widgets is visible afterwards. A visible wallet shows the slider even
  // before the answer is in; with none visible, the flag decides between loading and empty.
  BalanceLoading->setVisible(!shown && !FWalletsAnswered);
  BalanceEmpty->setVisible(!shown && FWalletsAnswered);
  WalletsSlider->setVisible(shown);
  WalletsSliderResize();
}

void TNewMainMenuForm::WalletsSliderResize() {
  for (QWidget* page : WalletsSlider->Pages()) {
    // The same width formula as in SetWallet, applied again because the slider's width changes
    // with the window. The realignment has to follow, as it works on the new page sizes.
    page->resize(std::max(0, WalletsSlider->width() - kPageGap), kWalletsHeight);
  }
  WalletsSlider->DoRealign();
}

void TNewMainMenuForm::ChangeHiddenWallets(const std::string& symbols) {
  // The wallets' answer ends here: the balances it had came before.
  FWalletsAnswered = true;
  // Replaces the whole previous list, so an empty string brings all wallets back.
  FHiddenSymbols = SplitSymbols(symbols);
  RebuildWallets();
}

void TNewMainMenuForm::SetUSDRate(const std::string& symbol, long double rate) {
  // A rate for a ticker that has no block yet is not stored, so a block made later does not get it
  // from here.
  for (TMainMenuWalletFrame* frame : Wallets) {
    if (frame->FSymbol == symbol) frame->SetUSDRate(symbol, rate);
  }
}

// Node, storage and staking.

void TNewMainMenuForm::ShowConnected(bool active, const std::string&) {
  StatusModeLabel->setText(UIText(active ? TUIText::StatusConnected : TUIText::StatusOffline));
  SetLabelColor(StatusModeLabel, active ? kAccent : kOffline);
}

void TNewMainMenuForm::SetStorageScope(const Queries::TStorage& storage) {
  // An ID of 0 stands for no storage: the ring is emptied and both texts say so, whatever the
  // sizes in the record.
  if (storage.StorageID == 0) {
    Circle->SetEndAngle(0);
    PercentsText->setText(UIText(TUIText::StatusNone));
    HowMuchIsFreeLabel->setText(UIText(TUIText::StatusNone));
  } else {
    // A storage of no size is shown as empty rather than as a division by 0.
    const double share = storage.SizeKb > 0 ? static_cast<double>(storage.UsedKb) / storage.SizeKb : 0;
    // With 512 of 2048 used the share is 0.25, which gives an arc of 90 degrees and the text
    // "25%".
    Circle->SetEndAngle(share * 360);
    // nearbyint rounds halves to the even number in the default rounding mode, so a share of 0.125
    // reads "12%", not "13%".
    PercentsText->setText(QString::number(static_cast<int64_t>(std::nearbyint(share * 100))) + "%");
    HowMuchIsFreeLabel->setText(
        QString::fromStdString(FormatFileSize(storage.UsedKb) + " / " + FormatFileSize(storage.SizeKb)));
  }
  PercentsText->adjustSize();
}

void TNewMainMenuForm::SetStakingBalance(const std::string& symbol, long double amount) {
  // Balances of other symbols must not touch the height or the staking block.
  if (symbol != FStakingSymbol) return;
  MiddleLayout->setFixedHeight(amount != 0 ? kMiddleHeightStaking : kMiddleHeight);
  StakingStateFrame->SetStakingBalance(symbol, amount);
}

void TNewMainMenuForm::DoUpdateStakings(const TStakings& stakings) {
  StakingStateFrame->DoUpdateStakings(stakings);
}

// The lists.

TListBoxItem* TNewMainMenuForm::AddRow(TScrollBox* list, QWidget* frame) {
  // The list's content is made the parent, which is how Rows() finds the row. The caller runs
  // Relayout once after adding its rows, as a new row has no place yet.
  auto* row = new TListBoxItem(list->widget());
  row->TagObject = frame;
  frame->setParent(row);
  // Takes the frame's present height, so the frame must have its final height before it is passed
  // in.
  row->setFixedHeight(frame->height());
  row->OnMouseDown = [this, row](QPointF point) { Ani->Start(row, point); };
  row->OnMouseUp = [this] { Ani->Leave(true); };
  // A new child widget counts as hidden until it is shown, and Rows() would leave it out of the
  // layout.
  row->show();
  return row;
}

void TNewMainMenuForm::ClearRows(TScrollBox* list) {
  // A row may be in its own click (a pay button's call can come back here).
  for (TListBoxItem* row : RowsOf(list).Rows()) {
    // Hiding comes first because the deletion waits for the event loop: rows added in the meantime
    // are then laid out as if the old ones were gone.
    row->hide();
    row->deleteLater();
  }
}

std::vector<TListBoxItem*> TNewMainMenuForm::TransactionRows() const { return RowsOf(FinanceListBox).Rows(); }

std::vector<TListBoxItem*> TNewMainMenuForm::PaymentRows() const { return RowsOf(PaymentsListBox).Rows(); }

void TNewMainMenuForm::DoUpdateLastTransactions(const Balances::TTransactions& transactions) {
  // The rows shown are refilled and only the missing ones made: every block
  // that lands refreshes the list, and making a row costs far more than
  // filling it. A row may be in its own click, so surplus rows go later.
  const std::vector<TListBoxItem*> rows = TransactionRows();
  // With 3 rows shown and 5 transactions, rows 0 to 2 are refilled and 2 are made; with 3 rows and
  // 1 transaction, rows 1 and 2 are hidden and deleted later.
  const size_t count = std::min(transactions.size(), kMaxTransactions);
  for (size_t i = count; i < rows.size(); ++i) {
    rows[i]->hide();
    rows[i]->deleteLater();
  }
  for (size_t i = 0; i < count; ++i) {
    TLastTransactionItem* item = nullptr;
    if (i < rows.size()) {
      item = static_cast<TLastTransactionItem*>(rows[i]->TagObject);
    } else {
      item = new TLastTransactionItem;
      // The row that holds it is the button; the item is what it shows.
      item->setAttribute(Qt::WA_TransparentForMouseEvents);
      item->setFocusPolicy(Qt::NoFocus);
      item->AccessibleRole = QAccessible::Grouping;
      TListBoxItem* row = AddRow(FinanceListBox, item);
      // The handler keeps the item and not a transaction, so after a refill a tap opens the
      // details of what the row shows now.
      row->OnClick = [this, item] { TransactionRowClick(item); };
    }
    item->recivedData(transactions[i]);
    // The last row goes without its line. This is set on each refill, since a row that was last
    // may have others below it now.
    item->ln1->setHidden(i + 1 == count);
  }
  // Adding and hiding rows does not resize the content, so the new positions and height must be
  // asked for.
  RowsOf(FinanceListBox).Relayout();
}

void TNewMainMenuForm::TransactionRowClick(const TLastTransactionItem* item) {
  // A tap that lands while the list is still moving is meant to stop it, not to open a
  // transaction.
  if (IsScrollMoving(FinanceListBox)) return;
  UI().ShowTransactionDetails(item->FiKind, item->FiToken, item->AmountLabel->text().toStdString(),
                              item->TimeLabel->text().toStdString(), item->FiAddress, item->FiHASH);
}

void TNewMainMenuForm::CreatePaymentItems(const TPayments& payments) {
  // Must precede the rebuild, which takes both the rows and their tags from this copy.
  Payments = payments;
  PaymentsListBox->verticalScrollBar()->setValue(0);
  RebuildPayments();
}

void TNewMainMenuForm::RebuildPayments() {
  ClearRows(PaymentsListBox);
  int rows = 0;
  for (size_t i = 0; i < Payments.size(); ++i) {
    // Requests that cannot be paid get no row but keep their index. With three requests of which
    // the first is not payable, the two rows carry the tags 1 and 2 and the badge shows 2.
    if (!Payments[i].CanPay) continue;
    auto* frame = new TFrameZPayments;
    frame->SetAlignedControl(PaymentsTitle);
    const auto tag = static_cast<int32_t>(i);
    frame->rctnglBackPay->OnClick = [this, tag] { PayClick(tag); };
    TListBoxItem* row = AddRow(PaymentsListBox, frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->Tag = tag;
    row->OnClick = [this, tag] { PaymentRowClick(tag); };
    frame->SetPayment(Payments[i]);
    ++rows;
  }
  RowsOf(PaymentsListBox).Relayout();
  // The new rows have fresh Pay buttons, while the record of answers outlives them, so buttons of
  // requests already being answered are disabled again here.
  ApplyWait();
  // The list is not cut, just the number: 150 rows show 99. With no rows the badge is hidden.
  const int badge = std::min(rows, kMaxBadge);
  NotifyLabel->setText(QString::number(badge));
  NotifyCircle->setVisible(badge > 0);
}

void TNewMainMenuForm::PayClick(int32_t tag) {
  if (tag < 0 || tag >= std::ssize(Payments)) return;
  // A reference into Payments, which a later update may replace; the send below therefore captures
  // the ID by value.
  const TPayment& payment = Payments[static_cast<size_t>(tag)];
  // Begin comes before anything is sent, and a refusal ends the call, so a second tap on a request
  // whose answer is under way sends nothing. ApplyWait then shows that state on the buttons.
  if (!FAnswers.Begin(payment)) return;
  ApplyWait();
  // The question closes as it sends: the toasts tell that it went and when it is done.
  SendAnnounced([id = payment.ID] { AppCore().DoPayment(id, TPaymentStatus::PAID); });
}

void TNewMainMenuForm::ApplyWait() {
  for (TListBoxItem* row : PaymentRows()) {
    // Tags are indexes into Payments, so each one is checked against the present size before use.
    if (row->Tag < 0 || row->Tag >= std::ssize(Payments)) continue;
    static_cast<TFrameZPayments*>(row->TagObject)
        ->rctnglBackPay->setEnabled(FAnswers.CanAnswer(Payments[static_cast<size_t>(row->Tag)]));
  }
}

void TNewMainMenuForm::ShowWait(bool wait) {
  // The start of a wait changes nothing here: PayClick has already disabled the button of the
  // request concerned.
  if (wait) return;
  FAnswers.Clear();
  ApplyWait();
}

void TNewMainMenuForm::PaymentRowClick(int32_t tag) {
  // The range test guards the index, as the tag was fixed when the row was made and Payments can
  // be replaced afterwards.
  if (IsScrollMoving(PaymentsListBox) || tag < 0 || tag >= std::ssize(Payments)) return;
  UI().ShowPaymentPaid(Payments[static_cast<size_t>(tag)]);
}

void TNewMainMenuForm::ShowPaymentWait(const TPayment& payment) {
  // The record is updated before the rows, so a rebuild that follows still finds the request
  // waiting when ApplyWait asks.
  FAnswers.Waiting(Payments, payment.ID);
  for (TListBoxItem* row : PaymentRows()) {
    if (row->Tag < std::ssize(Payments) && Payments[static_cast<size_t>(row->Tag)].ID == payment.ID) {
      static_cast<TFrameZPayments*>(row->TagObject)->ShowWait();
    }
  }
}

void TNewMainMenuForm::PaymentUpdate(const TPayment& payment) {
  for (TListBoxItem* row : PaymentRows()) {
    if (row->Tag < std::ssize(Payments) && Payments[static_cast<size_t>(row->Tag)].ID == payment.ID) {
      // The stored request is replaced too, not just the row's contents, because the rebuild below
      // reads Payments.
      Payments[static_cast<size_t>(row->Tag)] = payment;
      static_cast<TFrameZPayments*>(row->TagObject)->SetPayment(payment);
    }
  }
  // Left until the loop is done, as it discards the rows being walked. It tests CanPay anew: a
  // request that can no longer be paid loses its row and the badge goes down by one.
  RebuildPayments();
}

// Input.

void TNewMainMenuForm::HeadLogoImageMouseDown() { HeadLogoTickCount = static_cast<uint32_t>(UITickCount()); }

// Acts on a long hold alone; a shorter click does nothing. Pressed at tick 4294967000 and released
// at 5000 after a wrap, the difference is 5296 ms and counts as held.
void TNewMainMenuForm::HeadLogoImageClick() {
  // Unsigned, so that a tick count that wrapped still gives the time held.
  const uint32_t held = static_cast<uint32_t>(UITickCount()) - HeadLogoTickCount;
  // Strictly longer: exactly 5000 ms does not open it.
  if (held > kAdminHoldMs) UI().ShowNetworkInit();
}

void TNewMainMenuForm::FormKeyUp(uint16_t& key) {
  if (key != kBackspaceKey && key != kHardwareBackKey) return;
  // Zeroed through the reference, so the caller sees that the key has been used.
  key = 0;
  AppCore().Logout();
}

void TNewMainMenuForm::keyReleaseEvent(QKeyEvent* event) {
  // A key held down produces repeated releases; these go to the base class, and just the real one
  // logs out.
  if (event->key() != Qt::Key_Backspace || event->isAutoRepeat()) return TBaseForm::keyReleaseEvent(event);
  uint16_t key = kBackspaceKey;
  FormKeyUp(key);
}

// Returning true keeps an event from the watched widget. The logo and the storage link have their
// presses and releases taken this way, while resize events are acted on and then passed to the
// base class.
bool TNewMainMenuForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == NavigationBar->LogoPanel) {
    // Taken here, so that the release comes back to the logo.
    if (type == QEvent::MouseButtonPress) {
      HeadLogoImageMouseDown();
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      // A release after the pointer has slid off the logo does not count as a click, but is still
      // consumed.
      if (NavigationBar->LogoPanel->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        HeadLogoImageClick();
      }
      return true;
    }
  } else if (type == QEvent::Resize) {
    if (watched == WalletsSlider) WalletsSliderResize();
    if (watched == dAppsSlider) dAppsSlider->DoRealign();
    if (watched == PaymentsTitle) {
      // The head is arranged first and the rows after it, because they align themselves to this
      // title.
      ArrangeColumns({lblUnpaidId, lblUnpaidDeFiName, lblUnpaidAmount, lblUnpaidPayNow},
                     TFrameZPayments::kColumns, PaymentsTitle);
      for (TListBoxItem* row : PaymentRows())
        static_cast<TFrameZPayments*>(row->TagObject)->MainRectangleResize();
    }
  } else if (watched == ControlStorageLabel) {
    // Consuming the press makes the link the target of the release and keeps the storage block
    // from starting a click of its own.
    if (type == QEvent::MouseButtonPress) return true;
    if (type == QEvent::MouseButtonRelease) {
      if (ControlStorageLabel->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        UI().ShowStorageSettings();
      }
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterNewMainMenuScreen() {
  // Each call of the maker returns a new form; no state is kept here, and the form reads the
  // account state in its constructor.
  RegisterScreen(TScreenSlot::NewMainMenu, [] { return new TNewMainMenuForm; });
}
