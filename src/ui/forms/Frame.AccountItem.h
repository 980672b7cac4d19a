#pragma once
// One local account as a row: its emblem with the name's first two characters,
// the name and a "Log in" pill; in edit mode a tick box slides in from the left
// and pushes the pill out. A kit button named by the account; the owner
// decides what a press and a click do.

#include <QCheckBox>
#include <QLabel>
#include <functional>
#include <string>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

// The emblem style of an account name: "acc_logo_" and |h rem 10|, h the
// name's rotate-xor hash read as a signed 32-bit integer; always the same for
// the same name.
std::string AccountEmblemStyle(const std::string& name);

class TAccItemFrame : public TClickRectangle {
 public:
  static constexpr int kWidth = 297;
  static constexpr int kHeight = 81;
  explicit TAccItemFrame(QWidget* parent = nullptr);

  TRectangle* MainRectangle;
  TFadeWidget* RectCheck;
  QCheckBox* cbVisible;
  TImagePanel* EmblemImage;
  QLabel* lblMailShort;
  QLabel* AccNameLabel;
  TFadeWidget* LogInRectangle;
  QLabel* LogInLabel;
  TRectangle* Line1;
  std::string FEmail;

  std::function<void(TAccItemFrame* row, QPointF point)> OnMouseDown;
  std::function<void(TAccItemFrame* row)> OnMouseUp;

  void SetAccount(const std::string& email);
  // Places the row between its normal (0) and its edit (1) look.
  void DoAnimationCheck(float value);
  float AnimationValue() const { return FValue; }
  bool Checked() const { return cbVisible->isChecked(); }
  void SetChecked(bool value) { cbVisible->setChecked(value); }
  // The row's corners (and those of its looks and focus ring).
  void SetCorners(uint8_t corners);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Realign();
  float FValue = 0;
};
