/*
 * Builds the opening page: a network band on top, a slider of news cards, the buttons to log in or
 * create an account, and an update card at the bottom. The two account buttons need a network and
 * open the network list while none is named. Both lists pop up through the shared Picker, and
 * their choices are passed on to AppCore. News come in two steps: SetNewsList makes the cards,
 * then SetNewsContent has a picture decoded by a worker and brings it back to the card with the
 * same ID.
 */
#include "Form.Start.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.PlatformServices.h"

namespace {

// The size a card starts with. ScrollBoxCalcContentBounds later fits the width to the viewport;
// the height stays.
constexpr int kCardWidth = 301;
constexpr int kCardHeight = 160;
// News pictures that may wait for the decoder (a list holds a few).
constexpr size_t kWaitingNewsPictures = 8;
// Shared by the padded rows, the slider's content and the card width computed in
// ScrollBoxCalcContentBounds, so that cards and buttons line up.
constexpr int kCardMargin = 20;

TClickRectangle* MakeButton(uint32_t fill, uint32_t stroke, int height) {
  auto* button = new TClickRectangle;
  button->FillColor = fill;
  button->StrokeColor = stroke;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(height);
  return button;
}

// The label lets the mouse through, so a press on the text reaches the button under it.
QLabel* AddCentredLabel(QBoxLayout* layout, const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(label);
  return label;
}

// Gives one row its side margins. The page's own layout has none, because the slider must reach
// both edges.
void AddPadded(QVBoxLayout* rows, QWidget* row) {
  auto* line = new QHBoxLayout;
  line->setContentsMargins(kCardMargin, 0, kCardMargin, 0);
  line->addWidget(row);
  rows->addLayout(line);
}

}  // namespace

// The stretch above the labels keeps the text at the bottom of the card, over the picture once
// there is one.
TNewsCard::TNewsCard(QWidget* parent) : TClickRectangle(parent) {
  XRadius = YRadius = 14;
  FillColor = kHeadlineDark;
  setFixedSize(kCardWidth, kCardHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->addStretch();
  TitleLabel = MakeLabel(nullptr, {}, kTypeButton, kWhite);
  TitleLabel->setWordWrap(true);
  DateLabel = MakeLabel(nullptr, {}, kTypeBody, kWhite);
  for (QLabel* label : {TitleLabel, DateLabel}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label);
  }
  // A card without a line under its title (the memorandum's) shows none.
  DateLabel->hide();
}

// Draws the picture in place of the base fill; the labels are child widgets and are painted on top
// of it afterwards. For a card of 304 by 160 and a picture 608 wide, the part used is the top 608
// * 160 / 304 = 320 pixels.
void TNewsCard::paintEvent(QPaintEvent* event) {
  if (Bitmap.isNull() || width() <= 0) return TClickRectangle::paintEvent(event);
  // The full width of the picture and its top part in the card's proportions.
  const QRectF source(0, 0, Bitmap.width(), Bitmap.width() * qreal(height()) / width());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipPath(RoundedRectPath(QRectF(rect()), XRadius, YRadius, Corners));
  painter.drawImage(QRectF(rect()), Bitmap, source);
}

