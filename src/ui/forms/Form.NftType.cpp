/*
 * Lets the user choose between a single token and a collection and opens the matching form. Two
 * panels, each with a painted picture and a caption, stand in a scrolling column. A press on a
 * panel reaches the form's eventFilter, which fades the panel, and then goes on to the panel
 * itself, whose OnClick opens the next screen.
 */
#include "Form.NftType.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "Frame.NftNavigationBar.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

constexpr int kTypePictureSide = 64;

// The picture of a kind of NFT: one picture card for a single token, a stack
// of three for a collection. Each card holds a small landscape, as an NFT's
// picture would.
class TNftKindPicture : public QWidget {
 public:
  TNftKindPicture(int cards, QWidget* parent = nullptr) : QWidget(parent), FCards(cards) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With three cards in a 64 by 64 widget the step is 6.4 and a card's side 64 - 12.8 = 51.2.
    // The rearmost card lies at (12.8, 0) and the front one at (0, 12.8), so the stack just fills
    // the square. A single card has no step and takes all 64.
    const qreal step = FCards > 1 ? width() * 0.1 : 0;
    const qreal side = std::min(width(), height()) - step * (FCards - 1);
    const QSizeF card(side, side);
    // The back cards first, each a step up and to the right of the one before.
    for (int i = FCards - 1; i >= 0; --i) {
      const QRectF r(QPointF(i * step, (FCards - 1 - i) * step), card);
      // The outline's pen is 1.5 wide and reaches 0.75 beyond the path; the inset of 1 keeps it
      // inside the widget.
      PaintCard(painter, r.adjusted(1, 1, -1, -1), i == 0);
    }
  }

 private:
  static void PaintCard(QPainter& painter, const QRectF& r, bool front) {
    const qreal radius = r.width() * 0.16;
    QPainterPath outline;
    outline.addRoundedRect(r, radius, radius);
    painter.setPen(QPen(ArgbColor(kAccent), 1.5));
    painter.setBrush(ArgbColor(front ? kAccentPale : kWhite));
    painter.drawPath(outline);
    // Back cards stay plain, as the front card, painted last, covers most of them.
    if (!front) return;
    painter.save();
    // The hills run to the card's square corners; the clip cuts them to the rounded outline.
    painter.setClipPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArgbColor(kNftUploading));
    const qreal sun = r.width() * 0.16;
    painter.drawEllipse(QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.3), sun, sun);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left(), r.top() + r.height() * 0.78);
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.56);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.74);
    hills.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.64);
    hills.lineTo(r.right(), r.top() + r.height() * 0.8);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    painter.setBrush(ArgbColor(kAccent));
    painter.drawPath(hills);
    painter.restore();
  }

  int FCards;
};

// Builds one panel and gives its picture and caption back through the references. Both let mouse
// events through, so a press on either lands on the panel, where the form's filter and OnClick
// wait for it.
TClickRectangle* MakeTypePanel(int cards, TUIText text, QWidget*& image, QLabel*& label) {
  auto* panel = new TClickRectangle;
  panel->FillColor = kWhite;
  panel->XRadius = panel->YRadius = kCardRadius;
  panel->setMinimumHeight(150);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 20, 16, 20);
  column->setSpacing(12);
  image = new TNftKindPicture(cards);
  image->setFixedSize(kTypePictureSide, kTypePictureSide);
  image->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(image, 0, Qt::AlignHCenter);
  label = MakeLabel(nullptr, UIText(text), kTypeButton, kHeadline);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(label);
  column->addWidget(label);
  return panel;
}

// Sets up the fade from full opacity to the pressed one; eventFilter runs it in either direction.
// The setter keeps a bare pointer, so the panel has to exist before this call and live as long as
// the fade can run.
void SetUpFade(TValueAnimation& fade, QWidget* panel) {
  fade.Duration = TNftTypeForm::kFadeDuration;
  fade.StartValue = 1;
  fade.StopValue = TNftTypeForm::kPressedOpacity;
  fade.Setter = [panel](double value) { ApplyOpacity(panel, value); };
}

}  // namespace

TNftTypeForm::TNftTypeForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  auto* bar = new TNftNavigationBarFrame;
  bar->setFixedHeight(TNavigationBarFrame::kHeight);
  column->addWidget(bar);
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Clear,
                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  rows->setSpacing(16);
  lbNftName = AddWrappedLabel(rows, UIText(TUIText::CreateNFT), kTypeDisplay, kHeadline);
  SetTextWeightMedium(lbNftName);
  Panel1 = MakeTypePanel(1, TUIText::SingleToken, Image1, Label1);
  Panel2 = MakeTypePanel(3, TUIText::MultipleTokenCollection, Image2, Label2);
  Panel1->OnClick = [this] { GuardedCall([this] { Panel1Click(); }); };
  Panel2->OnClick = [this] { GuardedCall([this] { Panel2Click(); }); };
  SetUpFade(FloatAnimation1, Panel1);
  SetUpFade(FloatAnimation2, Panel2);
  for (QWidget* panel : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2)}) {
    // Brings the panel's mouse events to eventFilter, which tells the two panels apart by their
    // pointers.
    panel->installEventFilter(this);
    rows->addWidget(panel);
  }
  rows->addStretch(1);
}

void TNftTypeForm::Panel1Click() { UI().ShowNftForgeSingle(); }

void TNftTypeForm::Panel2Click() { UI().ShowNftForgeMultiple(); }

// Only a press or release on one of the two panels starts a fade; for other objects the pointer
// stays null. The event goes on to the base class either way, so the fade does not take the click
// from the panel.
bool TNftTypeForm::eventFilter(QObject* watched, QEvent* event) {
  TValueAnimation* fade = watched == Panel1   ? &FloatAnimation1
                          : watched == Panel2 ? &FloatAnimation2
                                              : nullptr;
  const QEvent::Type type = event->type();
  if (fade != nullptr && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    // Forward on the press, back on the release.
    fade->Inverse = type == QEvent::MouseButtonRelease;
    // Started after Inverse is set, so that the run goes in the direction of this event: down to
    // the pressed opacity, or back up to 1.
    fade->Start();
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterNftTypeScreen() {
  RegisterScreen(TScreenSlot::NftType, [] { return new TNftTypeForm; });
}
