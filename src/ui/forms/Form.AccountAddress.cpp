/*
 * Makes addresses for an account and paints microphone levels beside them. SetAccountID stores the
 * account and asks the core for a first address; mouse moves over the label, caught by the event
 * filter, ask for another, and the create button hands the latest one to the core. Showing the
 * form starts the reader, whose blocks pass through DoMicData to a repaint of Layout1; hiding or
 * destroying the form stops it.
 */
#include "Form.AccountAddress.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.SendingButton.h"

namespace {

constexpr uint32_t kAddressPageColor = kAddressPage;
constexpr int kMicStripHeight = 60;
constexpr int kMicBarWidth = 4;

}  // namespace

std::vector<double> MicBarHeights(const TBytes& data, int stripWidth, int barWidth) {
  std::vector<double> bars;
  // These checks also keep the divisions below from a zero divisor: a strip at least one bar wide
  // gives a count of 1 or more.
  if (data.empty() || barWidth <= 0 || stripWidth < barWidth) return bars;
  const size_t count = static_cast<size_t>(stripWidth / barWidth);
  bars.resize(count);
  for (size_t bar = 0; bar < count; ++bar) {
    // The samples mapped to this bar: at least one.
    const size_t first = bar * data.size() / count;
    // Ten samples over four bars give the ranges 0-1, 2-4, 5-6 and 7-9, with no sample left out.
    // With fewer samples than bars, neighbouring bars share one: two samples over four bars are
    // read as 0, 0, 1, 1.
    const size_t last = std::max(first + 1, (bar + 1) * data.size() / count);
    int farthest = 0;
    for (size_t i = first; i < last && i < data.size(); ++i)
      farthest = std::max(farthest, std::abs(data[i] - 128));
    // A sample of 178 lies 50 from 128 and gives 0.5. A distance above 100 gives more than 1,
    // which PaintStrip cuts to 1.
    bars[bar] = farthest / 100.0;
  }
  return bars;
}

TAccountAddressForm::TAccountAddressForm() {
  setWindowTitle("Zentalor");
  resize(346, 614);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  Background = new TRectangle;
  Background->FillColor = kAddressPageColor;
  page->addWidget(Background);
  auto* rows = new QVBoxLayout(Background);
  rows->setContentsMargins(kScreenMargin, 40, kScreenMargin, kScreenMargin);
  rows->setSpacing(16);

  Rectangle3 = new TRectangle;
  Rectangle3->XRadius = Rectangle3->YRadius = kCardRadius;
  auto* card = new QVBoxLayout(Rectangle3);
  card->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  Label1 = AddTextLabel(card, TUIText::GenerateWalletAddress, kTypeTitle, kHeadline);
  lblAddress = MakeLabel(nullptr, UIText(TUIText::AddressNotCreated), kTypeBody, kSecondary);
  lblAddress->setWordWrap(true);
  // Without tracking, Qt reports moves only while a mouse button is held, and hovering would make
  // no new address.
  lblAddress->setMouseTracking(true);
  lblAddress->installEventFilter(this);
  card->addWidget(lblAddress);
  Label3 = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  Label3->hide();
  card->addWidget(Label3);
  Hint = MakeLabel(nullptr, UIText(TUIText::NewAddressHint), kTypeSmall, kSecondary);
  Hint->setWordWrap(true);
  Hint->hide();
  card->addWidget(Hint);
  Layout1 = new QWidget;
  // No room for the strip until there is a level to paint.
  Layout1->hide();
  Layout1->setFixedHeight(kMicStripHeight);
  Layout1->installEventFilter(this);
  card->addWidget(Layout1);
  // The bar template: its width and colour make the strip's bars.
  Rectangle1 = new TRectangle(Layout1);
  Rectangle1->FillColor = kAccent;
  Rectangle1->resize(kMicBarWidth, kMicStripHeight);
  Rectangle1->hide();
  rows->addWidget(Rectangle3);
  rows->addStretch();

  Rectangle5 = MakeTextButton(UIText(TUIText::ButtonCreate), kAccent, kWhite);
  Label2 = Rectangle5->findChild<QLabel*>();
  Rectangle5->OnClick = [this] { Rectangle5Click(); };
  // Nothing to send until an account's address is shown.
  Rectangle5->setEnabled(false);
  rows->addWidget(Rectangle5);
  rctnglBack1 = MakeTextButton(UIText(TUIText::ButtonSkip), kWhite, kHeadline);
  rctnglBack1->StrokeColor = kStroke;
  lblReturn = rctnglBack1->findChild<QLabel*>();
  rctnglBack1->OnClick = [this] { rctnglBack1Click(); };
  rows->addWidget(rctnglBack1);
  SetTextWeightMediumAll({Label1});
}

