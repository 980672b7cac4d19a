#include "UI.WalletsPages.h"

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TNavigationTextBarFrame* MakeWalletsPage(TBaseForm* form, const QString& title, bool action, QVBoxLayout*& rows) {
  form->setWindowTitle("Zentalor");
  form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  auto* bar = new TNavigationTextBarFrame;
  bar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  bar->LogoPanel->hide();
  bar->Caption->setText(title);
  bar->Caption->setVisible(true);
  bar->ActionButton->setVisible(action);
  bar->ActionButton->OnClick = [] { UI().ShowUnderConstruction(); };
  TScrollBox* box = MakeVertScrollBox(rows, kScreenMargin, 10, kScreenMargin, kScreenMargin);
  form->ControlledScrollBox = box;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bar);
  column->addWidget(box, 1);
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
