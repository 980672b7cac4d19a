/*
 * Draws one row of the list from a title, a ticker, an emblem and three fading icons, all placed
 * by hand in one layout method. Two pixel values, the width of the left column and the shift of
 * the arrow, drive that layout: the animation setters store a new value and lay the row out again.
 * Three more animations change only the opacity of the icons. Switching edit mode starts all five
 * together, and a resize runs the same layout with the values of the moment.
 */
#include "Frame.WalletWidget.h"

#include <QPainter>
#include <cmath>

#include "UI.ChildOfType.h"
#include "UI.DesignTokens.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kWidgetEmblemWidth = 74;
constexpr int kWidgetEmblemHeight = 46;
constexpr int kWidgetArrowWidth = 15;
constexpr int kWidgetIconSide = 20;

// A kit icon in `color` inside a holder that fades.
TFadeWidget* FadingIcon(QWidget* parent, const char* icon, uint32_t color, qreal rotation) {
  auto* holder = new TFadeWidget(parent);
  holder->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* path = new TPath(holder);
  path->Data = KitIcon(icon);
  path->FillColor = color;
  path->RotationAngle = rotation;
  path->setAttribute(Qt::WA_TransparentForMouseEvents);
  return holder;
}

// The lambdas keep the bare pointer, so the widget must outlive the animation's use of it. Here
// both belong to the row: the icon as a child widget, the animation as a member.
void Fade(TValueAnimation& animation, TFadeWidget* widget) {
  animation.Duration = TWalletWidgetFrame::kDuration;
  animation.Getter = [widget] { return widget->Opacity(); };
  animation.Setter = [widget](double value) { widget->SetOpacity(value); };
}

// Stopping first and starting from the current value lets a change of mode halfway turn back from
// where the icon or column stands, without a jump to an end position.
void Run(TValueAnimation& animation, double to) {
  animation.Stop();
  animation.StartFromCurrent = true;
  animation.StopValue = to;
  animation.Start();
}

}  // namespace