TStartForm::TStartForm() {
  setWindowTitle("Zentalor");
  resize(344, 672);
  OnOpenURL = [](const std::string& url) { OpenLinkOrSay(url); };
  auto* main = new TRectangle(this);
  main->FillColor = kBackground;
  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  mainLayout->addWidget(main);

  BuildHeader(column);
  QVBoxLayout* rows = BuildBody(column);
  BuildFooter(rows);

  // This card is both the first page of the slider and the template whose title font SetNewsList
  // copies to the news cards.
  NewsBoard = MakeNewsCard();
  NewsBoard->TitleLabel->setText(UIText(TUIText::MainNetLaunchMemorandum));
  // The launch memorandum's page is a setting; without one the card opens nothing.
  Slider->AddControl(NewsBoard);
  SetTextWeightMediumAll({ImportAccLabel1, NewsBoard->TitleLabel});

  // Kept in the order the list shows them: NetworkPickerChange uses the chosen row directly as an
  // index into FNetworks.
  FNetworks = AppCore().GetNetworks();
  std::vector<QString> networks;
  for (const std::string& name : FNetworks) networks.push_back(QString::fromStdString(name));
  NetworkPicker = new TListFrame(this);
  NetworkPicker->resize(250, NetworkPicker->height());
  NetworkPicker->SetContent(UIText(TUIText::AvailableNetworks), networks);
  NetworkPicker->FOnChange = [this] { NetworkPickerChange(); };
  NetworkPicker->hide();
  ActionsPicker = new TListFrame(this);
  ActionsPicker->resize(300, ActionsPicker->height());
  // DoAction switches on the row's position, so the order of these texts has to match its cases.
  ActionsPicker->SetContent(UIText(TUIText::AvailableActions),
                            {UIText(TUIText::DeleteBlockchain), UIText(TUIText::StartWithWelcome),
                             UIText(TUIText::ConfigureNetwork)});
  ActionsPicker->FOnChange = [this] { ActionsPickerChange(); };
  ActionsPicker->hide();
  Picker = new TPickerFrame(this);
  Picker->hide();

  // A vertical scroll ends the slider's tracking; a swipe the slider took
  // ends the vertical one.
  QObject::connect(ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { Slider->Leave(); });
  Slider->FOnGestureHandled = [this] { ScrollBox->EndTracking(); };

  UpdateVersion = new TUpdateVersionFrame(this);
  UpdateVersion->UpdateButtonRectangle->OnClick = [this] {
    UpdateVersion->Hide();
    AppCore().ShowUpdate();
  };
  UpdateVersion->BackRectangle->OnClick = [this] { UpdateVersion->Hide(); };
}

void TStartForm::BuildHeader(QVBoxLayout* column) {
  // The header band: the network caption centred, the menu button right.
  TopLayout = new TRectangle;
  TopLayout->FillColor = kAccent;
  TopLayout->setFixedHeight(30);
  column->addWidget(TopLayout);
  rctnglBackNetwork = new TRectangle(TopLayout);
  rctnglBackNetwork->FillColor = 0;
  auto* band = new QHBoxLayout(rctnglBackNetwork);
  // The left margin of 37 offsets the button of 32 and the right margin of 4, so the caption
  // between the two stretches stays near the middle of the band.
  band->setContentsMargins(37, 0, 4, 0);
  auto* topLayout = new QVBoxLayout(TopLayout);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(rctnglBackNetwork);
  lytNetwork = new QWidget;
  auto* caption = new QHBoxLayout(lytNetwork);
  caption->setContentsMargins(0, 0, 0, 0);
  caption->setSpacing(8);
  txtNetwork = MakeLabel(nullptr, {}, kTypeSmall, kWhite);
  txtNetwork->setAttribute(Qt::WA_TransparentForMouseEvents);
  pthArrowDown = MakeLabel(nullptr, QString(QChar(0x25BE)), kTypeFloor, kWhite);
  pthArrowDown->setFixedSize(14, 14);
  pthArrowDown->setAlignment(Qt::AlignCenter);
  pthArrowDown->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption->addWidget(txtNetwork);
  caption->addWidget(pthArrowDown);
  // Gives the caption its first text. ShowBand writes to both labels and the band, so they must
  // exist by now.
  SetNetwork({});
  // The labels inside let the mouse through, so presses anywhere on the caption arrive at
  // lytNetwork and are handled in eventFilter.
  lytNetwork->installEventFilter(this);
  band->addStretch();
  band->addWidget(lytNetwork);
  band->addStretch();
  ActionButton = new TToolButton;
  ActionButton->Image->StyleLookup = "path_menu_white";
  ActionButton->Text->hide();
  ActionButton->setFixedSize(32, 16);
  ActionButton->UseScale = false;
  ActionButton->OnClick = [this] { ActionButtonClick(); };
  band->addWidget(ActionButton);
}

