/*
 * Shows the running version, an available version and a button that starts the update through
 * AppCore(). The widgets inside the scroll box have no layout: Realign places them by hand and has
 * to run again after each change of text, width or animated height. SetVersionInfo enables the
 * button, while SetAvailableUpdate measures the card and starts the animation that opens it. The
 * event filter notes when the button was pressed, and the click turns that into a plain or a
 * forced update. The DoXxx methods only drive the progress overlay.
 */
#include "Form.NodeUpdate.h"

#include <QDate>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"

namespace {

constexpr int kUpdateCardPadding = 20;
constexpr int kClosedUpdateCardHeight = 120;
constexpr int kUpdateButtonHeight = 50;
constexpr int kVersionEmblemSize = 48;
constexpr uint32_t kVersionBadgeColor = kVersionBadge;
constexpr uint32_t kUpdateCardColor = kWhite;

QLabel* AddUpdateCardLabel(QWidget* card, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(card, {}, size, color);
  label->setWordWrap(true);
  return label;
}

// Stacks the labels from `top` down the card, each as tall as its text at
// the card's width less the padding; the bottom of the last.
int StackUpdateCardLabels(QWidget* card, std::initializer_list<QLabel*> labels, int top, int gap) {
  const int width = std::max(0, card->width() - 2 * kUpdateCardPadding);
  for (QLabel* label : labels) {
    // An empty label takes no height but still adds its gap. heightForWidth gives the wrapped
    // height because AddUpdateCardLabel turns word wrap on.
    const int height = label->text().isEmpty() ? 0 : label->heightForWidth(width);
    label->setGeometry(kUpdateCardPadding, top, width, height);
    top += height + gap;
  }
  // Takes back the gap added after the last label. With top 20, gap 6 and labels 20 and 30 tall,
  // top runs 20, 46, 82 and the result is 76, the last label's bottom edge.
  return top - gap;
}

}  // namespace

TNodeUpdateForm::TNodeUpdateForm() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddCaptionBar(column, UIText(TUIText::Update));

  VertScrollBox = new TScrollBox;
  VertScrollBox->setFrameShape(QFrame::NoFrame);
  // Realign sizes the content itself, so the scroll area must not stretch it to the viewport.
  VertScrollBox->setWidgetResizable(false);
  VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ControlledScrollBox = VertScrollBox;
  auto* content = new QWidget;
  VertScrollBox->setWidget(content);
  // The viewport's width sets the width of both cards and the button, so its resizes have to reach
  // Realign.
  VertScrollBox->viewport()->installEventFilter(this);
  column->addWidget(VertScrollBox, 1);

  Rectangle3 = new TRectangle(content);
  Rectangle3->FillColor = kUpdateCardColor;
  Rectangle3->XRadius = Rectangle3->YRadius = kCardRadius;
  TitleLabel = AddUpdateCardLabel(Rectangle3, kTypeTitle, kHeadline);
  TitleLabel->setText(UIText(TUIText::CurrentVersion));
  Label3 = AddUpdateCardLabel(Rectangle3, kTypeButton, kSecondary);
  Image2 = new TImagePanel(Rectangle3, "logo_zentalor");
  Image2->resize(kVersionEmblemSize, kVersionEmblemSize);
  // The badge is a sibling of the emblem, not its child: it hangs over the emblem's edge, and Qt
  // clips a child to its parent.
  Rectangle4 = new TRectangle(Image2->parentWidget());
  Rectangle4->FillColor = kVersionBadgeColor;
  Rectangle4->XRadius = Rectangle4->YRadius = 6;
  Text2 = MakeLabel(Rectangle4, {}, kTypeFloor, kWhite);
  Text2->setAlignment(Qt::AlignCenter);
  // A dash, no badge and no update until the version is told.
  Label3->setText(kNoValue);
  Rectangle4->hide();

  // The available card fades in with the frame that holds it.
  FAvailableFade = new TFadeWidget(content);
  Rectangle1 = new TRectangle(FAvailableFade);
  Rectangle1->FillColor = kUpdateCardColor;
  Rectangle1->XRadius = Rectangle1->YRadius = kCardRadius;
  Label4 = AddUpdateCardLabel(Rectangle1, kTypeTitle, kHeadline);
  Label4->setText(UIText(TUIText::AvailableVersion));
  Label5 = AddUpdateCardLabel(Rectangle1, kTypeButton, kHeadline);
  Label6 = AddUpdateCardLabel(Rectangle1, kTypeSmall, kSecondary);
  Label1 = AddUpdateCardLabel(Rectangle1, kBodyTextSize, kHeadline);
  Rectangle1->installEventFilter(this);
  // The card is closed and see-through until a version is announced.
  Rectangle1->setFixedHeight(kClosedUpdateCardHeight);
  FAvailableFade->SetOpacity(0);

  Rectangle2 = new TClickRectangle(content);
  Rectangle2->FillColor = kAccent;
  Rectangle2->XRadius = Rectangle2->YRadius = kButtonRadius;
  Text1 = MakeLabel(Rectangle2, UIText(TUIText::Update), kTypeButton, kWhite);
  Text1->setAlignment(Qt::AlignCenter);
  // The caption covers the whole button, so presses must pass through it to reach Rectangle2 and
  // the filter that times them.
  Text1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Rectangle2->installEventFilter(this);
  Rectangle2->OnClick = [this] { GuardedCall([this] { Rectangle2Click(); }); };
  Rectangle2->setEnabled(false);
  SetTextWeightMediumAll({TitleLabel, Label4, Text1});

  FloatAnimation1.Duration = 0.2;
  FloatAnimation1.StartValue = kClosedUpdateCardHeight;
  // The setter changes only the card's height; opacity and the button's margin follow in
  // FloatAnimation1Process.
  FloatAnimation1.Setter = [this](double height) {
    Rectangle1->setFixedHeight(static_cast<int>(std::lround(height)));
  };
  FloatAnimation1.OnProcess = [this] { FloatAnimation1Process(); };

  FExecuteFrame = new TExecuteFrame(this);
  FExecuteFrame->hide();
  // The cancel mark takes the tap itself.
  FExecuteFrame->Circle->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  FExecuteFrame->Circle->FOnCancel = [] { GuardedCall([] { AppCore().CancelUpdate(); }); };
  // Comes last because Realign touches the labels, both cards and the button, which must all exist
  // by now.
  Realign();
}

