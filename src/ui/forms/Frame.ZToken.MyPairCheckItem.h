#pragma once
// One pair of a token as a row that can be chosen: "<token>/<counter>" and a
// tick box in a ring. A pair already waiting, listed or closing shows its
// state in place of the box and cannot be chosen. The listing and pair-editing screens stack these rows.

#include <QCheckBox>
#include <QLabel>
#include <string>
#include <vector>

#include "DEX.Client.Types.h"
#include "Queries.Tokens.Types.h"
#include "UI.KitButton.h"

class TZMyPairCheckItemFrame : public QWidget {
 public:
  static constexpr int kHeight = 60;
  explicit TZMyPairCheckItemFrame(QWidget* parent = nullptr);

  TClickRectangle* MyTokenFrameRectangle;
  QLabel* TokenSymbolLabel;
  QWidget* RectCheck;
  QCheckBox* TokenCheckBox;
  QWidget* CheckBoxCircle;
  TRectangle* Line;
  // The listing state of a pair that cannot be chosen.
  QLabel* StateLabel;

  Queries::TIco FIco;
  std::string FCounter;
  bool FChecked = false;

  void SetIcoAndCounter(const Queries::TIco& ico, const std::string& counter);
  // The box shows (and the row can be chosen) exactly when `inListing` is
  // false; otherwise the pair's listing state `status` stands in its place.
  void SetIcoStatus(bool inListing, int32_t status);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  uint8_t Corners() const { return MyTokenFrameRectangle->Corners; }
  void SetCorners(uint8_t corners);
  void MyTokenFrameRectangleClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// An empty list of pair rows, stacked from its top.
QWidget* MakePairCheckList();
// The pair rows in `list`, in order.
std::vector<TZMyPairCheckItemFrame*> PairCheckRows(const QWidget* list);
// Frees the rows of `list`, then stacks one row of `ico` per counter, in
// order, named by `names` (one per counter): the first row rounds its top
// corners, the last its bottom ones, a single row all four; every row but the
// last shows its separator, and `list` takes the rows' height.
void BuildPairCheckRows(QWidget* list, const Queries::TIco& ico, const std::vector<std::string>& counters,
                        const std::vector<QString>& names);
// The chosen rows of `list` as (token, counter) entries, in row order.
TDexTokens CheckedPairs(const QWidget* list);