QVBoxLayout* TStartForm::BuildBody(QVBoxLayout* column) {
  ScrollBox = new TScrollBox;
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setWidgetResizable(true);
  QPalette background = ScrollBox->palette();
  background.setColor(QPalette::Window, ArgbColor(kBackground));
  ScrollBox->setPalette(background);
  ScrollBox->viewport()->setAutoFillBackground(true);
  // Resizes of the viewport, rather than of the form, drive ScrollBoxCalcContentBounds, which
  // measures the viewport.
  ScrollBox->viewport()->installEventFilter(this);
  ControlledScrollBox = ScrollBox;
  column->addWidget(ScrollBox, 1);
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  // The news board spans the width; every other row keeps 20 from the sides.
  rows->setContentsMargins(0, 20, 0, 20);
  rows->setSpacing(16);
  ScrollBox->setWidget(content);

  TextLabel1 = MakeLabel(nullptr, UIText(TUIText::News), kTypeDisplay, kHeadline);
  TextLabel1->setWordWrap(true);
  AddPadded(rows, TextLabel1);
  TopRectangle = new QWidget;
  TopRectangle->setFixedHeight(189);
  Slider = new TSliderFrame(TopRectangle);
  Slider->Content->setContentsMargins(kCardMargin, 0, kCardMargin, 0);
  auto* sliderLayout = new QVBoxLayout(TopRectangle);
  sliderLayout->setContentsMargins(0, 0, 0, 0);
  sliderLayout->addWidget(Slider);
  rows->addWidget(TopRectangle);
  TextLabel2 = MakeLabel(nullptr, UIText(TUIText::WelcomeDearUser), kTypeTitle, kHeadline);
  TextLabel2->setWordWrap(true);
  TextLabel2->setAlignment(Qt::AlignHCenter);
  AddPadded(rows, TextLabel2);

  StartWorkRectangle = MakeButton(kAccent, 0, 50);
  auto* startWork = new QVBoxLayout(StartWorkRectangle);
  auto* startWorkLabel = AddCentredLabel(startWork, UIText(TUIText::ButtonLogIn), kTypeButton, kWhite);
  StartWorkRectangle->OnClick = [this] { StartWorkTextClick(); };
  AddPadded(rows, StartWorkRectangle);
  Rectangle2 = MakeButton(kWhite, kStroke, 50);
  auto* logIn = new QVBoxLayout(Rectangle2);
  auto* logInLabel = AddCentredLabel(logIn, UIText(TUIText::CreateNewAccount), kTypeButton, kHeadline);
  Rectangle2->OnClick = [this] { LogInLabel1Click(); };
  AddPadded(rows, Rectangle2);
  SetTextWeightMediumAll({TextLabel1, TextLabel2, startWorkLabel, logInLabel});
  return rows;
}

// Layout3 is an adjustable spacer: ScrollBoxCalcContentBounds stretches it to push the update card
// towards the bottom of a tall window.
void TStartForm::BuildFooter(QVBoxLayout* rows) {
  Layout3 = new QWidget;
  Layout3->setFixedHeight(kMinSpacer);
  rows->addWidget(Layout3);
  Rectangle1 = MakeButton(0, kStroke, 70);
  auto* update = new QVBoxLayout(Rectangle1);
  ImportAccLabel1 = AddCentredLabel(update, UIText(TUIText::Update), kTypeButton, kHeadline);
  ImportAccLabel2 =
      AddCentredLabel(update, QString::fromStdString(AppCore().GetAppVersion()), kTypeBody, kSecondary);
  Rectangle1->OnClick = [this] { ImportAccLabel1Click(); };
  AddPadded(rows, Rectangle1);
  rows->addStretch();
}

// The overlays restore the form's key handler when they go: before the form
// itself is taken down.
TStartForm::~TStartForm() {
  delete Picker;
  delete UpdateVersion;
}

// The card has no parent until the caller puts it into the slider. Its link is read at the click,
// so Hint may be filled in after this.
TNewsCard* TStartForm::MakeNewsCard() {
  auto* card = new TNewsCard;
  card->OnClick = [this, card] { NewsBoardClick(card); };
  return card;
}

