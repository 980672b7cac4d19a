#include "UI.GameParts.h"
#include "UI.ControlNames.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"
#include "UI.WalletImages.h"

namespace {

constexpr int kGameHeaderHeight = 56;
constexpr int kGameStakeHeight = 46;

}  // namespace

TGameHeader AddGameHeader(QBoxLayout* column, const QString& title, std::function<void()> onExit) {
  TGameHeader parts{new TRectangle, nullptr, new TClickRectangle};
  parts.Header->FillColor = kBlack;
  parts.Header->setFixedHeight(kGameHeaderHeight);
  auto* line = new QHBoxLayout(parts.Header);
  line->setContentsMargins(kScreenMargin, 0, 10, 0);
  parts.Title = MakeLabel(nullptr, title, kTypeTitle, kWhite);
  SetTextWeightMedium(parts.Title);
  line->addWidget(parts.Title, 1);
  parts.Exit->FillColor = 0;
  parts.Exit->setFixedSize(40, 40);
  auto* inside = new QHBoxLayout(parts.Exit);
  inside->setContentsMargins(8, 8, 8, 8);
  auto* cross = new TPath;
  cross->Data = KitIcon("close");
  cross->SetFillColor(kWhite);
  cross->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(cross);
  parts.Exit->setAccessibleName(UIText(TUIText::Exit));
  parts.Exit->OnClick = std::move(onExit);
  line->addWidget(parts.Exit);
  column->addWidget(parts.Header);
  return parts;
}

TGameStake AddGameStake(QBoxLayout* rows, uint32_t textColor) {
  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  TGameStake stake{new QLineEdit, new TKitChoice};
  stake.Edit->setFixedHeight(kGameStakeHeight);
  stake.Edit->setMaxLength(24);
  SetPrompt(stake.Edit, UIText(TUIText::EnterAmount));
  stake.Edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  ApplyAppStyle(stake.Edit, "UEditStyle");
  QPalette palette = stake.Edit->palette();
  palette.setColor(QPalette::Text, ArgbColor(textColor));
  stake.Edit->setPalette(palette);
  line->addWidget(stake.Edit, 1);
  for (const char* symbol : kGameCurrencies) stake.Currency->addItem(TokenLogo(symbol), symbol);
  stake.Currency->setFixedHeight(kGameStakeHeight);
  stake.Currency->setAccessibleName(UIText(TUIText::Currency));
  line->addWidget(stake.Currency);
  rows->addLayout(line);
  return stake;
}

bool GameAvailable(const char* uri) { return AppCore().IsContractRegistered(uri); }

std::string GameBetHint(const TGameBet& bet) {
  if (!bet.Available) return GetUIText(TUIText::NotOnThisNetwork);
  if (!(bet.Stake > 0)) return GetUIText(TUIText::TypeStakeToPlay);
  if (!bet.SideChosen) return GetUIText(TUIText::ChooseHeadsOrTails);
  if (bet.Stake < bet.MinBet) return FormatUIText(TUIText::MinimumBet, {bet.MinBetText});
  if (bet.Stake > bet.Balance) return GetUIText(TUIText::InsufficientFunds);
  return {};
}

QLabel* AddGameBetHint(QBoxLayout* rows) {
  QLabel* hint = MakeLabel(nullptr, {}, kTypeSmall, kGameGold);
  hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  hint->setWordWrap(true);
  // Room for two lines whatever it says, so that the throw above it never
  // moves under the player's finger as the reason comes and goes.
  hint->setMinimumHeight(2 * QFontMetrics(hint->font()).lineSpacing());
  rows->addWidget(hint);
  return hint;
}

void ShowGameBetHint(QLabel* hint, const std::string& text) { hint->setText(QString::fromStdString(text)); }
