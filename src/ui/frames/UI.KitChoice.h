#pragma once
// The kit's choice of one option from a short list, where a desktop combo box
// would stand: a button that shows the option chosen (its icon and caption,
// with a drop-down mark) and, pressed, drops the options down under itself in
// the kit's picker over the dimmed form; a tap on an option chooses it and
// closes the picker. From the keyboard, Space, Return or Alt+Down drop the
// options down, Up and Down move the mark, Return or Space choose the marked
// one and Escape leaves them. OnChange runs whenever the chosen option
// changes. With no option it reads as a value not come yet ("—") and drops
// nothing down.

#include <QIcon>
#include <QPointer>
#include <functional>
#include <vector>

#include "Frame.Picker.h"
#include "UI.KitButton.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class TPath;

// Gives `field` the looks of the kit's fields that drop something down (a
// choice, a date): the surface, a hairline, rounded corners; returns its
// line, to which the caller adds its parts.
QHBoxLayout* StyleDropField(TClickRectangle* field);
// The drop-down mark such a field ends with.
TPath* MakeDropMark();

// Alt+Down, the key that drops such a field down as Space and Return do.
bool DropsDown(const QKeyEvent& key);

// The page such a field drops down (its options, its calendar): it keeps the
// keyboard while shown and hands each key to `onKey`, which says whether it
// took it; the others go on to the picker, where Escape closes it.
class TDropPage : public QWidget {
 public:
  explicit TDropPage(std::function<bool(const QKeyEvent& key)> onKey);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<bool(const QKeyEvent& key)> FOnKey;
};

class TKitChoice : public TClickRectangle {
 public:
  explicit TKitChoice(QWidget* parent = nullptr);

  void AddItem(const QString& text, const QIcon& icon = {});
  // No option left, none chosen; OnChange does not run.
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  // -1 while there is no option.
  int CurrentIndex() const { return FCurrent; }
  QString CurrentText() const;
  QString ItemText(int index) const;
  // An index outside the options is ignored.
  void SetCurrentIndex(int index);
  std::function<void()> OnChange;

  QLabel* Icon;
  QLabel* Caption;
  TPath* Arrow;
  // The rows of the options as last dropped down, in order (none before).
  const std::vector<TClickRectangle*>& OptionRows() const { return FRows; }
  // nullptr until the options were first dropped down.
  TPickerFrame* Picker() const { return FPicker; }
  // As wide as the widest option (where the layout has room for it), so that
  // choosing another one never moves what lies beside the choice.
  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct TItem {
    QString Text;
    QIcon Icon;
  };
  void Open();
  void ShowCurrent();
  void Mark(int index);
  void Choose(int index);
  std::vector<TItem> FItems;
  int FCurrent = -1;
  // The option the keyboard would choose while dropped down.
  int FMarked = -1;
  QPointer<TPickerFrame> FPicker;
  QPointer<QWidget> FList;
  std::vector<TClickRectangle*> FRows;
};
