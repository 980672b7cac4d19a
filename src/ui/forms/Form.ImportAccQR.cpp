#include "Form.ImportAccQR.h"

#include <QHBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr int kTabHeight = 40;

TClickRectangle* MakeTab(TUIText textNumber) {
  auto* tab = new TClickRectangle;
  tab->FillColor = 0;
  tab->setFixedHeight(kTabHeight);
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  QLabel* caption = MakeLabel(nullptr, UIText(textNumber), kTypeBody, kInactive);
  caption->setAlignment(Qt::AlignCenter);
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(caption);
  return tab;
}

QLabel* CaptionOf(TClickRectangle* tab) { return tab->findChild<QLabel*>(); }

QVBoxLayout* AddPage(QStackedWidget* pages) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(12);
  pages->addWidget(page);
  return column;
}

}  // namespace

TImportAccQRForm::TImportAccQRForm() : TImportAccPage(TUIText::Import) {
  auto* tabs = new QHBoxLayout;
  tabs->setSpacing(0);
  ScanQRTab = MakeTab(TUIText::ScanQR);
  EnterPhraseTab = MakeTab(TUIText::EnterPhraseShort);
  tabs->addWidget(ScanQRTab);
  tabs->addWidget(EnterPhraseTab);
  Rows()->addLayout(tabs);
  TabControl = new QStackedWidget;
  QVBoxLayout* scan = AddPage(TabControl);
  AddQRSteps(scan);
  Picture = AddUnavailablePicture(scan, "ScanQRImage");
  ScanButton = AddUnavailableButton(scan, TUIText::ScanQRCode);
  scan->addStretch();
  QVBoxLayout* phrase = AddPage(TabControl);
  AddText(phrase, TUIText::EnterPassphraseFromAccountCreation);
  PhraseEdit = AddPhraseEntry(phrase, TUIText::Import, ImportButton);
  phrase->addStretch();
  Rows()->addWidget(TabControl);
  Rows()->addStretch();
  ScanQRTab->OnClick = [this] { SelectTab(0); };
  EnterPhraseTab->OnClick = [this] { SelectTab(1); };
  SelectTab(0);
}

void TImportAccQRForm::SelectTab(int tab) {
  TabControl->setCurrentIndex(tab);
  TClickRectangle* const tabs[] = {ScanQRTab, EnterPhraseTab};
  for (int i = 0; i < 2; ++i) {
    QLabel* caption = CaptionOf(tabs[i]);
    SetLabelColor(caption, i == tab ? kAccent : kInactive);
    QFont font = caption->font();
    font.setWeight(i == tab ? QFont::Medium : QFont::Normal);
    caption->setFont(font);
  }
}

void RegisterImportAccQRScreen() {
  RegisterScreen(TScreenSlot::ImportAccQR, [] { return new TImportAccQRForm; });
}
