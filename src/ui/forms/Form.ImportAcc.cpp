#include "Form.ImportAcc.h"

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

// A card with a title and its description that opens a page.
TClickRectangle* AddCard(QVBoxLayout* column, TUIText title, TUIText description,
                         std::function<void()> open) {
  auto* card = new TClickRectangle;
  card->StrokeColor = kStroke;
  card->XRadius = card->YRadius = kButtonRadius;
  auto* texts = new QVBoxLayout(card);
  texts->setContentsMargins(16, 12, 16, 12);
  SetTextWeightMedium(AddTextLabel(texts, title, kTypeButton, kHeadline));
  AddTextLabel(texts, description, kTypeBody, kSecondary);
  for (QWidget* label : card->findChildren<QWidget*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  card->OnClick = std::move(open);
  column->addWidget(card);
  return card;
}

}  // namespace

TImportAccForm::TImportAccForm() : TImportAccPage(TUIText::Import) {
  // This page's back button carries the layout's own caption.
  NavigationBar->BackButton->Text->setText(UIText(TUIText::Back));
  ScanQRRectangle =
      AddCard(Rows(), TUIText::ScanQRCode, TUIText::ImportBySmartphone, [] { UI().ShowImportAccScanQR(); });
  EnterPhraseRectangle = AddCard(Rows(), TUIText::EnterPhrase, TUIText::EnterPassphraseOf15Words,
                                 [] { UI().ShowImportAccEnterPhrase(); });
  Rows()->addStretch();
}

void RegisterImportAccScreen() {
  RegisterScreen(TScreenSlot::ImportAcc, [] { return new TImportAccForm; });
}