TWalletWidgetFrame::TWalletWidgetFrame(QWidget* parent) : TFadeWidget(parent) {
  setFixedHeight(kHeight);
  Rectangle1 = new TClickRectangle(this);
  Rectangle1->FillColor = kWhite;
  auto* line = new TRectangle(Rectangle1);
  line->setObjectName("BottomLine");
  line->FillColor = kStroke;
  line->setAttribute(Qt::WA_TransparentForMouseEvents);
  LeftLayout = new QWidget(Rectangle1);
  LeftLayout->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image5 = FadingIcon(LeftLayout, "close", kRemove, 0);
  Image5->SetOpacity(0);
  Image3 = new QLabel(Rectangle1);
  Image3->setScaledContents(true);
  Image4 = new QLabel(Image3);
  Image4->setScaledContents(true);
  Label1 = MakeLabel(Rectangle1, {}, kTypeButton, kHeadline);
  // The token's name, as the chain gives it.
  Label1->setProperty("ztRole", "data");
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  Label2 = MakeLabel(Rectangle1, {}, kTypeSmall, kSecondary);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1 = FadingIcon(Rectangle1, "back", kSecondary, 180);
  Image2 = FadingIcon(Rectangle1, "menu", kSecondary, 0);
  Image2->SetOpacity(0);
  // The emblem and both texts lie on top of the tap target, so they must let the mouse through or
  // a tap on them would miss it.
  for (QWidget* w :
       {static_cast<QWidget*>(Image3), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
    w->setAttribute(Qt::WA_TransparentForMouseEvents);

  Fade(FArrowFade, Image1);
  Fade(FMenuFade, Image2);
  Fade(FDeleteFade, Image5);
  FMove.Duration = FLeft.Duration = kDuration;
  FMove.Getter = [this] { return FArrowShift; };
  // The animation gives fractions while the geometry takes whole pixels, hence the rounding before
  // the layout.
  FMove.Setter = [this](double value) {
    FArrowShift = static_cast<int>(std::lround(value));
    LayoutRow();
  };
  FLeft.Getter = [this] { return FLeftWidth; };
  FLeft.Setter = [this](double value) { SetLeftWidth(static_cast<int>(std::lround(value))); };
}

void TWalletWidgetFrame::SetAmount(const std::string& symbol) {
  FSymbol = symbol;
  Label2->setText(QString::fromStdString(symbol));
}

void TWalletWidgetFrame::SetEmblem(const QImage* image) {
  Image3->setPixmap(image != nullptr ? QPixmap::fromImage(*image) : QPixmap());
}

void TWalletWidgetFrame::AnimateEditMode(bool edit) {
  Run(FMove, edit ? kArrowShift : 0);
  Run(FArrowFade, edit ? 0 : 1);
  Run(FMenuFade, edit ? 1 : 0);
  Run(FLeft, edit ? kLeftWidth : 0);
  Run(FDeleteFade, edit ? 1 : 0);
}

bool TWalletWidgetFrame::Animating() const {
  return FMove.Running() || FArrowFade.Running() || FMenuFade.Running() || FLeft.Running() ||
         FDeleteFade.Running();
}

// The width is taken as given, without clamping, so callers keep it within 0 to kLeftWidth.
void TWalletWidgetFrame::SetLeftWidth(int width) {
  FLeftWidth = width;
  LayoutRow();
}

void TWalletWidgetFrame::resizeEvent(QResizeEvent*) { LayoutRow(); }

void TWalletWidgetFrame::LayoutRow() {
  Rectangle1->setGeometry(rect());
  ChildOfType<TRectangle>(this, "BottomLine")->setGeometry(0, height() - 1, width(), 1);
  LeftLayout->setGeometry(0, 0, FLeftWidth, height());
  // The delete icon moves with the column's right edge: at width 0 its x is 10 + 0 - 40 = -30, out
  // of view, and at the full 40 it is 10, centred in the column.
  Image5->setGeometry((kLeftWidth - kWidgetIconSide) / 2 + FLeftWidth - kLeftWidth,
                      (height() - kWidgetIconSide) / 2, kWidgetIconSide, kWidgetIconSide);
  const int emblemLeft = FLeftWidth + 20;
  Image3->setGeometry(emblemLeft, 30, kWidgetEmblemWidth, kWidgetEmblemHeight);
  Image4->setGeometry((kWidgetEmblemWidth - 22) / 2, (kWidgetEmblemHeight - 25) / 2, 22, 25);
  // The arrow's column stays; the arrow itself slides within the row.
  const int arrowX = width() - 20 - kWidgetArrowWidth;
  // At the full shift of 20 the arrow's right side just meets the row's edge.
  Image1->setGeometry(arrowX + FArrowShift, 25, kWidgetArrowWidth, height() - 50);
  Image2->setGeometry(width() - 32 - 5, 40, 25, 20);
  // The paths are in no layout, so each must be fitted to its holder by hand whenever the holder
  // changes.
  for (TFadeWidget* icon : {Image1, Image2, Image5})
    if (auto* path = ChildOfType<TPath>(icon)) path->setGeometry(icon->rect());
  // The texts give way to the delete column. In a row 360 wide arrowX is 325, so the texts get 325
  // - 10 - 104 = 211, and 171 with the column open. The arrow's shift is left out, so sliding it
  // does not change their width.
  const int textLeft = emblemLeft + kWidgetEmblemWidth + 10;
  const int textWidth = std::max(0, arrowX - 10 - textLeft);
  // A row without a ticker (the "Add wallet" one) gives its title the whole height.
  Label1->setGeometry(textLeft, 0, textWidth, Label2->isHidden() ? height() : height() / 2);
  Label2->setGeometry(textLeft, height() / 2, textWidth, height() / 2);
}