std::vector<TNewsCard*> TStartForm::NewsCards() const {
  std::vector<TNewsCard*> cards;
  for (QWidget* page : Slider->Pages()) {
    if (auto* card = dynamic_cast<TNewsCard*>(page)) cards.push_back(card);
  }
  return cards;
}

void TStartForm::SetNetwork(const std::string& networkName) {
  Network = networkName;
  ShowBand();
}

// An empty text ends the fault: the band returns to the network's name and colours, which are
// stored apart and kept meanwhile.
void TStartForm::ShowExecutionFault(const std::string& bandText) {
  FExecutionFault = QString::fromStdString(bandText);
  ShowBand();
}

// Redraws the band from stored state alone, so the network, its colours and a fault may be set in
// any order. A fault outranks the rest, and a missing name comes before a known one.
void TStartForm::ShowBand() {
  const bool fault = !FExecutionFault.isEmpty();
  // The caption still opens the network list: only its words change.
  if (fault)
    txtNetwork->setText(FExecutionFault);
  else if (Network.empty())
    // Before a network is named the caption offers the choice it opens, never a bare "Current network:".
    txtNetwork->setText(UIText(TUIText::AvailableNetworks));
  else
    txtNetwork->setText(UIText(TUIText::CurrentNetwork) + " " + QString::fromStdString(Network));
  TopLayout->FillColor = fault ? kError : FBandFill;
  TopLayout->update();
  SetLabelColor(txtNetwork, fault ? kWhite : FBandText);
  SetLabelColor(pthArrowDown, fault ? kWhite : FBandText);
}

// The offset becomes the form's top margin and moves the whole page down, band included. Fractions
// are dropped: 24.8 gives 24.
void TStartForm::SetHeaderOffset(float offset, float bandHeight) {
  setContentsMargins(0, static_cast<int>(offset), 0, 0);
  TopLayout->setFixedHeight(static_cast<int>(bandHeight));
}

void TStartForm::SetNetworkColors(uint32_t fillColor, uint32_t textColor) {
  FBandFill = fillColor;
  FBandText = textColor;
  ShowBand();
}

// Without a network the click only opens the list; choosing one does not continue the login, which
// takes another press.
void TStartForm::StartWorkTextClick() {
  if (Network.empty()) return ShowNetworkSelect();
  AppCore().ShowSelectAccount();
}

void TStartForm::LogInLabel1Click() {
  if (Network.empty()) return ShowNetworkSelect();
  AppCore().ShowRegistration();
}

void TStartForm::ImportAccLabel1Click() { AppCore().ShowUpdate(); }

void TStartForm::Image15MouseDown() { DownNetworkTickCount = static_cast<uint32_t>(UITickCount()); }

void TStartForm::Image15Click() {
  // Unsigned subtraction stays right when the 32-bit tick count wraps: pressed at 4294967290 and
  // released at 10, it gives 16. A hold longer than kLongPressMs opens the actions, a shorter one
  // the networks.
  const uint32_t held = static_cast<uint32_t>(UITickCount()) - DownNetworkTickCount;
  if (held > kLongPressMs) return ActionButtonClick();
  ShowNetworkSelect();
}

void TStartForm::ActionButtonClick() {
  // Clears the last choice, so that the list opens with no action marked.
  ActionsPicker->SetItemIndex(-1);
  Picker->Popup(ActionsPicker, ScrollBox, TTargetPosition::Inside);
}

// Marks the current network in the list, or nothing (-1) when none is named or the name is not
// among FNetworks.
void TStartForm::ShowNetworkSelect() {
  const auto found = std::find(FNetworks.begin(), FNetworks.end(), Network);
  NetworkPicker->SetItemIndex(
      Network.empty() || found == FNetworks.end() ? -1 : static_cast<int>(found - FNetworks.begin()));
  Picker->Popup(NetworkPicker, ScrollBox, TTargetPosition::Inside);
}

