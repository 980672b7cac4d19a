/*
 * Turns the account's NFT lists into three recycled tile lists and keeps the fitted texts above
 * them in step with the window. A list arrives through one of the update methods, which copies and
 * sorts the records, picks the fixed row above them and sets the view's row count. The view then
 * asks for rows through FOnAppearEvent, and SupplyRow answers with the fixed row or with a tile
 * from that tab's pool. Later news about uploads, pictures and downloads goes straight to the
 * tiles now in a list. Sizes that depend on width are worked out again in eventFilter when a
 * watched widget is resized.
 */
#include "Form.NftList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.NftTiles.h"
#include "UI.SendingButton.h"

namespace {

constexpr int kNftTabBarHeight = 45;
constexpr int kNftTabCaptionSize = kTypeButton;
// FitTabCaptions stops shrinking here, even if a caption is still too wide; the bar then elides
// it.
constexpr int kNftLeastTabCaption = kTypeFloor;
// The tab style's side padding of a caption.
constexpr int kNftTabPadding = 10;
constexpr int kNftAddressLabelSize = kTypeButton;
constexpr int kNftHeaderHeight = 44;
constexpr int kNftCopySide = 36;
// A tab's list starts this far under the tabs.
constexpr int kNftPageTop = 8;
// The address keeps 6 leading and 6 trailing characters, so that it can be
// told from another, in its label less 60; where those do not fit the label
// its type shrinks, down to the floor.
constexpr int kNftAddressHead = 6;
constexpr int kNftAddressTail = 6;
// Taken off only when the address is shortened. The check whether the result fits uses the label's
// full width, so this is slack that the 6 + 6 characters may use up before the type has to shrink.
constexpr int kNftAddressReserve = 60;
constexpr qreal kNftAddressShare = 0.7;
// Tiles stand 20 in from the list's sides, 16 apart.
constexpr QMarginsF kNftTileMargins(kScreenMargin, 0, kScreenMargin, 16);

// Gives the tabs of `tabs` the height `height`, the style's padding and edges
// included, once its style sheet is applied and its tabs added. A bar only
// made taller by a minimum height lies over the top of its pages, which start
// under the height its tabs ask for.
void SetTabBarHeight(QTabWidget* tabs, int height) {
  // The sheet is read once and each try is appended to this first text, so the second height
  // replaces the first instead of piling up behind it.
  const QString sheet = tabs->styleSheet();
  QTabBar* bar = tabs->tabBar();
  const auto askedWith = [&](int content) {
    tabs->setStyleSheet(sheet + QStringLiteral("\nQTabBar::tab { height: %1px; }").arg(content));
    bar->ensurePolished();
    return bar->sizeHint().height();
  };
  // The first try tells what the style adds around a tab's own height.
  const int asked = askedWith(height);
  // Whatever came out too much is taken off the content. With a height of 45 and a style that adds
  // 11, the first try asks for 56; the second sets 90 - 56 = 34, and 34 + 11 gives 45.
  if (asked != height) askedWith(std::max(0, 2 * height - asked));
}

// Dates as milliseconds, so that times within one millisecond sort as equal.
int64_t NftMilliseconds(TDateTime time) { return std::llround(time * 86400000.0); }

// Newest first; between equal times the higher item number first.
template <class TRecord>
bool NftNewerFirst(int64_t a, int64_t b, const TRecord& x, const TRecord& y) {
  // Comparing rounded whole milliseconds keeps the order consistent, as std::sort requires. A test
  // such as "less than a millisecond apart" on the raw dates would not: a could equal b and b
  // equal c while a and c differ.
  if (a != b) return a > b;
  return x.ItemNumber > y.ItemNumber;
}

QLabel* MakeNftHeader(TUIText text) {
  QLabel* header = MakeLabel(nullptr, UIText(text), kTypeTitle, kHeadline);
  SetTextWeightMedium(header);
  header->setFixedHeight(kNftHeaderHeight);
  header->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  SetDisableDisappearRecursive(header);
  return header;
}

// Gives back the view as its result and the page and the states frame through the references. The
// view is handed to the states frame, and that frame alone goes into the page's layout. The page
// has no parent until addTab takes it over.
TScrollRecyclerViewFrame* MakeNftTab(QWidget*& tab, TListStatesFrame*& states) {
  tab = new QWidget;
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, kNftPageTop, 0, 0);
  auto* view = new TScrollRecyclerViewFrame;
  states = new TListStatesFrame(view, "star", UIText(TUIText::NoDataYet));
  column->addWidget(states, 1);
  return view;
}

}  // namespace

