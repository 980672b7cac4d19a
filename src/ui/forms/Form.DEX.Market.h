#pragma once
// The DEX market list: the pairs of one market token (or the favourite
// pairs under the star chip), searched by a case-free prefix of the base
// symbol and sorted by pair, volume or change over 24 hours. At most 50 rows
// are built per change, the pairs of the native coin QVX above the others.
// The close button leaves the DEX screens and disconnects.

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Form.DEX.Base.h"
#include "Frame.DEX.MarketItem.h"
#include "Frame.DEX.TokenItem.h"
#include "Frame.PageState.h"
#include "Frame.Slider.h"
#include "UI.Screens.h"

class TDEXMarketForm : public TDEXBaseForm, public IDEXMarketForm {
 public:
  static constexpr size_t kMaxRows = 50;
  TDEXMarketForm();

  TSliderFrame* TokenSlider;
  QLineEdit* SearchEdit;
  TClickRectangle* SearchResultHeaderPairLayout;
  QLabel* SearchResultHeaderPairLabel;
  TClickRectangle* SearchResultHeaderVolumeLayout;
  QLabel* SearchResultHeaderVolumeLabel;
  TClickRectangle* PairVolumeSortButton;
  QLabel* PairVolumeSortButtonLabel;
  TClickRectangle* SearchResultHeader24hLayout;
  QLabel* SearchResultHeaderPriceLabel;
  QLabel* SearchResultHeader24hLabel;
  TClickRectangle* DaySortButton;
  QLabel* DaySortButtonLabel;
  TScrollBox* VertScrollBox;
  // In place of the rows while the pairs are asked for, and when none came.
  TLoadingStateFrame* PairsLoading;
  TEmptyStateFrame* NoPairsState;

  // The sort key: 0 volume, 1 pair, 2 change over 24 hours; the directions
  // 1 descending, 0 ascending.
  int SortKey = 1;
  int PairVolumeDirection = 1;
  int DayDirection = 1;

  // IDEXMarketForm
  void SetFavoritePair(const TDexPair& pair) override;
  void SetPairs(const TDexPairs& pairs, const TDexCounters& counters) override;
  void SetCounter(const std::string& symbol) override;
  void SetFirstConnection() override;
  // IScreenDEXStatus
  void SetStatusOnline() override;
  void SetStatusOffline() override;

  const std::string& Counter() const { return FCounter; }
  // The rows and chips shown, in order.
  std::vector<TDEXMarketItem*> Rows() const;
  std::vector<TDEXTokenItem*> Chips() const;

  void FormShow();
  void FilterPairs(const QString& text);
  void SearchResultHeaderPairLabelClick();
  void SearchResultHeaderVolumeLabelClick();
  void SearchResultHeader24hLabelClick();
  void PairVolumeSortButtonClick();
  void DaySortButtonClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowPairRows(const TDexPairs& pairs);
  void FillTokenSlider(const TDexCounters& counters);
  void SelectTokenItems(const std::string& symbol);
  void SelectSortHeader(QLabel* header);

  QVBoxLayout* FRows = nullptr;
  TDexPairs FDexPairs;
  TDexCounters FDexCounters;
  std::string FCounter = "NUBX";
  int NameIndex = 0;
  TDexPair FDexPair;
  bool FFlagFirstConnection = false;
};

void RegisterDEXMarketScreen();
