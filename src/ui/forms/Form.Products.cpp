/*
 * Lists the products as rows under two section titles, with a search and a switch between the new
 * ones and all. The rows are built once from a constant table and put into the list; from then on
 * they are only shown or hidden. Typing, "See all" and a change of network all end in ApplyFilter,
 * which walks the list's children in order and works out rows, lines, gaps and titles in one pass.
 * The order of the children is therefore the order on screen and also decides which section a row
 * belongs to.
 */
#include "Form.Products.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"

namespace {

constexpr int kProductSectionGap = 10;
constexpr int kSearchClearWidth = 36;

// One product's fixed data. MakeItem turns it into a row; Open runs when that row is clicked.
struct TProductRow {
  TUIText TitleText;
  TUIText DescriptionText;
  // What the description's %s stands for, if it has one.
  const char* DescriptionArgument;
  const char* Emblem;
  // 0 for a row that is listed in both views, anything else for one listed only after "See all".
  // The search applies to both kinds.
  int32_t Tag;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*Open)();
};

// Indexes into kProductRows: the names must stay in the same order as the table's entries, or a
// row gets another product's text and action. The order on screen is set elsewhere, in the
// constructor.
enum TProductIndex {
  kDexRow,
  kNodeRow,
  kChatRow,
  kCoinRow,
  kDiceRow,
  kStorageRow,
  kPayRow,
  kContractsRow,
  kStakingRow,
  kTokenRow,
  kNftRow,
  kImportRow,
  kVoteARow,
  kREDORow
};

// The size is written out: an entry too many does not compile, but a missing one leaves a zeroed
// row at the end, with a null Open.
const std::array<TProductRow, 14> kProductRows{{
    {TUIText::DecentralizedExchange, TUIText::CryptocurrencyTradingWithoutLimits, nullptr, "logo_dex", 0,
     [] { UI().ShowDEXStart("", true); }},
    {TUIText::ZentalorProNode, TUIText::NodeInYourPocket, nullptr, "logo_node", 1, [] { UI().ShowNode(); }},
    {TUIText::SecretChat, TUIText::MessagesProtection, nullptr, "logo_chat", 1, [] { AppCore().ShowChat(); }},
    {TUIText::HeadsAndTails, TUIText::TossCoinToIncome, nullptr, "logo_coin", 0, [] { UI().ShowGameCoin(); }},
    {TUIText::Dice, TUIText::GuessDieFace, nullptr, "logo_dice", 0, [] { UI().ShowGameDice(); }},
    {TUIText::DistributedStorage, TUIText::FilesInDistributedStorage, nullptr, "logo_storage", 0,
     [] { UI().ShowStorage(); }},
    {TUIText::ZentalorPay, TUIText::ManageSmartContractsNetwork, nullptr, "logo_pay", 0,
     [] { UI().ShowZPayments(); }},
    {TUIText::PaymentContract, TUIText::CreateYourPaymentContract, nullptr, "logo_pay", 0,
     [] { UI().ShowContractStart(); }},
    {TUIText::Staking, TUIText::StakeFromAndRoyalty, "10 QVX", "logo_staking", 0,
     [] { UI().ShowStakingList(); }},
    {TUIText::Token, TUIText::CreateYourAssetNow, nullptr, "logo_token", 0, [] { UI().ShowListICO(); }},
    {TUIText::Empty, TUIText::NonFungibleTokens, nullptr, "logo_nft2", 0, [] { UI().ShowNftStart(); }},
    {TUIText::ImportQVX, TUIText::TimeToImportToken, nullptr, "logo_import", 0, [] { UI().ShowImportQVX(); }},
    {TUIText::Voting, TUIText::VotingBlockchainNetwork, nullptr, "logo_zentalor2", 0,
     [] { UI().ShowVoteA(); }},
    {TUIText::DIZExchange, TUIText::ExchangeERC20, nullptr, "clouds_emblem_ETH", 0,
     [] { UI().ShowCloudExchange("DIZ"); }},
}};