// The order of the steps matters. The caption size is set before FitTabCaptions reads it, the
// pages are added before the bar's height is measured, and the row suppliers capture the form,
// whose pools and record lists start out empty.
TNftListForm::TNftListForm() {
  const bool desktop = UI().IsDesktop();
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = new TNftNavigationBarFrame;
  NavigationBar->setFixedHeight(TNavigationBarFrame::kHeight);
  column->addWidget(NavigationBar);

  ActionsLayout = new QWidget;
  auto* actions = new QVBoxLayout(ActionsLayout);
  actions->setContentsMargins(kScreenMargin, 4, kScreenMargin, 4);
  actions->setSpacing(10);
  CreateButton = new TClickRectangle;
  CreateLabel =
      SetUpNftButton(CreateButton, UIText(TUIText::CreateNFT),
                     desktop ? TTypeStep(kTypeBody) : TTypeStep(kTypeTitle), kAccentTint, kAccent, 50);
  // The button takes its width from the caption: eventFilter sets it when this label is resized.
  CreateLabel->installEventFilter(this);
  CreateButton->OnClick = [this] { CreateButtonClick(); };
  actions->addWidget(CreateButton, 0, Qt::AlignHCenter);
  AddressLayout = new TRectangle;
  AddressLayout->FillColor = kMenuArea;
  AddressLayout->XRadius = AddressLayout->YRadius = kButtonRadius;
  AddressLayout->setFixedHeight(44);
  auto* address = new QHBoxLayout(AddressLayout);
  address->setContentsMargins(12, 0, 4, 0);
  FAddressSize = desktop ? kTypeBody : kNftAddressLabelSize;
  AddressLabel = MakeLabel(nullptr, {}, FAddressSize, kHeadline);
  AddressLabel->setMinimumWidth(0);
  AddressLabel->installEventFilter(this);
  address->addWidget(AddressLabel, 1);
  CopyButton = new TToolButton;
  CopyButton->Image->StyleLookup = "button_copy";
  CopyButton->setFixedSize(kNftCopySide, kNftCopySide);
  CopyButton->OnClick = [this] { CopyButtonClick(); };
  address->addWidget(CopyButton);
  actions->addWidget(AddressLayout, 0, Qt::AlignHCenter);
  ActionsLayout->installEventFilter(this);
  column->addWidget(ActionsLayout);

  TabControl = new QTabWidget;
  TabControl->setDocumentMode(true);
  TabControl->tabBar()->setExpanding(true);
  // Without scroll buttons the three tabs have to share the bar's width, which is what
  // FitTabCaptions reckons with.
  TabControl->tabBar()->setUsesScrollButtons(false);
  TabControl->tabBar()->setElideMode(Qt::ElideRight);
  ApplyAppStyle(TabControl, "TabControlstyleMainMenu");
  FTabCaptionSize = desktop ? kNftTabCaptionSize - 2 : kNftTabCaptionSize;
  TabControl->installEventFilter(this);
  CreatedView = MakeNftTab(CreatedTab, CreatedStates);
  OwnedView = MakeNftTab(OwnedTab, OwnedStates);
  MarketView = MakeNftTab(MarketTab, MarketStates);
  TabControl->addTab(CreatedTab, UIText(TUIText::NftCreated));
  TabControl->addTab(OwnedTab, UIText(TUIText::NftOwned));
  TabControl->addTab(MarketTab, UIText(TUIText::NftOnMarketplace));
  SetTabBarHeight(TabControl, kNftTabBarHeight);
  column->addWidget(TabControl, 1);
  FitTabCaptions();

  CreatedLabel = MakeNftHeader(TUIText::NftCreated);
  OwnedLabel = MakeNftHeader(TUIText::NftOwned);
  MarketLabel = MakeNftHeader(TUIText::NftOnMarketplace);
  // Owned by the form until a list takes them as its first row.
  for (QLabel* header : {CreatedLabel, OwnedLabel, MarketLabel}) {
    header->setParent(this);
    header->hide();
  }
  // A child of the header, so it scrolls and hides together with it. No layout holds it;
  // PlaceConfirmAll moves it by hand.
  ConfirmAllButton = new TClickRectangle(MarketLabel);
  ConfirmAllLabel =
      SetUpNftButton(ConfirmAllButton, UIText(TUIText::ConfirmAll), kTypeFloor, kAccentTint, kAccent, 28);
  ConfirmAllLabel->installEventFilter(this);
  ConfirmAllButton->OnClick = [this] { ConfirmAllButtonClick(); };
  ConfirmAllButton->hide();
  MarketLabel->installEventFilter(this);

  // Stands in for the header as the owned list's single fixed row while the account owns nothing;
  // see NftOwnedUpdate.
  FDontHaveFrame = new TNftDontHaveFrame(this);
  FDontHaveFrame->hide();
  // As far under the tabs as from the window's sides.
  SetControlMargins(FDontHaveFrame, QMarginsF(kScreenMargin, kScreenMargin - kNftPageTop, kScreenMargin, 0));

  // The ID is read from the tile at the click and not captured here, because a recycled tile shows
  // another NFT later while its handler stays the same. The record itself is fetched from the core
  // at that moment. The casts hold because each pool contains one tile type.
  CreatedView->Content->FOnAppearEvent = [this](TRecyclerViewFrame& view, int32_t index,
                                                TRecyclerViewFrame::TRecyclerControl& item) {
    SupplyRow(FCreatedFrames, FCreatedStatic, FCreatedNfts, index, view, item, [](TNftItemFrame* tile) {
      const auto* created = static_cast<TNftCreatedItemFrame*>(tile);
      UI().ShowNftCreated(AppCore().GetNftCreated(created->NftID));
    });
  };
  // Owned and marketplace tiles open a single copy by ItemID, while a created tile opens the NFT
  // by NftID.
  OwnedView->Content->FOnAppearEvent = [this](TRecyclerViewFrame& view, int32_t index,
                                              TRecyclerViewFrame::TRecyclerControl& item) {
    SupplyRow(FOwnedFrames, FOwnedStatic, FOwnedNfts, index, view, item, [](TNftItemFrame* tile) {
      UI().ShowNftItem(AppCore().GetNftItem(static_cast<TNftOwnedItemFrame*>(tile)->ItemID));
    });
  };
  MarketView->Content->FOnAppearEvent = [this](TRecyclerViewFrame& view, int32_t index,
                                               TRecyclerViewFrame::TRecyclerControl& item) {
    SupplyRow(FMarketFrames, FMarketStatic, FMarketNfts, index, view, item, [](TNftItemFrame* tile) {
      UI().ShowNftItem(AppCore().GetNftItem(static_cast<TNftMarketItemFrame*>(tile)->ItemID));
    });
  };
  // A row scrolling out gives its control back: a hidden tile is free again.
  for (TScrollRecyclerViewFrame* view : {CreatedView, OwnedView, MarketView}) {
    view->Content->FOnDisappearEvent = [](TRecyclerViewFrame&, int32_t,
                                          TRecyclerViewFrame::TRecyclerControl& item) {
      item.Control = nullptr;
    };
  }

  TabControl->setCurrentWidget(OwnedTab);
  QObject::connect(TabControl, &QTabWidget::currentChanged, this, [this] { TabControlChange(); });
  // The signal was connected after the owned tab had been selected, so the first scroll box has to
  // be set by hand.
  TabControlChange();
  ActionsLayoutResize();
}

