/*
 * Shows one token with its listing state, the actions open to it and its market figures. SetIco
 * stores the token, blanks everything shown for the one before and then asks the DEX;
 * SetTokensStatus and SetListingInfo fill in the answers. FStatus holds the state last shown:
 * ShowState derives the visible buttons and captions from it, and ListTokenRectangleClick chooses
 * its action by it. Answers that come before a token is set are ignored, and figures and images
 * for another symbol are dropped.
 */
#include "Form.ZToken.TokenView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kTokenImageSide = 64;

// The sizes of the price, the ROI and the supplies once they are known.
constexpr qreal kPriceSize = kTypeDisplay;
constexpr qreal kRoiSize = kTypeHeadline;
constexpr qreal kSupplySize = kTypeButton;

// "No info" is no figure: said in the secondary colour at the body size, not
// drawn as large (and as green) as the figure it stands for.
void ShowNoInfo(QLabel* value) {
  value->setText(UIText(TUIText::NoInfo));
  SetLabelColor(value, kSecondary);
  SetWidgetFontSize(value, kTypeBody);
}

// Sets text, colour and size together because ShowNoInfo changes all three; with one left out, a
// figure would keep part of the look of the missing value.
void ShowFigure(QLabel* value, const std::string& text, qreal size, uint32_t color) {
  value->setText(QString::fromStdString(text));
  SetLabelColor(value, color);
  SetWidgetFontSize(value, size);
}

// A figure: its caption over its value, which reads "No info" until set.
QLabel* AddFigure(QVBoxLayout* rows, const QString& caption) {
  rows->addWidget(MakeLabel(nullptr, caption, kTypeSmall, kSecondaryDark));
  QLabel* value = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  ShowNoInfo(value);
  SetTextWeightMedium(value);
  rows->addWidget(value);
  auto* line = new TRectangle;
  line->FillColor = kDivider;
  line->setFixedHeight(1);
  rows->addWidget(line);
  return value;
}

