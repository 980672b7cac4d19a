#include "UI.WalletsPages.h"

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TNavigationTextBarFrame* MakeWalletsPage(TBaseForm* form, const QString& title, bool action,
                                         QVBoxLayout*& rows) {
  auto* bar = new TNavigationTextBarFrame;
  bar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  bar->LogoPanel->hide();
  bar->Caption->setText(title);
  bar->Caption->setVisible(true);
  bar->ActionButton->setVisible(action);
  bar->ActionButton->OnClick = [] { UI().ShowUnderConstruction(); };
  QVBoxLayout* column = MakeFormPage(form);
  column->addWidget(bar);
  AddControlledScrollBox(form, column, rows, TPageScroll::Both,
                         {kScreenMargin, 10, kScreenMargin, kScreenMargin});
  SetTextWeightMediumAll({bar->Caption});
  return bar;
}

TClickRectangle* MakeCaptionRow(const QString& caption, QLabel*& label, std::function<void()> onClick) {
  auto* row = new TClickRectangle;
  row->FillColor = kLightPanel;
  row->XRadius = row->YRadius = kButtonRadius;
  row->setMinimumHeight(50);
  label = MakeLabel(nullptr, caption, kTypeBody, kHeadline);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* line = new QVBoxLayout(row);
  line->setContentsMargins(16, 10, 16, 10);
  line->addWidget(label);
  row->OnClick = std::move(onClick);
  return row;
}