// An empty version puts the page back to its untold state: a dash, no badge, the button disabled.
// The date is not shown. Realign is needed as the badge's width follows its text.
void TNodeUpdateForm::SetVersionInfo(const std::string& version, TDateTime) {
  Text2->setText(QStringLiteral("64") + QStringLiteral("bit"));
  Label3->setText(version.empty() ? kNoValue : QString::fromStdString(version));
  Rectangle4->setVisible(!version.empty());
  Rectangle2->setEnabled(!version.empty());
  Realign();
}

void TNodeUpdateForm::SetAvailableUpdate(const std::string& version, const std::string& description,
                                         TDateTime date) {
  Label5->setText(QString::fromStdString(version));
  Label1->setText(QString::fromStdString(description));
  // A TDateTime counts days from this day zero, with the time of day as the fraction. Flooring
  // drops the time: 2.75 becomes 2, two days after day zero.
  const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
  Label6->setText(UILocale().toString(day, QLocale::ShortFormat));
  // AvailableTargetHeight reads Label1's place and height, so the new texts have to be laid out
  // first.
  Realign();
  const int target = AvailableTargetHeight();
  // The card only ever grows here. Without a version it stays closed, and a text that fits the
  // present height changes the labels without an animation.
  if (version.empty() || target <= Rectangle1->height()) return;
  // Starts from the present height, so that a card already open grows on from there instead of
  // jumping back to the closed height.
  FloatAnimation1.StartValue = Rectangle1->height();
  FloatAnimation1.StopValue = target;
  FloatAnimation1.Start();
}

int TNodeUpdateForm::AvailableTargetHeight() const {
  // Valid only after Realign has placed Label1. With the notes at y 150 and 80 tall the card opens
  // to 290; without notes it opens to 210.
  const int top = Label1->y();
  return Label1->text().isEmpty() ? top + 60 : top + Label1->height() + 60;
}

void TNodeUpdateForm::FloatAnimation1Process() {
  const double t = FloatAnimation1.NormalizedTime();
  FAvailableFade->SetOpacity(t);
  // Runs from -60 at t = 0 through -15 at t = 0.5 to 30 at t = 1, which slides the button from
  // inside the card to below it.
  FButtonMargin = static_cast<int>(std::lround(90 * t - 60));
  // Called on each step, even when the rounded height is unchanged, because the button's margin
  // has moved.
  Realign();
}