// The reader's callback holds this form, so it must stop before the members go. A hide event
// during the base destructor would no longer reach the override here.
TAccountAddressForm::~TAccountAddressForm() { FMicReader.Stop(); }

void TAccountAddressForm::SetAccountID(int64_t accountID) {
  FAccountID = accountID;
  NewAddress();
}

void TAccountAddressForm::NewAddress() {
  // Without an account there is no address of its own to make.
  if (FAccountID == 0) return;
  const std::string address = AppCore().NewAccountAddress(FAccountID);
  // Stored after the core has answered: if that call throws, the field and the label both keep the
  // previous address.
  FAddress = address;
  // The address has no blank to wrap at: it may break in the middle, never run off the card.
  QString shown = QString::fromStdString(address);
  // The zero-width space goes into the shown copy alone; FAddress, which the create button sends,
  // stays without it. A 34-character address gets it at index 17.
  shown.insert(shown.size() / 2, QChar(0x200B));
  lblAddress->setText(shown);
  lblAddress->setProperty("ztRole", "data");
  Label3->setText(QString::number(AppCore().GetAddressAccountID(address)));
  Hint->show();
  Rectangle5->setEnabled(true);
}

void TAccountAddressForm::DoMicData(const TBytes& data) {
  MicData = data;
  // An empty block hides the strip again, so the layout takes its room back.
  FDataExists = !data.empty();
  Layout1->setVisible(FDataExists);
  Layout1->update();
}

void TAccountAddressForm::Rectangle5Click() {
  if (FAccountID == 0) return;
  // The core goes on to the menu as the address goes: toasts say how it went.
  GuardedCall([this] { SendAnnounced([this] { AppCore().SetAccountAddress(FAddress); }); });
}

void TAccountAddressForm::rctnglBack1Click() {
  GuardedCall([] { AppCore().ShowMenu(); });
}

void TAccountAddressForm::lblAddressMouseMove() {
  GuardedCall([this] { NewAddress(); });
}

void TAccountAddressForm::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // Each start is paired with the stop in hideEvent, so blocks are asked for while the form is on
  // screen.
  FMicReader.Start([this](const TBytes& data) { DoMicData(data); });
}

void TAccountAddressForm::hideEvent(QHideEvent* event) {
  FMicReader.Stop();
  TForm::hideEvent(event);
}

void TAccountAddressForm::PaintStrip() {
  // Qt allows painting on a widget only during that widget's paint event, so this must be called
  // from the event filter's paint branch.
  QPainter painter(Layout1);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ArgbColor(Rectangle1->FillColor));
  const int barWidth = Rectangle1->width();
  const double half = Layout1->height() / 2.0;
  const std::vector<double> bars = MicBarHeights(MicData, Layout1->width(), barWidth);
  for (size_t i = 0; i < bars.size(); ++i) {
    const double h = std::min(1.0, bars[i]) * half;
    // Bars grow both ways from the middle: in a strip 60 high, 0.5 gives h = 15 and a bar from 15
    // to 45. One pixel less than the step leaves a gap between bars.
    painter.drawRect(QRectF(static_cast<double>(i) * barWidth, half - h, barWidth - 1, 2 * h));
  }
}

bool TAccountAddressForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblAddress && event->type() == QEvent::MouseMove) lblAddressMouseMove();
  if (watched == Layout1 && event->type() == QEvent::Paint) {
    PaintStrip();
    // Stops the event here, so Layout1's own paint handler does not run after the bars are drawn.
    // The mouse move above is passed on instead.
    return true;
  }
  return TForm::eventFilter(watched, event);
}

void RegisterAccountAddressScreen() {
  RegisterScreen(TScreenSlot::AccountAddress, [] { return new TAccountAddressForm; });
}
