/*
 * Runs one form in two modes, told apart by EditSymbol: empty means a new token is being made,
 * filled means an existing one is edited. FormShow resets everything to the first mode, so SetICO
 * has to come after the showing or its values are wiped. A chosen picture goes through
 * DoSelectFile, DoAddUploadFile, SetFileIdentity and EndUpload, which move FIconUpload forward and
 * ignore calls that do not fit its present state. FUpLoadReady is false just while FIconUpload is
 * not None, and that blocks both Save and another upload. FIco.ImageID changes only when an upload
 * ends well, so Save sends the last icon that was completed.
 */
#include "Form.ZToken.TokenCreate.h"

#include <QDate>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <charconv>
#include <utility>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.PinnedAction.h"
#include "UI.SendingButton.h"
#include "UI.TokenScreens.h"

namespace {

// The form has no field for this: it goes out with each new token, and an edit does not send it.
constexpr int32_t kTokenDecimals = 4;
// Sent both on creation and on an edit, to match the caption of the price field.
constexpr int32_t kFiatUSD = 1;
// Besides the layout this sets the size an upload is cropped to, as DoSelectFile crops to the
// rectangle of PreviewRectangle.
constexpr int kIconSide = 100;

// Where the token's icon will be, before one is chosen: a pale disc in a
// dashed ring with the upload mark, so that no letter stands for an icon.
class TIconPlaceholder : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the whole width of the ring, half of which lies outside the ellipse, within
    // the widget.
    const QRectF disc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPen ring(ArgbColor(kInactive), 1.5, Qt::DashLine);
    painter.setPen(ring);
    painter.setBrush(ArgbColor(kLightPanel));
    painter.drawEllipse(disc);
    // The mark is scaled from a 24-unit square: in a widget 100 wide the disc is 97, the side
    // 34.92 and the scale 1.455. The translation comes first, so that the scale does not enlarge
    // the offset.
    const qreal side = disc.width() * 0.36;
    painter.translate(disc.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24, side / 24);
    painter.fillPath(KitIcon("import"), ArgbColor(kAccent));
  }
};

// A null pattern leaves the characters free and only the length limited. The validator is a child
// of the field and goes with it. It filters typing only; whether the text is a number is decided
// on Save by ReadSupply and ReadPrice.
QLineEdit* MakeTokenEdit(TUIText prompt, int maxLength, const char* accepted) {
  auto* edit = new QLineEdit;
  SetPrompt(edit, UIText(prompt));
  edit->setMaxLength(maxLength);
  edit->setFixedHeight(48);
  SetWidgetFontSize(edit, kTypeBody);
  ApplyAppStyle(edit, "EditstyleZToken");
  if (accepted != nullptr)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(accepted), edit));
  // Return leaves the field.
  QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->clearFocus(); });
  return edit;
}

void ShowZMessage(TUIText textNumber) { UI().ShowZTokenMessage(GetUIText(textNumber)); }

// Counts whole days from 30 December 1899, the zero day of TDateTime: 1 January 1900 gives 2 and 1
// January 2000 gives 36526. There is no fraction, so the time is midnight.
TDateTime DayOf(const QDate& date) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(date)); }

}  // namespace

