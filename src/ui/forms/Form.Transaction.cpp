#include "Form.Transaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Frame.PinnedBar.h"
#include "Lib.Folders.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ChildOfType.h"
#include "UI.DesignTokens.h"
#include "UI.ExplorerLinks.h"
#include "UI.FeatureParts.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.IconNames.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.PlatformServices.h"

namespace {

constexpr uint32_t kTitleColor = kHeadlineDark;
constexpr uint32_t kExplorerFill = kLightPanel;
constexpr int kCopySize = 40;
// A hash, an address or a long amount has no blank to wrap at: it wraps anywhere.
std::string Unbroken(const QLabel* label) {
  return QString(label->text()).remove(kBreakAnywhere).toStdString();
}

// A block of the screen: its texts in a column, `gap` pixels more than they
// need, with a separator line at the bottom.
QWidget* AddBlock(QVBoxLayout* rows, QBoxLayout*& content, int top, int bottom) {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  content = new QHBoxLayout;
  content->setContentsMargins(0, top, 0, bottom);
  content->setSpacing(12);
  column->addLayout(content);
  auto* line = new TRectangle;
  line->FillColor = kStroke;
  line->setFixedHeight(1);
  column->addWidget(line);
  rows->addWidget(block);
  return block;
}

QVBoxLayout* AddTexts(QBoxLayout* content) {
  auto* texts = new QVBoxLayout;
  texts->setSpacing(5);
  content->addLayout(texts, 1);
  return texts;
}

QLabel* AddLabel(QVBoxLayout* texts, TUIText textNumber, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, UIText(textNumber), size, color);
  label->setWordWrap(true);
  texts->addWidget(label);
  return label;
}

TClickRectangle* AddCopyButton(QBoxLayout* content) {
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  button->setFixedSize(kCopySize, kCopySize);
  button->setAccessibleName(IconName("copy"));
  auto* icon = new TPath(button);
  icon->Data = KitIcon("copy");
  icon->SetFillColor(kSecondary);
  icon->setGeometry(8, 8, 24, 24);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  content->addWidget(button, 0, Qt::AlignVCenter);
  return button;
}

}  // namespace

