#pragma once
// The co-authors of an NFT who share its royalty: at most three rows above
// the "Add agent" button. A removed row leaves the list but stays owned by
// it, and the next add reuses it emptied. The list takes the height of its
// visible content whenever that changes. Main thread only.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "Frame.NftCoautor.h"

class TNftCoautorsFrame : public QWidget {
 public:
  static constexpr size_t kMaxRows = 3;
  explicit TNftCoautorsFrame(QWidget* parent = nullptr);

  QWidget* AddAgentLayout;
  TClickRectangle* AddButton;
  QLabel* AddLabel;

  void AddButtonClick();
  void RemoveButtonClick(QWidget* sender);
  // The typed co-authors in list order, rows without an address left out.
  std::vector<TCoautor> GetCoautors() const;
  void Reset();
  // The rows in the list, top to bottom.
  const std::vector<TNftCoautorFrame*>& Rows() const { return FRows; }

 private:
  void Detach(TNftCoautorFrame* row);
  void Relayout();
  QVBoxLayout* FColumn;
  std::vector<TNftCoautorFrame*> FRows;
  // Removed rows kept for reuse.
  std::vector<TNftCoautorFrame*> FSpare;
};