TZTokensTokenCreateForm::TZTokensTokenCreateForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = AddTokenNavigationBar(column);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, 10, kScreenMargin, 0});
  rows->setSpacing(8);
  // Above the pinned Save a field and its caption show whole or wait below.
  VertScrollBox->SetEndOnWholeRow(true);

  // Three pictures lie on top of each other in one square; ShowPicture keeps a single one visible.
  ImageLayout = new QWidget;
  ImageLayout->setFixedSize(kIconSide, kIconSide);
  PreviewRectangle = new TBitmapRectangle(ImageLayout);
  PreviewRectangle->XRadius = PreviewRectangle->YRadius = kIconSide / 2;
  EmptyTokenImage = new TIconPlaceholder(ImageLayout);
  TokenImage = new TImagePanel(ImageLayout);
  for (QWidget* picture : {static_cast<QWidget*>(PreviewRectangle), static_cast<QWidget*>(EmptyTokenImage),
                           static_cast<QWidget*>(TokenImage)})
    picture->setGeometry(0, 0, kIconSide, kIconSide);
  rows->addWidget(ImageLayout, 0, Qt::AlignHCenter);

  UploadRectangle = new TClickRectangle;
  UploadText = SetUpTextButton(UploadRectangle, UIText(TUIText::UploadIcon), kAccent, kWhite);
  UploadRectangle->setFixedWidth(UploadText->sizeHint().width() + 24);
  UploadRectangle->OnClick = [this] { GuardedCall([this] { UploadRectangleClick(); }); };
  rows->addWidget(UploadRectangle, 0, Qt::AlignHCenter);

  auto field = [rows](TUIText caption, QLineEdit* edit) {
    QLabel* label = MakeLabel(nullptr, UIText(caption), kTypeSmall, kSecondary);
    label->setWordWrap(true);
    label->setBuddy(edit);
    rows->addWidget(label);
    rows->addWidget(edit);
    return label;
  };
  CryptoNameEdit = MakeTokenEdit(TUIText::EnterCryptoName, 32, nullptr);
  CryptoNameLabel = field(TUIText::CryptoName, CryptoNameEdit);
  ShortNameEdit = MakeTokenEdit(TUIText::EnterShortName, 8, nullptr);
  // The ticker is typed in capitals.
  QObject::connect(ShortNameEdit, &QLineEdit::textEdited, ShortNameEdit, [this](const QString& text) {
    // setText puts the caret at the end, so its place is saved and restored for typing in the
    // middle of the ticker. It does not emit textEdited, so this handler does not call itself.
    if (text != text.toUpper()) {
      const int caret = ShortNameEdit->cursorPosition();
      ShortNameEdit->setText(text.toUpper());
      ShortNameEdit->setCursorPosition(caret);
    }
  });
  ShortNameLabel = field(TUIText::ShortNameExample, ShortNameEdit);
  TotalSupplyEdit = MakeTokenEdit(TUIText::EnterTotalSupply, 20, "[0-9.,]*");
  TotalSupplyLabel = field(TUIText::TotalSupply, TotalSupplyEdit);
  TokenPriceEdit = MakeTokenEdit(TUIText::EnterYourPrice, 10, "[0-9.,]*");
  TokenPriceLabel = field(TUIText::TokenPriceInUSD, TokenPriceEdit);

  rows->addSpacing(12);
  SaveRectangle = new TClickRectangle;
  SaveLabel = SetUpTextButton(SaveRectangle, UIText(TUIText::ButtonSave), kAccent, kWhite);
  SaveRectangle->OnClick = [this] { GuardedCall([this] { SaveRectangleClick(); }); };
  BottomLayout = new TKeyboardSpacer(1);
  // Scrolling waits for the end of the animation, because until then the spacer has not reached
  // its full height and the focused field could not be moved as far up.
  BottomLayout->Animation.OnFinish = [this] {
    ScrollIntoView(focusWidget(), VertScrollBox, QMarginsF(0, 40, 0, 20), true);
  };
  rows->addWidget(BottomLayout);
  rows->addStretch();
  SetTextWeightMediumAll({SaveLabel});
  // A new token's request keeps the screen: the line under Save tells how it ended.
  SaveStatus = MakeSendingStatus();
  PinActions(column, SaveRectangle, nullptr, true)->layout()->addWidget(SaveStatus);
  OnVirtualKeyboard(this, [this](bool shown, int height) { BottomLayout->AnimateTo(shown ? height : 1); });
  OnShow = [this] { FormShow(); };
}

// The file and upload callbacks test this first, so one that comes while another form is in front
// changes nothing here.
bool TZTokensTokenCreateForm::IsActive() const { return Application().ActiveForm() == this; }

