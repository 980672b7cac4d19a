#pragma once
// A screen of the cloud exchange: it works with the cloud core, not the DEX
// client, and keeps the DEX name its class was given.
// The user's own offers on the cloud exchange in three tabs: open orders
// (newest first by start, with their fill, a cancel per row, "Cancel all" and
// a direction filter that every new list keeps, so that "Cancel all" cancels
// what its caption names), closed orders and the trading history of a date period
// (newest first by last change; the end day counts whole). A cancel answer
// collapses the cancelled rows, then all three lists are asked for again.
// A cancel is one request per tap: an order whose cancel is unanswered is not
// sent again until the next open-order list; one the core refused is.

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <memory>
#include <set>
#include <vector>

#include "Frame.ControlPopup.h"
#include "Frame.DEXOrdersType.h"
#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.CloudBottomBar.h"
#include "UI.KitDate.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

// A row of an order list; Tag is its offer's index in the shown array, and
// its texts are children named after their style objects ("TextDate", ...).
class TDEXOrderItem : public TFadeWidget {
 public:
  explicit TDEXOrderItem(QWidget* parent = nullptr);
  int32_t Tag = 0;
  // The text of the style object `name`; empty when the row has none.
  QString StyleText(const char* name) const;
};

class TDEXOrdersForm : public TBaseForm, public IDEXOrdersForm {
 public:
  static constexpr double kCollapseDuration = 0.3;
  TDEXOrdersForm();
  ~TDEXOrdersForm() override;

  TNavigationTextBarFrame* NavigationBar;
  QLabel* lblOrders;
  QTabWidget* TabControl;
  QWidget* TabItem1;
  QWidget* TabItem2;
  QWidget* TabItem3;
  QWidget* Layout1;
  TClickRectangle* Line4;
  QLabel* OrdersTypeText;
  TClickRectangle* rctnglBackCancel;
  TScrollBox* OpenedOrdersListBox;
  QWidget* ClosedDatePanel;
  TKitDate* ClosedDateFromEdit;
  TKitDate* ClosedDateToEdit;
  TScrollBox* ClosedOrdersListBox;
  QWidget* HistoryDatePanel;
  TKitDate* HistoryDateFromEdit;
  TKitDate* HistoryDateToEdit;
  TScrollBox* TrHistoryOrdersListBox;
  TCloudBottomBar* PagesLayout;
  TPopupFrame* DEXPopUp;
  TDEXOrdersTypeFrame* DEXOrdersType;

  TOffers OffersAcitveFilter;
  TOffers OffersActive;
  TOffers OffersClosed;
  TOffers OffersHistory;
  std::vector<int64_t> idArray;

  // IDEXOrdersForm
  void SetCreateOffer(int64_t offerID) override;
  void SetKillOffers(const std::vector<int64_t>& offers) override;
  void setActiveOffer(const TOffers& offers) override;
  void UpdateActiveOffer(const TOffers& offers) override;
  void UpdateOtherOffer(const TOffers& offers) override;
  void UpdateHistoryOffer(const TOffers& offers) override;
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override;

  // Asks for the open orders, then the closed ones and the history of their periods.
  void UpdateOffers();
  TScrollBox* GetControlledScrollBox() override;
  // The rows of a list, top to bottom.
  static std::vector<TDEXOrderItem*> Rows(const TScrollBox* list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeDatePanel(TKitDate*& from, TKitDate*& to);
  // The list's empty state shown while it has no rows.
  void ShowEmptyState(TScrollBox* list);
  void FormShow();
  void ChooseFilter(int32_t tag);
  void ClearList(TScrollBox* list);
  TDEXOrderItem* AddRow(TScrollBox* list, int32_t tag, int height);
  void FillOpenedRow(TDEXOrderItem* row, const TOffer& offer);
  void FillClosedRow(TDEXOrderItem* row, const TOffer& offer, bool history);
  void ShowOtherList(TScrollBox* list, const TOffers& offers, bool history);
  void CancelOffer(const TDEXOrderItem* row);
  void CancelAll();
  // Asks the core to cancel `ids`, marked as being cancelled until answered.
  void Kill(const std::vector<int64_t>& ids);
  void RequestClosed();
  void RequestHistory();
  void RecolourTabs();
  void CollapseFinished();

  std::set<int64_t> FKilling;
  // The direction chosen: 0 all, 1 buy, 2 sell.
  int32_t FFilter = 0;
  std::vector<std::unique_ptr<TValueAnimation>> FCollapses;
  int FCollapsing = 0;
};

void RegisterDEXOrdersScreen();
