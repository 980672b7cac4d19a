#include "UI.MessageForms.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.Resources.h"

namespace {

// The widest a message's text with links runs.
constexpr int kMessageTextWidth = 450;

QColor Argb(uint32_t argb) { return QColor::fromRgba(argb); }

void SetLabelFont(QLabel* label, TTypeStep pointSize, bool bold, uint32_t color) {
  QFont font = label->font();
  SetFontSize(font, pointSize);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Argb(color));
  label->setPalette(palette);
}

// A colour of the design tokens as a style sheet writes it.
QString CssColor(uint32_t argb) {
  const QColor c = Argb(argb);
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(QString::number(c.red()), QString::number(c.green()), QString::number(c.blue()),
           QString::number(c.alpha()));
}

// A rounded button of the box with its caption: Qt's push button in the
// kit's looks, so that Tab reaches it, Space or Return presses it as a click
// does, and assistive tools read it as a button named by its caption.
QPushButton* MakeBoxButton(QWidget* parent, const QString& caption, uint32_t fill, uint32_t text,
                           std::function<void()> onClick) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(true);
  button->setFixedHeight(53);
  QFont font = button->font();
  SetFontSize(font, kTypeButton);
  font.setBold(true);
  button->setFont(font);
  button->setStyleSheet(
      QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;}"
                     "QPushButton:focus{border:%3px solid %4;}")
          .arg(CssColor(fill), CssColor(text), QString::number(kFocusRingWidth), CssColor(kFocusRing)));
  GuardedConnect(button, &QPushButton::clicked, button, std::move(onClick));
  return button;
}

QPointer<TToastForm> GToastForm;
std::vector<QPointer<TKitDialog>> GKitDialogs;

}  // namespace

// The message box.

TMessageFrame::TMessageFrame(QWidget* parent) : QWidget(parent) {
  resize(320, 281);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  auto* box = new TRectangle(this);
  box->XRadius = box->YRadius = 20;
  box->FillColor = kWhite;
  outer->addWidget(box);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(0);
  FPicture = new QLabel(box);
  FPicture->setFixedHeight(kPictureHeight);
  FPicture->setAlignment(Qt::AlignCenter);
  layout->addSpacing(20);
  layout->addWidget(FPicture);
  FCaption = new QLabel(QString::fromStdString(GetUIText(TUIText::Information)), box);
  FCaption->setAlignment(Qt::AlignCenter);
  FCaption->setWordWrap(true);
  SetLabelFont(FCaption, kTypeButton, true, kHeadline);
  layout->addSpacing(10);
  layout->addWidget(FCaption);
  // An address or a hash in a question breaks rather than running off the box.
  FMessage = new TBreakingLabel(QString(), box);
  FMessage->setAlignment(Qt::AlignCenter);
  SetLabelFont(FMessage, kTypeSmall, false, kHeadline);
  layout->addSpacing(10);
  layout->addWidget(FMessage);
  FField = new QLineEdit(box);
  ApplyAppStyle(FField, "UEditStyle");
  FField->setFixedHeight(44);
  FField->hide();
  // The question names its answer's field.
  FMessage->setBuddy(FField);
  layout->addSpacing(10);
  layout->addWidget(FField);
  FOk = MakeBoxButton(box, "OK", kAccent, kWhite, [this] { OkButtonClick(); });
  FOk->setDefault(true);
  FCancel = MakeBoxButton(box, QString::fromStdString(GetUIText(TUIText::ButtonCancel)), kAccentTint, kAccent,
                          [this] {
                            if (!FOnCancelClick) return;
                            auto proc = FOnCancelClick;
                            proc();
                          });
  FCancel->hide();
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->addWidget(FCancel);
  buttons->addWidget(FOk);
  // Tab in reading order: the field, then the buttons from the left.
  QWidget::setTabOrder(FField, FCancel);
  QWidget::setTabOrder(FCancel, FOk);
  layout->addSpacing(40);
  layout->addLayout(buttons);
  layout->addSpacing(5);
  FCaption->installEventFilter(this);
  FMessage->installEventFilter(this);
  SetContent({}, "Information", {});
}