void TZTokensTokenCreateForm::ShowPicture(QWidget* shown) {
  for (QWidget* picture : {static_cast<QWidget*>(PreviewRectangle), static_cast<QWidget*>(EmptyTokenImage),
                           static_cast<QWidget*>(TokenImage)})
    picture->setVisible(picture == shown);
}

void TZTokensTokenCreateForm::FormShow() {
  ClearFormFocus(this);
  // How the token made before ended is not the new one's; one still out goes on saying so.
  if (SaveRectangle->isEnabled()) SaveStatus->hide();
  EditSymbol.clear();
  for (QLineEdit* edit : {CryptoNameEdit, ShortNameEdit, TotalSupplyEdit, TokenPriceEdit}) edit->clear();
  // The price field is not in this list because SetICO leaves it enabled.
  for (QLineEdit* edit : {CryptoNameEdit, ShortNameEdit, TotalSupplyEdit}) edit->setEnabled(true);
  FIco = {};
  // With the state at None and no identity kept, late answers about an upload from an earlier
  // showing are ignored.
  FUpLoadReady = true;
  FIconUpload = TIconUpload::None;
  FFileIdentity.clear();
  FIconPicture = EmptyTokenImage;
  FIconBitmap = {};
  ShowPicture(EmptyTokenImage);
}

// Switches the form to edit mode. An ID such as 3000000000 does not fit 32 bits and gives an empty
// record instead of a wrapped number that could name another token. EditSymbol is set before the
// image is requested, since UpdateSymbolImage drops any symbol that differs from it.
void TZTokensTokenCreateForm::SetICO(int64_t icoID) {
  // An ID the query cannot carry names no token.
  FIco = std::in_range<int32_t>(icoID) ? AppCore().GetIco(static_cast<int32_t>(icoID)) : Queries::TIco{};
  EditSymbol = FIco.Symbol;
  AppCore().LoadSymbolImage(EditSymbol, FIco.ImageID);
  TokenPriceEdit->setText(QString::fromStdString(FormatAmount(FIco.FiatPrice, 10)));
  CryptoNameEdit->setText(QString::fromStdString(FIco.ShortName));
  ShortNameEdit->setText(QString::fromStdString(EditSymbol));
  TotalSupplyEdit->setText(QString::fromStdString(FormatAmount(FIco.TotalSupply, 10)));
  for (QLineEdit* edit : {CryptoNameEdit, ShortNameEdit, TotalSupplyEdit}) edit->setEnabled(false);
}

void TZTokensTokenCreateForm::UpdateSymbolImage(const std::string& symbol) {
  if (EditSymbol.empty() || symbol != EditSymbol) return;
  TokenImage->StyleLookup = TokenEmblemName(EditSymbol);
  TokenImage->update();
  // The token's own icon, until an upload gives it another; a new icon being
  // uploaded stays shown.
  if (FIconPicture != PreviewRectangle) FIconPicture = TokenImage;
  // During an upload only the fallback is updated and the preview stays in view. If the emblem
  // arrives while a new icon is pending and the upload then fails, DropUpload shows the emblem and
  // not the placeholder.
  if (FIconUpload == TIconUpload::None) ShowPicture(FIconPicture);
}

// In create mode two fees are due. When both are in one currency their sum has to fit: a balance
// of 10 covers fees of 8 and 3 taken singly, but not the 11 they make together. In different
// currencies each balance is tested by itself. An edit needs only the storage fee.
bool TZTokensTokenCreateForm::IconFundsSuffice(int64_t fileSize) const {
  const TFee storage = AppCore().GetUploadFee(fileSize);
  bool enough = AppCore().GetBalance(storage.Symbol, true) >= storage.Amount;
  if (EditSymbol.empty()) {
    const TFee creation = AppCore().GetTokenCreationFee();
    if (creation.Symbol == storage.Symbol) {
      enough = AppCore().GetBalance(storage.Symbol, true) >= creation.Amount + storage.Amount;
    } else {
      enough = enough && AppCore().GetBalance(creation.Symbol, true) >= creation.Amount;
    }
  }
  return enough;
}

