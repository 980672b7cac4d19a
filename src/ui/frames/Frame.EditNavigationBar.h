#pragma once
// The top bar that switches a list into an edit mode: the normal bar ("Edit")
// and the edit bar ("Cancel", "Ready") lie over each other and cross-fade in
// 0.2 s; only the buttons of the bar in front react.

#include "Frame.NavigationTextBar.h"

// Implemented by the screen that owns the bar.
class IEditBarNavigationDelegate {
 public:
  virtual ~IEditBarNavigationDelegate() = default;
  // Every animation step, with the normalised time (0 to 1).
  virtual void AnimationProcess(float normalizedTime) = 0;
  virtual void AnimationFinish() = 0;
  // Before edit mode starts.
  virtual void EditClick() = 0;
  // Before edit mode ends.
  virtual void CancelClick() = 0;
  virtual void ReadyClick() = 0;
  // After the mode changed, before the animation starts.
  virtual void ChangeMode() = 0;
};

class TEditNavigationBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 60;
  static constexpr double kFadeDuration = 0.2;
  explicit TEditNavigationBarFrame(QWidget* parent = nullptr);

  TNavigationTextBarFrame* NavigationBar;
  TNavigationTextBarFrame* EditNavigationBar;
  QLabel* Caption;
  TAnimation FloatAnimation1;

  // The delegate must outlive the bar or be replaced (nullptr: none).
  void SetDelegate(IEditBarNavigationDelegate* delegate) { FDelegate = delegate; }
  bool InEditMode() const { return FInEditMode; }

  void OnEditClick();
  void OnCancelClick();
  void OnReadyClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetEditMode(bool value);
  void UpdateButtonStates();
  void FloatAnimation1Process();

  IEditBarNavigationDelegate* FDelegate = nullptr;
  bool FInEditMode = false;
};
