#include "UI.KitChoice.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "Frame.Picker.h"
#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kChoiceIconSide = 20;
constexpr int kArrowSide = 12;
constexpr int kOptionHeight = 44;

}  // namespace

QHBoxLayout* StyleDropField(TClickRectangle* field) {
  field->FillColor = kSurface;
  field->StrokeColor = kHairline;
  field->XRadius = field->YRadius = kButtonRadius;
  auto* line = new QHBoxLayout(field);
  line->setContentsMargins(kSpaceMedium, 0, kSpaceMedium, 0);
  line->setSpacing(kSpaceSmall);
  return line;
}

bool DropsDown(const QKeyEvent& key) {
  return key.key() == Qt::Key_Down && (key.modifiers() & Qt::AltModifier) != 0;
}

TDropPage::TDropPage(std::function<bool(const QKeyEvent& key)> onKey) : FOnKey(std::move(onKey)) {
  setFocusPolicy(Qt::StrongFocus);
}

void TDropPage::keyPressEvent(QKeyEvent* event) {
  if (FOnKey(*event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

TPath* MakeDropMark() {
  auto* mark = new TPath;
  mark->Data = KitIcon("dropdown");
  mark->SetFillColor(kTextSecondary);
  mark->setFixedSize(kArrowSide, kArrowSide);
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  return mark;
}

TKitChoice::TKitChoice(QWidget* parent) : TClickRectangle(parent) {
  QHBoxLayout* line = StyleDropField(this);
  Icon = new QLabel;
  Icon->setFixedSize(kChoiceIconSide, kChoiceIconSide);
  Icon->hide();
  line->addWidget(Icon);
  // With no option yet the choice reads as any value not come yet.
  Caption = MakeLabel(nullptr, kNoValue, kTypeSmall, kTextPrimary);
  line->addWidget(Caption, 1);
  Arrow = MakeDropMark();
  line->addWidget(Arrow);
  for (QWidget* part :
       {static_cast<QWidget*>(Icon), static_cast<QWidget*>(Caption), static_cast<QWidget*>(Arrow)})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  TClickRectangle::OnClick = [this] { Open(); };
}

void TKitChoice::AddItem(const QString& text, const QIcon& icon) {
  FItems.push_back({text, icon});
  updateGeometry();
  if (FCurrent < 0) {
    FCurrent = 0;
    ShowCurrent();
  }
}

void TKitChoice::Clear() {
  FItems.clear();
  FCurrent = -1;
  Caption->setText(kNoValue);
  Icon->hide();
  updateGeometry();
}

QSize TKitChoice::sizeHint() const {
  QSize hint = TClickRectangle::sizeHint();
  const QFontMetrics metrics(Caption->font());
  bool anyIcon = false;
  int widest = 0;
  for (const TItem& item : FItems) {
    widest = std::max(widest, metrics.horizontalAdvance(item.Text));
    anyIcon = anyIcon || !item.Icon.isNull();
  }
  const QMargins margins = layout()->contentsMargins();
  const int spacing = layout()->spacing();
  int width = margins.left() + widest + spacing + kArrowSide + margins.right();
  if (anyIcon) width += kChoiceIconSide + spacing;
  hint.setWidth(std::max(hint.width(), width));
  return hint;
}

QString TKitChoice::CurrentText() const { return ItemText(FCurrent); }

QString TKitChoice::ItemText(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Text : QString();
}

void TKitChoice::SetCurrentIndex(int index) {
  if (index < 0 || index >= Count() || index == FCurrent) return;
  FCurrent = index;
  ShowCurrent();
  if (OnChange) OnChange();
}

void TKitChoice::ShowCurrent() {
  const TItem& item = FItems[static_cast<size_t>(FCurrent)];
  Caption->setText(item.Text);
  Icon->setVisible(!item.Icon.isNull());
  if (!item.Icon.isNull()) Icon->setPixmap(item.Icon.pixmap(kChoiceIconSide, kChoiceIconSide));
}

void TKitChoice::Open() {
  if (Count() == 0 || FormOf(this) == nullptr) return;
  if (FPicker == nullptr) {
    FPicker = new TPickerFrame(FormOf(this));
    FPicker->hide();
  }
  // Built afresh each time: the options as they are now.
  if (FList != nullptr) FList->deleteLater();
  FRows.clear();
  // Up and Down move the mark from the option chosen; Return, Enter or Space
  // choose the marked one.
  auto* list = new TDropPage([this](const QKeyEvent& key) {
    switch (key.key()) {
      case Qt::Key_Up: Mark(FMarked - 1); return true;
      case Qt::Key_Down: Mark(FMarked + 1); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space: Choose(FMarked); return true;
      default: return false;
    }
  });
  FList = list;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, kSpaceTight, 0, kSpaceTight);
  rows->setSpacing(0);
  for (int i = 0; i < Count(); ++i) {
    auto* row = new TClickRectangle;
    row->FillColor = i == FCurrent ? kSecondaryFill : kSurface;
    row->setMinimumHeight(kOptionHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kSpaceMedium, 0, kSpaceLarge, 0);
    line->setSpacing(kSpaceSmall);
    const TItem& item = FItems[static_cast<size_t>(i)];
    if (!item.Icon.isNull()) {
      auto* icon = new QLabel;
      icon->setFixedSize(kChoiceIconSide, kChoiceIconSide);
      icon->setPixmap(item.Icon.pixmap(kChoiceIconSide, kChoiceIconSide));
      icon->setAttribute(Qt::WA_TransparentForMouseEvents);
      line->addWidget(icon);
    }
    QLabel* caption = MakeLabel(nullptr, item.Text, kTypeSmall, i == FCurrent ? kAccent : kTextPrimary);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(caption, 1);
    row->OnClick = [this, i] { Choose(i); };
    rows->addWidget(row);
    FRows.push_back(row);
  }
  FMarked = FCurrent;
  list->setMinimumWidth(width());
  list->adjustSize();
  FPicker->Popup(list, this, TTargetPosition::Trailing);
  list->setFocus(Qt::PopupFocusReason);
}

void TKitChoice::Mark(int index) {
  if (index < 0 || index >= static_cast<int>(FRows.size())) return;
  FRows[static_cast<size_t>(FMarked)]->FillColor = kSurface;
  FRows[static_cast<size_t>(FMarked)]->update();
  FMarked = index;
  FRows[static_cast<size_t>(FMarked)]->FillColor = kSecondaryFill;
  FRows[static_cast<size_t>(FMarked)]->update();
}

void TKitChoice::Choose(int index) {
  // Gone at once, so that the next tap reaches the form, not a fading
  // picker.
  if (FPicker != nullptr) FPicker->CloseForLock();
  SetCurrentIndex(index);
}

void TKitChoice::keyPressEvent(QKeyEvent* event) {
  if (DropsDown(*event)) {
    event->accept();
    Open();
    return;
  }
  TClickRectangle::keyPressEvent(event);
}
