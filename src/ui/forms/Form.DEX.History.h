#pragma once
// The user's own DEX orders in two tabs, Opened (active orders) and Closed
// (order history), asked with one filter of pair, sides and dates, which the
// drawer edits. An answer is taken only while this screen is active and its
// tab is shown, and replaces the whole list, whose rows are made only in and
// near the view; a cancel marks the row "Closing" at once and sends the
// cancel request.

#include <QLabel>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "Form.DEX.Base.h"
#include "Frame.DEX.HistoryFilterBase.h"
#include "Frame.DEX.OrdersItem.h"
#include "Frame.RecyclerView.h"
#include "UI.Screens.h"

class TDEXHistoryForm : public TDEXBaseForm, public IDEXHistoryForm {
 public:
  static constexpr int kRowHeight = 133;
  TDEXHistoryForm();
  // The drawer gives the form's key handler back while the form is whole.
  ~TDEXHistoryForm() override;

  QLabel* OrdersHistoryLabel;
  TClickRectangle* HistoryFilterButton;
  TClickRectangle* OpenedLayout;
  QLabel* OpenedLabel;
  TClickRectangle* ClosedLayout;
  QLabel* ClosedLabel;
  TScrollBox* VertScrollBox;
  TRecyclerViewFrame* ItemsLayout;
  QWidget* NoOrdersLayout;
  QLabel* NoOrdersLabel;
  THistoryFilterBaseFrame* FHistoryFilterBaseFrame = nullptr;

  // IDEXHistoryForm
  void SetPair(const TDexPair& pair) override;
  void SetHistoryFilter(const TDexFilterOrder& filter) override;
  void SetPairs(const TDexPairs& pairs) override;
  void SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) override;
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) override;
  void OrdersAndTradesAlert() override;
  void CancelOrder(int32_t orderID) override;
  // IScreenDEXStatus
  void SetStatusOnline() override;
  void SetStatusOffline() override;

  bool OpenedTabSelected() const { return FOpenedTab; }
  const TDexFilterOrder& Filter() const { return FDexFilterOrder; }
  // The rows made, in order: those in and near the view.
  std::vector<TDEXOrdersItem*> Rows() const;

  void FormShow();
  void OpenedLayoutClick();
  void ClosedLayoutClick();
  void HistoryFilterButtonClick();

 private:
  void SelectTab(bool opened);
  void RequestTab();
  void RebuildList(const std::string& pair, const TDexInfoOrders& orders);
  void BuildRecycledList();
  bool IsActive() const;

  // The orders listed, each with its pair.
  std::vector<std::pair<TDexInfoOrder, TDexPair>> FOrders;
  std::vector<int32_t> FClosingOrders;
  std::vector<TRectangle*> FSpareHolders;
  TDexPair FDexPair;
  TDexFilterOrder FDexFilterOrder;
  TDexPairs FDexPairs;
  int NameIndex = 0;
  bool FOpenedTab = true;
};

void RegisterDEXHistoryScreen();