void TStartForm::NetworkPickerChange() {
  Picker->Hide();
  const int index = NetworkPicker->GetItemIndex();
  // A cleared selection is -1, which must not reach the array below.
  if (index < 0 || index >= std::ssize(FNetworks)) return;
  const std::string& name = FNetworks[static_cast<size_t>(index)];
  // Choosing the current network again just closes the list, without a switch. The caption is not
  // touched here either: it changes when SetNetwork is called.
  if (name == Network) return;
  AppCore().DoSwitchNetwork(name);
  UI().ShowBlockchainStatus();
}

// The index is taken now, before the delay, so a later change of the selection cannot alter the
// action. The timer is tied to the form and does not fire once the form is gone.
void TStartForm::ActionsPickerChange() {
  Picker->Hide();
  // After the list and the picker have finished their own event: the action
  // may raise or open dialogs.
  QTimer::singleShot(
      0, this, [this, index = ActionsPicker->GetItemIndex()] { GuardedCall([&] { DoAction(index); }); });
}

void TStartForm::DoAction(int index) {
  switch (index) {
    case DeleteBlockchain: Panic(true, "USER ACTION", kPanicCorruptedChain); break;
    case StartWithWelcome: AppCore().DoSwitchNetwork(""); break;
    // The network to work on is chosen from the list of networks.
    case ConfigureNetwork:
      AppCore().SelectOtherNetwork();
      ShowNetworkSelect();
      break;
    default: break;
  }
}

// The link is checked first, so OnOpenURL receives only those IsWebLink accepts. It is a
// replaceable handler and may be empty.
void TStartForm::NewsBoardClick(const TNewsCard* card) {
  // News links open only on the web; a card without one says so.
  if (!IsWebLink(card->Hint)) return SayLinkHasNoAddress();
  if (OnOpenURL) OnOpenURL(card->Hint);
}

void TStartForm::SetNewsList(const TNewsList& news) {
  // The template card stays with the form, out of the slider.
  NewsBoard->setParent(this);
  NewsBoard->hide();
  // The template must have left the slider by now: this loop deletes the pages, and its font is
  // still needed below.
  for (QWidget* page : Slider->Pages()) delete page;
  for (const TZentalNews& item : news) {
    TNewsCard* card = MakeNewsCard();
    card->Hint = item.ContentURL;
    // The ID by which SetNewsContent and ShowNewsPicture find the card when its picture arrives.
    card->Tag = item.ID;
    card->TitleLabel->setText(QString::fromStdString(item.Title));
    card->DateLabel->setText(QString::fromStdString(item.Body));
    card->DateLabel->setVisible(!item.Body.empty());
    card->TitleLabel->setFont(NewsBoard->TitleLabel->font());
    Slider->AddControl(card);
  }
  // New cards start at their default width, so they are fitted to the viewport here without
  // waiting for a resize.
  ScrollBoxCalcContentBounds();
}

// A picture whose news is not in the slider is dropped before any decoding.
void TStartForm::SetNewsContent(int32_t newsID, const TBytes& picture) {
  const std::vector<TNewsCard*> cards = NewsCards();
  if (std::none_of(cards.begin(), cards.end(), [&](const TNewsCard* card) { return card->Tag == newsID; }))
    return;
  // The card paints the picture's full width: it is decoded at the card's
  // width in device pixels, never larger.
  const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1);
  // At a ratio of 2 the bounds are 602 by 9632. The height limit is 16 times the width, so that
  // the width decides the scale even for a tall picture.
  const QSize bounds(static_cast<int>(kCardWidth * ratio), static_cast<int>(kCardWidth * ratio) * 16);
  if (!FDecoder) FDecoder = std::make_unique<TSerialWorker>(kWaitingNewsPictures);
  // Copies the bytes: the job runs later, when the caller's `picture` may no longer exist.
  const QByteArray bytes(reinterpret_cast<const char*>(picture.data()),
                         static_cast<qsizetype>(picture.size()));
  // The form outlives its decoder's jobs, and Qt drops what is posted to a form that is gone.
  FDecoder->Post([this, newsID, bounds, bytes] {
    // The job works on its own copies and touches no widget. The form serves only as the target of
    // the queued call, which runs on the form's thread, where cards may be changed.
    QImage bitmap;
    const bool decoded = TryDecodePicture(bytes, bounds, kPicturePixelCap, bitmap);
    QMetaObject::invokeMethod(
        this,
        [this, newsID, decoded, bitmap = std::move(bitmap)] {
          if (decoded) return ShowNewsPicture(newsID, bitmap);
          // Raised and caught on the spot, so that a bad picture goes through the common error
          // handler and the exception does not escape into Qt's event loop.
          try {
            RaiseError("The picture of news %d is not an image", {newsID});
          } catch (...) {
            HandleApplicationException();
          }
        },
        Qt::QueuedConnection);
  });
}

