#pragma once
// The screens' one bottom tab bar, configured per screen with its tabs: each
// an icon over a caption (the main screens, the storage), or a caption alone
// (the exchange's sections). The chosen tab shows in the accent, the others
// in the secondary colour; a click on a tab chooses it and runs OnTab with
// its index. Captions wrap rather than being cut.

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QLabel;
class TClickRectangle;
class TPath;

struct TTabBarTab {
  std::string Icon;  // a kit icon's name; none when empty
  QString Caption;
};

class TTabBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 64;
  static constexpr int kIconSide = 24;
  explicit TTabBarFrame(const std::vector<TTabBarTab>& tabs, QWidget* parent = nullptr);

  std::vector<TClickRectangle*> Tabs;
  std::vector<QLabel*> Captions;
  std::vector<TPath*> Icons;  // nullptr for a tab without an icon
  std::function<void(int)> OnTab;
  int ActiveTab() const { return FActive; }
  // Marks `index` as the chosen tab (without running OnTab).
  void SetActiveTab(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int FActive = -1;
};
