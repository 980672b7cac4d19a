#include "UI.TokenScreens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"
#include "UI.PinnedAction.h"
#include "UI.Rectangle.h"
#include "UI.WalletImages.h"

TActionsNavigationBarFrame* AddTokenNavigationBar(QBoxLayout* column) {
  auto* bar = new TActionsNavigationBarFrame;
  bar->setFixedHeight(TNavigationBarFrame::kHeight);
  bar->LogoPanel->StyleLookup = "logo_listing";
  bar->LogoPanel->show();
  bar->Caption->hide();
  bar->ToolButton2->OnClick = [bar] { GuardedCall([bar] { CloseTokenScreens(bar); }); };
  column->addWidget(bar);
  return bar;
}

void CloseTokenScreens(QWidget* form) {
  ClearFormFocus(form);
  UI().Cancel();
  UI().SetFirstConnection();
  AppCore().DEXDisconnect();
}

bool TokenEditHasFocus(const QWidget* form) {
  const QWidget* focus = form->focusWidget();
  return focus != nullptr && focus->hasFocus() && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

bool TokenScreenBackspaceReleased(const QKeyEvent* event, const std::function<void(uint16_t&)>& keyUp) {
  if (event->key() != Qt::Key_Backspace || event->isAutoRepeat()) return false;
  uint16_t key = kTokenBackspaceKey;
  GuardedCall([&] { keyUp(key); });
  return true;
}

bool IsTokenScreenMenuKey(const QWidget* form, uint16_t key) {
  return key == kHardwareBackKey || (key == kTokenBackspaceKey && !TokenEditHasFocus(form));
}

void TokenScreenKeyUp(QWidget* form, uint16_t& key, const std::function<void()>& beforeMenu) {
  if (!IsTokenScreenMenuKey(form, key)) return;
  key = 0;
  if (beforeMenu) beforeMenu();
  UI().ShowMenu();
  UI().SetFirstConnection();
  AppCore().DEXDisconnect();
}

void AddTokenTitle(QBoxLayout* row, int side, TImagePanel*& emblem, QLabel*& symbol, QLabel*& name) {
  emblem = new TImagePanel;
  emblem->setFixedSize(side, side);
  row->addWidget(emblem);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // A symbol is drawn smaller before it would be cut.
  symbol = MakeFigure(nullptr, {}, kTypeBody, kHeadline);
  SetTextWeightMedium(symbol);
  name = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  texts->addStretch();
  texts->addWidget(symbol);
  texts->addWidget(name);
  texts->addStretch();
  row->addLayout(texts, 1);
}

void AddLargeTokenTitle(QBoxLayout* row, TImagePanel*& emblem, QLabel*& symbol, QLabel*& name) {
  constexpr int kEmblemSide = 64;
  AddTokenTitle(row, kEmblemSide, emblem, symbol, name);
  SetTokenSymbolSize(symbol, kLargeTokenSymbol);
  SetWidgetFontSize(name, kTypeSmall);
}

void SetTokenSymbolSize(QLabel* symbol, qreal size) {
  static_cast<TFigureLabel*>(symbol)->SetSizes(size, kTypeFloor);
  symbol->updateGeometry();
}

namespace {

// Turns a caption while its button is held down.
class TPressedText : public QObject {
 public:
  TPressedText(QWidget* button, QLabel* caption) : QObject(button), FCaption(caption) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      SetLabelColor(FCaption, kAccentPressedText);
    else if (event->type() == QEvent::MouseButtonRelease)
      SetLabelColor(FCaption, kAccent);
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel* FCaption;
};

}  // namespace

void ShowPressedText(TClickRectangle* button, QLabel* caption) {
  button->installEventFilter(new TPressedText(button, caption));
}

TTokenPairPage MakeTokenPairPage(TBaseForm* form, TClickRectangle* action, std::function<void()> beforeBack) {
  TTokenPairPage page{};
  QVBoxLayout* column = MakeFormPage(form, kWhite);
  page.Bar = AddTokenNavigationBar(column);
  page.Bar->BackButton->OnClick = [bar = page.Bar, beforeBack = std::move(beforeBack)] {
    GuardedCall([&] {
      beforeBack();
      bar->BackButtonClick();
    });
  };
  page.Scroll = AddControlledScrollBox(form, column, page.Rows, TPageScroll::Vertical,
                                       {kScreenMargin, 10, kScreenMargin, kScreenMargin});
  page.Rows->setSpacing(16);
  auto* title = new QHBoxLayout;
  AddLargeTokenTitle(title, page.Emblem, page.Symbol, page.Name);
  page.Rows->addLayout(title);
  // The action stays in its own bar: the list scrolls above it, never under it.
  page.ActionBar = PinActions(column, action);
  return page;
}

QLabel* AddCentredText(QBoxLayout* column, const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  column->addWidget(label);
  return label;
}

void ShowTokenTitle(const std::string& tokenSymbol, const std::string& tokenName, TImagePanel* emblem,
                    QLabel* symbol, QLabel* name) {
  symbol->setText(QString::fromStdString(tokenSymbol));
  name->setText(QString::fromStdString(tokenName));
  emblem->StyleLookup = TokenEmblemName(tokenSymbol);
  emblem->update();
}

std::string TokenEmblemName(const std::string& symbol) {
  return ResourceNameOrDefault("wallet_emblem_" + symbol, "wallet_emblem_JXT");
}

QString ListingStateText(int32_t status) {
  switch (status) {
    case 0: return UIText(TUIText::Waiting);
    case 1: return UIText(TUIText::Listed);
    case 2: return UIText(TUIText::Removed);
    case 3: return UIText(TUIText::Unlisted);
    case 4: return UIText(TUIText::Rejected);
    case 5: return UIText(TUIText::Closing);
    default: return UIText(TUIText::New);
  }
}

uint32_t ListingStateColor(int32_t status) {
  switch (status) {
    case 0:
    case 5: return kConnecting;
    case 1:
    case 3: return kListed;
    case 2:
    case 4: return kFall;
    default: return kAccent;
  }
}

QHBoxLayout* MakeListingStateRow(TRectangle*& dot, QLabel*& label) {
  constexpr int dotSide = 10;
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  dot = new TRectangle;
  dot->setFixedSize(dotSide, dotSide);
  dot->XRadius = dot->YRadius = dotSide / 2.0;
  label = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  SetTextWeightMedium(label);
  row->addWidget(dot);
  row->addWidget(label, 1);
  return row;
}

void CheckTokenScreenDEXStatus() {
  if (AppCore().IsDEXReady())
    AppCore().DEXConnect();
  else
    AppCore().SetDEXReady("Error");
}

namespace {

// How strongly an entry's state speaks for the token (0: not at all).
int ListingStateWeight(int32_t status) {
  switch (status) {
    case 0:
    case 5: return 4;
    case 1: return 3;
    case 3: return 2;
    case 2:
    case 4: return 1;
    default: return 0;
  }
}

}  // namespace

int32_t OverallListingState(const TDexTokens& tokens, const std::string& symbol) {
  int32_t state = kNewListingState;
  for (const TDexToken& entry : tokens) {
    const int weight = ListingStateWeight(entry.Status);
    if (entry.Token == symbol && weight > 0 && weight >= ListingStateWeight(state)) state = entry.Status;
  }
  return state;
}

void ShowOverallListingState(int32_t status, QLabel* label, TRectangle* dot) {
  const uint32_t color = ListingStateWeight(status) > 0 ? ListingStateColor(status) : kHeadline;
  label->setText(ListingStateText(status));
  SetLabelColor(label, color);
  dot->FillColor = color;
  dot->update();
}

bool SymbolStartsWith(const std::string& symbol, const QString& prefix) {
  return QString::fromStdString(symbol).startsWith(prefix, Qt::CaseInsensitive);
}

uint8_t PairRowCorners(size_t index, size_t count) {
  uint8_t corners = 0;
  if (index == 0) corners |= kCornerTopLeft | kCornerTopRight;
  if (index + 1 == count) corners |= kCornerBottomLeft | kCornerBottomRight;
  return corners;
}