void TStartForm::ShowNewsPicture(int32_t newsID, const QImage& picture) {
  // Looks the card up again, since the news list may have been replaced while the picture was
  // being decoded; with no match the picture is dropped.
  for (TNewsCard* card : NewsCards()) {
    if (card->Tag != newsID) continue;
    card->Bitmap = picture;
    card->update();
  }
}

void TStartForm::SetAvailableUpdate(const std::string& version, const std::string&, TDateTime) {
  Rectangle1->FillColor = kAccent;
  Rectangle1->update();
  SetLabelColor(ImportAccLabel1, kWhite);
  SetLabelColor(ImportAccLabel2, kWhite);
  const QString available = QString::fromStdString(version);
  ImportAccLabel2->setText(UIText(TUIText::AvailableVersion) + " " + available);
  // The update card is refreshed on each call, but the dialog opens only once in the life of the
  // form.
  if (FShown) return;
  const QString cr(QChar(0x0D));
  UpdateVersion->DoUpdate(this, UIText(TUIText::CurrentVersion) + ":" + cr +
                                    QString::fromStdString(AppCore().GetAppVersion()) + cr + cr +
                                    UIText(TUIText::AvailableVersion) + ":" + cr + available);
  FShown = true;
}

void TStartForm::ScrollBoxCalcContentBounds() {
  auto* rows = static_cast<QVBoxLayout*>(ScrollBox->widget()->layout());
  // Brings the rows' geometry up to date; the position of Rectangle2 read below could otherwise be
  // that of an earlier layout.
  rows->activate();
  // Pins the update card 20 above the bottom of a tall window (the rows' gaps
  // around the spacer included); the content ends 20 below the card.
  const int tall = ScrollBox->viewport()->height() - (Rectangle2->geometry().bottom() + 1) -
                   Rectangle1->height() - 20 - 2 * rows->spacing();
  // With a viewport of 642, Rectangle2 ending at 450, a card of 70 and gaps of 16, the spacer is
  // 642 - 450 - 70 - 20 - 32 = 70. In a short window the result may be negative; kMinSpacer then
  // applies and the page scrolls.
  Layout3->setFixedHeight(std::max(kMinSpacer, tall));
  // The slider spans the viewport but takes its width only as the content is
  // laid out after this resize: the cards are sized from the viewport itself.
  const int card = std::max(0, ScrollBox->viewport()->width() - 2 * kCardMargin);
  // A viewport of 344 gives cards of 304, one margin on each side.
  for (QWidget* page : Slider->Pages()) page->setFixedWidth(card);
  Slider->DoRealign();
}

bool TStartForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lytNetwork) {
    // Taken here, so that the release comes back to the caption.
    if (event->type() == QEvent::MouseButtonPress) {
      Image15MouseDown();
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      // A release outside the caption cancels the click, though the event is still consumed.
      if (lytNetwork->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) Image15Click();
      return true;
    }
  } else if (watched == ScrollBox->viewport()) {
    // Not consumed: the resize goes on to the base class after the content is measured.
    if (event->type() == QEvent::Resize) ScrollBoxCalcContentBounds();
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterStartScreen() {
  RegisterScreen(TScreenSlot::Start, [] { return new TStartForm; });
}