void TMessageFrame::SetContent(const std::string& image, const std::string& caption,
                               const std::string& message) {
  FImage = image.empty() ? kDefaultImage : image;
  FPicture->setObjectName(QString::fromStdString(FImage));
  UpdatePicture();
  FCaption->setText(QString::fromStdString(caption));
  FMessage->setText(QString::fromStdString(message));
  UpdateHeight();
}

void TMessageFrame::UpdatePicture() {
  // The picture of the resources at its own size, centred, smaller when it
  // is taller than its panel; none when the resources do not have it.
  const TMultiResBitmap* picture =
      ResourcesForm != nullptr ? ResourcesForm->GetMultiResBitmap(FImage) : nullptr;
  const qreal scale = devicePixelRatioF();
  const QImage* base = picture != nullptr ? picture->Bitmap(1) : nullptr;
  const QImage* bitmap = picture != nullptr ? picture->Bitmap(scale) : nullptr;
  if (base == nullptr || bitmap == nullptr) {
    FPicture->clear();
    return;
  }
  QSizeF size = base->size();
  if (size.height() > kPictureHeight) size.scale(size.width(), kPictureHeight, Qt::KeepAspectRatio);
  QPixmap pixmap = QPixmap::fromImage(
      bitmap->scaled((size * scale).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  pixmap.setDevicePixelRatio(scale);
  FPicture->setPixmap(pixmap);
}

void TMessageFrame::SetLinkedText(const QString& source, TLinkProc proc) {
  FLinkProc = std::move(proc);
  if (FLinkedText == nullptr) {
    FLinkedText = new TLinkText(FMessage->parentWidget());
    FLinkedText->setFont(FMessage->font());
    FLinkedText->setPalette(FMessage->palette());
    FLinkedText->installEventFilter(this);
    connect(FLinkedText, &QLabel::linkActivated, this, [this](const QString& link) {
      if (!FLinkProc) return;
      TLinkProc proc = FLinkProc;
      GuardedCall([&] { proc(link); });
    });
    auto* column = static_cast<QVBoxLayout*>(FMessage->parentWidget()->layout());
    column->insertWidget(column->indexOf(FMessage) + 1, FLinkedText);
    // Its links come before the field and the buttons under it.
    QWidget::setTabOrder(FLinkedText, FField);
    QWidget::setTabOrder(FField, FCancel);
    QWidget::setTabOrder(FCancel, FOk);
  }
  // At most 450 wide, and 60 in from each side of a narrower screen.
  const QScreen* screen = FLinkedText->screen();
  const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : kMessageTextWidth + 120;
  TTextLinks::Create(source, kMessageLink)
      .SetTo(*FLinkedText, FMessage->font(), std::min(screenWidth - 120, kMessageTextWidth));
  FMessage->hide();
  FLinkedText->show();
  UpdateHeight();
}

void TMessageFrame::SetCancel(bool shown) {
  FCancel->setVisible(shown);
  UpdateHeight();
}

void TMessageFrame::SetField(bool shown, bool secret) {
  FField->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
  FField->clear();
  FField->setVisible(shown);
  UpdateHeight();
}

QPushButton* TMessageFrame::CancelButton() const { return FCancel->isVisibleTo(this) ? FCancel : nullptr; }

QLineEdit* TMessageFrame::Field() const { return FField->isVisibleTo(this) ? FField : nullptr; }

void TMessageFrame::OkButtonClick() {
  if (FOnOkClick) {
    auto proc = FOnOkClick;
    proc();
  }
}

bool TMessageFrame::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == FCaption || watched == FMessage) && event->type() == QEvent::Resize) UpdateHeight();
  if (watched == FLinkedText && FLinkedText != nullptr && event->type() == QEvent::Resize) UpdateHeight();
  return QWidget::eventFilter(watched, event);
}

void TMessageFrame::UpdateHeight() {
  // The white box ends 20 below the button.
  if (layout() == nullptr) return;
  // At the frame's own width: a wrapped text (a long path) is as tall as its
  // lines there, not as its preferred width would make it, and is not cut.
  const int height =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->sizeHint().height();
  if (height > 0 && height != this->height()) resize(width(), height);
}

// The overlay.

