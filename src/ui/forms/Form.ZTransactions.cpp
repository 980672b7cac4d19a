/*
 * Shows one list of payments through three filtered tabs and sends the user's wish to pay one of
 * them. The constructor builds the tabs and asks the core for the payments; the answer arrives in
 * CreateTransactionsItems, which stores it and rebuilds the tabs from it. All tabs share that
 * stored list, and a row holds only an index into it, so a new list needs new rows. FAnswers
 * decides which payments can be answered, and ApplyWait carries its verdict to the Pay buttons. A
 * change to a single payment comes in through PaymentUpdate.
 */
#include "Form.ZTransactions.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Frame.PageState.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.Resources.h"
#include "UI.RowList.h"
#include "UI.SendingButton.h"
#include "UI.StakingScreens.h"

namespace {

constexpr uint32_t kColumnColor = kSecondaryDark;
constexpr qreal kColumnTextSize = kTypeCaption;

// The label has no parent yet; MakeTab puts it into the tab's header.
QLabel* ColumnLabel(const QString& text) { return MakeLabel(nullptr, text, kColumnTextSize, kColumnColor); }

// The filters of the three tabs. Paid goes by the status and Unpaid by CanPay, so a payment that
// is neither PAID nor payable appears under All alone.
bool AnyPayment(const TPayment&) { return true; }
bool PaidPayment(const TPayment& payment) { return payment.Status == TPaymentStatus::PAID; }
bool PayablePayment(const TPayment& payment) { return payment.CanPay; }

}  // namespace

TFormZTransactions::TFormZTransactions() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);

  NavigationBar = AddMenuBar(column, UIText(TUIText::ZentalorPay));

  lblApplications = MakeLabel(nullptr, UIText(TUIText::Transactions), kTypeDisplay, kHeadline);
  lblApplications->setContentsMargins(kScreenMargin, 0, kScreenMargin, 10);
  column->addWidget(lblApplications);

  tbcTypeTransactions = new QTabWidget;
  tbcTypeTransactions->setDocumentMode(true);
  tbcTypeTransactions->tabBar()->setExpanding(true);
  ApplyAppStyle(tbcTypeTransactions, "TabControlstyleMainMenu");
  const QString id = "ID";
  lblAllID = ColumnLabel(id);
  lblAllDeFiName = ColumnLabel(UIText(TUIText::Seller));
  lblAllAmount = ColumnLabel(UIText(TUIText::Amount));
  lblAllPayNow = ColumnLabel(UIText(TUIText::Status));
  tbtmAll = MakeTab(rctnglBackAllField, {lblAllID, lblAllDeFiName, lblAllAmount, lblAllPayNow}, lstAll);
  tbcTypeTransactions->addTab(tbtmAll, UIText(TUIText::All));
  lblPaidID = ColumnLabel(id);
  lblPaidDeFiName = ColumnLabel(UIText(TUIText::Seller));
  lblPaidAmount = ColumnLabel(UIText(TUIText::Amount));
  lblPaidStatus = ColumnLabel(UIText(TUIText::Status));
  tbtmPaid = MakeTab(rctnglBackPaid, {lblPaidID, lblPaidDeFiName, lblPaidAmount, lblPaidStatus}, lstPaid);
  tbcTypeTransactions->addTab(tbtmPaid, UIText(TUIText::Paid));
  lblUnpaidId = ColumnLabel(id);
  lblUnpaidDeFiName = ColumnLabel(UIText(TUIText::Seller));
  lblUnpaidAmount = ColumnLabel(UIText(TUIText::Amount));
  lblUnpaidPayNow = ColumnLabel(UIText(TUIText::PayNow));
  tbtmUnpaid = MakeTab(rctnglBackUnpaid, {lblUnpaidId, lblUnpaidDeFiName, lblUnpaidAmount, lblUnpaidPayNow},
                       lstUnpaid);
  tbcTypeTransactions->addTab(tbtmUnpaid, UIText(TUIText::Unpaid));
  tbcTypeTransactions->setCurrentIndex(0);
  column->addWidget(tbcTypeTransactions, 1);
  SetTextWeightMediumAll({lblApplications});

  // The order must match the addTab calls above, because GetControlledScrollBox uses the tab index
  // as an index here, and CreateTransactionsItems and PaymentUpdate address the tabs by number.
  // The pointers are copied, so MakeTab must have set them before.
  FTabs = {{lstAll, rctnglBackAllField, AnyPayment},
           {lstPaid, rctnglBackPaid, PaidPayment},
           {lstUnpaid, rctnglBackUnpaid, PayablePayment}};
  // Taken by reference: AddStates stores the two state frames in the tab, and a copy would lose
  // them.
  for (TTab& tab : FTabs) AddStates(tab);
  Ani = std::make_unique<TTouchAnimation>();
  for (const TTab& tab : FTabs) {
    // Scrolling ends the press effect on a row, since the touch has then become a scroll and not a
    // tap.
    QObject::connect(tab.List->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { Ani->Leave(true); });
  }
  ControlledScrollBox = lstAll;
  // The list comes back at once, to the screen in its slot only.
  AskOnceMade(this, [] { AppCore().UpdatePayments(); });
}

