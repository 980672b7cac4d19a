/*
 * Lays out the wallet settings page: a back row, a title and a scrolling column of setting rows.
 * The rows are made by SettingRow, and a tap on one opens the "under construction" notice, so the
 * switches and values are for display only. SetAmount is the one method that changes what is
 * shown, and the back row is the one that leaves the page.
 */
#include "Form.WalletSettings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kSettingRowHeight = 60;
constexpr uint32_t kSwitchOff = kStroke;

// The look of a switch: a rounded track with its thumb left (off) or right
// (on). It does nothing itself: its row takes the tap.
class TSwitchLook final : public QWidget {
 public:
  TSwitchLook(bool on) : FOn(on) {
    setFixedSize(51, 31);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArgbColor(FOn ? kAccent : kSwitchOff));
    // A radius of half the height turns both ends into half circles.
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setBrush(ArgbColor(kWhite));
    // The thumb keeps 2 clear on each side. In the 51 by 31 track it is 27 wide and starts at 2
    // when off and at 51 - 27 - 2 = 22 when on.
    const int side = height() - 4;
    painter.drawEllipse(FOn ? width() - side - 2 : 2, 2, side, side);
  }

 private:
  // Fixed at construction: there is no setter, so another state needs another widget.
  bool FOn;
};

// A white row 60 high with a stroke, its caption on the left.
TClickRectangle* SettingRow(QBoxLayout* rows, TUIText textNumber, QWidget* right,
                            uint32_t color = kHeadline) {
  auto* row = new TClickRectangle;
  row->FillColor = kWhite;
  row->StrokeColor = kStroke;
  row->setFixedHeight(kSettingRowHeight);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  QLabel* caption = MakeLabel(nullptr, UIText(textNumber), kTypeButton, color);
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A long caption takes a second line of the row rather than being cut.
  caption->setWordWrap(true);
  // The stretch gives the caption all the spare width, which pushes the right-hand widget to the
  // edge.
  line->addWidget(caption, 1);
  // May be null, as in the row for deleting the wallet. The widgets given here let the mouse
  // through, so the row itself gets the tap.
  if (right != nullptr) line->addWidget(right);
  // The default for each row; a caller can replace it through the returned pointer.
  row->OnClick = [] { UI().ShowUnderConstruction(); };
  rows->addWidget(row);
  return row;
}

QLabel* ValueLabel(const char* text) {
  QLabel* label = MakeLabel(nullptr, text, kTypeButton, kSecondary);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

TWalletSettingsForm::TWalletSettingsForm() {
  QVBoxLayout* column = MakeFormPage(this);
  Rectangle8 = new TClickRectangle;
  Rectangle8->FillColor = 0;
  Rectangle8->setFixedHeight(70);
  auto* back = new QHBoxLayout(Rectangle8);
  back->setContentsMargins(14, 0, kScreenMargin, 0);
  auto* arrow = new TPath;
  arrow->Data = KitIcon("back");
  arrow->SetFillColor(kAccent);
  arrow->setFixedSize(20, 20);
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  back->addWidget(arrow);
  Label5 = MakeLabel(nullptr, UIText(TUIText::MenuWallets), kTypeButton, kAccent);
  Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
  back->addWidget(Label5);
  back->addStretch();
  Rectangle8->OnClick = [] { UI().Backward(); };
  column->addWidget(Rectangle8);
  // The screen is opened without naming the wallet: it is titled by what it is.
  NameLabel = MakeLabel(nullptr, UIText(TUIText::Settings), kTypeDisplay, kHeadline);
  NameLabel->setContentsMargins(kScreenMargin, 0, kScreenMargin, 10);
  column->addWidget(NameLabel);

  // Filled in by AddControlledScrollBox, so it must not be used before that call.
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {0, 0, 0, 0});
  rows->setSpacing(0);
  rctnglBackAutoLoad = SettingRow(rows, TUIText::ShowOnMainPage, new TSwitchLook(true));
  // Kept in a field because SetAmount rewrites it; the text here stands until then.
  Text1 = ValueLabel("JXT");
  Rectangle1 = SettingRow(rows, TUIText::Currency, Text1);
  Rectangle2 = SettingRow(rows, TUIText::MarketBalance, ValueLabel("USD"));
  Rectangle3 = SettingRow(rows, TUIText::HideAmount, new TSwitchLook(false));
  Rectangle5 = SettingRow(rows, TUIText::DeleteWallet, nullptr, kDeleteColor);
  // Takes the height left under the rows, which have a fixed height and do not stretch.
  auto* rest = new TRectangle;
  rest->FillColor = kGreyPanel;
  rows->addWidget(rest, 1);
  SetTextWeightMediumAll({NameLabel});
}

// The setting rows from top to bottom, without the back row.
std::vector<TClickRectangle*> TWalletSettingsForm::Controls() const {
  return {rctnglBackAutoLoad, Rectangle1, Rectangle2, Rectangle3, Rectangle5};
}

// Expects a currency symbol, not a number, and puts it in the Currency row.
void TWalletSettingsForm::SetAmount(const std::string& symbol) {
  Text1->setText(QString::fromStdString(symbol));
}

void RegisterWalletSettingsScreen() {
  RegisterScreen(TScreenSlot::WalletSettings, [] { return new TWalletSettingsForm; });
}
