#pragma once
// The kit's choice of one option from a short list: Qt's combo box in the
// kit's field looks, its options (their icons and captions) dropped down as a
// list under it. Besides Qt's keys (Space, Alt+Down or F4 drop the list down,
// Up and Down move through it, Return chooses, Escape leaves it), Return drops
// the list down as a click does and Space chooses in it. OnChange runs
// whenever an option is chosen, set or first added, never for a clear. With
// no option it reads as a value not come yet ("—").

#include <QComboBox>
#include <QWheelEvent>
#include <functional>

class TKitChoice : public QComboBox {
 public:
  explicit TKitChoice(QWidget* parent = nullptr);
  std::function<void()> OnChange;

  // As wide as the widest option (where the layout has room for it), so that
  // choosing another one never moves what lies beside the choice; at least as
  // wide as the option shown.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The wheel scrolls the screen the choice lies on, never the option.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The field's size around a caption `textWidth` wide (and an icon).
  QSize FieldSize(int textWidth, bool icon) const;
};
