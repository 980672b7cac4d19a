#include "Form.ImportQVX4.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

// A check box with its text beside it, added to `column`.
QCheckBox* AddAgreement(QBoxLayout* column, QWidget* text) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 10, 0, 10);
  auto* box = new QCheckBox;
  ApplyAppStyle(box, "CheckBoxStyle");
  layout->addWidget(box, 0, Qt::AlignTop);
  layout->addWidget(text, 1);
  column->addWidget(row);
  NameAfter(box, text);
  return box;
}

}  // namespace

TImportQVX4Form::TImportQVX4Form() : Page(MakeImportQVXPage(this, false)) {
  QVBoxLayout* rows = Page.Rows;
  TextHeaderLabel5 = AddTextLabel(rows, TUIText::ConfirmImport, kTypeDisplay, kHeadline);
  MainTextLabel7 = AddTextLabel(rows, TUIText::ImportQVXAgreeRules, kTypeBody, kSecondary);
  auto* agreements = new QVBoxLayout;
  IAgreeLabel1 = MakeLabel(nullptr, UIText(TUIText::ImportQVXAcceptRules), kTypeSmall, kHeadline);
  IAgreeLabel1->setWordWrap(true);
  IAgreeBox1 = AddAgreement(agreements, IAgreeLabel1);
  TextFrame1 = MakeLinkText(TUIText::ReadAndAgreeTokenImportPolicyLinked);
  IAgreeBox2 = AddAgreement(agreements, TextFrame1);
  rows->addLayout(agreements);
  rows->addStretch();
  StartWorkRectangle = new TWaitButton(UIText(TUIText::ConfirmConsent));
  StartWorkRectangle->OnClick = [this] { GuardedCall([this] { StartWorkLabelClick(); }); };
  rows->addWidget(StartWorkRectangle);
  Label3 = AddLinkButton(rows, TUIText::ButtonCancel, [] { UI().Cancel(); });
  SetTextWeightMediumAll({TextHeaderLabel5, StartWorkRectangle->Label});
  for (QCheckBox* box : {IAgreeBox1, IAgreeBox2})
    QObject::connect(box, &QCheckBox::toggled, this, [this] { UpdateStartWork(); });
  UpdateStartWork();
  OnShow = [this] { ShowWait(false); };
}

void TImportQVX4Form::UpdateStartWork() {
  StartWorkRectangle->setEnabled(IAgreeBox1->isChecked() && IAgreeBox2->isChecked());
}

void TImportQVX4Form::ShowWait(bool wait) {
  // The button keeps its own state: it takes clicks only with both ticks.
  ShowPageWait(Page, StartWorkRectangle, wait);
}

void TImportQVX4Form::StartWorkLabelClick() {
  AppCore().ImportTokenStart();
  ShowWait(true);
}

void RegisterImportQVX4Screen() {
  RegisterScreen(TScreenSlot::ImportQVX4, [] { return new TImportQVX4Form; });
}
