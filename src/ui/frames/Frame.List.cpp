/*
 * Shows a caption, a line and a column of item labels that pass their mouse events back to the
 * frame. A press stores the item's index and starts the ripple, and a release inside the item
 * calls FOnChange, so the callback can already read the new index. SetContent rebuilds the items,
 * and resizeEvent places them in rows.
 */
#include "Frame.List.h"

#include <QMouseEvent>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitLabel.h"

namespace {

class TListItem final : public QLabel {
 public:
  TListItem(TListFrame& owner, int index, const QString& text, QWidget* parent)
      : QLabel(text, parent), FOwner(owner), FIndex(index) {
    setAlignment(Qt::AlignCenter);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) FOwner.ItemMouseDown(FIndex, event->position());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    FOwner.ListBox1MouseUp();
    // The ripple ends wherever the button is released, but only a release inside the item counts
    // as a click. The press has already moved the selection either way.
    if (rect().contains(event->position().toPoint())) FOwner.ItemClick();
  }

  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    // The selection mark survives a new style.
    if (event->type() == QEvent::StyleChange && FOwner.GetItemIndex() == FIndex) {
      // There is no touch point here, so the mark starts from the item's centre.
      FOwner.Ani.Start(this, QPointF(width() / 2.0, height() / 2.0));
    }
  }

 private:
  TListFrame& FOwner;
  int FIndex;
};

}  // namespace

TListFrame::TListFrame(QWidget* parent) : QWidget(parent) {
  resize(320, 288);
  setObjectName(QString());
  Label1 = new TKitLabel({}, this);
  Label1->setAlignment(Qt::AlignCenter);
  Line1 = new QWidget(this);
  Line1->setAutoFillBackground(true);
  QPalette palette = Line1->palette();
  palette.setColor(QPalette::Window, ArgbColor(kStroke));
  Line1->setPalette(palette);
  ListBox1 = new QWidget(this);
}

void TListFrame::resizeEvent(QResizeEvent*) {
  Label1->setGeometry(0, 0, width(), kCaptionHeight);
  Line1->setGeometry(0, kCaptionHeight, width(), kLineHeight);
  // The list starts at 50 + 2 + 20 = 72 px; inside it the item with index 2 lies at 80.
  ListBox1->setGeometry(0, kCaptionHeight + kLineHeight + kListMargin, width(), kItemHeight * Count());
  for (int i = 0; i < Count(); ++i)
    FItems[static_cast<size_t>(i)]->setGeometry(0, i * kItemHeight, width(), kItemHeight);
}

void TListFrame::SetContent(const QString& title, const std::vector<QString>& items) {
  Label1->setText(title);
  // The ripple may still be attached to one of the items about to be deleted, so it is cancelled
  // first.
  Ani.Cancel();
  for (QWidget* item : FItems) delete item;
  FItems.clear();
  for (const QString& text : items) {
    // The size before the insertion is the new item's index, so the first item gets 0.
    FItems.push_back(new TListItem(*this, static_cast<int>(FItems.size()), text, ListBox1));
    // Qt keeps a child hidden when it is added to a parent that is already visible, hence the
    // explicit show.
    FItems.back()->show();
  }
  ListBox1->resize(width(), kItemHeight * Count());
  // Three items make a list of 120 px and a frame of 120 + 50 + 2 + 40 = 212 px.
  resize(width(), ListBox1->height() + kCaptionHeight + kLineHeight + 2 * kListMargin);
}

void TListFrame::ItemMouseDown(int index, QPointF point) {
  // `index` must be below Count(), since it is used to look up the item without a check.
  FItemIndex = index;
  Ani.Start(FItems[static_cast<size_t>(index)], point);
}

void TListFrame::ItemClick() {
  if (FOnChange) FOnChange();
}
