/*
 * Builds one co-author row and turns its texts into a TCoautor. The row keeps no values beside its
 * two edits, so GetCoautor and IsExists read them afresh at each call. The clear button does not
 * remove the row itself: it hands the row to FOnRemoveClick, and the owner decides.
 */
#include "Frame.NftCoautor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.StyleObjects.h"

TNftCoautorFrame::TNftCoautorFrame(QWidget* parent) : QWidget(parent) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 10, 0, 0);
  rows->setSpacing(6);
  auto* head = new QHBoxLayout;
  AddressLabel =
      MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::AgentAddress)), kTypeSmall, kSecondary);
  ClearButton = MakeNftRowClearButton();
  ClearButton->OnClick = [this] { ClearButtonClick(); };
  head->addWidget(AddressLabel, 1);
  head->addWidget(ClearButton);
  rows->addLayout(head);
  AddressEdit =
      MakeNftRowEdit(QString::fromStdString(GetUIText(TUIText::EnterAddressOrID)), kMaxAddressLength);
  rows->addWidget(AddressEdit);
  RoyaltyLabel =
      MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::AgentRoyalty)), kTypeSmall, kSecondary);
  rows->addWidget(RoyaltyLabel);
  RoyaltyEdit = MakeDecimalEdit("UEditStyle", 18);
  RoyaltyEdit->setFixedHeight(50);
  SetPromptColor(RoyaltyEdit, kSecondary);
  // The "%" sits inside the edit's right end.
  auto* inside = new QHBoxLayout(RoyaltyEdit);
  inside->setContentsMargins(0, 0, 12, 0);
  RoyaltyPercentLabel = MakeLabel(nullptr, "%", kTypeButton, kSecondary);
  inside->addStretch(1);
  inside->addWidget(RoyaltyPercentLabel);
  // Typed digits stop 30 short of the right end, so that a long royalty does not run under the
  // "%", which ends 12 from it.
  RoyaltyEdit->setTextMargins(0, 0, 30, 0);
  rows->addWidget(RoyaltyEdit);
  RoyaltyPromptLabel = MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::RoyaltyExamples)),
                                 kTypeCaption, kSecondary);
  RoyaltyPromptLabel->setWordWrap(true);
  rows->addWidget(RoyaltyPromptLabel);
}

void TNftCoautorFrame::ClearButtonClick() {
  if (FOnRemoveClick) FOnRemoveClick(this);
}

// FOnRemoveClick stays set; what is emptied is the typed text.
void TNftCoautorFrame::Reset() {
  AddressEdit->clear();
  RoyaltyEdit->clear();
}

// The royalty is trimmed before parsing, so " 5 " gives 5, and an empty edit gives 0.
TCoautor TNftCoautorFrame::GetCoautor() const {
  return {AddressEdit->text().toStdString(), ParseFloatDef(RoyaltyEdit->text().trimmed().toStdString(), 0)};
}

// A royalty typed without an address does not make the row count.
bool TNftCoautorFrame::IsExists() const { return !AddressEdit->text().trimmed().isEmpty(); }