// Rows count the fixed ones first. With one header and 3 records, row 0 is the header, row 1 is
// records[0], and row 4 gives 4 - 1 = 3, past the end, so the item is left as it came. Checking
// the fixed rows first also keeps the unsigned subtraction from wrapping round.
template <class TTile, class TRecord>
void TNftListForm::SupplyRow(TNftList<TTile>& pool, const TStaticList& statics,
                             const std::vector<TRecord>& records, int32_t index, TRecyclerViewFrame& view,
                             TRecyclerViewFrame::TRecyclerControl& item,
                             std::function<void(TNftItemFrame*)> open) {
  const auto row = static_cast<size_t>(index);
  if (row < statics.size()) {
    item.Control = statics[row];
    return;
  }
  if (row - statics.size() >= records.size()) return;
  TTile* tile = nullptr;
  // A tile the list hid is free; one never shown yet is not in the pool.
  for (TTile* candidate : pool) {
    // isHidden, not !isVisible: a tile in a tab that is not in front is invisible but not hidden
    // itself. Testing visibility would take such a tile away from the row that still uses it.
    if (candidate->isHidden()) {
      tile = candidate;
      break;
    }
  }
  // The pool grows only when no tile is free. The click handler is set once, here, since it finds
  // its NFT through the tile; for a reused tile the handler passed in is dropped.
  if (tile == nullptr) {
    tile = new TTile(this);
    tile->hide();
    tile->FOnOpenClick = std::move(open);
    SetControlMargins(tile, kNftTileMargins);
    pool.push_back(tile);
  }
  // The tile gets the view's width less its side margins and keeps its own height: a view 375 wide
  // with 20 on either side gives 335.
  tile->resize(static_cast<int>(view.width() - kNftTileMargins.left() - kNftTileMargins.right()),
               tile->height());
  // A reused tile comes from another record, so it is reset before it takes the new one. The
  // picture comes last, because RequestPicture reads the file ID and image name from the tile.
  tile->Reset();
  tile->SetData(records[row - statics.size()]);
  RequestPicture(tile);
  item.Control = tile;
}

