#pragma once
// The bottom tab bar of the main screens: Home, Crypto, Swap, Products and
// Settings. Swap opens on a full click, the others on the press itself.

#include <QLabel>
#include <array>

#include "UI.DesignTokens.h"
#include "UI.Path.h"
#include "UI.Rectangle.h"

class TNavigationFrame : public QWidget {
 public:
  static constexpr int kHeight = 70;
  static constexpr int kTabCount = 5;
  static constexpr qreal kTabFraction = 0.174;
  static constexpr uint32_t kActiveColor = kAccent;
  static constexpr uint32_t kInactiveColor = kSecondaryDark;
  explicit TNavigationFrame(QWidget* parent = nullptr);

  TRectangle* BottomLayout;
  TRectangle* TopBorder;
  QWidget* PagesLayout;
  // In tab order: Home, Crypto, Swap, Products, Settings.
  std::array<QWidget*, kTabCount> TabLayouts{};
  std::array<QLabel*, kTabCount> TabLabels{};
  std::array<TPath*, kTabCount> TabPaths{};

  // Marks one tab (a bar is made per screen; nothing resets the others).
  void SetActiveTab(int tabIndex);
  void PagesLayoutResized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Activate(int tabIndex);
};