// A button's caption of a verb and a name ("Go to wallet ABC"): the verb is
// always drawn whole. Too wide for the button, both are drawn smaller down to
// the type floor; only then is the name elided, never the verb.
class TVerbAndNameCaption : public QWidget {
 public:
  TVerbAndNameCaption(const QString& verb, uint32_t color) {
    // The caption lies over a clickable rectangle, so mouse events have to pass through it and its
    // labels.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Verb = MakeLabel(this, verb, kTypeButton, color);
    Name = MakeLabel(this, {}, kTypeButton, color);
    Name->setProperty("ztRole", "data");
    for (QLabel* label : {Verb, Name}) {
      SetTextWeightMedium(label);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
  QLabel* Verb;
  QLabel* Name;

  // No layout manages the two labels, so a new text has to be placed by hand.
  void SetName(const QString& name) {
    Name->setText(name);
    Place();
  }
  // Asks for room for both texts at full size, while the minimum below covers just the verb at the
  // smallest size. A parent layout can thus narrow the button as far as the name can give way.
  QSize sizeHint() const override { return {Needed(kTypeButton), Verb->sizeHint().height()}; }
  QSize minimumSizeHint() const override {
    return {QFontMetrics(FontOf(kTypeFloor)).horizontalAdvance(Verb->text()),
            Verb->minimumSizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Place(); }

 private:
  // Starts from the verb's own font, so the medium weight is kept and measured too; only the size
  // differs.
  QFont FontOf(int pixels) const {
    QFont font = Verb->font();
    font.setPixelSize(pixels);
    return font;
  }
  // The space is counted only with a name, so a lone verb is not shrunk for a gap that is not
  // drawn.
  int Needed(int pixels) const {
    const QFontMetrics metrics(FontOf(pixels));
    const int verb = metrics.horizontalAdvance(Verb->text());
    return Name->text().isEmpty() ? verb : verb + metrics.horizontalAdvance(' ' + Name->text());
  }
  // Finds the largest size at which both texts fit, then centres them as one group. With a width
  // of 200, a verb of 81, a gap of 4 and a name of 41, the group is 126 wide and starts at 37. If
  // even the smallest size is too wide, the name gets what the verb leaves: a width of 100 less 71
  // and 4 gives it 25.
  void Place() {
    int pixels = kTypeButton;
    while (pixels > kTypeFloor && Needed(pixels) > width()) --pixels;
    const QFontMetrics metrics(FontOf(pixels));
    for (QLabel* label : {Verb, Name}) label->setFont(FontOf(pixels));
    // The extra pixel gives the label slack, so that rounding in the text measure does not cut the
    // last letter.
    const int verb = metrics.horizontalAdvance(Verb->text()) + 1;
    const int gap = Name->text().isEmpty() ? 0 : metrics.horizontalAdvance(' ');
    const int name =
        Name->text().isEmpty()
            ? 0
            : std::max(0, std::min(metrics.horizontalAdvance(Name->text()) + 1, width() - verb - gap));
    // Never negative, so a verb wider than the button still begins at its left edge.
    const int left = std::max(0, (width() - verb - gap - name) / 2);
    Verb->setGeometry(left, 0, verb, height());
    Name->setGeometry(left + verb + gap, 0, name, height());
    Name->setVisible(name > 0);
  }
};

}  // namespace

TZTokenViewForm::TZTokenViewForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = AddTokenNavigationBar(column);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, 10, kScreenMargin, kScreenMargin});
  rows->setSpacing(8);

  // Until a token is set the screen has nothing of its own to show.
  QVBoxLayout* body = AddLoadingAndContent(rows, 8, Loading, Content);

  auto* title = new QHBoxLayout;
  AddTokenTitle(title, kTokenImageSide, TokenImage, SymbolLabel, TokenNameLabel);
  SetTokenSymbolSize(SymbolLabel, kLargeTokenSymbol);
  EditRectangle = new TClickRectangle;
  EditText = SetUpTextButton(EditRectangle, UIText(TUIText::Edit), kAccent, kWhite);
  // The record is read at the click, not when the button is made, so this button and the ones
  // below act on the token set last.
  EditRectangle->OnClick = [this] { GuardedCall([this] { UI().ShowChangeICO(FIco.ID); }); };
  title->addWidget(EditRectangle, 0, Qt::AlignVCenter);
  body->addLayout(title);

  ListingLabel = MakeLabel(nullptr, UIText(TUIText::ListingToDEX), kTypeSmall, kSecondaryDark);
  body->addWidget(ListingLabel);
  body->addLayout(MakeListingStateRow(TokenStatusCircle, TokenStatusLabel));

  ListTokenLayout = new QWidget;
  auto* listToken = new QVBoxLayout(ListTokenLayout);
  listToken->setContentsMargins(0, 0, 0, 0);
  ListTokenRectangle = new TClickRectangle;
  ListTokenLabel = SetUpTextButton(ListTokenRectangle, UIText(TUIText::ListToken), kAccentTint, kAccent);
  ListTokenRectangle->OnClick = [this] { GuardedCall([this] { ListTokenRectangleClick(); }); };
  listToken->addWidget(ListTokenRectangle);
  body->addWidget(ListTokenLayout);
  DEXNotConfiguredLabel = MakeLabel(nullptr, UIText(TUIText::DEXNotConfigured), kTypeSmall, kSecondaryDark);
  DEXNotConfiguredLabel->setWordWrap(true);
  DEXNotConfiguredLabel->hide();
  body->addWidget(DEXNotConfiguredLabel);

  GoToButtonRectangle = new TClickRectangle;
  auto* goTo = new TVerbAndNameCaption(UIText(TUIText::GoToWallet), kWhite);
  SetUpButtonFace(GoToButtonRectangle, kAccent)->addWidget(goTo);
  GoToLabel = goTo->Verb;
  GoToNameLabel = goTo->Name;
  // The caption's class is local to this file, so the form keeps a callback for changing the name
  // instead of a pointer of that type.
  GoToCaption = [goTo](const QString& name) { goTo->SetName(name); };
  GoToButtonRectangle->OnClick = [this] { GuardedCall([this] { UI().ShowWallet(FIco.Symbol); }); };
  body->addWidget(GoToButtonRectangle);
  CancelListingLayout = new QWidget;
  auto* editPairs = new QVBoxLayout(CancelListingLayout);
  editPairs->setContentsMargins(0, 0, 0, 0);
  EditPairsLabel = new TClickRectangle;
  SetUpTextButton(EditPairsLabel, UIText(TUIText::EditPairs), kWhite, kAccent);
  EditPairsLabel->OnClick = [this] { GuardedCall([this] { UI().ShowZTokenEditTokens(FIco); }); };
  editPairs->addWidget(EditPairsLabel);
  body->addWidget(CancelListingLayout);

  OneInfoBottomLabel = AddFigure(body, UIText(TUIText::TokenPriceInUSD));
  TwoInfoBottomLabel = AddFigure(body, "ROI%");
  ThreeInfoBottomLabel = AddFigure(body, UIText(TUIText::CirculationSupply));
  FourInfoBottomLabel = AddFigure(body, UIText(TUIText::TotalSupply));
  FiveInfoBottomLabel = AddFigure(body, UIText(TUIText::MaxSupply));
  rows->addStretch();

  // Puts the buttons into the state for an unanswered token before the first showing; the content
  // stays hidden until SetIco.
  ShowState(kNoState);
  Content->hide();
  OnShow = [this] { FormShow(); };
  OnKeyUp = [this](uint16_t& key) { TokenScreenKeyUp(this, key); };
}

