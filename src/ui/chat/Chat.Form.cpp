#include "Chat.Form.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "Chat.ErrorText.h"
#include "Frame.ControlPopup.h"
#include "Frame.TopBar.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"

namespace {

constexpr int kPasswordMaxLength = 10;
constexpr int kMemoMaxLines = 6;
constexpr int kIconButtonSide = 40;
constexpr int kIconButtonInset = 8;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The kit's text button: a second action unless `role` says otherwise.
TClickRectangle* Button(const QString& text, QWidget* parent, std::function<void()> click,
                        TButtonRole role = TButtonRole::Secondary) {
  auto* button = new TClickRectangle(parent);
  StyleTextButton(button, text, role);
  button->OnClick = std::move(click);
  return button;
}

}  // namespace

TChatBubbleFrame::TChatBubbleFrame(const TChatBubble& bubble, const std::string& time, QWidget* parent)
    : TKitButton(parent),
      FKind(bubble.Kind),
      FText(QString::fromStdString(bubble.Text).trimmed().toStdString()) {
  setObjectName(Q(bubble.Name));
  // An error takes no click: a click there reaches what lies under it.
  if (FKind == TChatBubbleKind::Error) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  FCallout = new QWidget(this);
  FCallout->setObjectName("CalloutRectangle");
  FCallout->setAutoFillBackground(true);
  FMsgText = new QLabel(Q(FText), FCallout);
  FMsgText->setObjectName("MsgText");
  FMsgText->setWordWrap(true);
  uint32_t fill = kAccent;
  uint32_t text = kWhite;
  switch (FKind) {
    case TChatBubbleKind::Own: break;
    case TChatBubbleKind::Partner:
      fill = kChatPartnerBubble;
      text = kChatPartnerText;
      break;
    case TChatBubbleKind::Error:
      fill = kChatErrorBubble;
      text = kChatErrorText;
      break;
  }
  const auto css = [](uint32_t argb) { return QColor::fromRgba(argb).name(QColor::HexArgb); };
  const QString style =
      QString("background:%1;color:%2;border-radius:%3px").arg(css(fill), css(text)).arg(kBubbleRadius);
  FCallout->setStyleSheet(style);
  if (FKind != TChatBubbleKind::Error) {
    // The partner bubble's time sits beside its callout until the text wraps.
    FCurTime = new QLabel(Q(time), FKind == TChatBubbleKind::Own ? FCallout : this);
    FCurTime->setObjectName("CurTime");
    SetWidgetFontSize(FCurTime, kTypeCaption);
    // As high as its line and as wide as the widest time of the day, so that
    // the time is never cut, whatever the clock shows.
    const QFontMetrics metrics = FCurTime->fontMetrics();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    FTimeHeight = metrics.height();
    FTimeWidth = std::max(int(kChatTimeWidth), 4 * digit + metrics.horizontalAdvance(QChar(':')) + 1);
    FCurTime->setFixedSize(FTimeWidth, FTimeHeight);
  }
  SetHighlighted(false);
  setContentsMargins(0, bubble.TopMargin < 0 ? 5 : bubble.TopMargin, 0, 0);
  Relayout();
}

void TChatBubbleFrame::resizeEvent(QResizeEvent* event) {
  TKitButton::resizeEvent(event);
  Relayout();
}

void TChatBubbleFrame::Clicked() {
  if (FKind != TChatBubbleKind::Error) TKitButton::Clicked();
}

void TChatBubbleFrame::enterEvent(QEnterEvent* event) {
  TKitButton::enterEvent(event);
  if (OnEnter && FKind != TChatBubbleKind::Error) OnEnter(*this);
}

void TChatBubbleFrame::leaveEvent(QEvent* event) {
  TKitButton::leaveEvent(event);
  SetHighlighted(false);
}

void TChatBubbleFrame::SetHighlighted(bool highlighted) {
  FHighlighted = highlighted;
  setAutoFillBackground(true);
  QPalette shade = palette();
  shade.setColor(QPalette::Window, highlighted ? QColor::fromRgba(kChatHighlight) : QColor::fromRgba(kWhite));
  setPalette(shade);
}