// Starts an upload once the checks have passed; a refusal before that leaves the current icon and
// state untouched. Other values of targetID belong to other choices of a file and are ignored.
void TZTokensTokenCreateForm::DoSelectFile(const std::string& fileName, int32_t targetID) {
  if (!IsActive() || targetID != kIconKind) return;
  const int64_t fileSize = GetFileSize(fileName);
  if (!IconFundsSuffice(fileSize)) return ShowZMessage(TUIText::InsufficientFunds);
  if (BytesToKB(fileSize) > kMaxIconKB) return ShowZMessage(TUIText::ImageTooBig);
  const QString path = QString::fromStdString(fileName);
  // Reads the size from the image header, so an oversized picture is refused before its pixels are
  // decoded. The product is taken in 64 bits, as 60000 by 60000 overflows 32. An unreadable header
  // gives -1 by -1, whose product 1 passes, and TryLoadBitmap then decides.
  const QSize announced = QImageReader(path).size();
  QImage bitmap;
  if (int64_t{announced.width()} * announced.height() > kMaxIconPixels || !TryLoadBitmap(path, bitmap))
    return ShowZMessage(TUIText::ImageLoadingError);
  // The new picture goes to FUploadBitmap, while FIconBitmap keeps the one before it for
  // DropUpload to put back.
  CropBitmapToRect(bitmap, FUploadBitmap, QRectF(PreviewRectangle->rect()));
  PreviewRectangle->SetBitmap(FUploadBitmap);
  ShowPicture(PreviewRectangle);
  FFileName = fileName;
  FFileIdentity.clear();
  // Asked before the call: the fee question may be answered inside it.
  FIconUpload = TIconUpload::Asked;
  FUpLoadReady = false;
  try {
    AppCore().DoAddFile(FFileName, QFileInfo(path).fileName().toStdString(), "Token icon", "", 0,
                        FFileIdentity);
  } catch (...) {
    // Without this an exception would leave FUpLoadReady false and Save blocked. It is thrown on
    // so that the caller still learns of it.
    DropUpload();
    throw;
  }
}

void TZTokensTokenCreateForm::DropUpload() {
  FIconUpload = TIconUpload::None;
  FFileIdentity.clear();
  FUpLoadReady = true;
  // The preview is the current icon only after an earlier upload ended well. DoSelectFile has
  // since painted over it, so its own bitmap is restored first.
  if (FIconPicture == PreviewRectangle) PreviewRectangle->SetBitmap(FIconBitmap);
  ShowPicture(FIconPicture);
}

// Leaving Asked matters to ShowWait, which drops an upload only in that state: after this, the end
// of a wait no longer cancels it.
void TZTokensTokenCreateForm::DoAddUploadFile(const std::string& fileIdentity) {
  if (!IsActive() || FIconUpload != TIconUpload::Asked || fileIdentity != FFileIdentity) return;
  FIconUpload = TIconUpload::Accepted;
}

// Taken from Asked as well as from Accepted, so the upload does not depend on DoAddUploadFile
// having come first. From here on EndUpload matches by the number kept here, not by the identity.
void TZTokensTokenCreateForm::SetFileIdentity(const std::string& fileIdentity, int64_t fileID) {
  if (!IsActive() || FIconUpload == TIconUpload::None || fileIdentity != FFileIdentity) return;
  FIconUpload = TIconUpload::Registered;
  FUploadFileID = static_cast<int32_t>(fileID);
}

