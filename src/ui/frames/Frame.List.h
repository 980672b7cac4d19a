#pragma once
// A captioned list of strings with touch feedback, usually shown in a picker:
// a press selects the item and starts the ripple, a click reports the change.

#include <QLabel>
#include <functional>
#include <vector>

#include "UI.TouchAnimation.h"

class TListFrame : public QWidget {
 public:
  static constexpr int kCaptionHeight = 50;
  static constexpr int kLineHeight = 2;
  static constexpr int kItemHeight = 40;
  static constexpr int kListMargin = 20;

  explicit TListFrame(QWidget* parent = nullptr);

  QLabel* Label1;
  QWidget* Line1;
  QWidget* ListBox1;
  TTouchAnimation Ani;
  std::function<void()> FOnChange;

  // The caption and the items, in order; the frame grows to hold them all.
  void SetContent(const QString& title, const std::vector<QString>& items);
  int GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index) { FItemIndex = index; }
  int Count() const { return static_cast<int>(FItems.size()); }
  QWidget* ItemAt(int index) const { return FItems[static_cast<size_t>(index)]; }

  // An item's handlers (the items call them).
  void ItemMouseDown(int index, QPointF point);
  void ItemClick();
  void ListBox1MouseUp() { Ani.Leave(false); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<QWidget*> FItems;
  int FItemIndex = -1;
};
