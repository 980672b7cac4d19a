#include "Frame.StorageFileActions.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

constexpr int kEntryIconSize = 32;

TClickRectangle* MakeEntry(const char* iconStyle, TUIText textNumber, QLabel*& label) {
  auto* entry = new TClickRectangle;
  entry->FillColor = kWhite;
  entry->setFixedHeight(TStorageFileActionsFrame::kEntryHeight);
  auto* row = new QHBoxLayout(entry);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  auto* icon = new TImagePanel(nullptr, iconStyle);
  icon->setFixedSize(kEntryIconSize, kEntryIconSize);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(icon);
  label = MakeLabel(nullptr, UIText(textNumber), kTypeBody, kHeadline);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label, 1);
  return entry;
}

}  // namespace

TStorageFileActionsFrame::TStorageFileActionsFrame(QWidget* parent)
    : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  MainRectangle->FillColor = kWhite;
  ClosedBarFrame1 = ClosedBar;
  ClosedBarFrame1->ActionNameLabel->setText(UIText(TUIText::ButtonUpload));
  CopyAddressRectangle = MakeEntry("imagefile", TUIText::LoadPhoto, CopyAddressLabel);
  Line1 = new TRectangle;
  Line1->FillColor = kStroke;
  Line1->setFixedHeight(1);
  Rectangle1 = MakeEntry("otherfile", TUIText::LoadFile, Label1);
  Rows->addWidget(CopyAddressRectangle);
  Rows->addWidget(Line1);
  Rows->addWidget(Rectangle1);
  Rows->addStretch();
}

int TStorageFileActionsFrame::MenuHeight() const {
  // The bar 10 below the top, the entries and the line, 20 below them.
  return 10 + TClosedBarFrame::kHeight + 2 * kEntryHeight + 1 + 20;
}
