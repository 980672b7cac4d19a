#pragma once
// The screens' one top bar, configured per screen: on the left a back
// button (an icon, or the icon with "Back"), or nothing; in the middle the
// caption, or the product logo; on the right a menu button (quick access), a
// close button or a text action, or nothing. The three keep columns of their
// own, the side columns equally wide so that the caption stays centred and
// never runs under a button; a long caption wraps. Back clears the form's
// focus and runs OnBack, or goes back through IUI when none is set; the menu
// opens quick access.

#include <functional>

#include <QWidget>

class QLabel;
class TClickRectangle;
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

class TTopBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 56;
  static constexpr int kButtonSide = 40;
  explicit TTopBarFrame(const TTopBarLook& look, QWidget* parent = nullptr);

  // nullptr where the look has none.
  TClickRectangle* BackButton = nullptr;
  TClickRectangle* ActionButton = nullptr;
  TImagePanel* Logo = nullptr;
  QLabel* Caption;
  std::function<void()> OnBack;
  std::function<void()> OnAction;  // the close or text action
  void SetCaption(const QString& caption);
};