QLabel* MakeProductSectionLabel(TUIText textNumber) {
  QLabel* label = MakeLabel(nullptr, UIText(textNumber), kTypeTitle, kHeadline);
  label->setContentsMargins(kScreenMargin, 16, kScreenMargin, 8);
  SetTextWeightMedium(label);
  return label;
}

// focusWidget() remembers the form's last focused child even while the focus is elsewhere, hence
// the hasFocus() check. The input-method attribute tells a text field from other controls.
bool EditHasFocus(const QWidget* form) {
  const QWidget* focus = form->focusWidget();
  return focus != nullptr && focus->hasFocus() && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace

TProducts::TProducts() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddCaptionBar(column, UIText(TUIText::Products));
  NavigationBar->BackButton->hide();
  NavigationBar->ActionButton->show();
  NavigationBar->ActionButton->OnClick = [this] { MenuLayoutClick(); };

  // The scroll box holds the search above the list, which fills the rest and
  // scrolls by itself.
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both, {0, 0, 0, 0});
  rows->setSpacing(0);

  UpperRectangle = new QWidget;
  auto* upper = new QVBoxLayout(UpperRectangle);
  upper->setContentsMargins(kScreenMargin, 0, kScreenMargin, 8);
  upper->setSpacing(12);
  lblApplications = AddTextLabel(upper, TUIText::Applications, kTypeDisplay, kHeadline);
  SearchEdit = new QLineEdit;
  SetPrompt(SearchEdit, UIText(TUIText::Search));
  QFont font = SearchEdit->font();
  SetFontSize(font, kTypeBody);
  SearchEdit->setFont(font);
  ApplyAppStyle(SearchEdit, "USearchEditStyle");
  // Keeps the text out from under the clear button, which eventFilter lays over the same 36 pixels
  // at the right end.
  SearchEdit->setTextMargins(0, 0, kSearchClearWidth, 0);
  SearchEdit->installEventFilter(this);
  upper->addWidget(SearchEdit);
  ClearEditButton1 = new TToolButton(SearchEdit);
  ClearEditButton1->Image->StyleLookup = "path_close";
  ClearEditButton1->Image->PathColor = kSecondary;
  ClearEditButton1->UseScale = false;
  ClearEditButton1->OnClick = [this] { ClearEditButton1Click(); };
  ClearEditButton1->hide();
  // Runs for typing and for clear() alike, so the clear button only has to empty the field.
  QObject::connect(SearchEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    ClearEditButton1->setVisible(!text.isEmpty());
    GuardedCall([&] { ApplyFilter(text); });
  });
  rows->addWidget(UpperRectangle);

  ScrollView = new TScrollViewFrame;
  rows->addWidget(ScrollView, 1);
  TStackViewFrame* list = ScrollView->Content;
  // No repaint while the rows are being added; turned on again once the list is complete.
  list->setUpdatesEnabled(false);
  lblNew = MakeProductSectionLabel(TUIText::ProductsNew);
  // "See all" keeps the right end of the section's title row, as wide as it
  // needs (placed on the title's resize: the list lays its rows out itself).
  lblNewSeeAll = new TClickLabel(UIText(TUIText::ProductsSeeAll), lblNew);
  SetWidgetFontSize(lblNewSeeAll->Caption, kTypeBody);
  SetLabelColor(lblNewSeeAll->Caption, kAccent);
  lblNewSeeAll->Caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblNewSeeAll->OnClick = [this] { lblNewSeeAllClick(); };
  // Keeps a tap on the link from travelling on to the title label it sits in.
  lblNewSeeAll->setAttribute(Qt::WA_NoMousePropagation);
  lblNew->installEventFilter(this);
  lblGames = MakeProductSectionLabel(TUIText::Popular);

  // Each row starts as a hidden child of the form and belongs to no section until it is put into
  // the list below.
  DexItem = MakeItem(kDexRow);
  NodeItem = MakeItem(kNodeRow);
  ChatItem = MakeItem(kChatRow);
  CoinItem = MakeItem(kCoinRow);
  DiceItem = MakeItem(kDiceRow);
  StorageItem = MakeItem(kStorageRow);
  PayItem = MakeItem(kPayRow);
  ContractsItem = MakeItem(kContractsRow);
  StakingItem = MakeItem(kStakingRow);
  TokenItem = MakeItem(kTokenRow);
  NftItem = MakeItem(kNftRow);
  ImportItem = MakeItem(kImportRow);
  VoteAItem = MakeItem(kVoteARow);
  rEDOItem = MakeItem(kREDORow);
  // This order matters: setParent appends to the list's children, and ApplyFilter counts each row
  // to the title before it. DexItem to ChatItem fall under lblNew, CoinItem to NftItem under
  // lblGames.
  for (QWidget* control : std::initializer_list<QWidget*>{
           lblNew, DexItem, ImportItem, rEDOItem, NodeItem, ChatItem, lblGames, CoinItem, DiceItem,
           StorageItem, PayItem, ContractsItem, StakingItem, TokenItem, NftItem}) {
    control->setParent(list);
    // setParent hides a widget, so each one has to be shown again.
    control->show();
  }
  // Out of the list for good; kept by the form so that they go with it.
  for (TProductItemFrame* row : {rEDOItem, VoteAItem, ImportItem}) {
    row->setParent(this);
    row->hide();
  }
  list->setUpdatesEnabled(true);

  NavigationFrame = new TNavigationFrame;
  NavigationFrame->setFixedHeight(TNavigationFrame::kHeight);
  NavigationFrame->SetActiveTab(3);
  column->addWidget(NavigationFrame);

  // The viewport moving ends a row's press effect at once.
  QObject::connect(ScrollView->ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { Ani.Leave(true); });
  SetDisableDisappearRecursive(VertScrollBox);
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
  // Sets the title and the link's caption and runs the first filter, so it needs both titles, the
  // search field and the filled list.
  ApplyView();
}

