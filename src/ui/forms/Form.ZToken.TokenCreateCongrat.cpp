/*
 * Fills a result page from the tokens handed to SetICO one after another. The first call after the
 * page was hidden takes the large labels and clears old rows; each later call appends a small row.
 * FNewPage, set again by hideEvent, tells the two cases apart. Both store the token before asking
 * for its image, because UpdateSymbolImage finds its targets by the stored symbols.
 */
#include "Form.ZToken.TokenCreateCongrat.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kCongratImageSide = 120;
constexpr int kCongratIconSide = 24;

}  // namespace

TZTokensTokenCreateCongratForm::TZTokensTokenCreateCongratForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = AddTokenNavigationBar(column);
  NavigationBar->BackButton->hide();

  auto* body = new QVBoxLayout;
  body->setContentsMargins(kScreenMargin, 10, kScreenMargin, kScreenMargin);
  body->setSpacing(8);
  column->addLayout(body, 1);
  CongratulationsLabel =
      AddCentredText(body, UIText(TUIText::CongratulationsNoMark), kTypeDisplay, kHeadline);
  CreatedLabel = AddCentredText(body, UIText(TUIText::TokenCreated), kTypeBody, kSecondary);
  body->addSpacing(12);
  TokenImage = new TImagePanel;
  TokenImage->setFixedSize(kCongratImageSide, kCongratImageSide);
  body->addWidget(TokenImage, 0, Qt::AlignHCenter);
  // Dashes until the token is named.
  SymbolLabel = AddCentredText(body, kNoValue, kTypeHeadline, kHeadline);
  auto* nameRow = new QHBoxLayout;
  nameRow->addStretch();
  TokenIconImage = new TImagePanel;
  TokenIconImage->setFixedSize(kCongratIconSide, kCongratIconSide);
  nameRow->addWidget(TokenIconImage);
  TokenNameLabel = MakeLabel(nullptr, kNoValue, kTypeBody, kSecondary);
  nameRow->addWidget(TokenNameLabel);
  nameRow->addStretch();
  body->addLayout(nameRow);
  body->addSpacing(12);
  TotalSupplyLabel = AddCentredText(body, UIText(TUIText::TotalSupply), kTypeSmall, kSecondary);
  EmissionLabel = AddCentredText(body, kNoValue, kTypeButton, kHeadline);
  // An empty layout between the first token's supply and the stretch, so rows added later appear
  // below that token and above Continue.
  FMoreRows = new QVBoxLayout;
  FMoreRows->setSpacing(8);
  body->addLayout(FMoreRows);
  body->addStretch();
  ContinueRectangle = new TClickRectangle;
  ContinueLabel = SetUpTextButton(ContinueRectangle, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  ContinueRectangle->OnClick = [this] { GuardedCall([this] { ContinueRectangleClick(); }); };
  body->addWidget(ContinueRectangle);
  SetTextWeightMediumAll({ContinueLabel, CongratulationsLabel, CreatedLabel, SymbolLabel, EmissionLabel});
  OnShow = [this] { ClearFormFocus(this); };
  // Keys can arrive here or through keyReleaseEvent; both end in FormKeyUp.
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
}

namespace {

// Shared by the large label and the small rows, so that a supply reads the same in both.
QString SupplyText(const Queries::TIco& ico) {
  return QString::fromStdString(FormatAmount(ico.TotalSupply, 10) + " " + ico.Symbol);
}

}  // namespace

// The reset of the page is put off until this call, which may come long after the page was hidden.
// Calls made while it stays up must not overwrite the first token, so they leave FIco alone and
// return early.
void TZTokensTokenCreateCongratForm::SetICO(const Queries::TIco& ico) {
  if (FNewPage) {
    FNewPage = false;
    for (TMoreRow& row : FMore) {
      // The widgets are children of the page, and deleting a layout item does not delete the
      // widget it holds. They are removed here, and the emptied row layouts after them.
      for (QWidget* widget : {static_cast<QWidget*>(row.Icon), static_cast<QWidget*>(row.Name),
                              static_cast<QWidget*>(row.Supply)})
        delete widget;
    }
    // Cleared together with the widgets, as UpdateSymbolImage would otherwise follow pointers to
    // deleted images.
    FMore.clear();
    while (QLayoutItem* item = FMoreRows->takeAt(0)) delete item;
  } else {
    // A further token sent while the page is up: a row of its own.
    auto* line = new QHBoxLayout;
    // The widgets start without a parent and get the page as theirs when the line joins FMoreRows
    // below.
    TMoreRow row{ico, new TImagePanel, MakeLabel(nullptr, {}, kTypeSmall, kSecondary),
                 MakeLabel(nullptr, {}, kTypeSmall, kHeadline)};
    row.Icon->setFixedSize(kCongratIconSide, kCongratIconSide);
    row.Name->setText(QString::fromStdString(ico.Symbol + " · " + ico.ShortName));
    row.Name->setWordWrap(true);
    row.Supply->setText(SupplyText(ico));
    row.Supply->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(row.Icon);
    line->addWidget(row.Name, 1);
    line->addWidget(row.Supply);
    FMoreRows->addLayout(line);
    // The row must be in the list before the next call, which looks for its image there.
    FMore.push_back(row);
    UpdateSymbolImage(ico.Symbol);
    AppCore().LoadSymbolImage(ico.Symbol, ico.ImageID);
    return;
  }
  FIco = ico;
  SymbolLabel->setText(QString::fromStdString(ico.Symbol));
  TokenNameLabel->setText(QString::fromStdString(ico.ShortName));
  EmissionLabel->setText(SupplyText(ico));
  // Its own emblem at once, replaced by its picture when that comes.
  UpdateSymbolImage(ico.Symbol);
  AppCore().LoadSymbolImage(ico.Symbol, ico.ImageID);
}

// One symbol may match the first token and several rows, so the images are gathered first and all
// updated. A symbol that is not on the page changes nothing.
void TZTokensTokenCreateCongratForm::UpdateSymbolImage(const std::string& symbol) {
  std::vector<TImagePanel*> images;
  if (symbol == FIco.Symbol) images = {TokenImage, TokenIconImage};
  for (const TMoreRow& row : FMore)
    if (row.Ico.Symbol == symbol) images.push_back(row.Icon);
  for (TImagePanel* image : images) {
    image->StyleLookup = TokenEmblemName(symbol);
    image->update();
  }
}

void TZTokensTokenCreateCongratForm::hideEvent(QHideEvent* event) {
  // Only marks the page as old; the rows stay in place until the next SetICO removes them.
  FNewPage = true;
  TBaseForm::hideEvent(event);
}

void TZTokensTokenCreateCongratForm::ContinueRectangleClick() { UI().ShowListICOSafe(TDexPair{}, false); }

void TZTokensTokenCreateCongratForm::FormKeyUp(uint16_t& key) {
  // Other keys return with their value untouched. The two accepted ones are set to zero before the
  // page is left.
  if (key != kTokenBackspaceKey && key != kHardwareBackKey) return;
  key = 0;
  ContinueRectangleClick();
}

void TZTokensTokenCreateCongratForm::keyReleaseEvent(QKeyEvent* event) {
  // The base class gets the event only when the helper did not take it.
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { FormKeyUp(key); }))
    TBaseForm::keyReleaseEvent(event);
}

void RegisterZTokensTokenCreateCongratScreen() {
  RegisterScreen(TScreenSlot::ZTokensTokenCreateCongrat, [] { return new TZTokensTokenCreateCongratForm; });
}