void TChatBubbleFrame::Relayout() {
  const int top = contentsMargins().top();
  const QFontMetrics metrics(FMsgText->font());
  const double natural = metrics.size(0, Q(FText)).width();
  const double available = std::max(width(), 60) - 20;
  const auto wrappedHeight = [&](int width) {
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, Q(FText)).height();
  };
  if (FKind == TChatBubbleKind::Error) {
    const int w = natural < available - 10 ? int(natural) + 10 : int(available);
    const int h = wrappedHeight(w - 10) + 10;
    FCallout->setGeometry(10, top, w, h);
    FMsgText->setGeometry(5, 5, w - 10, h - 10);
    setMinimumHeight(top + h);
    return;
  }
  const bool own = FKind == TChatBubbleKind::Own;
  const int textHeight = wrappedHeight(int(available) - 25);
  const TChatBubbleLayout layout =
      LayoutChatBubble(FKind, natural, available, textHeight, FTimeHeight, FTimeWidth);
  const int calloutWidth = layout.CalloutWidth < 0 ? int(available) : int(layout.CalloutWidth);
  const int frameHeight = int(layout.FrameHeight);
  const int x = own ? width() - 10 - calloutWidth : 10;
  const int t = FTimeWidth;
  // The partner's time sits beside its callout on one line, inside it below.
  QWidget* timeParent =
      own || layout.Case != TChatLayoutCase::OneLine ? FCallout : static_cast<QWidget*>(this);
  if (FCurTime->parentWidget() != timeParent) {
    FCurTime->setParent(timeParent);
    FCurTime->show();
  }
  if (layout.Case == TChatLayoutCase::OneLine) {
    const int textWidth = own ? calloutWidth - t - 30 : calloutWidth - 15;
    FCallout->setGeometry(x, top, calloutWidth, frameHeight);
    FMsgText->setGeometry(10, 5, textWidth, textHeight);
    if (own)
      FCurTime->setGeometry(calloutWidth - t - 5, 5, t, FTimeHeight);
    else
      FCurTime->setGeometry(x + calloutWidth + 20, top + frameHeight - FTimeHeight, t, FTimeHeight);
  } else {
    FCallout->setGeometry(x, top, calloutWidth, frameHeight);
    FMsgText->setGeometry(10, 5, calloutWidth - 30, textHeight);
    FCurTime->setGeometry(calloutWidth - t - 5, frameHeight - FTimeHeight - 5, t, FTimeHeight);
  }
  setMinimumHeight(top + frameHeight);
}