// Builds the row for one TProductIndex value. The index is not checked, so it must lie within the
// table.
TProductItemFrame* TProducts::MakeItem(int index) {
  const TProductRow& product = kProductRows[static_cast<size_t>(index)];
  auto* row = new TProductItemFrame(this);
  // Without this the row would show up in the form's corner, as it has no layout there.
  row->hide();
  row->Tag = product.Tag;
  // The NFT row's title is the same in every language.
  const QString title =
      product.TitleText != TUIText::Empty ? UIText(product.TitleText) : QStringLiteral("NFT");
  // Only a description with an argument goes through FormatUIText; staking's gets "10 QVX" put in,
  // the others are used as they are.
  const QString description =
      product.DescriptionArgument != nullptr
          ? QString::fromStdString(FormatUIText(product.DescriptionText, {product.DescriptionArgument}))
          : UIText(product.DescriptionText);
  row->SetContent(title, description);
  row->imgSymbol->StyleLookup = product.Emblem;
  // The press effect starts on the row's background at the point touched. Release lets it run out,
  // while scrolling ends it at once.
  row->OnMouseDown = [this](TProductItemFrame* pressed, QPointF point) {
    Ani.Start(pressed->Background, point);
  };
  row->OnMouseUp = [this](TProductItemFrame*) { Ani.Leave(false); };
  // Copies the function pointer, so the handler does not hold on to a reference into the table.
  row->OnClick = [open = product.Open] { GuardedCall(open); };
  return row;
}

void TProducts::SetNetwork(const std::string& networkName) {
  // The same name again leaves the list alone and spares a new layout.
  if (networkName == FNetwork) return;
  FNetwork = networkName;
  ApplyView();
}

void TProducts::MenuLayoutClick() { UI().ShowQuickAccess(); }

void TProducts::lblNewSeeAllClick() {
  FSeeAll = !FSeeAll;
  ApplyView();
}

void TProducts::ClearEditButton1Click() { SearchEdit->clear(); }

// Title and link always say opposite things: with everything listed the title reads "All" and the
// link offers the new ones. The filter runs again with the text in the field, so switching views
// keeps the search.
void TProducts::ApplyView() {
  lblNew->setText(UIText(FSeeAll ? TUIText::All : TUIText::ProductsNew));
  lblNewSeeAll->Caption->setText(UIText(FSeeAll ? TUIText::ProductsSeeNew : TUIText::ProductsSeeAll));
  ApplyFilter(SearchEdit->text());
}

