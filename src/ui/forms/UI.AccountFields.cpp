#include "UI.AccountFields.h"
#include "UI.ControlNames.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <cmath>

#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Resources.h"

namespace {

constexpr int kSpinnerSize = 30;

}  // namespace

QLabel* AddTextLabel(QBoxLayout* column, TUIText textNumber, qreal pointSize, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, QString::fromStdString(GetUIText(textNumber)), pointSize, color);
  label->setWordWrap(true);
  column->addWidget(label);
  return label;
}

TImagePanel* AddHeroPicture(QBoxLayout* column, const char* name, int side) {
  auto* picture = new TImagePanel(nullptr, name);
  picture->setFixedSize(side, side);
  column->addWidget(picture, 0, Qt::AlignHCenter);
  return picture;
}

QVBoxLayout* SetUpButtonFace(TClickRectangle* button, uint32_t fill) {
  button->FillColor = fill;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(50);
  return new QVBoxLayout(button);
}

QLabel* SetUpTextButton(TClickRectangle* button, const QString& caption, uint32_t fill, uint32_t textColor) {
  QVBoxLayout* layout = SetUpButtonFace(button, fill);
  QLabel* label = MakeLabel(nullptr, caption, kTypeButton, textColor);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(label);
  layout->addWidget(label);
  return label;
}

TClickRectangle* MakeTextButton(const QString& caption, uint32_t fill, uint32_t textColor) {
  auto* button = new TClickRectangle;
  SetUpTextButton(button, caption, fill, textColor);
  return button;
}

TScrollBox* MakeVertScrollBox(QVBoxLayout*& rows, int left, int top, int right, int bottom) {
  auto* box = new TScrollBox;
  box->setFrameShape(QFrame::NoFrame);
  box->setWidgetResizable(true);
  auto* content = new QWidget;
  rows = new QVBoxLayout(content);
  rows->setContentsMargins(left, top, right, bottom);
  rows->setSpacing(12);
  box->setWidget(content);
  return box;
}

void FillPage(QWidget* page, uint32_t color) {
  SetWindowColor(page, color);
  page->setBackgroundRole(QPalette::Window);
  page->setAutoFillBackground(true);
}

QLineEdit* MakeDecimalEdit(const std::string& styleName, qreal fontSize) {
  auto* edit = new QLineEdit;
  ApplyAppStyle(edit, styleName);
  SetWidgetFontSize(edit, fontSize);
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), edit));
  return edit;
}

QLineEdit* MakePasswordEdit(const QString& prompt) {
  auto* edit = new QLineEdit;
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(kMaxPasswordLength);
  SetPrompt(edit, prompt);
  QFont font = edit->font();
  SetFontSize(font, kTypeButton);
  edit->setFont(font);
  ApplyAppStyle(edit, "UEditStyle");
  return edit;
}

QVBoxLayout* MakeLogoPage(QWidget* page, TUIText titleText, TNavigationTextBarFrame*& bar, QLabel*& title) {
  QVBoxLayout* column = MakePageColumn(page);
  page->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  FillPage(page, kBackground);
  bar = new TNavigationTextBarFrame;
  bar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  bar->ActionButton->hide();
  column->addWidget(bar);
  title = MakeLabel(nullptr, UIText(titleText), kTypeHeadline, kHeadline);
  title->setWordWrap(true);
  title->setContentsMargins(kScreenMargin, 0, kScreenMargin, kKeyCardGap);
  SetTextWeightMedium(title);
  column->addWidget(title);
  return column;
}

TScrollBox* AddPageScrollBox(QVBoxLayout* column, QVBoxLayout*& rows) {
  TScrollBox* box = MakeVertScrollBox(rows, kScreenMargin, 0, kScreenMargin, kScreenMargin);
  FillPage(box->viewport(), kBackground);
  column->addWidget(box, 1);
  return box;
}

TClickRectangle* AddSkipButton(QVBoxLayout* column, QLabel*& caption) {
  auto* button = new TClickRectangle;
  caption = SetUpTextButton(button, UIText(TUIText::ButtonSkip), kSecondaryFill, kAccent);
  column->addWidget(button);
  return button;
}

QWidget* AddKeyboardRoom(QVBoxLayout* column) {
  auto* room = new QWidget;
  SetKeyboardRoom(room, 0);
  column->addWidget(room);
  return room;
}

void SetKeyboardRoom(QWidget* room, int height) {
  room->setFixedHeight(height);
  room->setVisible(height > 0);
}

void SetUpKeyMemo(QWidget* memo) {
  ApplyAppStyle(memo, "mmoKeyStyle1");
  QFont mono("DejaVu Sans Mono");
  SetFontSize(mono, kTypeCaption);
  memo->setFont(mono);
}

namespace {

class TPromptFit final : public QObject {
 public:
  explicit TPromptFit(QLineEdit* edit) : QObject(edit), FEdit(edit), FSize(edit->font().pixelSize()) {
    edit->installEventFilter(this);
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { Fit(); });
    Fit();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange) Fit();
    return false;
  }

 private:
  // The room the edit paints its prompt in: its contents less the text
  // margins and the two pixels the edit keeps on each side.
  int Room() const {
    QStyleOptionFrame panel;
    panel.initFrom(FEdit);
    panel.rect = FEdit->rect();
    panel.lineWidth =
        FEdit->hasFrame() ? FEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, FEdit) : 0;
    constexpr int kEditMargin = 2;
    const QRect contents = FEdit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, FEdit);
    return contents.marginsRemoved(FEdit->textMargins()).width() - 2 * kEditMargin;
  }
  void Fit() {
    QFont font = FEdit->font();
    int size = FSize;
    if (FEdit->text().isEmpty())
      for (const int step : {kTypeBody, kTypeSmall}) {
        SetFontSize(font, size);
        if (size <= step || QFontMetrics(font).horizontalAdvance(FEdit->placeholderText()) <= Room()) break;
        size = step;
      }
    SetFontSize(font, size);
    if (font != FEdit->font()) FEdit->setFont(font);
  }

  QLineEdit* FEdit;
  int FSize;
};

}  // namespace

