#include "Form.ZToken.TokensList.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kTokensPictureSide = 160;

// The listing states a token keeps its row in on the "Listing" tab.
bool ShownOnListingTab(int32_t status) { return status >= 0 && status <= 5 && status != 3; }

QLabel* WrappedText(const QString& text, qreal size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setWordWrap(true);
  return label;
}

TClickRectangle* MakeTabButton(const QString& caption, QLabel*& label) {
  auto* button = new TClickRectangle;
  button->FillColor = kClearWhite;
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 6, 0, 6);
  label = MakeLabel(nullptr, caption, kTypeSmall, kSecondary);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label);
  return button;
}

}  // namespace

TZTokensListForm::TZTokensListForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = AddTokenNavigationBar(column);

  QVBoxLayout* rows = nullptr;
  VertScrollBox =
      AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {kScreenMargin, 0, kScreenMargin, 0});
  rows->setSpacing(10);

  TokensImage = new TImagePanel(nullptr, "logo_token");
  TokensImage->setFixedSize(kTokensPictureSide, kTokensPictureSide);
  rows->addWidget(TokensImage, 0, Qt::AlignHCenter);
  DontHaveTokensLabel = WrappedText(UIText(TUIText::NoTokensYet), kTypeTitle, kHeadline);
  DontHaveTokensLabel->setAlignment(Qt::AlignHCenter);
  rows->addWidget(DontHaveTokensLabel);
  ManageTextLabel = WrappedText(UIText(TUIText::ManageSmartContractsProNetwork), kTypeSmall, kSecondary);
  ManageTextLabel->setAlignment(Qt::AlignHCenter);
  rows->addWidget(ManageTextLabel);
  TitleLabel = WrappedText(UIText(TUIText::YourZTokens), kTypeDisplay, kHeadline);
  rows->addWidget(TitleLabel);

  SearchEdit = new QLineEdit;
  SetPrompt(SearchEdit, UIText(TUIText::Search));
  SearchEdit->setFixedHeight(44);
  SetWidgetFontSize(SearchEdit, kTypeBody);
  ApplyAppStyle(SearchEdit, "EditstyleDEXExchange");
  QObject::connect(SearchEdit, &QLineEdit::textChanged, this,
                   [this] { GuardedCall([this] { RebuildList(); }); });
  rows->addWidget(SearchEdit);

  TokensTypeLayout = new QWidget;
  auto* tabs = new QHBoxLayout(TokensTypeLayout);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(20);
  MyTokensLabel = MakeTabButton(UIText(TUIText::MyTokens), FMyTokensText);
  ListingLabel = MakeTabButton(UIText(TUIText::Listing), FListingText);
  MyTokensLabel->OnClick = [this] { GuardedCall([this] { MyTokensLabelClick(); }); };
  ListingLabel->OnClick = [this] { GuardedCall([this] { ListingLabelClick(); }); };
  tabs->addWidget(MyTokensLabel);
  tabs->addWidget(ListingLabel);
  tabs->addStretch();
  rows->addWidget(TokensTypeLayout);
  Line = new TRectangle;
  Line->FillColor = kStroke;
  Line->setFixedHeight(1);
  rows->addWidget(Line);
  DEXNotConfiguredLabel = WrappedText(UIText(TUIText::DEXNotConfigured), kTypeSmall, kSecondaryDark);
  DEXNotConfiguredLabel->hide();
  rows->addWidget(DEXNotConfiguredLabel);

  NoListingRectangle = new TRectangle;
  NoListingRectangle->FillColor = kWhite;
  NoListingRectangle->XRadius = NoListingRectangle->YRadius = kCardRadius;
  auto* card = new QVBoxLayout(NoListingRectangle);
  card->setContentsMargins(16, 16, 16, 16);
  card->setSpacing(8);
  NoTokensLabel = WrappedText(UIText(TUIText::NoTokensYet), kTypeButton, kHeadline);
  YouNeedLabel = WrappedText(UIText(TUIText::CreateTokenBeforeListing), kTypeSmall, kSecondary);
  ListTokenRectangle = new TClickRectangle;
  ListTokenLabel = SetUpTextButton(ListTokenRectangle, UIText(TUIText::ListToken), kLightButton, kAccent);
  ListTokenRectangle->OnClick = [this] { GuardedCall([this] { ListTokenRectangleClick(); }); };
  card->addWidget(NoTokensLabel);
  card->addWidget(YouNeedLabel);
  card->addWidget(ListTokenRectangle);
  rows->addWidget(NoListingRectangle);

  TokensHeaderLayout = new QWidget;
  auto* header = new QHBoxLayout(TokensHeaderLayout);
  header->setContentsMargins(0, 0, 0, 0);
  QLabel* idCaption = MakeLabel(nullptr, "ID", kTypeCaption, kSecondary);
  idCaption->setFixedWidth(50);
  header->addWidget(idCaption);
  header->addWidget(MakeLabel(nullptr, UIText(TUIText::TokenName), kTypeCaption, kSecondary), 1);
  rows->addWidget(TokensHeaderLayout);
  TokensLayout = new QWidget;
  FTokenRows = new QVBoxLayout(TokensLayout);
  FTokenRows->setContentsMargins(0, 0, 0, 0);
  FTokenRows->setSpacing(0);
  rows->addWidget(TokensLayout);

  CreateButtonRectangle = new TClickRectangle;
  CreateLabel = SetUpTextButton(CreateButtonRectangle, UIText(TUIText::CreateNewToken), kAccent, kWhite);
  CreateButtonRectangle->OnClick = [] { GuardedCall([] { UI().ShowCreateICO(); }); };
  rows->addWidget(CreateButtonRectangle);

  InformationRectangle = new TRectangle;
  InformationRectangle->FillColor = kLightPanel;
  InformationRectangle->XRadius = InformationRectangle->YRadius = kCardRadius;
  auto* info = new QVBoxLayout(InformationRectangle);
  info->setContentsMargins(16, 16, 16, 16);
  QLabel* informationLabel = WrappedText(UIText(TUIText::Information), kTypeBody, kHeadline);
  info->addWidget(informationLabel);
  info->addWidget(WrappedText(UIText(TUIText::CreateCryptoassetsInNetworkList), kTypeSmall, kSecondary));
  rows->addWidget(InformationRectangle);
  ZeroLayout = new QWidget;
  ZeroLayout->setFixedHeight(20);
  rows->addWidget(ZeroLayout);
  rows->addStretch();
  SetTextWeightMediumAll(
      {DontHaveTokensLabel, CreateLabel, informationLabel, TitleLabel, NoTokensLabel, ListTokenLabel});

  ShowTab(false);
  OnShow = [this] { FormShow(); };
  OnKeyUp = [this](uint16_t& key) { TokenScreenKeyUp(this, key); };
  UpdateTokens();
}

