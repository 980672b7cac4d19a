/*
 * Lays out a withdraw panel as one column: a header with a back picture, two input fields, six
 * lines of text and a button. The amount, dollar value and percentage are fixed starting texts
 * that nothing here updates. The camera button is the one control given a click handler here, and
 * it opens the notice for features under construction.
 */
#include "Frame.WalletsWithDrawal.h"

#include <QHBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TWalletsWithDrawal::TWalletsWithDrawal(QWidget* parent) : QWidget(parent) {
  Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(10);
  Rectangle1 = new QWidget;
  auto* header = new QHBoxLayout(Rectangle1);
  img1 = new TImagePanel(nullptr, "path_back");
  img1->setFixedSize(24, 24);
  Label17 = MakeLabel(nullptr, {}, kTypeTitle, kHeadline);
  header->addWidget(img1);
  header->addWidget(Label17, 1);
  Column->addWidget(Rectangle1);
  rctnglBackEnter = new QWidget;
  auto* enter = new QVBoxLayout(rctnglBackEnter);
  enter->setContentsMargins(0, 0, 0, 0);
  edtEnter = new QLineEdit;
  Edit1 = new QLineEdit;
  imgPhoto = new TClickRectangle;
  imgPhoto->setFixedSize(40, 40);
  // Colour 0 has zero alpha, so the button shows no background but still takes taps.
  imgPhoto->FillColor = 0;
  auto* camera = new TImagePanel(imgPhoto, "path_share");
  // The 24 picture is centred in the 40 button, (40 - 24) / 2 = 8, and lets taps through to it.
  camera->setGeometry(8, 8, 24, 24);
  camera->setAttribute(Qt::WA_TransparentForMouseEvents);
  imgPhoto->OnClick = [] { UI().ShowUnderConstruction(); };
  auto* address = new QHBoxLayout;
  // The address field takes the spare width while the camera button keeps its fixed size.
  address->addWidget(Edit1, 1);
  address->addWidget(imgPhoto);
  for (QLineEdit* edit : {edtEnter, Edit1}) {
    ApplyAppStyle(edit, "UEditStyle");
    edit->setFixedHeight(48);
  }
  enter->addWidget(edtEnter);
  enter->addLayout(address);
  Column->addWidget(rctnglBackEnter);
  lblGet = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  lblAmount = MakeLabel(nullptr, "0 BTC", kTypeHeadline, kHeadline);
  lblConverter = MakeLabel(nullptr, "$ 0.00", kTypeSmall, kSecondary);
  lblPercent = MakeLabel(nullptr, "0 %", kTypeSmall, kSecondary);
  lblAttention = MakeLabel(nullptr, UIText(TUIText::Attention), kTypeButton, kHeadline);
  // The coin's name is filled in once, at construction, so another coin needs the text set again.
  lblDescription =
      MakeLabel(nullptr, QString::fromStdString(FormatUIText(TUIText::TransferOnlyCoinsToWallet, {"BTC"})),
                kTypeSmall, kSecondary);
  lblDescription->setWordWrap(true);
  for (QLabel* label : {lblGet, lblAmount, lblConverter, lblPercent, lblAttention, lblDescription})
    Column->addWidget(label);
  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, {}, kAccent, kWhite);
  Column->addWidget(Rectangle5);
}