// A row shows if it matches the search and belongs to the current view. With no search and only
// new products listed, NodeItem and ChatItem are hidden, which makes DexItem the last row of its
// section: it loses its line and gets the gap of 10.
void TProducts::ApplyFilter(const QString& text) {
  const QString search = text.toLower();
  TStackViewFrame* list = ScrollView->Content;
  list->setUpdatesEnabled(false);
  QWidget* section = nullptr;
  TProductItemFrame* last = nullptr;
  // A section ends at the next title: its last row without its line, 10
  // below it, and its title only when a row of it shows.
  const auto closeSection = [&] {
    // last is null when no row of the section was shown; then there is no line to hide, and the
    // title goes as well.
    if (last != nullptr) {
      last->Line->hide();
      SetControlMargins(last, QMarginsF(0, 0, 0, kProductSectionGap));
    }
    // section is null until the first title is met, and the first call comes before that.
    if (section != nullptr) section->setVisible(last != nullptr);
  };
  for (QObject* child : list->children()) {
    if (auto* row = dynamic_cast<TProductItemFrame*>(child)) {
      // contains() compares case exactly, so the lowered search relies on GetContentText() giving
      // lower-case text.
      const bool matches = search.isEmpty() || row->GetContentText().contains(search);
      const bool visible = matches && (row->Tag == 0 || FSeeAll);
      row->setVisible(visible);
      // A hidden row must not become last, or the line would be taken from a row nobody sees.
      if (!visible) continue;
      // An earlier pass may have taken the line and set the gap because this row was last then, so
      // both are put back first.
      row->Line->show();
      SetControlMargins(row, QMarginsF());
      last = row;
    } else if (auto* label = qobject_cast<QLabel*>(child)) {
      // Finishes the previous section while section and last still describe it; only then does the
      // new title take over.
      closeSection();
      section = label;
      last = nullptr;
    }
  }
  // No title follows the final section, so it is closed here.
  closeSection();
  // Comes after all changes of visibility and margins, so the rows are laid out once and in their
  // final state.
  list->DoRealign();
  list->setUpdatesEnabled(true);
}

// Leaves for the menu on Backspace or the hardware back key. While a text field has the focus the
// key is left unchanged.
void TProducts::FormKeyUp(uint16_t& key) {
  if (key != kBackspaceKey && key != kHardwareBackKey) return;
  // Backspace in the search deletes a character; the screen stays.
  if (EditHasFocus(this)) return;
  // Cleared through the reference to mark the key as used up.
  key = 0;
  UI().ShowMenu();
}

void TProducts::keyReleaseEvent(QKeyEvent* event) {
  // Holding the key down sends repeated releases; those go to the base class, so only the real
  // release can leave the screen.
  if (event->key() != Qt::Key_Backspace || event->isAutoRepeat()) return TBaseForm::keyReleaseEvent(event);
  uint16_t key = kBackspaceKey;
  FormKeyUp(key);
}

bool TProducts::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblNew && event->type() == QEvent::Resize) {
    const QRect area = lblNew->contentsRect();
    // Never wider than the title's own area, so that a long caption cannot stick out on the left.
    const int width = std::min(area.width(), lblNewSeeAll->sizeHint().width());
    // QRect's right() is the last pixel inside, hence the + 1. In an area from 16 and 328 wide
    // right() is 343, so a link 60 wide starts at 284 and ends flush with the area.
    lblNewSeeAll->setGeometry(area.right() + 1 - width, area.top(), width, area.height());
  }
  if (watched == SearchEdit && event->type() == QEvent::Resize)
    ClearEditButton1->setGeometry(SearchEdit->width() - kSearchClearWidth, 0, kSearchClearWidth,
                                  SearchEdit->height());
  return TBaseForm::eventFilter(watched, event);
}

void RegisterProductsScreen() {
  RegisterScreen(TScreenSlot::Products, [] { return new TProducts; });
}
