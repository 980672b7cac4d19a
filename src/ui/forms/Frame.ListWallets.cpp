#include "Frame.ListWallets.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

TWidgetItem2Frame::TWidgetItem2Frame(QWidget* parent) : TClickRectangle(parent) {
  FillColor = kWhite;
  StrokeColor = kStroke;
  XRadius = YRadius = kCardRadius;
  setFixedHeight(kHeight);
  Image1 = new TImagePanel;
  Image1->setFixedSize(40, 40);
  imgBack = new TImagePanel(Image1);
  imgBack->setGeometry(0, 0, 40, 40);
  ImageInCircle = new TImagePanel(Image1);
  ImageInCircle->setGeometry(10, 10, 20, 20);
  Label1 = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  Label2 = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  Rectangle1 = new QWidget(this);
  Rectangle1->hide();
  auto* texts = new QVBoxLayout;
  texts->addWidget(Label1);
  texts->addWidget(Label2);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 8, 12, 8);
  line->addWidget(Image1);
  line->addLayout(texts, 1);
  for (QWidget* child :
       {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TWidgetItem2Frame::SetAmount(const std::string& symbol, long double) {
  FSymbol = symbol;
  Label1->setText("MyWallet");
  Label2->setText(QString::fromStdString(symbol));
}