TTransactionForm::TTransactionForm() {
  OnOpenURL = [](const std::string& url) { OpenURL(url); };
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = new TNavigationTextBarFrame;
  NavigationBar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  NavigationBar->ActionButton->hide();
  column->addWidget(NavigationBar);
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both,
                                         {kScreenMargin, 10, kScreenMargin, kScreenMargin});
  rows->setSpacing(0);

  TransactionLabel = MakeLabel(nullptr, UIText(TUIText::Transaction), kTypeDisplay, kTitleColor);
  TransactionLabel->setWordWrap(true);
  rows->addWidget(TransactionLabel);

  QBoxLayout* content = nullptr;
  EnrolledLayout = AddBlock(rows, content, 20, 16);
  glyph2 = new TImagePanel(nullptr, "image_deposit");
  glyph2->setFixedSize(33, 36);
  content->addWidget(glyph2, 0, Qt::AlignVCenter);
  QVBoxLayout* texts = AddTexts(content);
  texts->setSpacing(0);
  // The amount is a figure: it shrinks, then wraps between number and
  // ticker, never inside the number.
  lblAmount = new TFigureLabel({}, kTypeHeadline, kTypeBody);
  SetLabelColor(lblAmount, kTitleColor);
  texts->addWidget(lblAmount);
  lblEnrolled = AddLabel(texts, TUIText::TransactionEnrolled, kTypeButton, kHeadline);
  lblConvert = AddLabel(texts, TUIText::Empty, kTypeBody, kSecondary);
  lblConvert->hide();

  DateTimeLayout = AddBlock(rows, content, 20, 30);
  texts = AddTexts(content);
  DateTimeLabel = AddLabel(texts, TUIText::Date, kTypeButton, kHeadline);
  DateTimeValueLabel = AddLabel(texts, TUIText::Empty, kTypeTitle, kSecondary);

  SenderAddressLayout = AddBlock(rows, content, 20, 28);
  texts = AddTexts(content);
  SenderAddressLabel = AddLabel(texts, TUIText::TransactionSenderAddress, kTypeButton, kHeadline);
  SenderAddressValueText = AddLabel(texts, TUIText::Empty, kTypeButton, kSecondary);
  CopySenderAddressLayout = AddCopyButton(content);
  CopySenderAddressLayout->OnClick = [this] { GuardedCall([this] { CopySenderAddressLayoutClick(); }); };

  TransactionHashLayout = AddBlock(rows, content, 20, 28);
  // Its separator stays hidden: the explorer button follows.
  ChildOfType<TRectangle>(TransactionHashLayout)->hide();
  texts = AddTexts(content);
  TransactionHashLabel = AddLabel(texts, TUIText::TransactionHash, kTypeButton, kHeadline);
  TransactionHashValueText = AddLabel(texts, TUIText::Empty, kTypeButton, kSecondary);
  CopyTransactionHashLayout = AddCopyButton(content);
  CopyTransactionHashLayout->OnClick = [this] { GuardedCall([this] { CopyTransactionHashLayoutClick(); }); };

  ConfirmationsLayout = AddBlock(rows, content, 20, 28);
  texts = AddTexts(content);
  AddLabel(texts, TUIText::Confirmations, kTypeButton, kHeadline);
  AddLabel(texts, TUIText::Empty, kTypeButton, kSecondary);
  ConfirmationsLayout->hide();

  OpenExplorerRectangle = new TClickRectangle;
  OpenExplorerRectangle->FillColor = kExplorerFill;
  OpenExplorerRectangle->XRadius = OpenExplorerRectangle->YRadius = kButtonRadius;
  OpenExplorerRectangle->setFixedHeight(50);
  auto* explorer = new QHBoxLayout(OpenExplorerRectangle);
  explorer->setSpacing(10);
  explorer->addStretch();
  OpenExplorerText = MakeLabel(nullptr, UIText(TUIText::GoToExplorer), kTypeButton, kAccent);
  OpenExplorerText->setAttribute(Qt::WA_TransparentForMouseEvents);
  explorer->addWidget(OpenExplorerText);
  Path3 = new TPath;
  Path3->Data = KitIcon("back");
  Path3->RotationAngle = 180;
  Path3->SetFillColor(kAccent);
  Path3->setFixedSize(16, 16);
  Path3->setAttribute(Qt::WA_TransparentForMouseEvents);
  explorer->addWidget(Path3);
  explorer->addStretch();
  OpenExplorerRectangle->OnClick = [this] { GuardedCall([this] { OpenExplorerRectangleClick(); }); };
  rows->addStretch();
  AddPinnedBar(column, OpenExplorerRectangle);
  SetTextWeightMediumAll({TransactionLabel, lblAmount, OpenExplorerText});
  // Until a transaction is picked its values are dashes and nothing can be
  // copied or opened.
  for (QLabel* value : {static_cast<QLabel*>(lblAmount), DateTimeValueLabel, SenderAddressValueText,
                        TransactionHashValueText})
    value->setText(kNoValue);
  for (QWidget* copy : {CopySenderAddressLayout, CopyTransactionHashLayout}) copy->hide();
  OpenExplorerRectangle->setEnabled(false);
}

void TTransactionForm::setInfoTransactions(const std::string& kind, const std::string& token,
                                           const std::string& amount, const std::string& date,
                                           const std::string& address, const std::string& hash) {
  FToken = token;
  lblAmount->setText(QString::fromStdString(amount));
  DateTimeValueLabel->setText(QString::fromStdString(date));
  SenderAddressValueText->setText(BreakAnywhere(address));
  SenderAddressLayout->setVisible(!address.empty());
  TransactionHashValueText->setText(BreakAnywhere(hash));
  CopySenderAddressLayout->setVisible(!address.empty());
  CopyTransactionHashLayout->setVisible(!hash.empty());
  const bool out = kind == "Out";
  lblEnrolled->setText(UIText(out ? TUIText::TransactionWithdrawn : TUIText::TransactionEnrolled));
  SenderAddressLabel->setText(
      UIText(out ? TUIText::TransactionRecipientAddress : TUIText::TransactionSenderAddress));
  glyph2->StyleLookup = out ? "image_withdraw" : "image_deposit";
  glyph2->update();
  OpenExplorerRectangle->setEnabled(!TransactionExplorerURL(FToken, hash).empty());
}

void TTransactionForm::OpenExplorerRectangleClick() {
  const std::string url = TransactionExplorerURL(FToken, Unbroken(TransactionHashValueText));
  if (!url.empty() && OnOpenURL) OnOpenURL(url);
}

void TTransactionForm::CopySenderAddressLayoutClick() { UI().Copy(Unbroken(SenderAddressValueText)); }

void TTransactionForm::CopyTransactionHashLayoutClick() { UI().Copy(Unbroken(TransactionHashValueText)); }

void RegisterTransactionScreen() {
  RegisterScreen(TScreenSlot::Transaction, [] { return new TTransactionForm; });
}