void KeepPromptWhole(QLineEdit* edit) { new TPromptFit(edit); }

namespace {

// The eye: a kit button showing its icon alone, centred, as an icon-only
// tool button does.
class TRevealButton final : public TKitButton {
 public:
  using TKitButton::TKitButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
    style()->drawItemPixmap(&painter, rect(), Qt::AlignCenter,
                            icon().pixmap(iconSize(), devicePixelRatio(), mode, state));
  }
};

// Keeps the button at the edit's right end, and the text clear of it.
class TRevealPlace final : public QObject {
 public:
  TRevealPlace(QLineEdit* edit, QAbstractButton* button) : QObject(edit), FEdit(edit), FButton(button) {
    edit->installEventFilter(this);
    Place();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Place();
    return false;
  }

 private:
  void Place() {
    const int side = FButton->width();
    FButton->move(FEdit->width() - kRevealInset - side, (FEdit->height() - side) / 2);
    const int room = kRevealInset + side;
    // A centred text stays centred in the field.
    const bool centred = (FEdit->alignment() & Qt::AlignHCenter) != 0;
    FEdit->setTextMargins(centred ? room : 0, 0, room, 0);
  }

  QLineEdit* FEdit;
  QAbstractButton* FButton;
};

}  // namespace

QAbstractButton* AddRevealButton(QLineEdit* edit) {
  auto* button = new TRevealButton(edit);
  button->setCheckable(true);
  button->setText(UIText(TUIText::ButtonShow));
  button->setAccessibleName(button->text());
  button->setCursor(Qt::PointingHandCursor);
  button->setIconSize(QSize(kRevealIconSide, kRevealIconSide));
  button->setFixedSize(kRevealIconSide + 4, kRevealIconSide + 4);
  button->setIcon(KitQIcon("eye", kRevealIconSide, kSecondary));
  QObject::connect(button, &QAbstractButton::toggled, edit, [edit, button](bool shown) {
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    button->setIcon(KitQIcon(shown ? "eye_off" : "eye", kRevealIconSide, kSecondary));
  });
  new TRevealPlace(edit, button);
  return button;
}

QLineEdit* MakePinEdit() {
  QLineEdit* edit = MakePasswordEdit({});
  edit->setMaxLength(kMaxPinLength);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
  return edit;
}

std::function<void()> UnlessGliding(TScrollBox* box, std::function<void()> proc) {
  return [box, proc = std::move(proc)] {
    if (!IsScrollMoving(box)) GuardedCall(proc);
  };
}

TKeyboardSpacer::TKeyboardSpacer(int height, QWidget* parent) : QWidget(parent) {
  setFixedHeight(height);
  Animation.Duration = kDuration;
  Animation.Delay = kDelay;
  Animation.Getter = [this] { return static_cast<double>(this->height()); };
  Animation.Setter = [this](double value) { setFixedHeight(static_cast<int>(std::lround(value))); };
}

void TKeyboardSpacer::AnimateTo(int height) {
  Animation.StopAtCurrent();
  Animation.StartValue = this->height();
  Animation.StopValue = height;
  Animation.Start();
}

void ScrollIntoViewLaidOut(QWidget* control, TScrollBox* box, QMarginsF margins) {
  // The spacer's last step and its end come in one tick: the content's
  // layout is still to be done, and the box grows the content once it is.
  if (QLayout* layout = box->widget()->layout()) layout->activate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  ScrollIntoView(control, box, margins, true);
}

void OnVirtualKeyboardBounds(QObject* context,
                             std::function<void(bool shown, const QRectF& bounds)> handler) {
  QInputMethod* input = QGuiApplication::inputMethod();
  if (input == nullptr) return;
  auto changed = [input, handler = std::move(handler)] {
    handler(input->isVisible(), input->keyboardRectangle());
  };
  QObject::connect(input, &QInputMethod::visibleChanged, context, changed);
  QObject::connect(input, &QInputMethod::keyboardRectangleChanged, context, changed);
}

void OnVirtualKeyboard(QObject* context, std::function<void(bool shown, int height)> handler) {
  OnVirtualKeyboardBounds(context, [handler = std::move(handler)](bool shown, const QRectF& bounds) {
    handler(shown, static_cast<int>(bounds.height()));
  });
}

TWaitButton::TWaitButton(const QString& caption, QWidget* parent) : TClickRectangle(parent) {
  Label = SetUpTextButton(this, caption, kAccent, kWhite);
  Circle = new TArcFrame(this);
  Circle->resize(kSpinnerSize, kSpinnerSize);
  Circle->CircleFillColor = 0;
  Circle->StrokeColor = kWhite;
  Circle->setAttribute(Qt::WA_TransparentForMouseEvents);
  Circle->hide();
}

void TWaitButton::ShowWait(bool wait) {
  FWaiting = wait;
  Circle->setVisible(wait);
  Circle->SetSpinning(wait);
  if (wait) Circle->raise();
}

void TWaitButton::Clicked() {
  if (!FWaiting) TClickRectangle::Clicked();
}

void TWaitButton::resizeEvent(QResizeEvent*) {
  // At the right end of the caption's line.
  Circle->move(width() - kSpinnerSize - 12, (height() - kSpinnerSize) / 2);
}