TSecretChatForm::TSecretChatForm(std::unique_ptr<IChatClient> client, std::function<std::string()> logFolder,
                                 QWidget* parent)
    : TBaseForm(parent), FClient(std::move(client)), FLogFolder(std::move(logFolder)) {
  setObjectName("SecretChatForm");
  QVBoxLayout* outer = MakeFormPage(this, kBackground);
  TabControl = new QStackedWidget(this);
  outer->addWidget(TabControl, 1);

  // The start page: the bar, then what it asks for in a scroll box, then its
  // one action pinned under it.
  auto* info = new QWidget;
  info->setObjectName("InfoTabItem");
  auto* page = new QVBoxLayout(info);
  page->setContentsMargins(0, 0, 0, kScreenMargin);
  page->setSpacing(0);
  InfoBar = new TTopBarFrame({TTopBarLook::TBack::IconAndText, false, UIText(TUIText::Chat),
                              TTopBarLook::TAction::Text, UIText(TUIText::ButtonShow)});
  InfoBar->OnBack = [this] { BackLayoutClick(); };
  InfoBar->OnAction = [this] { HideInfoLayoutClick(); };
  page->addWidget(InfoBar);
  QVBoxLayout* rows = nullptr;
  FInfoScroll = AddControlledScrollBox(this, page, rows, TPageScroll::Clear,
                                       {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  FInfoScroll->setObjectName("VertScrollBox");
  rows->setSpacing(8);
  QLabel* header = AddWrappedLabel(rows, UIText(TUIText::StartChat), kTypeTitle, kHeadline);
  SetTextWeightMedium(header);
  // Without a relay nothing here could work: the page says so first and asks
  // for nothing.
  RelayNotConfiguredLabel = AddWrappedLabel(rows, UIText(TUIText::ChatRelayNotConfigured), kTypeBody, kError);
  RelayNotConfiguredLabel->setObjectName("RelayNotConfiguredLabel");
  QLabel* hint = AddWrappedLabel(rows, UIText(TUIText::ChatFillAllFields), kTypeSmall, kSecondary);

  MyIDRectangle = new QWidget;
  MyIDRectangle->setObjectName("MyIDRectangle");
  auto* idColumn = new QVBoxLayout(MyIDRectangle);
  idColumn->setContentsMargins(0, 8, 0, 8);
  AddWrappedLabel(idColumn, UIText(TUIText::ChatMyID), kTypeSmall, kSecondary);
  auto* idRow = new QHBoxLayout;
  MyIDValueText = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  MyIDValueText->setObjectName("MyIDValueText");
  SetTextWeightMedium(MyIDValueText);
  idRow->addWidget(MyIDValueText, 1);
  CopyIDLayout = MakeIconButton("copy", kAccent, kIconButtonSide, kIconButtonInset);
  CopyIDLayout->setObjectName("CopyIDLayout");
  CopyIDLayout->setAccessibleName(UIText(TUIText::ButtonCopy));
  CopyIDLayout->OnClick = [this] { CopyIDLayoutClick(); };
  idRow->addWidget(CopyIDLayout);
  idColumn->addLayout(idRow);
  rows->addWidget(MyIDRectangle);

  PartnerIDRectangle = new QWidget;
  PartnerIDRectangle->setObjectName("PartnerIDRectangle");
  auto* fields = new QVBoxLayout(PartnerIDRectangle);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setSpacing(8);
  const auto field = [&](TUIText label, TUIText prompt, const char* name) {
    AddWrappedLabel(fields, UIText(label), kTypeSmall, kSecondary);
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(UIText(prompt));
    edit->setAccessibleName(UIText(label));
    SetWidgetFontSize(edit, kTypeBody);
    ApplyAppStyle(edit, "UEditStyle");
    connect(edit, &QLineEdit::returnPressed, this, [this] { StartChatButtonClick(); });
    fields->addWidget(edit);
    return edit;
  };
  MyPasswordEdit = field(TUIText::ChatMyPasswordMax10, TUIText::ChatEnterMyPassword, "MyPasswordEdit");
  MyPasswordEdit->setMaxLength(kPasswordMaxLength);
  QLabel* partnerData = AddWrappedLabel(fields, UIText(TUIText::ChatPartnerData), kTypeBody, kHeadline);
  SetTextWeightMedium(partnerData);
  PartnerIDEdit = field(TUIText::ChatPartnerID, TUIText::ChatEnterPartnerID, "PartnerIDEdit");
  PartnerIDEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  PartnerPasswordEdit =
      field(TUIText::ChatPartnerPassword, TUIText::ChatEnterPartnerPassword, "PartnerPasswordEdit");
  PartnerPasswordEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  rows->addWidget(PartnerIDRectangle);
  rows->addStretch(1);
  QVBoxLayout* buttons = AddButtonColumn(page);
  StartChatButton = Button(
      UIText(TUIText::StartChat), info, [this] { StartChatButtonClick(); }, TButtonRole::Primary);
  StartChatButton->setObjectName("StartChatButtonRectangle");
  buttons->addWidget(StartChatButton);
  TabControl->addWidget(info);

  const bool relayConfigured = FClient->RelayConfigured();
  RelayNotConfiguredLabel->setVisible(!relayConfigured);
  InfoBar->ActionButton->setVisible(relayConfigured);
  for (QWidget* asks :
       std::initializer_list<QWidget*>{hint, MyIDRectangle, PartnerIDRectangle, StartChatButton})
    asks->setVisible(relayConfigured);

  // The chat page.
  auto* chat = new QWidget;
  chat->setObjectName("ChatItem");
  auto* chatPage = new QVBoxLayout(chat);
  chatPage->setContentsMargins(0, 0, 0, 0);
  chatPage->setSpacing(0);
  ChatBar = new TTopBarFrame(
      {TTopBarLook::TBack::None, false, {}, TTopBarLook::TAction::Text, UIText(TUIText::ButtonClose)});
  ChatBar->OnAction = [this] { CloseLayoutClick(); };
  PartnerIDHeaderLabel = ChatBar->Caption;
  PartnerIDHeaderLabel->setObjectName("PartnerIDHeaderLabel");
  chatPage->addWidget(ChatBar);
  FScroll = new QScrollArea(chat);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setWidgetResizable(true);
  VertChatScrollBox = new QWidget;
  VertChatScrollBox->setObjectName("VertChatScrollBox");
  // The bubbles lie on white, as their own backgrounds are.
  FillPage(FScroll->viewport(), kSurface);
  FillPage(VertChatScrollBox, kSurface);
  FColumn = new QVBoxLayout(VertChatScrollBox);
  FColumn->setSpacing(0);
  FColumn->addStretch(1);
  FScroll->setWidget(VertChatScrollBox);
  chatPage->addWidget(FScroll, 1);
  auto* messageRow = new QHBoxLayout;
  messageRow->setContentsMargins(kScreenMargin, 8, kScreenMargin, kScreenMargin);
  MessageMemo = new QPlainTextEdit(chat);
  MessageMemo->setObjectName("MessageMemo");
  MessageMemo->setAccessibleName(UIText(TUIText::ChatMessage));
  SetWidgetFontSize(MessageMemo, kTypeBody);
  ApplyAppStyle(MessageMemo, "UMultiEditStyle");
  // The field grows with its text up to a few lines, then scrolls.
  const auto fitMemo = [this] {
    const int lines = std::clamp(MessageMemo->document()->lineCount(), 1, kMemoMaxLines);
    MessageMemo->setFixedHeight(lines * MessageMemo->fontMetrics().lineSpacing() + 4 +
                                2 * int(MessageMemo->document()->documentMargin()) +
                                2 * MessageMemo->frameWidth());
  };
  connect(MessageMemo, &QPlainTextEdit::textChanged, this, fitMemo);
  fitMemo();
  messageRow->addWidget(MessageMemo, 1);
  SendMessageButton = MakeIconButton("forward", kAccent, kIconButtonSide, kIconButtonInset);
  SendMessageButton->setObjectName("SendMessageLayout");
  SendMessageButton->setAccessibleName(UIText(TUIText::ButtonSend));
  SendMessageButton->OnClick = [this] { SendMessageButtonClick(); };
  messageRow->addWidget(SendMessageButton, 0, Qt::AlignBottom);
  chatPage->addLayout(messageRow);
  TabControl->addWidget(chat);

  ChatPopup = new TPopupFrame(this);
  ChatPopup->hide();
  PopupListBox = Button(UIText(TUIText::ButtonCopy), this, [this] {
    if (CurrentFrameClicked) {
      Copy(CurrentFrameClicked->Text());
      CurrentFrameClicked->SetHighlighted(false);
    }
    CurrentFrameClicked = nullptr;
    ChatPopup->Hide();
  });
  PopupListBox->hide();

  FClient->OnError = [this](const std::string& text) { CreateErrorMessage(text); };
  FClient->OnMessage = [this](const std::string& text) { CreateIncomingMessage(text); };
  FClient->OnChanged = [this] {
    // A disconnection forgets the partner: the field and the header follow, so
    // that what the screen shows is whom a message goes to.
    if (PartnerIDEdit->text().toStdString() != FClient->PartnerID) {
      PartnerIDEdit->setText(Q(FClient->PartnerID));
      ChatBar->SetCaption(PartnerIDEdit->text());
    }
    ShowOwnID();
  };
  connect(PartnerIDEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { FClient->PartnerID = text.toStdString(); });
  connect(PartnerPasswordEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { FClient->PartnerPassword = text.toStdString(); });
  OnShow = [this] { FormShow(); };
  OnKeyUp = [this](uint16_t& key) {
    if (key != kHardwareBackKey) return;
    key = 0;
    BackLayoutClick();
  };
  ShowOwnID();
}

void TSecretChatForm::FormShow() {
  // Nothing to connect to: the start page has said so.
  if (!FClient->RelayConfigured()) return;
  // The log lives with the network's logs, which move with the network.
  const std::string folder = FLogFolder ? FLogFolder() : std::string();
  if (!FLogOpened || folder != FClient->LogFolder()) {
    FClient->OpenLogFile(folder);
    FLogOpened = true;
  }
  FClient->Connect();
}

void TSecretChatForm::BackLayoutClick() {
  if (TabControl->currentIndex() != 0) return CloseLayoutClick();
  if (!IsScrollMoving(FInfoScroll) && HasUI()) UI().Backward();
}

void TSecretChatForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) return TBaseForm::keyPressEvent(event);
  event->accept();
  BackLayoutClick();
}

