#include "Frame.FileItem.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "UI.AccountFields.h"
#include "UI.ControlNames.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.Resources.h"

namespace {

constexpr int kFileIconSize = 36;
constexpr uint32_t kRowStroke = kFileRowStroke;
// The blank, the bullet operator and the blank between the size and the date.
const QString kSizeDateSeparator = QStringLiteral(" \u2219 ");

}  // namespace

TFileItemFrame::TFileItemFrame(QWidget* parent) : TKitButton(parent) {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  setFixedHeight(kHeight);
  Rectangle1 = new TRectangle(this);
  Rectangle1->FillColor = kWhite;
  Rectangle1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Layout1 = new QWidget(Rectangle1);
  auto* row = new QHBoxLayout(Layout1);
  row->setContentsMargins(kScreenMargin, 8, kScreenMargin, 8);
  row->setSpacing(12);
  Image1 = new TImagePanel;
  Image1->setFixedSize(kFileIconSize, kFileIconSize);
  row->addWidget(Image1, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  Label1 = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  Label2 = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  texts->addWidget(Label1);
  texts->addWidget(Label2);
  row->addLayout(texts, 1);
  Divider = new TRectangle(this);
  Divider->FillColor = kRowStroke;
  Divider->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetDisableDisappearRecursive(this);
}

void TFileItemFrame::SetFileItem(const Queries::TFileItem& file) {
  TagString = QString::fromStdString(file.FileName);
  Label2->setText(QString::fromStdString(FormatFileSize(BytesToKB(file.FileSize))) + kSizeDateSeparator +
                  QString::fromStdString(DateTimeToStr(file.CreationTime)));
  Image1->StyleLookup = TResourcesForm::GetFileImageStyle(file.FileName, false);
  Image1->update();
  Label1Resized();
}

void TFileItemFrame::SetDividerVisible(bool visible) { Divider->setVisible(visible); }

void TFileItemFrame::Label1Resized() {
  // Before the first layout the label has no width of its own yet.
  const int width =
      Label1->width() > 0 ? Label1->width() : this->width() - 2 * kScreenMargin - kFileIconSize - 12;
  Label1->setText(EllipsisText(TagString, width - 20, Label1->font(), 12, 6));
}

void TFileItemFrame::resizeEvent(QResizeEvent*) {
  Rectangle1->setGeometry(rect());
  Layout1->setGeometry(Rectangle1->rect());
  Divider->setGeometry(kScreenMargin, height() - 1, std::max(0, width() - 2 * kScreenMargin), 1);
  Layout1->layout()->activate();
  Label1Resized();
}

void TFileItemFrame::mousePressEvent(QMouseEvent* event) {
  TKitButton::mousePressEvent(event);
  if (OnMouseDown) OnMouseDown(this, Rectangle1->mapFrom(this, event->position()));
}

void TFileItemFrame::mouseReleaseEvent(QMouseEvent*) {
  // The list has given the click already (or the press became a scroll).
  EndPress();
  if (OnMouseUp) OnMouseUp(this);
}

TFileSearchEdit::TFileSearchEdit(QWidget* parent) : QLineEdit(parent) {
  SetPrompt(this, UIText(TUIText::Search));
  SetWidgetFontSize(this, kTypeBody);
  ApplyAppStyle(this, "USearchEditStyle");
  setTextMargins(0, 0, kClearWidth, 0);
  ClearButton = new TToolButton(this);
  ClearButton->Image->StyleLookup = "path_close";
  ClearButton->Image->PathColor = kSecondary;
  ClearButton->UseScale = false;
  ClearButton->OnClick = [this] { clear(); };
  ClearButton->hide();
  QObject::connect(this, &QLineEdit::textChanged, this,
                   [this](const QString& text) { ClearButton->setVisible(!text.isEmpty()); });
}

void TFileSearchEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  ClearButton->setGeometry(width() - kClearWidth, 0, kClearWidth, height());
}

QString FileSearchText(const Queries::TFileItem& file) {
  return QString::fromStdString(file.FileName + file.Description).toUpper();
}

bool FileMatches(const Queries::TFileItem& file, const QString& upperSearch) {
  return upperSearch.isEmpty() || FileSearchText(file).contains(upperSearch);
}
