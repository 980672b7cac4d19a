#pragma once
// The screens' one bottom tab bar, configured per screen with its tabs: each
// an icon over a caption (the main screens, the storage), or a caption alone
// (the exchange's sections). The chosen tab shows in the accent (or the
// look's colour), the others in the secondary colour; a click on a tab
// chooses it and runs OnTab with its index, a tab marked OnPress already on
// the press. Captions wrap rather than being cut.

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "UI.DesignTokens.h"

class QLabel;
class TClickRectangle;
class TPath;

struct TTabBarTab {
  std::string Icon;  // a kit icon's name; none when empty
  QString Caption;
  // Chosen on the press of the mouse rather than on a whole click.
  bool OnPress = false;
};

struct TTabBarLook {
  uint32_t ActiveColor = kAccent;
  // Half a tab's width left empty at either end.
  bool InsetEnds = false;
  // The tab chosen at the start; none when negative.
  int Active = 0;
};

class TTabBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 64;
  static constexpr int kIconSide = 24;
  explicit TTabBarFrame(const std::vector<TTabBarTab>& tabs, QWidget* parent = nullptr,
                        const TTabBarLook& look = {});

  std::vector<TClickRectangle*> Tabs;
  std::vector<QLabel*> Captions;
  std::vector<TPath*> Icons;  // nullptr for a tab without an icon
  std::function<void(int)> OnTab;
  int ActiveTab() const { return FActive; }
  // Marks `index` as the chosen tab (without running OnTab); a negative
  // index marks none.
  void SetActiveTab(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(int index);
  int FActive = -1;
  uint32_t FActiveColor;
  std::vector<bool> FOnPress;
};