TSecretChatForm::~TSecretChatForm() {
  // The client's reports would reach widgets already gone.
  FClient->OnError = nullptr;
  FClient->OnMessage = nullptr;
  FClient->OnChanged = nullptr;
}

void TSecretChatForm::ShowOwnID() {
  FOwnID.ID = FClient->MyID();
  MyIDValueText->setText(Q(FOwnID.Shown()));
  CopyIDLayout->setEnabled(!FOwnID.ID.empty());
  const auto mode = FOwnID.Hidden ? QLineEdit::Password : QLineEdit::Normal;
  for (QLineEdit* edit : {MyPasswordEdit, PartnerIDEdit, PartnerPasswordEdit}) edit->setEchoMode(mode);
  // The bar's action says what a tap does next.
  if (auto* caption = InfoBar->ActionButton->findChild<QLabel*>())
    caption->setText(UIText(FOwnID.Hidden ? TUIText::ButtonShow : TUIText::ButtonHide));
}

TScrollBox* TSecretChatForm::GetControlledScrollBox() {
  return TabControl->currentIndex() == 0 ? FInfoScroll : nullptr;
}

// The start page's taps are ignored while the page still glides from a fling.
void TSecretChatForm::StartChatButtonClick() {
  if (IsScrollMoving(FInfoScroll)) return;
  ChatBar->SetCaption(PartnerIDEdit->text());
  TabControl->setCurrentIndex(1);
  MessageMemo->setFocus();
}