void TNftListForm::RequestPicture(TNftItemFrame* tile) {
  const int64_t fileID = tile->FPreviewFileID;
  // insert reports true only for an ID not seen before, so scrolling a tile in again, or a second
  // copy with the same picture, starts no new load. The ID is noted before the call and stays
  // noted however the call ends.
  if (FRequestedFiles.insert(fileID).second) {
    FFiles.emplace(tile->FImageName, fileID);
    const std::string name = tile->FImageName;
    GuardedCall([&] { AppCore().LoadSymbolImage(name, fileID); });
  }
  // A picture fetched before shows at once.
  tile->UpdateImage();
}

// The fixed row is chosen before the row count is set, so that rows asked for from then on match
// it. This tab has one fixed row in either case: no NFTs give 1 row, the card, and 5 give 6, the
// header and the tiles.
void TNftListForm::NftOwnedUpdate(const TNftItems& nfts) {
  FOwnedNfts = nfts;
  std::sort(FOwnedNfts.begin(), FOwnedNfts.end(), [](const TNftItem& x, const TNftItem& y) {
    return NftNewerFirst(NftMilliseconds(x.TimeOwned), NftMilliseconds(y.TimeOwned), x, y);
  });
  FOwnedStatic = {nfts.empty() ? static_cast<QWidget*>(FDontHaveFrame) : OwnedLabel};
  OwnedView->Content->SetControlsCount(static_cast<int32_t>(1 + FOwnedNfts.size()));
  // An empty list shows the "You don't have any NFTs" card instead.
  OwnedStates->ShowAnswer(false);
}

void TNftListForm::NftCreatedUpdate(const TNftsCreated& nfts) {
  FCreatedNfts = nfts;
  std::sort(FCreatedNfts.begin(), FCreatedNfts.end(), [](const TNftCreated& x, const TNftCreated& y) {
    return NftMilliseconds(x.TimeCreated) > NftMilliseconds(y.TimeCreated);
  });
  // Unlike the owned tab, an empty list here has no fixed row at all: the count is 0 and the
  // states frame shows the answer.
  FCreatedStatic = nfts.empty() ? TStaticList() : TStaticList{CreatedLabel};
  CreatedView->Content->SetControlsCount(static_cast<int32_t>(FCreatedStatic.size() + FCreatedNfts.size()));
  CreatedStates->ShowAnswer(nfts.empty());
}

void TNftListForm::NftMarketUpdate(const TNftsMarket& nfts) {
  // Rebuilt from nothing with each list, so sales that no longer wait drop out. The IDs keep the
  // order in which the core gave the list, not the sorted order of the tiles.
  FConfirmationsAll.clear();
  for (const TNftMarket& nft : nfts) {
    if (nft.IsRequest) FConfirmationsAll.push_back(nft.ItemID);
  }
  // Shown or hidden before PlaceConfirmAll, which reads that state to decide how much room the
  // title has.
  ConfirmAllButton->setVisible(!FConfirmationsAll.empty());
  PlaceConfirmAll();
  FMarketNfts = nfts;
  std::sort(FMarketNfts.begin(), FMarketNfts.end(), [](const TNftMarket& x, const TNftMarket& y) {
    return NftNewerFirst(NftMilliseconds(x.TimeChange), NftMilliseconds(y.TimeChange), x, y);
  });
  FMarketStatic = nfts.empty() ? TStaticList() : TStaticList{MarketLabel};
  MarketView->Content->SetControlsCount(static_cast<int32_t>(FMarketStatic.size() + FMarketNfts.size()));
  MarketStates->ShowAnswer(nfts.empty());
}

