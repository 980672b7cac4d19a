#pragma once
// The DEX trading screen of one pair ("ZBTC/NUBX": the base token is bought
// or sold, prices and totals are in the counter token): the pair header with
// its change, volume and favourite star; the order entry, whose price,
// amount and total texts stay consistent (total = price x amount), within
// each token's precision and within the user's balance; the order book with
// its depth bars around the last price; and the user's opened orders and
// history for the pair. An order passes the entry's checks, the count of
// active orders and the confirmation drawer before the core places it; the
// tap fixes it with its payment, and Buy and Sell take no other until the
// drawer has closed. A pair takes orders once its own configuration (fees
// and precisions) has come.
// Answers for another pair are dropped. Nothing here waits: every search of
// the entry is bounded by kMaxSearchSteps.

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>

#include "Form.DEX.Base.h"
#include "Frame.DEX.ActiveOrdersItem.h"
#include "Frame.DEX.ConfirmOrderBase.h"
#include "Frame.DEX.OrderBookItem.h"
#include "Frame.DEX.OrderBookPrice.h"
#include "Frame.DEX.TradesItem.h"
#include "Frame.PageState.h"
#include "Frame.RecyclerView.h"
#include "UI.AccountState.h"
#include "UI.DEXOrderRequest.h"
#include "UI.PairSlash.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TDEXTradesForm : public TDEXBaseForm, public IDEXTradesForm {
 public:
  // Holders of the book's rows and of the two order lists.
  static constexpr int kBookRowHeight = 20;
  static constexpr int kActiveOrderHeight = 140;
  static constexpr int kHistoryOrderHeight = 128;
  // Rows each side of the last price, empty ones filling up.
  static constexpr size_t kBookSideRows = 7;
  // The most lines of each side the book shows.
  static constexpr size_t kBookShownLines = 50;
  // Whole seconds between two centrings of the book on its last price.
  static constexpr int kCentreSeconds = 30;
  // The most steps a search of the entry takes; one that reaches it changes
  // nothing.
  static constexpr int kMaxSearchSteps = 10000;
  static constexpr int kPriceMaxLength = 14;
  static constexpr int kTotalMaxLength = 20;
  // The longest total the entry accepts from price and amount.
  static constexpr size_t kTotalMaxCharacters = 16;
  TDEXTradesForm();
  ~TDEXTradesForm() override;

  // Pair header.
  QLabel* FirstTokenLabel;
  TPairSlash* SlashLabel;
  QLabel* SecongTokenLabel;
  QLabel* ChangePercentLabel;
  TClickRectangle* StarToolButton;
  TPath* StarIcon;
  QLabel* VolumeLabel;
  TClickRectangle* TrendsFormButton;
  // Order entry.
  QWidget* LeftTradingLayout;
  TClickRectangle* BuyUpLayout;
  TRectangle* BuyUpRectangleBlue;
  TRectangle* BuyUpRectangleGray;
  QLabel* BuyUpLabel;
  TClickRectangle* SellUpLayout;
  TRectangle* SellUpRectangleRed;
  TRectangle* SellUpRectangleGray;
  QLabel* SellUpLabel;
  QLabel* PriceLabel;
  QLineEdit* PriceEdit;
  TClickRectangle* PriceEditDecButton;
  TClickRectangle* PriceEditIncButton;
  QLabel* AmountLabel;
  QLineEdit* AmountEdit;
  TClickRectangle* AmountEditDecButton;
  TClickRectangle* AmountEditIncButton;
  QWidget* ProgressLayout;
  std::array<TClickRectangle*, 4> ProgressRectangles{};
  std::array<TClickRectangle*, 4> PercentsRectangles{};
  QLabel* TotalLabel;
  QLineEdit* TotalEdit;
  QLabel* AvailableLabel;
  QLabel* AvailableAmountLabel;
  QLabel* ComissionLabel;
  QLabel* ComissionAmountLabel;
  QLabel* ComissionTotalLabel;
  // The pinned bar of Buy and Sell, one shown by the mode.
  TRectangle* ActionBar;
  TClickRectangle* BuyRectangle;
  QLabel* BuyLabel;
  TClickRectangle* SellRectangle;
  QLabel* SellLabel;
  // Order book.
  QWidget* OrderBookLayout;
  QLabel* ExchangePriceLabel;
  QLabel* ExchangePriceTokenLabel;
  QLabel* ExchangeAmountLabel;
  QLabel* ExchangeAmountTokenLabel;
  TScrollBox* OrderBookVertScrollBox;
  QWidget* TokenPriceLayout;
  TDEXOrderBookPrice* MidleFrame;
  // Order lists.
  TClickRectangle* OpenedOrdersLayout;
  QLabel* OpenedOrdersLabel;
  TClickRectangle* HistoryLayout;
  QLabel* HistoryLabel;
  TClickRectangle* HistoryFormButton;
  QWidget* OrdersBottomLayout;
  QWidget* NoOrdersLayout;
  QLabel* NoOrdersLabel;
  // The lists make rows only in and near the page's view, and reuse them as
  // it scrolls.
  TRecyclerViewFrame* OrdersBottomItemsLayout;
  QWidget* HistoryBottomLayout;
  QWidget* NoHistoryLayout;
  QLabel* NoHistoryLabel;
  TRecyclerViewFrame* HistoryBottomItemsLayout;
  TScrollBox* VertScrollBox;
  // In place of the entry, book and lists while no pair is chosen.
  TEmptyStateFrame* NoPairState;
  TConfirmOrderBaseFrame* FConfirmOrderBaseFrame = nullptr;

  // IDEXTradesForm
  void SetPair(const TDexPair& pair, bool orderType) override;
  void SetPairs(const TDexPairs& pairs, const TDexConfig& config) override;
  void OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) override;
  void SetOrder(const TDexPair& pair, const TDexLineBook& line) override;
  void SetOrderPrice(long double price) override;
  // The account's balance of `symbol`, fed from the account state: the
  // counter token's changes what an order can pay.
  void SetWallet(const std::string& symbol, long double amount);
  void SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) override;
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) override;
  void CandleUpdate(const TDexCandleUpdate& update) override;
  void CancelOrder(int32_t orderID) override;
  void NewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) override;
  void OrdersAndTradesAlert() override;
  void SetCountActiveOrders(int32_t count) override;
  void SetPairConfig(const TDexPairConfig& config) override;
  void ForgetAccount() override;
  // IScreenDEXStatus
  void SetStatusOnline() override;
  void SetStatusOffline() override;

  // The pair text "BASE/COUNTER" of the pair shown.
  std::string PairText() const;
  // The mode, the tag of BuyUpLabel: 1 buy, 0 sell.
  bool BuyMode() const { return BuyUpLabelTag == 1; }
  int BuyUpLabelTag = 1;
  // The star's style: "StarIconActive" or "StarIconPassive".
  const char* StarStyle() const { return FStarActive ? "StarIconActive" : "StarIconPassive"; }
  bool PairListed() const { return FFlagFindPair; }
  bool RequestingCountActiveOrders() const { return FOrderRequest.Counting(); }
  // Whether the shown pair's configuration has come.
  bool PairConfigured() const { return FDexPairConfig.Pair == PairText(); }
  long double Commission() const { return FComission; }
  // The book's holders from the top (the last-price row among them) and the
  // rows the two lists have made (those in and near the view), in order.
  std::vector<QWidget*> BookHolders() const;
  std::vector<TDEXActiveOrdersItem*> ActiveOrderRows() const;
  std::vector<TDEXTradesItem*> HistoryRows() const;

  void FormShow();
  void FormResize();
  void StarToolButtonClick();
  void TrendsFormButtonClick();
  void HistoryFormButtonClick();
  void OpenedOrdersLabelClick();
  void HistoryLabelClick();
  // Order entry.
  void BuyUpLabelClick();
  void SellUpLabelClick();
  void PriceEditChange(QLineEdit* sender);
  void TotalEditChange();
  void PriceEditDecButtonClick();
  void PriceEditIncButtonClick();
  void AmountEditDecButtonClick();
  void AmountEditIncButtonClick();
  // `part` 1 to 4: 25, 50, 75 or 100 % of the mode's limit.
  void ProgressRectangleClick(int part);
  void BuyRectangleClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Leaving the screen cancels an order waiting for its confirmation.
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildHeader(QVBoxLayout* rows);
  void BuildEntry(QHBoxLayout* columns);
  void BuildBook(QHBoxLayout* columns);
  void BuildActionBar();
  void ShowPairOrChoice();
  void BuildLists(QVBoxLayout* rows);
  void RequestPair();
  // The pair's history and active orders, up to the time of asking.
  void RequestOrders();
  void ShowLastPrice();
  void UpdateAvailable();
  void SetBaseSymbol(const std::string& base);
  void SetCounterSymbol(const std::string& counter);
  void SetChangePercent(long double percent);
  void SetVolume(long double volume);
  void SetCommission(bool buy, long double fee);
  void ShowEmptyCommission();
  void ShowCommission();
  void SetStar(bool active);
  void ShowModeLooks(bool buy);
  // The mode captions in the largest size, down to the caption size, that
  // keeps them clear of their tabs' ends at `tabWidth`.
  void FitModeCaptions(int tabWidth);
  // Sets an entry field's prompt, its type shrinking as a figure's would.
  static void SetEntryPrompt(QLineEdit* edit, const QString& prompt);
  // Order entry (Form.DEX.Trades.Entry.cpp).
  void ClearOrderInput();
  void SetProgress(int segments);
  void SetAmountByPart(long double value);
  void SetFlags(bool open);
  void MarkRed(std::initializer_list<QLineEdit*> edits);
  std::string TotalOfTexts() const;
  bool PriceFits(const std::string& text) const;
  bool AmountFits(const std::string& text) const;
  long double BuyLimit() const;
  long double PriceStep() const;
  long double AmountStep() const;
  long double Fee() const;
  void ShowTotalAndCommission();
  // Buy and Sell take a tap while the pair is configured and no order is on its way.
  void UpdateOrderButtons();
  // The count of active orders will not be answered for the order on its way.
  void DropOrderCount();
  // Order book and lists (Form.DEX.Trades.Book.cpp).
  void ClearOrderBook();
  void ClearOpenedOrdersList();
  void ClearHistoryList();
  void AddBookHolder(QWidget* row, int& y);
  void AddNewOrderRow(const TDexOrder& order);
  void BuildRecycledList(TRecyclerViewFrame* list, bool history);
  // Fills the opened orders' list from FActiveOrders.
  void ShowActiveOrders();

  TDexPair FDexPair;
  std::string FDexSymbol;
  std::string FDexBaseSymbol;
  std::string FPriceEditText, FAmountEditText, FTotalEditText;
  long double FDexAmount = 0;
  long double FDEXBaseAmount = 0;
  long double FComission = 0;
  TDexCandleUpdate FDexCandleUpdate;
  int NameIndex = 0;
  // UI clock seconds of the last centring; negative until the first one
  // after showing.
  double FTimeForCentre = -1;
  bool FlagDisconnect = false;
  bool FlagEditChanges = false;
  bool FlagTotalEditChanges = false;
  bool FFlagFindPair = false;
  bool FStarActive = false;
  TDexOrder FNewOrder;
  TDEXOrderRequest FOrderRequest;
  TDexConfig FConfig;
  TDexPairConfig FDexPairConfig;
  TDexOrderBook FDexOrderBook;
  TDexFilterOrder FDexFilterOrder;
  QVBoxLayout* FBookRows;
  // What the lists show, the provisional row of an order just placed first;
  // the orders marked closing since the last fill; the holders of rows that
  // left the view, for the next rows to enter it.
  TDexInfoOrders FActiveOrders, FHistoryOrders;
  std::vector<int32_t> FClosingOrders;
  std::vector<TRectangle*> FSpareOrderHolders, FSpareHistoryHolders;
  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

void RegisterDEXTradesScreen();