// The old state and figures are cleared before the two requests. In the other order, an answer
// given inside a request would be wiped again, and until an answer came the former token's figures
// would stand under the new name.
void TZTokenViewForm::SetIco(const Queries::TIco& ico) {
  FIco = ico;
  Loading->hide();
  Content->show();
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, SymbolLabel, TokenNameLabel);
  GoToCaption(QString::fromStdString(ico.Symbol));
  ShowState(kNoState);
  for (QLabel* value : {OneInfoBottomLabel, TwoInfoBottomLabel, ThreeInfoBottomLabel, FourInfoBottomLabel,
                        FiveInfoBottomLabel})
    ShowNoInfo(value);
  AppCore().DEXViewListing();
  AppCore().DEXRequestListingInfo(ico.Symbol);
}

void TZTokenViewForm::SetTokensStatus(const TDexTokens& tokens) {
  // The list may come before a token is set, and then there is no symbol to look up in it.
  if (FIco.Symbol.empty()) return;
  ShowState(OverallListingState(tokens, FIco.Symbol));
}

// Turns one number into the whole look of the buttons. For 1 the list button leads to the DEX, the
// pairs can be edited and the wallet button is hidden. For 3 it offers listing again beside the
// wallet button. For 5 it is hidden and the wallet button stays. With kNoState it is visible but
// disabled, because it is not yet known what a click should do.
void TZTokenViewForm::ShowState(int32_t status) {
  FStatus = status;
  const bool known = status != kNoState;
  ListingLabel->setVisible(known);
  TokenStatusLabel->setVisible(known);
  TokenStatusCircle->setVisible(known);
  ListTokenRectangle->setEnabled(known);
  if (known) ShowOverallListingState(status, TokenStatusLabel, TokenStatusCircle);
  // These two states hide the list button, which is why the chain of captions below leaves its
  // text unchanged for them.
  const bool pending = status == 0 || status == 5;
  const bool listed = status == 1;
  if (listed)
    ListTokenLabel->setText(UIText(TUIText::GoToDEX));
  else if (status >= 2 && status <= 4)
    ListTokenLabel->setText(UIText(TUIText::ReList));
  else if (!pending)
    ListTokenLabel->setText(UIText(TUIText::ListToken));
  ListTokenLayout->setVisible(!pending);
  CancelListingLayout->setVisible(listed);
  GoToButtonRectangle->setVisible(!listed);
}

