#include "UI.RowList.h"

#include <QVBoxLayout>

TScrollBox* MakeRowList(int spacing) {
  auto* box = new TScrollBox;
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setWidgetResizable(true);
  auto* content = new QWidget;
  content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(spacing);
  rows->addStretch();
  box->setWidget(content);
  return box;
}