// Replaces one record in its place, without sorting again or changing the row count; an NFT that
// is not in the list is ignored. A tile scrolled out needs nothing, since SupplyRow fills it from
// the records when it returns.
void TNftListForm::CreatedItemUpdate(const TNftCreated& nft) {
  const auto found = std::find_if(FCreatedNfts.begin(), FCreatedNfts.end(),
                                  [&](const TNftCreated& x) { return x.NftID == nft.NftID; });
  if (found == FCreatedNfts.end()) return;
  *found = nft;
  for (TNftCreatedItemFrame* tile : FCreatedFrames) {
    if (!tile->isHidden() && tile->NftID == nft.NftID) tile->SetData(nft);
  }
}

// The flag is cleared in the records as well as on the tiles, or a row scrolled in later would
// show the upload as still running. The loops go on after a match because several owned copies can
// share one NftID.
void TNftListForm::NftUploaded(int64_t nftID) {
  for (TNftCreated& nft : FCreatedNfts) {
    if (nft.NftID == nftID) nft.IsUploading = false;
  }
  for (TNftItem& nft : FOwnedNfts) {
    if (nft.NftID == nftID) nft.IsUploading = false;
  }
  for (TNftMarket& nft : FMarketNfts) {
    if (nft.NftID == nftID) nft.IsUploading = false;
  }
  for (TNftItemFrame* tile : VisibleTiles()) tile->Uploaded(nftID);
}

// Takes in the tabs that are not in front too, as isHidden tells only whether the tile itself was
// hidden. They are therefore up to date when the user switches to them.
std::vector<TNftItemFrame*> TNftListForm::VisibleTiles() const {
  std::vector<TNftItemFrame*> tiles;
  for (TNftItemFrame* tile : FCreatedFrames) {
    if (!tile->isHidden()) tiles.push_back(tile);
  }
  for (TNftItemFrame* tile : FOwnedFrames) {
    if (!tile->isHidden()) tiles.push_back(tile);
  }
  for (TNftItemFrame* tile : FMarketFrames) {
    if (!tile->isHidden()) tiles.push_back(tile);
  }
  return tiles;
}

void TNftListForm::UpdateSymbolImage(const std::string& symbol) {
  for (TNftItemFrame* tile : VisibleTiles()) {
    if (tile->FImageName == symbol) tile->UpdateImage();
  }
}

// The form does not sort out whose file it is: each tile in a list gets the ID, here and in the
// two methods below.
void TNftListForm::BeginDownload(int64_t fileID) {
  for (TNftItemFrame* tile : VisibleTiles()) tile->BeginDownload(fileID);
}

void TNftListForm::DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
  for (TNftItemFrame* tile : VisibleTiles()) tile->DoProcessDownloadFile(fileID, size, position);
}

void TNftListForm::EndDownload(const Queries::TFileItem& fileItem) {
  for (TNftItemFrame* tile : VisibleTiles()) tile->EndDownload(fileItem.FileID);
}

void TNftListForm::SetAccountAddress(const std::string& address) {
  FAddress = address;
  ShortenAddress();
}

// Runs when the address is set and when its label is resized. It starts from FAddressSize each
// time, so the type grows back once there is room.
void TNftListForm::ShortenAddress() {
  // The chip waits for the address: an empty pill tells nothing.
  AddressLayout->setVisible(!FAddress.empty());
  const QString address = QString::fromStdString(FAddress);
  QFont font = AddressLabel->font();
  QString shown;
  int size = FAddressSize;
  for (; size >= kTypeFloor; --size) {
    SetFontSize(font, size);
    shown = EllipsisText(address, AddressLabel->width() - kNftAddressReserve, font, kNftAddressHead,
                         kNftAddressTail);
    // The floor ends the search whether or not the text fits. Without this test the loop would run
    // out one size below the floor and the label would take that size.
    if (size == kTypeFloor ||
        QFontMetrics(font).horizontalAdvance(shown) <= AddressLabel->contentsRect().width())
      break;
  }
  SetWidgetFontSize(AddressLabel, size);
  AddressLabel->setText(shown);
}

// With a room of 335 the chip is 234 wide, and 214 on the desktop; a very small room ends at 0
// instead of a negative width. The new width resizes the address label, which in turn makes
// eventFilter call ShortenAddress.
void TNftListForm::ActionsLayoutResize() {
  const QMargins margins = ActionsLayout->layout()->contentsMargins();
  const int room = ActionsLayout->width() - margins.left() - margins.right();
  const int narrower = UI().IsDesktop() ? 20 : 0;
  AddressLayout->setFixedWidth(std::max(0, static_cast<int>(room * kNftAddressShare) - narrower));
}