void TZTokenViewForm::SetDEXNotConfigured(bool notConfigured) {
  DEXNotConfiguredLabel->setVisible(notConfigured);
}

void TZTokenViewForm::ListTokenRectangleClick() {
  // The cases have to agree with the captions set in ShowState. The default serves both the first
  // listing and listing again, which open the same screen.
  switch (FStatus) {
    case kNoState:
    case 0:
    case 5: return;
    case 1: UI().ShowDEXStart(FIco.Symbol, false); return;
    default: UI().ShowZTokenTokens(FIco);
  }
}

void TZTokenViewForm::PairsStatus() {
  // Asks again only while this form is in front; SetIco makes its own request when a token is set.
  if (Application().ActiveForm() == this) AppCore().DEXViewListing();
}

void TZTokenViewForm::SetListingInfo(const std::string& token, const TDexTokenInfo& tokenInfo) {
  // An answer can arrive after another token was set, and its figures must not appear under the
  // new name.
  if (FIco.Symbol.empty() || token != FIco.Symbol) return;
  // The price comes from the stored token and not from the answer, yet it is shown only now, so
  // all five figures leave "No info" together.
  ShowFigure(OneInfoBottomLabel, FormatDollars(FIco.FiatPrice), kPriceSize, kHeadline);
  // A loss in the fall colour, a gain in the rise colour.
  const uint32_t roiColor = tokenInfo.ROI > 0 ? kRise : tokenInfo.ROI < 0 ? kFall : kHeadline;
  ShowFigure(TwoInfoBottomLabel, FormatPercent(tokenInfo.ROI), kRoiSize, roiColor);
  // The total supply, too, is taken from the answer and not from FIco.
  const std::pair<QLabel*, double> supplies[] = {{ThreeInfoBottomLabel, tokenInfo.CirculationSupply},
                                                 {FourInfoBottomLabel, tokenInfo.TotalSupply},
                                                 {FiveInfoBottomLabel, tokenInfo.MaxSupply}};
  for (const auto& [label, amount] : supplies)
    ShowFigure(label, AppCore().FormatAmount(FIco.Symbol, amount, true), kSupplySize, kHeadline);
}

void TZTokenViewForm::UpdateSymbolImage(const std::string& symbol) {
  // Before a token is set FIco.Symbol is empty, so an empty symbol would count as a match without
  // the first test.
  if (symbol.empty() || symbol != FIco.Symbol) return;
  TokenImage->StyleLookup = TokenEmblemName(symbol);
  TokenImage->update();
}

void TZTokenViewForm::SetStatusOnline() { AppCore().DEXConnect(); }

void TZTokenViewForm::SetStatusOffline() {}

void TZTokenViewForm::FormShow() {
  // The connection is requested before readiness is tested, so the test sees any effect the
  // request has at once. If the DEX is still not ready, that is passed on as "Error".
  SetStatusOnline();
  if (!AppCore().IsDEXReady()) {
    SetStatusOffline();
    AppCore().SetDEXReady("Error");
  }
}

void TZTokenViewForm::keyReleaseEvent(QKeyEvent* event) {
  // Leads to the same TokenScreenKeyUp as OnKeyUp does, so a key acts alike whichever way it
  // arrives.
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { TokenScreenKeyUp(this, key); }))
    TBaseForm::keyReleaseEvent(event);
}

void TZTokenViewForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TBaseForm::closeEvent(event);
}

void RegisterZTokenViewScreen() {
  RegisterScreen(TScreenSlot::ZTokenView, [] { return new TZTokenViewForm; });
}
