#pragma once
// A screen of the cloud exchange: it works with the cloud core, not the DEX
// client, and keeps the DEX name its class was given.
// The markets list of the cloud exchange: nine fixed pairs in three tabs (the
// quote coins BTC, LTC and ETH), each tab sortable by name, volume, last price
// or 24-hour change, all filtered by one search text. The figures come from
// the core's pairs summary; a row opens the pair's chart. The sort state is
// kept per tab and per column for the form's life.

#include <QLineEdit>
#include <QTabWidget>
#include <array>
#include <memory>
#include <vector>

#include "Frame.Arc.h"
#include "Frame.MarketItem.h"
#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.CloudBottomBar.h"
#include "UI.DesignTokens.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

enum class TTypeSort : int32_t { FName = 0, FAmount = 1, FLastPrice = 2, FCh24h = 3 };
enum class TStateSort : int32_t { Up = 0, Down = 1 };

struct TArrowStatus {
  bool Active = false;
  TStateSort StateSort = TStateSort::Down;
};
struct TStateTab {
  std::array<TArrowStatus, 5> ArrArrowStatus;
  int32_t ArrNum = 0;  // a TTypeSort
};

// The sort key of a row for a figure column: the volume, the last price, or
// the size of the change ("+1.25%" and "-1.25%" both give "1.25"; "- -" stays).
std::string MarketSortKey(const TMarketRow& row, TTypeSort column);
// The row order of a column and direction, a strict weak ordering: figures
// compare as numbers, a key that is no number ("- -") comes after every
// number in both directions, and equal keys go by (Symbol1, Symbol2).
bool MarketRowLess(const TMarketRow& a, const TMarketRow& b, TTypeSort column, TStateSort direction);

// A header's sort mark: a chevron pointing down, or up when Rotated.
class TSortArrow : public QWidget {
 public:
  explicit TSortArrow(QWidget* parent = nullptr);
  // Idle until its column is the sort column.
  uint32_t Color = kInactive;
  bool Rotated = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TDEXExchangesForm : public TBaseForm, public IDEXExchangesForm {
 public:
  static constexpr int kHeaderHeight = 36;
  using TFramePairs = std::vector<TMarketItemFrame*>;
  // One tab's header: a tappable text per column and its marks (for the name
  // and the volume only the first).
  struct THeader {
    TRectangle* Rectangle;
    std::array<QWidget*, 3> Columns;
    std::array<TClickRectangle*, 4> Buttons;
    std::array<QLabel*, 4> Texts;
    std::array<std::array<TSortArrow*, 2>, 4> Arrows;
  };

  TDEXExchangesForm();
  ~TDEXExchangesForm() override;

  TNavigationTextBarFrame* NavigationBar;
  TArcFrame* ConnectedFrame;
  QLineEdit* SearchEdit;
  QTabWidget* TabControl;
  TScrollBox* BTCVertScrollBox;
  TScrollBox* LTCVertScrollBox;
  TScrollBox* ETHVertScrollBox;
  TFramePairs PairsArrayBTC;
  TFramePairs PairsArrayLTC;
  TFramePairs PairsArrayETH;
  std::array<THeader, 3> Headers;  // by tab index
  std::array<TStateTab, 3> ArrStateTab;
  TCloudBottomBar* PagesLayout;

  // IDEXExchangesForm
  void SetCloudConnected(bool connected) override;
  void SetCloudConnecting() override;
  void SetPairsSummary(const TPairs& pairs) override;
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override;

  TScrollBox* GetControlledScrollBox() override;
  // The rows a tab shows, top to bottom.
  std::vector<TMarketItemFrame*> ShownRows(int tabIndex) const;
  TFramePairs& PairsArray(int tabIndex);
  TScrollBox* ScrollBox(int tabIndex) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeTab(int tabIndex, TScrollBox*& box);
  void AddNewPair(const std::string& symbol1, const std::string& symbol2, int tabIndex);
  void HeaderClick(TTypeSort column);
  void ActiveArrow(int tabIndex, int column);
  void ResetHeaderColors(int tabIndex);
  void SortAndShow(int tabIndex);
  void ShowRows(int tabIndex);
  void ShowAllTabs();
  void ItemClick(TMarketItemFrame* row);

  std::unique_ptr<TTouchAnimation> Ani;
};

void RegisterDEXExchangesScreen();
