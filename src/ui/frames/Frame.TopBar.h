#pragma once
// The screens' one top bar, configured per screen: on the left a back
// button (an icon, or the icon with "Back"), or nothing; in the middle the
// caption, or the product logo; on the right a menu button (quick access), a
// close button or a text action, or nothing. The three keep columns of their
// own, the side columns equally wide so that the caption stays centred and
// never runs under a button; a caption too long for the middle moves
// toward the emptier side when it fits on one line there, and wraps only
// when it does not. Back clears the form's
// focus and runs OnBack, or goes back through IUI when none is set; the menu
// opens quick access.
//
// The named bars of the screens (the text bar, the logo bars, the exchange's,
// the NFT and staking bars, the welcome pages' bar) are this bar with the
// screens' own pressable tool buttons in its side columns: they keep the
// columns, the caption and the logo, and only choose what sits at the sides.

#include <functional>
#include <string>

#include "UI.FrameHelpers.h"

class QGridLayout;
class QLabel;
class TImagePanel;

struct TTopBarLook {
  enum class TBack { None, Icon, IconAndText };
  enum class TAction { None, Menu, Close, Text };
  TBack Back = TBack::Icon;
  // The logo shows when there is no caption.
  bool Logo = false;
  QString Caption;
  TAction Action = TAction::None;
  QString ActionText;  // for TAction::Text
};

class TTopBarFrame : public TFadeWidget {
 public:
  static constexpr int kHeight = 56;
  static constexpr int kButtonSide = 40;
  explicit TTopBarFrame(const TTopBarLook& look, QWidget* parent = nullptr);

  // The widgets in the side columns; nullptr where the bar has none.
  QWidget* BackButton = nullptr;
  QWidget* ActionButton = nullptr;
  TImagePanel* Logo = nullptr;
  QLabel* Caption;
  std::function<void()> OnBack;
  std::function<void()> OnAction;  // the close or text action
  // Shows `caption`, or the logo when it is empty.
  void SetCaption(const QString& caption);

 protected:
  // A bar whose side columns its subclass fills (PlaceBack, PlaceAction):
  // the logo of `logoStyle` shows, the caption is hidden until it is shown.
  TTopBarFrame(QWidget* parent, const std::string& logoStyle);
  // Puts `widget` into the left or right column, against the bar's outer
  // edge unless `alignment` says otherwise. A widget without a size hint (a
  // tool button) should have a fixed width: the columns are as wide as the
  // wider of the shown side widgets.
  void PlaceBack(QWidget* widget, Qt::Alignment alignment = Qt::AlignLeft);
  void PlaceAction(QWidget* widget, Qt::Alignment alignment = Qt::AlignRight);
  // Clears the form's focus, then OnBack, or back through IUI without one.
  void GoBack();
  bool event(QEvent* event) override;

 private:
  void MakeGrid();
  void MakeLogo(const std::string& style);
  // Whether the columns changed.
  bool BalanceSides();
  // A caption wraps between its words; one with a word wider than the middle
  // column takes a smaller size, down to the small type.
  void FitCaption();
  QGridLayout* FGrid = nullptr;
};