void TNodeUpdateForm::Realign() {
  QWidget* content = VertScrollBox->widget();
  const int width = VertScrollBox->viewport()->width();
  const int cardWidth = std::max(0, width - 2 * kScreenMargin);
  // The current version: title, the version beside the emblem with its badge.
  Rectangle3->setGeometry(kScreenMargin, kScreenMargin, cardWidth, Rectangle3->height());
  // The card must already have its new width here, since the labels wrap to card->width().
  const int titleBottom = StackUpdateCardLabels(Rectangle3, {TitleLabel}, kUpdateCardPadding, 0);
  Image2->move(kUpdateCardPadding, titleBottom + 12);
  const int badgeWidth = Text2->sizeHint().width() + 8;
  // Centres the badge on the emblem's right edge: a badge 32 wide spans x 52 to 84 around 68. It
  // starts 10 above the emblem's bottom and is 16 tall, so 6 of it hang below; the card's height
  // adds that 6 back.
  Rectangle4->setGeometry(Image2->x() + kVersionEmblemSize - badgeWidth / 2,
                          Image2->y() + kVersionEmblemSize - 10, badgeWidth, 16);
  Text2->setGeometry(Rectangle4->rect());
  const int versionLeft = kUpdateCardPadding + kVersionEmblemSize + 24;
  Label3->setGeometry(versionLeft, Image2->y(), std::max(0, cardWidth - versionLeft - kUpdateCardPadding),
                      kVersionEmblemSize);
  Rectangle3->setFixedHeight(Image2->y() + kVersionEmblemSize + 6 + kUpdateCardPadding);
  Rectangle3->setGeometry(kScreenMargin, kScreenMargin, cardWidth, Rectangle3->height());

  // The available version: as tall as the animation has it.
  FAvailableFade->setGeometry(kScreenMargin, Rectangle3->geometry().bottom() + 1 + kScreenMargin, cardWidth,
                              Rectangle1->height());
  // Gives the card the frame's width. The frame has just taken the card's own height, so the
  // animated height is kept.
  Rectangle1->setGeometry(FAvailableFade->rect());
  StackUpdateCardLabels(Rectangle1, {Label4, Label5, Label6, Label1}, kUpdateCardPadding, 6);

  // The button rests 30 below the card; it starts 60 above that.
  const int cardBottom = FAvailableFade->geometry().bottom() + 1;
  Rectangle2->setGeometry(kScreenMargin, cardBottom + FButtonMargin, cardWidth, kUpdateButtonHeight);
  Text1->setGeometry(Rectangle2->rect());
  // While the margin is negative the button overlaps the card's frame, so it has to lie on top to
  // be seen and pressed.
  Rectangle2->raise();
  // The lower edge decides the content's height: the card's while the button is still inside it,
  // the button's once it has slid below.
  content->resize(width, std::max(Rectangle2->geometry().bottom() + 1, cardBottom) + kScreenMargin);
}

// The overlay is shown first, then its circle is set spinning with the cancel mark visible.
void TNodeUpdateForm::DoBeginUpdate() {
  FExecuteFrame->Show(this);
  FExecuteFrame->Circle->SetSpinning(true);
  FExecuteFrame->Circle->SetCancelVisible(true);
}

// Only feeds the progress display. The abort flag is left as it came; cancelling goes through the
// overlay's mark to AppCore().CancelUpdate().
void TNodeUpdateForm::DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool&) {
  FExecuteFrame->DoProcess(contentLength, readCount);
}

void TNodeUpdateForm::DoEndUpdate() { FExecuteFrame->Hide(); }

void TNodeUpdateForm::DoCancelUpdate() { FExecuteFrame->Hide(); }

// Cut to 32 bits, as the time of the click is, so that their difference stays right across a wrap:
// a press at 4294967290 and a click at 3204 give 3210 ms.
void TNodeUpdateForm::Rectangle2MouseDown() { DownUpdateTickCount = static_cast<uint32_t>(UITickCount()); }

void TNodeUpdateForm::Rectangle2Click() {
  // Unsigned, so that a tick count that wrapped still gives the time held.
  const uint32_t held = DownUpdateTickCount ? static_cast<uint32_t>(UITickCount()) - *DownUpdateTickCount : 0;
  // Cleared after use, so that a later click without a press of its own counts as held for 0 ms.
  DownUpdateTickCount.reset();
  // Strictly longer: a press of exactly 3000 ms is a plain update, 3001 ms a forced one.
  AppCore().StartUpdate(held > kForcePressMs, false);
}

bool TNodeUpdateForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Rectangle2 && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    Rectangle2MouseDown();
  // A click from the keyboard is never held, whatever press came before.
  if (watched == Rectangle2 && event->type() == QEvent::KeyPress) DownUpdateTickCount.reset();
  // Realign resizes Rectangle1 and so can come back here. The nested pass asks for the same size,
  // for which Qt sends no further resize event, so it ends.
  if ((watched == Rectangle1 || watched == VertScrollBox->viewport()) && event->type() == QEvent::Resize)
    Realign();
  return TBaseForm::eventFilter(watched, event);
}

void RegisterNodeUpdateScreen() {
  RegisterScreen(TScreenSlot::NodeUpdate, [] { return new TNodeUpdateForm; });
}