TDialogFrame::TDialogFrame(QWidget* parent) : QWidget(parent) {
  FEffect = new QGraphicsOpacityEffect(this);
  FEffect->setOpacity(0);
  setGraphicsEffect(FEffect);
  setFocusPolicy(Qt::StrongFocus);
  FShowAnimation.Target = FEffect;
  FShowAnimation.PropertyName = "opacity";
  FShowAnimation.StartValue = 0;
  FShowAnimation.StopValue = 1;
  FShowAnimation.Duration = 0.1;
  FShowAnimation.OnFinish = [this] {
    if (FShowAnimation.Inverse) {
      if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
      hide();
      setParent(nullptr);
      Hidden();
    }
  };
  hide();
}

TDialogFrame::~TDialogFrame() {
  if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
}

void TDialogFrame::ShowFrame(QWidget* control, TForm* form) {
  if (FControl != nullptr && FControl != control) FControl->setParent(nullptr);
  if (form == nullptr) return;
  if (parentWidget() != form || FReturnFocus.isNull()) FReturnFocus = FocusToReturn(form, this);
  if (parentWidget() != form) {
    if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
    setParent(form);
    form->installEventFilter(this);
  }
  setGeometry(form->rect());
  FShowAnimation.Inverse = false;
  FShowAnimation.Start();
  FControl = control;
  if (control != nullptr) {
    control->setParent(this);
    control->show();
  }
  PlaceControl();
  show();
  raise();
  setFocus();
}

void TDialogFrame::Hide() {
  if (parentWidget() == nullptr) return;
  ReturnFocus(FReturnFocus.data(), this);
  FReturnFocus = nullptr;
  FShowAnimation.Inverse = true;
  FShowAnimation.Start();
}

qreal TDialogFrame::Opacity() const { return FEffect->opacity(); }

void TDialogFrame::PlaceControl() {
  if (FControl == nullptr) return;
  // A card laid out with wrapping texts is as high as its texts need at the
  // dialog's width, not at the width it had before it was placed here.
  int height = FControl->height();
  if (FControl->hasHeightForWidth()) height = std::max(height, FControl->heightForWidth(width()));
  FControl->setGeometry(0, (this->height() - height) / 2, width(), height);
}

void TDialogFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Argb(kDialogVeil));
}

void TDialogFrame::mouseReleaseEvent(QMouseEvent* event) {
  // Clicks inside the content stay there; the veil around it closes.
  if (FControl != nullptr && FControl->geometry().contains(event->position().toPoint())) return;
  Dismissed();
}

void TDialogFrame::Accepted() {
  if (auto* message = dynamic_cast<TMessageFrame*>(FControl.data())) {
    GuardedCall([message] { message->OkButtonClick(); });
  }
}

void TDialogFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Dismissed();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Accepted();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TDialogFrame::focusNextPrevChild(bool next) { return FocusNextInside(this, next); }

void TDialogFrame::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Back) {
    Dismissed();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

bool TDialogFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    PlaceControl();
  }
  return QWidget::eventFilter(watched, event);
}

// The kit dialog.

TKitDialog::TKitDialog(const std::string& image, const std::string& caption, const std::string& text,
                       bool withCancel, TAnswer done)
    : FFrame(new TMessageFrame()), FDone(std::move(done)) {
  FFrame->SetContent(image, caption, text);
  FFrame->SetCancel(withCancel);
  FFrame->FOnOkClick = [this] { Answer(true); };
  FFrame->FOnCancelClick = [this] { Answer(false); };
  // The frame is the overlay's child from the start, so that it goes with it.
  FFrame->setParent(this);
  std::erase_if(GKitDialogs, [](const QPointer<TKitDialog>& open) { return open.isNull(); });
  GKitDialogs.emplace_back(this);
}

void TKitDialog::AddField(bool secret) {
  FFrame->SetField(true, secret);
  GuardedConnect(FFrame->Field(), &QLineEdit::returnPressed, this, [this] { Answer(true); });
}

void TKitDialog::ShowOver(TForm* form) {
  if (FAnswered || form == nullptr) return;
  ShowFrame(FFrame, form);
  if (QLineEdit* field = FFrame->Field()) field->setFocus();
}

void TKitDialog::Accepted() {
  if (FFrame->Field() == nullptr) Answer(true);
}