void TZTokensTokenCreateForm::EndUpload(int64_t fileID, bool success, const std::string& reason) {
  if (!IsActive() || FIconUpload != TIconUpload::Registered || fileID != FUploadFileID) return;
  // The form is put back before the message appears, so it is ready for another try by then. A
  // given reason follows after a blank line.
  if (!success) {
    DropUpload();
    UI().ShowZTokenMessage(GetUIText(TUIText::ImageNotLoaded) + (reason.empty() ? "" : "\n\n" + reason));
    return;
  }
  // Only here does the new picture become the token's icon: number, picture and bitmap change
  // together, so that a later DropUpload returns to this one.
  FIco.ImageID = FUploadFileID;
  FIconPicture = PreviewRectangle;
  FIconBitmap = FUploadBitmap;
  FIconUpload = TIconUpload::None;
  FFileIdentity.clear();
  FUpLoadReady = true;
}

void TZTokensTokenCreateForm::ShowWait(bool wait) {
  if (!wait && FIconUpload == TIconUpload::Asked) DropUpload();
}

void TZTokensTokenCreateForm::UploadRectangleClick() {
  if (!FUpLoadReady) return ShowZMessage(TUIText::ImageLoadingNotFinished);
  // The same kind comes back with the chosen file, and DoSelectFile compares it.
  UI().ShowZTokenOpenPhoto(kIconKind);
}

std::string TZTokensTokenCreateForm::ReadText(QLineEdit* edit) const {
  const std::string text = edit->text().toStdString();
  if (text.empty()) {
    edit->setFocus();
    Require(false, GetUIText(TUIText::NotValidValue));
  }
  return text;
}

// Takes a whole number only, and the entire text must be used up. The field lets commas and points
// be typed, but "1,000" stops at the comma and is refused; twenty nines do not fit 64 bits and are
// refused too.
int64_t TZTokensTokenCreateForm::ReadSupply() const {
  const std::string text = TotalSupplyEdit->text().toStdString();
  int64_t supply = 0;
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, supply);
  if (text.empty() || error != std::errc() || next != end) {
    TotalSupplyEdit->setFocus();
    Require(false, GetUIText(TUIText::NotValidValue));
  }
  return supply;
}

long double TZTokensTokenCreateForm::ReadPrice() const {
  try {
    return ParseFloat(TokenPriceEdit->text().toStdString());
  } catch (const EConvertError&) {
    TokenPriceEdit->setFocus();
    Require(false, GetUIText(TUIText::NotValidValue));
  }
  // Not reached on bad input, as Require raises; it only gives the function a value on every path.
  return 0;
}

void TZTokensTokenCreateForm::SaveRectangleClick() {
  if (!FUpLoadReady) return ShowZMessage(TUIText::ImageLoadingNotFinished);
  if (!EditSymbol.empty()) {
    // Read before anything is sent, so a bad price raises here and the screen stays open.
    const long double price = ReadPrice();
    // The screen closes: the toasts tell that the change went and when it is done.
    SendAnnounced([this, price] { AppCore().SetIcoDetail(FIco.Symbol, price, kFiatUSD, FIco.ImageID); });
    return UI().Backward();
  }
  const TFee fee = AppCore().GetTokenCreationFee();
  if (AppCore().GetBalance(fee.Symbol, true) < fee.Amount) return ShowZMessage(TUIText::InsufficientFunds);
  // The fields are read from top to bottom, so the first bad one gets the focus and nothing is
  // sent.
  const std::string name = ReadText(CryptoNameEdit);
  const std::string symbol = ReadText(ShortNameEdit);
  const int64_t supply = ReadSupply();
  const long double price = ReadPrice();
  const QDate today = QDate::currentDate();
  // The values read above are copied into the request, while FIco.ImageID is taken from the form
  // when the request runs. The sale lasts from today to tomorrow, for example day 36526 to day
  // 36527.
  SendFromButton(SaveRectangle, SaveStatus, [=, this] {
    AppCore().DoCrowdsale(name, name, symbol, kTokenDecimals, supply, 0, DayOf(today),
                          DayOf(today.addDays(1)), price, kFiatUSD, FIco.ImageID);
  });
}

void RegisterZTokensTokenCreateScreen() {
  RegisterScreen(TScreenSlot::ZTokensTokenCreate, [] { return new TZTokensTokenCreateForm; });
}