// Runs when the header or the button's caption is resized and when a new market list shows or
// hides the button. In a header 375 wide with margins of 20 and a button of 100, the title has 375
// - 40 - 108 = 227 and ends at 247, 8 short of the button at 255.
void TNftListForm::PlaceConfirmAll() {
  // The header's text ends before the button, so that the two never overlap.
  const int button = ConfirmAllButton->isHidden() ? 0 : ConfirmAllButton->width() + 8;
  MarketLabel->setContentsMargins(kScreenMargin, 0, kScreenMargin + button, 0);
  // A long title beside the button takes a smaller size, never an ellipsis.
  const int room = MarketLabel->width() - 2 * kScreenMargin - button;
  QFont font = MarketLabel->font();
  int size = kTypeTitle;
  for (; size > kTypeSmall; --size) {
    SetFontSize(font, size);
    if (QFontMetrics(font).horizontalAdvance(MarketLabel->text()) <= room) break;
  }
  SetWidgetFontSize(MarketLabel, size);
  ConfirmAllButton->move(MarketLabel->width() - kScreenMargin - ConfirmAllButton->width(),
                         (MarketLabel->height() - ConfirmAllButton->height()) / 2);
}

// One size serves all tabs, set by the widest caption. A control 375 wide with three tabs leaves
// each 125 - 20 = 105 for its text. The search starts from the full size each time, so captions
// grow again in a wider window.
void TNftListForm::FitTabCaptions() {
  QTabBar* bar = TabControl->tabBar();
  const int room = TabControl->width() / std::max(1, bar->count()) - 2 * kNftTabPadding;
  QFont font = bar->font();
  // Smaller captions rather than cut ones, down to a readable size.
  qreal size = FTabCaptionSize;
  for (; size > kNftLeastTabCaption; size -= 1) {
    SetFontSize(font, size);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < bar->count(); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(bar->tabText(i)));
    if (widest <= room) break;
  }
  SetFontSize(font, size);
  bar->setFont(font);
}

void TNftListForm::TabControlChange() {
  TScrollRecyclerViewFrame* views[] = {CreatedView, OwnedView, MarketView};
  // currentIndex is -1 when no tab is current, and the clamp turns that into the first. The array
  // above has to keep the order in which the tabs were added.
  const int index = std::clamp(TabControl->currentIndex(), 0, 2);
  ControlledScrollBox = views[index]->ScrollBox;
}

void TNftListForm::CreateButtonClick() {
  GuardedCall([] { UI().ShowNftCreateType(); });
}

void TNftListForm::CopyButtonClick() {
  // Copies the whole address, not the shortened text on the label.
  GuardedCall([this] { UI().Copy(FAddress); });
}

// Works on a copy of the IDs, because a market list that arrives during the round clears and
// refills FConfirmationsAll.
void TNftListForm::ConfirmAllButtonClick() {
  // The first refusal ends the round: the approvals before it stand. The
  // header has no room for a status line: the toasts tell how it went.
  const std::vector<int64_t> items = FConfirmationsAll;
  GuardedCall([&] {
    SendFromButton(ConfirmAllButton, nullptr, [&] {
      for (int64_t itemID : items) AppCore().NftApprove(itemID);
    });
  });
}

// The filter runs before the watched widget handles its resize, but the widget already has its new
// size. The event is passed on in every case, so the widgets still get it.
bool TNftListForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == AddressLabel) ShortenAddress();
    if (watched == ActionsLayout) ActionsLayoutResize();
    // The buttons follow their captions: 60 and 30 wider.
    if (watched == CreateLabel) CreateButton->setFixedWidth(CreateLabel->sizeHint().width() + 60);
    if (watched == ConfirmAllLabel) {
      ConfirmAllButton->setFixedWidth(ConfirmAllLabel->sizeHint().width() + 30);
      // The button's place is counted from the right edge by its width, so it has to be placed
      // again once the width changes.
      PlaceConfirmAll();
    }
    if (watched == TabControl) FitTabCaptions();
    if (watched == MarketLabel) PlaceConfirmAll();
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterNftListScreen() {
  RegisterScreen(TScreenSlot::NftList, [] { return new TNftListForm; });
}