void TKitDialog::Answer(bool ok) {
  // Once: a second click during the fade-out is not a second answer.
  if (FAnswered) return;
  FAnswered = true;
  const std::string text = FFrame->Field() != nullptr ? FFrame->Field()->text().toStdString() : std::string();
  if (FFrame->Field() != nullptr) FFrame->Field()->clear();
  Hide();
  // An overlay never shown (or already gone) has no fade to wait for.
  if (parentWidget() == nullptr) deleteLater();
  TAnswer done = std::move(FDone);
  FDone = nullptr;
  if (done) GuardedCall([&] { done(ok, text); });
}

void TKitDialog::Hidden() { deleteLater(); }

std::vector<TKitDialog*> OpenKitDialogs() {
  std::vector<TKitDialog*> open;
  for (const QPointer<TKitDialog>& dialog : GKitDialogs)
    if (!dialog.isNull() && !dialog->Answered()) open.push_back(dialog.data());
  return open;
}

// The toast.

namespace {

// Without the program's window, a window of its own over the others.
constexpr Qt::WindowFlags kToastWindowFlags = Qt::ToolTip | Qt::FramelessWindowHint;

}  // namespace

TToastForm::TToastForm() {
  FormStyle = TFormStyle::Popup;
  setWindowFlags(kToastWindowFlags);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(181, 58);
  FRectangle = new TRectangle(this);
  FRectangle->XRadius = FRectangle->YRadius = 8;
  FRectangle->FillColor = kToast;
  FRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  FEffect = new QGraphicsOpacityEffect(FRectangle);
  FEffect->setOpacity(0);
  FRectangle->setGraphicsEffect(FEffect);
  FText = new QLabel(FRectangle);
  FText->move(14, 10);
  FText->setAttribute(Qt::WA_TransparentForMouseEvents);
  FFade.Target = FEffect;
  FFade.PropertyName = "opacity";
  FFade.StartValue = 0;
  FFade.StopValue = 1;
  FFade.Duration = kFadeSeconds;
  FFade.OnFinish = [this] {
    if (FFade.Inverse) hide();
  };
  FTimer.Duration = kShowSeconds;
  FTimer.OnFinish = [this] { StartHide(); };
}

TToastForm::~TToastForm() = default;

void TToastForm::ShowToast(const std::string& text) {
  FFade.StopAtCurrent();
  FTimer.StopAtCurrent();
  FText->setText(QString::fromStdString(text));
  FText->adjustSize();
  QRect area;
  TForm* reference = nullptr;
  if (auto* app = TApplication::Instance()) {
    reference = app->ActiveForm();
    if (reference == nullptr) reference = app->MainForm();
  }
  if (auto* host = reference != nullptr ? dynamic_cast<TFormHost*>(reference->window()) : nullptr) {
    // A message of the program's one window lies in it, over the screen shown.
    if (parentWidget() != host) setParent(host, Qt::Widget);
    area = host->rect();
  } else {
    if (parentWidget() != nullptr) setParent(nullptr, kToastWindowFlags);
    if (reference != nullptr) {
      area = reference->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      area = screen->availableGeometry();
    }
  }
  const int toastWidth = FText->width() + 30;
  const int toastHeight = FText->height() + 20;
  const int left = area.left() - (toastWidth - area.width()) / 2;
  const int top = area.top() + area.height() - toastHeight - 20;
  setGeometry(left, top, toastWidth, toastHeight);
  FRectangle->setGeometry(0, 0, toastWidth, toastHeight);
  FRectangle->XRadius = FRectangle->YRadius = toastHeight / 2;
  FEffect->setOpacity(0);
  show();
  raise();
  // A toast arriving during another starts over: fade-in and the wait.
  FFade.Inverse = false;
  FFade.Start();
  FTimer.Start();
}

QString TToastForm::Text() const { return FText->text(); }

qreal TToastForm::Opacity() const { return FEffect->opacity(); }

void TToastForm::mousePressEvent(QMouseEvent*) { StartHide(); }

void TToastForm::StartHide() {
  FTimer.StopAtCurrent();
  if (FFade.Inverse && FFade.Running()) return;
  FFade.StopAtCurrent();
  FFade.Inverse = true;
  FFade.Start();
}

TToastForm* ToastForm() { return GToastForm.data(); }

void ShowToast(const std::string& text) {
  if (GToastForm.isNull()) GToastForm = new TToastForm();
  GToastForm->ShowToast(text);
}

void FreeToastForm() { delete GToastForm.data(); }