TFormZTransactions::~TFormZTransactions() {
  // The press effect may sit on a row that goes with the form.
  Ani->Cancel();
}

// Builds one page as a fixed header above a list that takes the remaining height. The header and
// the list are handed back through the reference parameters, which set the form's own fields.
QWidget* TFormZTransactions::MakeTab(TRectangle*& header, std::vector<QLabel*> labels, TScrollBox*& list) {
  auto* page = new QWidget;
  auto* rows = new QVBoxLayout(page);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  header = new TRectangle;
  header->FillColor = kBackground;
  header->setFixedHeight(kHeaderHeight);
  TFrameZPayments::SetUpHead(header, labels);
  for (QLabel* label : labels) {
    label->setParent(header);
    // The width stays 0 until the header is first resized, when eventFilter arranges the columns.
    label->setGeometry(0, 0, 0, kHeaderHeight);
  }
  header->installEventFilter(this);
  rows->addWidget(header);
  list = MakeRowList();
  rows->addWidget(list, 1);
  return page;
}

// Lays out a header's labels anew whenever that header changes its size. A resize that comes
// before the constructor has filled FTabs matches no tab and changes nothing. The event is passed
// on in every case.
bool TFormZTransactions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (const TTab& tab : FTabs) {
      if (watched != tab.Header) continue;
      std::vector<QWidget*> columns;
      for (QObject* child : tab.Header->children())
        if (auto* label = qobject_cast<QLabel*>(child)) columns.push_back(label);
      ArrangeColumns(columns, TFrameZPayments::kColumns, tab.Header);
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

TScrollBox* TFormZTransactions::GetControlledScrollBox() {
  // The tabs are in the order of FTabs.
  const int index = tbcTypeTransactions->currentIndex();
  // Without a current tab QTabWidget reports index -1, and the fallback is the list of the All tab
  // set in the constructor.
  return index >= 0 && index < std::ssize(FTabs) ? FTabs[static_cast<size_t>(index)].List
                                                 : ControlledScrollBox;
}

std::vector<TListBoxItem*> TFormZTransactions::Rows(const TScrollBox* list) const {
  std::vector<TListBoxItem*> rows;
  for (QObject* child : list->widget()->children()) {
    auto* row = dynamic_cast<TListBoxItem*>(child);
    // isHidden rather than isVisible: rows on a tab that is not in front are not visible but still
    // count. Rows that RebuildList has hidden for deletion stay in the child list until the event
    // loop deletes them, and are left out here.
    if (row != nullptr && !row->isHidden()) rows.push_back(row);
  }
  return rows;
}

void TFormZTransactions::AddStates(TTab& tab) {
  // The cast relies on MakeTab, which puts the list into a page with a QVBoxLayout.
  auto* page = static_cast<QVBoxLayout*>(tab.List->parentWidget()->layout());
  tab.Loading = new TLoadingStateFrame;
  tab.Empty = new TEmptyStateFrame("pay", UIText(TUIText::NoPaymentRequestsYet));
  for (QWidget* state : {static_cast<QWidget*>(tab.Loading), static_cast<QWidget*>(tab.Empty)})
    page->addWidget(state, 1, Qt::AlignTop);
  ShowStates(tab);
}

// Exactly one of the three is shown: the list when it has rows, otherwise the loading state before
// the first answer and the empty state after it. If the answer is one PAID payment that cannot be
// paid again, All and Paid show their lists and Unpaid the empty state.
void TFormZTransactions::ShowStates(const TTab& tab) {
  const bool none = Rows(tab.List).empty();
  tab.List->setVisible(!none);
  tab.Loading->setVisible(none && !FAnswered);
  tab.Empty->setVisible(none && FAnswered);
}

void TFormZTransactions::CreateTransactionsItems(const TPayments& payments) {
  Payments = payments;
  FAnswered = true;
  for (const TTab* tab : {&FTabs[2], &FTabs[1], &FTabs[0]}) {
    tab->List->verticalScrollBar()->setValue(0);
    RebuildList(*tab);
  }
}

void TFormZTransactions::RebuildList(const TTab& tab) {
  Ani->Cancel();
  // A row may be in its own click (a Pay's call can come back here).
  for (TListBoxItem* row : Rows(tab.List)) {
    // Hiding takes the row out of what Rows returns at once, while deleteLater keeps the object
    // alive until its handler has returned.
    row->hide();
    row->deleteLater();
  }
  QWidget* content = tab.List->widget();
  auto* rows = static_cast<QVBoxLayout*>(content->layout());
  content->setUpdatesEnabled(false);
  for (size_t i = 0; i < Payments.size(); ++i) {
    if (!tab.Filter(Payments[i])) continue;
    // The tag is the index in Payments, not the position in the tab. With four payments of which
    // those at 1 and 3 are payable, the two Unpaid rows get the tags 1 and 3.
    const auto tag = static_cast<int32_t>(i);
    auto* frame = new TFrameZPayments;
    frame->SetAlignedControl(tab.Header);
    frame->rctnglBackPay->OnClick = [this, tag] { GuardedCall([this, tag] { btnPayClick(tag); }); };
    frame->SetPayment(Payments[i]);
    auto* row = new TListBoxItem(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->Tag = tag;
    row->TagObject = frame;
    frame->setParent(row);
    row->setFixedHeight(frame->height());
    row->OnMouseDown = [this, row](QPointF point) { Ani->Start(row, point); };
    row->OnMouseUp = [this] { Ani->Leave(true); };
    row->OnClick = [this, list = tab.List, tag] { GuardedCall([this, list, tag] { ItemClick(list, tag); }); };
    // Before the stretch that keeps the rows at the top.
    rows->insertWidget(rows->count() - 1, row);
    // Needed before ApplyWait and ShowStates: a new widget counts as hidden until it is shown, so
    // Rows would skip it, and the tab would seem empty.
    row->show();
  }
  content->setUpdatesEnabled(true);
  ApplyWait();
  ShowStates(tab);
}

void TFormZTransactions::btnPayClick(int32_t tag) {
  if (tag < 0 || tag >= std::ssize(Payments)) return;
  const TPayment& payment = Payments[static_cast<size_t>(tag)];
  // A payment that FAnswers does not accept is not sent. Once it is accepted, ApplyWait turns off
  // its button in the other tabs too, before the request goes out.
  if (!FAnswers.Begin(payment)) return;
  ApplyWait();
  // The question closes as it sends: the toasts tell that it went and when it is done.
  SendAnnounced([id = payment.ID] { AppCore().DoPayment(id, TPaymentStatus::PAID); });
}

void TFormZTransactions::ItemClick(const TScrollBox* list, int32_t tag) {
  if (IsScrollMoving(list) || tag < 0 || tag >= std::ssize(Payments)) return;
  UI().ShowPaymentPaid(Payments[static_cast<size_t>(tag)]);
}

void TFormZTransactions::ApplyWait() {
  for (const TTab& tab : FTabs) {
    for (TListBoxItem* row : Rows(tab.List)) {
      // While CreateTransactionsItems works through the tabs, those not yet rebuilt still have
      // tags of the earlier list. If five payments became two, the tags 2 to 4 are skipped here;
      // the rebuild of each tab then calls this again.
      if (row->Tag < 0 || row->Tag >= std::ssize(Payments)) continue;
      const TPayment& payment = Payments[static_cast<size_t>(row->Tag)];
      Frame(row)->rctnglBackPay->setEnabled(FAnswers.CanAnswer(payment));
    }
  }
}

void TFormZTransactions::ShowPaymentWait(const TPayment& payment) {
  FAnswers.Waiting(Payments, payment.ID);
  for (const TTab& tab : FTabs) {
    for (TListBoxItem* row : Rows(tab.List)) {
      if (row->Tag < std::ssize(Payments) && Payments[static_cast<size_t>(row->Tag)].ID == payment.ID)
        Frame(row)->ShowWait();
    }
  }
}

// Replaces the stored payment with the same ID and redraws its rows. The All tab has a row for
// each payment, so a known ID is always found there; an unknown one leaves the list as it is.
void TFormZTransactions::PaymentUpdate(const TPayment& payment) {
  for (const TTab& tab : FTabs) {
    for (TListBoxItem* row : Rows(tab.List)) {
      if (row->Tag >= std::ssize(Payments) || Payments[static_cast<size_t>(row->Tag)].ID != payment.ID)
        continue;
      Payments[static_cast<size_t>(row->Tag)] = payment;
      Frame(row)->SetPayment(payment);
    }
  }
  // A new status can move the payment between these two tabs, for example from Unpaid to Paid, so
  // their rows are made again. All accepts every payment, so its row stays and is only updated.
  RebuildList(FTabs[1]);
  RebuildList(FTabs[2]);
}

// Only the end of a wait matters here. Clearing comes first, because ApplyWait reads the answers.
void TFormZTransactions::ShowWait(bool wait) {
  if (wait) return;
  FAnswers.Clear();
  ApplyWait();
}

void RegisterZTransactionsScreen() {
  RegisterScreen(TScreenSlot::FormZTransactions, [] { return new TFormZTransactions; });
}
