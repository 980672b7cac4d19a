#include "Frame.ZToken.TokensList.h"

#include "App.Intf.h"
#include "Frame.PageState.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.TokenScreens.h"

TTokensListFrame::TTokensListFrame(QWidget* parent) : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::ChooseTokenToList));
  SetTextWeightMedium(ClosedBar->ActionNameLabel);
  SearchEdit = new QLineEdit;
  SetPrompt(SearchEdit, UIText(TUIText::Search));
  SearchEdit->setFixedHeight(44);
  SetWidgetFontSize(SearchEdit, kTypeBody);
  ApplyAppStyle(SearchEdit, "EditstyleDEXExchange");
  QObject::connect(SearchEdit, &QLineEdit::textChanged, this,
                   [this](const QString& text) { GuardedCall([&] { FilterRows(text); }); });
  Rows->addSpacing(10);
  Rows->addWidget(SearchEdit);
  Rows->addSpacing(10);
  TokensLayout = new QWidget;
  TokensLayout->setProperty("ztRole", "list");
  FTokenRows = new QVBoxLayout(TokensLayout);
  FTokenRows->setContentsMargins(0, 0, 0, 0);
  FTokenRows->setSpacing(0);
  Rows->addWidget(TokensLayout);
  NoTokensFrame = new TEmptyStateFrame("star", UIText(TUIText::NoTokensYet));
  NoTokensFrame->hide();
  Rows->addWidget(NoTokensFrame);
  Rows->addStretch();
}

std::vector<TTokenFrameForFrame*> TTokensListFrame::TokenRows() const {
  std::vector<TTokenFrameForFrame*> rows;
  for (int i = 0; i < FTokenRows->count(); ++i)
    if (auto* row = dynamic_cast<TTokenFrameForFrame*>(FTokenRows->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

void TTokensListFrame::CreateListIco() {
  FlagCheck = false;
  FIcos = AppCore().GetOwnedIcos();
  for (TTokenFrameForFrame* row : TokenRows()) {
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  for (const Queries::TIco& ico : FIcos) {
    auto* row = new TTokenFrameForFrame(TokensLayout);
    row->setObjectName(QString("TokensListFrameItem%1").arg(NameIndex++));
    row->SetIco(ico);
    row->OnClick = [this, row] {
      FIco = row->FIco;
      FlagCheck = true;
      if (OnChoose) OnChoose();
    };
    FTokenRows->addWidget(row);
  }
  FilterRows(SearchEdit->text());
}

void TTokensListFrame::FilterRows(const QString& text) {
  std::vector<TTokenFrameForFrame*> shown;
  for (TTokenFrameForFrame* row : TokenRows()) {
    const bool match = SymbolStartsWith(row->FIco.Symbol, text);
    row->setVisible(match);
    if (match) shown.push_back(row);
  }
  ShowRowSeparators(TokensLayout, shown);
  NoTokensFrame->SetLine(UIText(FIcos.empty() ? TUIText::NoTokensYet : TUIText::DataNotFound));
  NoTokensFrame->setVisible(shown.empty());
}
