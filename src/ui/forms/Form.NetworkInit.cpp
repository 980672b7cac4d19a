/*
 * Builds a column of buttons and binds each to a handler that makes its requests through the core.
 * Apart from the file explorer's, the buttons come from AddButton, which pairs each with a status
 * line and runs its handler through SendFromButton inside GuardedCall. The contract buttons share
 * one handler, which finds its row in kContracts by number. The button number is the key that ties
 * together the object name, the maps and the contract table, so it must be unique on the page.
 */
#include "Form.NetworkInit.h"

#include <QDate>
#include <QVBoxLayout>
#include <array>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"
#include "UI.SendingButton.h"

namespace {

// Number is both the button's number and the key AddContractClick searches by. A number used twice
// would send both contracts on one click and leave only the later button in the map.
struct TContractRow {
  int Number;
  // What the button calls the contract.
  const char* Caption;
  const char* Name;
  const char* URI;
};

// The system contracts, in the order of the page.
constexpr std::array<TContractRow, 10> kContracts{{
    {4, "payments", "payments", "system://payments"},
    {9, "treasury", "Treasury", "system://treasury"},
    {8, "referral", "referral", "system://epic.referral"},
    {10, "payments/zentalorlab", "Zentalor Lab", "system://payments/zentalorlab"},
    {2, "lotto649", "Lotto 6/49", "system://epic.lotto649"},
    {5, "duzividudever", "Free DadorUzid", "system://epic.duzividudever"},
    {6, "dadoruzid", "DadorUzid", "system://epic.dadoruzid"},
    {7, "zorizodur", "7Plus", "system://epic.zorizodur"},
    // The games of the products screen, which refuse every stake without them.
    {16, "coin games", "Heads and Tails", "system://coin.games"},
    {17, "dice games", "Dice", "system://dice.games"},
}};

// The local calendar date as a date-time without time of day.
TDateTime Today() { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

}  // namespace

TNetworkInitForm::TNetworkInitForm() {
  QVBoxLayout* column = MakePageColumn(this);
  NavigationBar = AddCaptionBar(column, UIText(TUIText::NetworkInit));

  VertScrollBox = new TScrollBox;
  VertScrollBox->setFrameShape(QFrame::NoFrame);
  VertScrollBox->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(kSpaceScreen, kSpaceMedium, kSpaceScreen, kSpaceMedium);
  rows->setSpacing(kSpaceSmall);
  auto* explorer = new TClickRectangle;
  StyleTextButton(explorer, UIText(TUIText::FileExplorer), TButtonRole::Secondary);
  explorer->setObjectName("Button13");
  explorer->OnClick = [this] { GuardedCall([this] { Button13Click(); }); };
  rows->addWidget(explorer);
  // This button opens a screen and sends nothing, so it has no status line: Button(13) works, but
  // Status(13) throws because the map has no such key.
  FButtons[13] = explorer;
  AddButton(rows, 1, UIText(TUIText::CreateTokensJXTQVX), [this] { Button1Click(); });
  for (const TContractRow& row : kContracts) {
    TClickRectangle* button = AddButton(
        rows, row.Number, QString::fromStdString(FormatUIText(TUIText::CreateContractOf, {row.Caption})),
        [this, number = row.Number] { AddContractClick(number); });
    // The contract is named as the chain spells it, in every language.
    MarkKitPiece(button, TKitPiece::Data);
  }
  Memo1 = new QPlainTextEdit;
  Memo1->setFixedHeight(100);
  rows->addWidget(Memo1);
  AddButton(rows, 3, UIText(TUIText::StoreTextMessage), [this] { Button3Click(); });
  AddButton(rows, 11, UIText(TUIText::MineNubx), [this] { Button11Click(); });
  AddButton(rows, 12, UIText(TUIText::Fix1), [this] { Button12Click(); });
  AddButton(rows, 14, UIText(TUIText::BurnQVX), [this] { Button14Click(); });
  AddButton(rows, 15, UIText(TUIText::CreateQVXWalletForAllAccounts), [this] { Button15Click(); });
  rows->addStretch();
  VertScrollBox->setWidget(content);
  column->addWidget(VertScrollBox, 1);
  ControlledScrollBox = VertScrollBox;
}

TClickRectangle* TNetworkInitForm::AddButton(QVBoxLayout* column, int number, const QString& caption,
                                             std::function<void()> handler) {
  auto* button = new TClickRectangle;
  StyleTextButton(button, caption, TButtonRole::Secondary);
  button->setObjectName(QString("Button%1").arg(number));
  QLabel* status = MakeSendingStatus();
  // The handler is moved into the click's closure and lives as long as the button keeps it. The
  // button and status pointers are captured as they are, and both widgets join the same column
  // below.
  button->OnClick = [button, status, handler = std::move(handler)] {
    GuardedCall([&] { SendFromButton(button, status, handler); });
  };
  column->addWidget(button);
  column->addWidget(status);
  FButtons[number] = button;
  FStatuses[number] = status;
  return button;
}

void TNetworkInitForm::Button13Click() { UI().ShowFileExplorer(); }

void TNetworkInitForm::Button1Click() {
  // Read once, so that all three requests carry the same date even if midnight passes between
  // them. The second one ends 1000 days after it starts.
  const TDateTime today = Today();
  IAppCore& core = AppCore();
  core.DoCrowdsale("Zentalor coin", "Zentalor coin", "JXT", 10, 0, 0, today, today, 1, 1, 0);
  core.DoCrowdsale("Vasqen token", "Vasqen token", "QVX", 7, 10000000000, 0, today, today + 1000, 0.0045L, 1,
                   0);
  core.DoCrowdsale("Zentalor USD", "Zentalor USD", "NUBX", 4, 0, 0, today, today, 1, 1, 0);
}

void TNetworkInitForm::AddContractClick(int number) {
  // A number that is not in the table matches no row and sends nothing.
  for (const TContractRow& row : kContracts) {
    if (row.Number == number) AppCore().AddContract(row.Name, row.URI, "");
  }
}

void TNetworkInitForm::Button3Click() { AppCore().AddNote(Memo1->toPlainText().toStdString(), "#system", 0); }

void TNetworkInitForm::Button11Click() {
  // This call stands outside the try, so if it fails the error leaves the method and the two coins
  // below are not attempted.
  AppCore().MineCoin("NUBX", 1000000);
  // The wrapped coins exist only on a network that issued them; elsewhere
  // the platform's own coin is all there is to mine.
  for (const std::string symbol : {"ZBTC", "ZLTC"}) {
    try {
      AppCore().MineCoin(symbol, 1000000);
    } catch (const std::exception& e) {
      // Only the exact text counts as a missing coin, for example "unknown coin ZBTC", and the
      // loop then goes on to ZLTC. Other errors are thrown on to the guarded click. The check
      // depends on the core's wording, so the two must change together.
      if (std::string_view(e.what()) != "unknown coin " + symbol) throw;
    }
  }
}

// One-off corrections of the original network, kept as they were.
void TNetworkInitForm::Button12Click() {
  AppCore().ForgingBySymbol(1198, "NUBX", 10.59L, 0);
  AppCore().ForgingBySymbol(1198, "NUBX", 0.0042L, 0);
}

void TNetworkInitForm::Button14Click() { AppCore().BurnToken("QVX", 375000000); }

void TNetworkInitForm::Button15Click() { AppCore().AddTokenToAllAccounts("QVX"); }

void TNetworkInitForm::Rectangle8Click() {
  UI().Backward();
  close();
}

void RegisterNetworkInitScreen() {
  RegisterScreen(TScreenSlot::NetworkInit, [] { return new TNetworkInitForm; });
}