void TSecretChatForm::HideInfoLayoutClick() {
  if (IsScrollMoving(FInfoScroll)) return;
  FOwnID.Hidden = !FOwnID.Hidden;
  ShowOwnID();
}

void TSecretChatForm::CopyIDLayoutClick() {
  if (!IsScrollMoving(FInfoScroll)) Copy(FOwnID.CopyText());
}

void TSecretChatForm::Copy(const std::string& text) {
  if (HasUI()) UI().Copy(text);
}

void TSecretChatForm::SendMessageButtonClick() {
  const std::string message = MessageMemo->toPlainText().trimmed().toStdString();
  const TChatSendDecision decision =
      CheckChatSend(message, FClient->Connected(), PartnerIDEdit->text().toStdString(), FClient->IDs());
  if (!decision.Error.empty()) CreateErrorMessage(decision.Error);
  if (decision.Disconnect) FClient->Disconnect();
  // A failed write is not reported: the own bubble shows what was sent.
  if (decision.Check == TChatSendCheck::Send &&
      FClient->SendMessage(MyPasswordEdit->text().toStdString(), message))
    CreateOutcomingMessage(message);
  if (!decision.KeepText) MessageMemo->clear();
}

void TSecretChatForm::CloseLayoutClick() {
  if (!HasUI()) return;
  QPointer<TSecretChatForm> self(this);
  UI().ShowMessageOKCancel(
      GetUIText(TUIText::ChatCloseQuestion),
      [self](bool ok) {
        if (self) self->ExitChat(ok);
      },
      false);
}

void TSecretChatForm::ExitChat(bool yes) {
  if (!yes) return;
  TabControl->setCurrentIndex(0);
  MessageMemo->clear();
  RemoveBubbles();
}

void TSecretChatForm::RemoveBubbles() {
  ChatPopup->Hide();
  CurrentFrameClicked = nullptr;
  for (TChatBubbleFrame* frame : FFrames) delete frame;
  FFrames.clear();
  FModel.Clear();
}

void TSecretChatForm::closeEvent(QCloseEvent* event) {
  FClient->Disconnect();
  MessageMemo->clear();
  RemoveBubbles();
  TBaseForm::closeEvent(event);
}

void TSecretChatForm::CreateIncomingMessage(const std::string& text) {
  AddBubble(TChatBubbleKind::Partner, text);
}
void TSecretChatForm::CreateOutcomingMessage(const std::string& text) {
  AddBubble(TChatBubbleKind::Own, text);
}
void TSecretChatForm::CreateErrorMessage(const std::string& text) {
  AddBubble(TChatBubbleKind::Error, ChatErrorText(text));
}

void TSecretChatForm::AddBubble(TChatBubbleKind kind, const std::string& text) {
  QScrollBar* bar = FScroll->verticalScrollBar();
  const double viewTop = bar->value();
  const double contentHeight = VertChatScrollBox->height();
  const QTime now = QTime::currentTime();
  auto* frame = new TChatBubbleFrame(FModel.Add(kind, text), ChatBubbleTime(now.hour(), now.minute()),
                                     VertChatScrollBox);
  frame->OnClick = [this, frame] { ToPopupMenu(*frame); };
  frame->OnEnter = [this](TChatBubbleFrame& entered) { HighlightOnly(&entered); };
  FColumn->addWidget(frame);
  // The message reads above the field: Tab reaches it before the field and its button.
  if (frame->focusPolicy() != Qt::NoFocus) {
    QWidget::setTabOrder(frame, MessageMemo);
    QWidget::setTabOrder(MessageMemo, SendMessageButton);
  }
  FFrames.push_back(frame);
  if (ChatBubbleScrolls(kind, viewTop, contentHeight, frame->minimumHeight(), FScroll->viewport()->height()))
    QTimer::singleShot(0, bar, [bar] { bar->setValue(bar->maximum()); });
}

void TSecretChatForm::HighlightOnly(const TChatBubbleFrame* frame) {
  for (TChatBubbleFrame* other : FFrames) other->SetHighlighted(other == frame);
}

void TSecretChatForm::ToPopupMenu(TChatBubbleFrame& frame) {
  HighlightOnly(&frame);
  CurrentFrameClicked = &frame;
  ChatPopup->Popup(
      PopupListBox, &frame,
      frame.Kind() == TChatBubbleKind::Own ? TTargetPosition::Trailing : TTargetPosition::Leading);
}