std::vector<TNewTokenFrame*> TZTokensListForm::Rows() const {
  std::vector<TNewTokenFrame*> rows;
  for (int i = 0; i < FTokenRows->count(); ++i)
    if (auto* row = dynamic_cast<TNewTokenFrame*>(FTokenRows->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

void TZTokensListForm::FormShow() {
  SetStatusOnline();
  if (!AppCore().IsDEXReady()) {
    if (FFlagFirstConnection) {
      AppCore().SetDEXReady("Error");
    } else {
      FFlagFirstConnection = true;
    }
  }
  UpdateTokens();
}

void TZTokensListForm::UpdateTokens() {
  FIcos = AppCore().GetOwnedIcos();
  RebuildList();
}

void TZTokensListForm::ShowOnly(std::initializer_list<QWidget*> shown) {
  for (QWidget* part : {static_cast<QWidget*>(TokensImage), static_cast<QWidget*>(DontHaveTokensLabel),
                        static_cast<QWidget*>(ManageTextLabel), static_cast<QWidget*>(TitleLabel),
                        static_cast<QWidget*>(SearchEdit), TokensTypeLayout, static_cast<QWidget*>(Line),
                        static_cast<QWidget*>(NoListingRectangle), TokensHeaderLayout, TokensLayout,
                        static_cast<QWidget*>(CreateButtonRectangle),
                        static_cast<QWidget*>(InformationRectangle), ZeroLayout})
    part->setVisible(std::find(shown.begin(), shown.end(), part) != shown.end());
  ShowDEXNotConfigured();
}

void TZTokensListForm::ShowDEXNotConfigured() {
  // The tab's rows wait for listing states that no DEX will send.
  DEXNotConfiguredLabel->setVisible(FListing && FDEXNotConfigured && TokensTypeLayout->isVisibleTo(this));
  // Nothing can be listed without a DEX.
  ListTokenRectangle->setEnabled(!FDEXNotConfigured);
}

void TZTokensListForm::SetDEXNotConfigured(bool notConfigured) {
  FDEXNotConfigured = notConfigured;
  ShowDEXNotConfigured();
}

void TZTokensListForm::RebuildList() {
  for (TNewTokenFrame* row : Rows()) {
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  const QString search = SearchEdit->text();
  std::vector<TNewTokenFrame*> made;
  for (const Queries::TIco& ico : FIcos) {
    if (!SymbolStartsWith(ico.Symbol, search)) continue;
    auto* row = new TNewTokenFrame(TokensLayout);
    row->setObjectName(QString("TokensListNewItem%1").arg(NameIndex++));
    row->SetIco(ico);
    row->MoreLayout->setVisible(!FListing);
    row->TokenStatusLayout->setVisible(FListing);
    FTokenRows->addWidget(row);
    made.push_back(row);
  }
  ShowRowSeparators(TokensLayout, made);
  if (made.empty() && search.isEmpty()) {
    ShowOnly({TokensImage, DontHaveTokensLabel, ManageTextLabel, CreateButtonRectangle, InformationRectangle,
              ZeroLayout});
  } else if (made.empty()) {
    ShowOnly({TitleLabel, SearchEdit, TokensTypeLayout, Line, CreateButtonRectangle, ZeroLayout});
  } else if (!FListing) {
    ShowOnly({TitleLabel, SearchEdit, TokensTypeLayout, Line, TokensHeaderLayout, TokensLayout,
              CreateButtonRectangle, ZeroLayout});
  } else {
    // The rows wait for their listing states.
    ShowOnly({TitleLabel, SearchEdit, TokensTypeLayout, Line, CreateButtonRectangle, ZeroLayout});
  }
  if (FListing) AppCore().DEXViewListing();
}

void TZTokensListForm::SetTokensStatus(const TDexTokens& tokens) {
  for (TNewTokenFrame* row : Rows())
    for (const TDexToken& entry : tokens)
      if (entry.Token == row->FIco.Symbol) row->SetIcoStatus(entry.Status);
  if (!FListing) return;
  for (TNewTokenFrame* row : Rows()) {
    if (ShownOnListingTab(row->FStatus)) continue;
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  LayoutListingTab();
}

void TZTokensListForm::LayoutListingTab() {
  const std::vector<TNewTokenFrame*> rows = Rows();
  ShowRowSeparators(TokensLayout, rows);
  if (!rows.empty()) {
    ShowOnly({TitleLabel, SearchEdit, TokensTypeLayout, Line, TokensHeaderLayout, TokensLayout,
              CreateButtonRectangle, ZeroLayout});
  } else if (!SearchEdit->text().isEmpty()) {
    ShowOnly({TitleLabel, SearchEdit, TokensTypeLayout, Line, CreateButtonRectangle, ZeroLayout});
  } else {
    ShowOnly({TitleLabel, SearchEdit, TokensTypeLayout, Line, NoListingRectangle, CreateButtonRectangle,
              InformationRectangle, ZeroLayout});
  }
}

void TZTokensListForm::PairsStatus() {
  if (Application().ActiveForm() == this) AppCore().DEXViewListing();
}

void TZTokensListForm::SetStatusOnline() {
  if (!AppCore().IsDEXReady()) AppCore().DEXConnect();
}

void TZTokensListForm::SetStatusOffline() {}

void TZTokensListForm::SetFavoritePair(const TDexPair& pair) { FDexPair = pair; }

void TZTokensListForm::SetFirstConnection() { FFlagFirstConnection = false; }

void TZTokensListForm::ShowTab(bool listing) {
  FListing = listing;
  SetLabelColor(FMyTokensText, listing ? kSecondary : kAccent);
  SetLabelColor(FListingText, listing ? kAccent : kSecondary);
  ShowDEXNotConfigured();
}

void TZTokensListForm::MyTokensLabelClick() {
  ShowTab(false);
  UpdateTokens();
}

void TZTokensListForm::ListingLabelClick() {
  ShowTab(true);
  UpdateTokens();
}

void TZTokensListForm::ListTokenRectangleClick() {
  if (FTokensListBaseFrame == nullptr) FTokensListBaseFrame = new TTokensListBaseFrame(this);
  FTokensListBaseFrame->ShowTokensList(this);
}

void TZTokensListForm::keyReleaseEvent(QKeyEvent* event) {
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { TokenScreenKeyUp(this, key); }))
    TBaseForm::keyReleaseEvent(event);
}

void TZTokensListForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  GuardedCall([] { UI().CheckDEXClosing(); });
  TBaseForm::closeEvent(event);
}

void RegisterZTokensListScreen() {
  RegisterScreen(TScreenSlot::ZTokensList, [] { return new TZTokensListForm; });
}
