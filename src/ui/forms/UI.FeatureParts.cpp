#include "UI.FeatureParts.h"
#include "UI.ControlNames.h"

#include <QVBoxLayout>

#include "Frame.ClosedBar.h"
#include "Frame.PageState.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.KitLabel.h"

QLabel* AddWrappedLabel(QBoxLayout* rows, const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setWordWrap(true);
  rows->addWidget(label);
  return label;
}

TScrollBox* MakeClearScrollBox(QVBoxLayout*& rows, int left, int top, int right, int bottom) {
  TScrollBox* box = MakeVertScrollBox(rows, left, top, right, bottom);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->viewport()->setAutoFillBackground(false);
  box->widget()->setAutoFillBackground(false);
  return box;
}

QVBoxLayout* MakeFormPage(TBaseForm* form, std::optional<uint32_t> color) {
  form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  if (color) SetWindowColor(form, *color);
  return MakePageColumn(form);
}

namespace {

TScrollBox* AddPageScroll(TScrollBox*& controlled, QVBoxLayout* column, QVBoxLayout*& rows, TPageScroll kind,
                          QMargins margins) {
  const int left = margins.left(), top = margins.top(), right = margins.right(), bottom = margins.bottom();
  TScrollBox* box = kind == TPageScroll::Clear ? MakeClearScrollBox(rows, left, top, right, bottom)
                                               : MakeVertScrollBox(rows, left, top, right, bottom);
  if (kind == TPageScroll::Vertical) box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controlled = box;
  column->addWidget(box, 1);
  return box;
}

}  // namespace

TScrollBox* AddControlledScrollBox(TBaseForm* form, QVBoxLayout* column, QVBoxLayout*& rows, TPageScroll kind,
                                   QMargins margins) {
  return AddPageScroll(form->ControlledScrollBox, column, rows, kind, margins);
}

TScrollBox* AddControlledScrollBox(TBaseFrame* frame, QVBoxLayout* column, QVBoxLayout*& rows,
                                   TPageScroll kind, QMargins margins) {
  return AddPageScroll(frame->ControlledScrollBox, column, rows, kind, margins);
}

TActionsNavigationBarFrame* AddActionsBar(QBoxLayout* column, const std::string& logoStyle) {
  auto* bar = new TActionsNavigationBarFrame;
  bar->setFixedHeight(TNavigationBarFrame::kHeight);
  bar->LogoPanel->StyleLookup = logoStyle;
  column->addWidget(bar);
  return bar;
}

TClickRectangle* MakeHeaderTextButton(TUIText textNumber) {
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  auto* layout = new QVBoxLayout(button);
  layout->setContentsMargins(0, 0, 0, 0);
  QLabel* label = MakeLabel(nullptr, UIText(textNumber), kTypeButton, kAccent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(label);
  return button;
}

QVBoxLayout* MakeClosedBarPage(QWidget* panel, const QString& caption, TClosedBarFrame*& bar,
                               std::function<void()> onClose) {
  panel->setAutoFillBackground(true);
  SetWindowColor(panel, kWhite);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, kScreenMargin);
  column->setSpacing(12);
  bar = new TClosedBarFrame;
  bar->ActionNameLabel->setText(caption);
  bar->BackButton->OnClick = std::move(onClose);
  column->addWidget(bar);
  return column;
}

QVBoxLayout* AddButtonColumn(QVBoxLayout* column) {
  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  buttons->setSpacing(12);
  column->addLayout(buttons);
  return buttons;
}

QVBoxLayout* AddLoadingAndContent(QBoxLayout* rows, int spacing, TLoadingStateFrame*& loading,
                                  QWidget*& content) {
  loading = new TLoadingStateFrame;
  loading->setProperty("ztRole", "loading");
  rows->addWidget(loading);
  content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  rows->addWidget(content);
  return column;
}

QLineEdit* MakeSearchEdit() {
  auto* edit = new QLineEdit;
  SetPrompt(edit, UIText(TUIText::Search));
  SetWidgetFontSize(edit, kTypeButton);
  edit->setFixedHeight(44);
  ApplyAppStyle(edit, "USearchEditStyle");
  return edit;
}
