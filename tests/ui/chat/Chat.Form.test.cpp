// The chat screen as the user meets it: opened from the products screen into
// the screen stack and left by Back or Escape, saying so when no relay is
// configured, its passwords masked until asked; against a real relay on
// loopback it connects when shown and exchanges messages as bubbles, and its
// log goes to the network's log folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "Chat.Client.h"
#include "Chat.Core.h"
#include "Chat.ErrorText.h"
#include "Chat.Form.h"
#include "Chat.Relay.h"
#include "Form.Products.h"
#include "Frame.TopBar.h"
#include "Lib.UIText.h"
#include "Loopback.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "UI.Application.h"
#include "UI.Core.h"
#include "UI.MessageForms.h"
#include "UI.QtMainLoop.h"
#include "UiTestSupport.h"
#include "WindowClick.h"

namespace {

// The application core that opens the chat through the chat service, as the
// real one does.
class TChatAppCore : public TAppCoreDouble {
 public:
  IChatCore* Chat = nullptr;
  void ShowChat() override {
    TAppCoreDouble::ShowChat();
    if (Chat != nullptr) Chat->Show();
  }
  // Nobody is logged in, so nothing locks.
  void LockScreen() override {}
};

class SecretChatForm : public ManualClockTest {
 protected:
  void SetUp() override {
    ManualClockTest::SetUp();
    Application().CreateStartForms();
    FFormsBefore = Application().Forms();
    SetAppCore(Core);
    UI = std::make_unique<TUICore>();
    SetUI(UI.get());
    RegisterProductsScreen();
  }
  void TearDown() override {
    const std::vector<TForm*> forms = Application().Forms();
    for (TForm* form : forms)
      if (std::find(FFormsBefore.begin(), FFormsBefore.end(), form) == FFormsBefore.end()) delete form;
    Chat.reset();
    SetUI(nullptr);
    UI.reset();
    ClearScreenRegistry();
    SetAppCore(nullptr);
    ManualClockTest::TearDown();
  }
  // The chat service of a relay at `host` (none when empty) and its log in `logFolder`.
  void MakeChat(const std::string& host, std::function<std::string()> logFolder) {
    Chat = std::make_unique<TChatCore>(ChatClientFactory(host), std::move(logFolder));
    Core->Chat = Chat.get();
  }
  TForm* Active() const { return Application().ActiveForm(); }
  TSecretChatForm* ChatForm() const {
    return dynamic_cast<TSecretChatForm*>(UI->ScreenForm(TScreenSlot::SecretChat));
  }
  // Opens the chat as a user does: Products, "See all", "Secret Chat".
  TSecretChatForm* OpenFromProducts() {
    UI->ShowProducts();
    auto* products = dynamic_cast<TProducts*>(Active());
    EXPECT_NE(products, nullptr);
    if (products == nullptr) return nullptr;
    EXPECT_TRUE(WaitForWindowShown(products));
    if (!products->FSeeAll) ClickThroughWindow(products->lblNewSeeAll);
    ClickThroughWindow(products->ChatItem);
    auto* chat = dynamic_cast<TSecretChatForm*>(Active());
    EXPECT_NE(chat, nullptr) << "the chat is the screen shown";
    if (chat != nullptr) {
      EXPECT_TRUE(WaitForWindowShown(chat));
    }
    return chat;
  }
  bool WaitFor(const std::function<bool()>& done) { return ProcessEventsUntil(done); }

  TQtMainLoop Loop;  // the sockets' and timers' events run in Qt's loop
  TTempFolder Temp{"zt_chat_form"};
  std::shared_ptr<TChatAppCore> Core = std::make_shared<TChatAppCore>();
  std::unique_ptr<TUICore> UI;
  std::unique_ptr<TChatCore> Chat;

 private:
  std::vector<TForm*> FFormsBefore;
};

TEST_F(SecretChatForm, OpensFromProductsAsAScreenAndBackOrEscapeReturnThere) {
  MakeChat("", [this] { return Temp.Path(); });
  const struct {
    const char* Case;
    std::function<void(TSecretChatForm&)> Leave;
  } ways[] = {
      {"Back", [](TSecretChatForm& chat) { ClickThroughWindow(chat.InfoBar->BackButton); }},
      {"Escape", [](TSecretChatForm& chat) { KeyThroughWindow(&chat, Qt::Key_Escape); }},
      {"the back key",
       [](TSecretChatForm& chat) {
         QTest::keyRelease(chat.window()->windowHandle(), Qt::Key_Back);
         QCoreApplication::processEvents();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Case);
    TSecretChatForm* chat = OpenFromProducts();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->windowTitle(), "Zentalor");
    EXPECT_EQ(chat->contentsMargins().top(), kNetworkBandHeight) << "the network's band, as on every screen";
    way.Leave(*chat);
    EXPECT_NE(dynamic_cast<TProducts*>(Active()), nullptr) << "back where the chat was opened";
    EXPECT_FALSE(chat->isVisible());
  }
}

// On the chat page Escape asks the close question once; Escape again answers
// it No and the conversation stays.
TEST_F(SecretChatForm, EscapeOnTheChatPageAsksBeforeItCloses) {
  MakeChat(Loopback(41, 23), [this] { return Temp.Path(); });
  TSecretChatForm* chat = OpenFromProducts();
  ASSERT_NE(chat, nullptr);
  ClickThroughWindow(chat->StartChatButton);
  ASSERT_EQ(chat->TabControl->currentIndex(), 1);
  KeyThroughWindow(chat, Qt::Key_Escape);
  ASSERT_EQ(OpenKitDialogs().size(), 1u);
  KeyThroughWindow(chat, Qt::Key_Escape);
  Advance(1);
  const std::vector<TKitDialog*> open = OpenKitDialogs();
  EXPECT_TRUE(std::none_of(open.begin(), open.end(), [](TKitDialog* dialog) { return dialog->isVisible(); }));
  EXPECT_EQ(chat->TabControl->currentIndex(), 1);
  EXPECT_EQ(Active(), chat);
}

// Without a relay the start page says so before anything, and asks for nothing.
TEST_F(SecretChatForm, WithoutARelayItSaysSoAndAsksForNothing) {
  MakeChat("", [this] { return Temp.Path(); });
  TSecretChatForm* chat = OpenFromProducts();
  ASSERT_NE(chat, nullptr);
  EXPECT_TRUE(chat->RelayNotConfiguredLabel->isVisible());
  EXPECT_EQ(chat->RelayNotConfiguredLabel->text().toStdString(), GetUIText(TUIText::ChatRelayNotConfigured));
  for (QWidget* asks : std::initializer_list<QWidget*>{chat->MyPasswordEdit, chat->PartnerIDEdit,
                                                       chat->PartnerPasswordEdit, chat->StartChatButton})
    EXPECT_FALSE(asks->isVisible()) << asks->objectName().toStdString();
  EXPECT_TRUE(chat->Bubbles().empty()) << "no error waits behind the start page";
  EXPECT_FALSE(chat->CopyIDLayout->isEnabled()) << "no ID to copy";
  EXPECT_FALSE(chat->Client().Connected());
}

TEST_F(SecretChatForm, ConnectsOnShowAndExchangesBubbles) {
  const std::string host = Loopback(41, 20);
  TChatRelay relay;
  ASSERT_TRUE(relay.Start(kChatPort, host));
  MakeChat(host, [this] { return Temp.Path(); });
  ASSERT_EQ(ChatForm(), nullptr) << "the screen is made on the first Show";
  TSecretChatForm* form = OpenFromProducts();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->RelayNotConfiguredLabel->isVisible());
  // The passwords (and the ID) are masked until the user asks to see them.
  for (QLineEdit* edit : {form->MyPasswordEdit, form->PartnerIDEdit, form->PartnerPasswordEdit})
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << edit->objectName().toStdString();
  ASSERT_TRUE(WaitFor([&] { return !form->Client().MyID().empty(); }));
  const std::string formID = form->Client().MyID();
  EXPECT_EQ(form->MyIDValueText->text().toStdString(), std::string(formID.size(), '*'));
  EXPECT_TRUE(form->CopyIDLayout->isEnabled());
  ClickThroughWindow(form->InfoBar->ActionButton);
  EXPECT_EQ(form->MyIDValueText->text().toStdString(), formID);
  EXPECT_EQ(form->MyPasswordEdit->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(form->PartnerPasswordEdit->echoMode(), QLineEdit::Normal);
  ClickThroughWindow(form->InfoBar->ActionButton);
  EXPECT_EQ(form->MyPasswordEdit->echoMode(), QLineEdit::Password);

  TChatClient partner;
  partner.Host = host;
  partner.Connect();
  ASSERT_TRUE(WaitFor([&] { return !partner.MyID().empty() && form->Client().KnowsID(partner.MyID()); }));
  partner.PartnerID = formID;
  partner.PartnerPassword = "mine";

  form->MyPasswordEdit->setText("mine");
  form->PartnerIDEdit->setText(QString::fromStdString(partner.MyID()));
  form->PartnerPasswordEdit->setText("theirs");
  ClickThroughWindow(form->StartChatButton);
  EXPECT_EQ(form->TabControl->currentIndex(), 1);
  EXPECT_EQ(form->PartnerIDHeaderLabel->text().toStdString(), partner.MyID());

  ASSERT_TRUE(partner.SendMessage("theirs", "hello there"));
  ASSERT_TRUE(WaitFor([&] { return form->Bubbles().size() == 1; }));
  EXPECT_EQ(form->Bubbles()[0]->objectName(), "NotMyMsg1");
  EXPECT_EQ(form->Bubbles()[0]->Text(), "hello there");

  std::string heard;
  partner.OnMessage = [&](const std::string& text) { heard = text; };
  form->MessageMemo->setPlainText("  hi back ");
  ClickThroughWindow(form->SendMessageButton);
  ASSERT_EQ(form->Bubbles().size(), 2u);
  EXPECT_EQ(form->Bubbles()[1]->objectName(), "MyMsg1");
  EXPECT_TRUE(form->MessageMemo->toPlainText().isEmpty());
  ASSERT_TRUE(WaitFor([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, "hi back");

  // An unknown partner keeps the typed text and says so.
  form->PartnerIDEdit->setText("1");
  form->MessageMemo->setPlainText("lost?");
  form->SendMessageButtonClick();
  ASSERT_EQ(form->Bubbles().size(), 3u);
  EXPECT_EQ(form->Bubbles()[2]->objectName(), "ErrorMsg1");
  EXPECT_EQ(form->Bubbles()[2]->Text(), "The user with the specified ID was not found");
  EXPECT_EQ(form->MessageMemo->toPlainText(), "lost?");

  // The bubble under the pointer alone is highlighted.
  form->Bubbles()[1]->SetHighlighted(true);
  form->Bubbles()[0]->OnEnter(*form->Bubbles()[0]);
  EXPECT_TRUE(form->Bubbles()[0]->Highlighted());
  EXPECT_FALSE(form->Bubbles()[1]->Highlighted());

  // The message field grows with its lines.
  const int oneLine = form->MessageMemo->height();
  form->MessageMemo->setPlainText("a\nb\nc");
  EXPECT_GT(form->MessageMemo->height(), oneLine);

  // Close–Yes: back to the start page with no bubbles, still connected.
  form->ExitChat(true);
  EXPECT_EQ(form->TabControl->currentIndex(), 0);
  EXPECT_TRUE(form->Bubbles().empty());
  EXPECT_TRUE(form->Client().Connected());

  // Leaving the screen disconnects.
  ClickThroughWindow(form->InfoBar->BackButton);
  EXPECT_NE(dynamic_cast<TProducts*>(Active()), nullptr);
  EXPECT_FALSE(form->Client().Connected());
  EXPECT_EQ(form->MyIDValueText->text().toStdString(), kChatNoValue) << "no ID without a connection";
  EXPECT_FALSE(form->CopyIDLayout->isEnabled());
  relay.Stop();
}

// Every end of a connection forgets the partner in the field too: after a
// reconnection the partner's ID is typed again and both directions work.
TEST_F(SecretChatForm, ExchangesAgainAfterAReconnection) {
  const std::string host = Loopback(41, 21);
  TChatRelay relay;
  ASSERT_TRUE(relay.Start(kChatPort, host));
  MakeChat(host, [this] { return Temp.Path(); });
  TSecretChatForm* form = OpenFromProducts();
  ASSERT_NE(form, nullptr);
  TChatClient partner;
  partner.Host = host;
  partner.PartnerPassword = "mine";
  partner.Connect();
  std::vector<std::string> heard;
  partner.OnMessage = [&](const std::string& text) { heard.push_back(text); };
  form->MyPasswordEdit->setText("mine");
  form->PartnerPasswordEdit->setText("theirs");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WaitFor([&] {
      return !form->Client().MyID().empty() && !partner.MyID().empty() &&
             form->Client().KnowsID(partner.MyID()) && partner.KnowsID(form->Client().MyID());
    }));
    partner.PartnerID = form->Client().MyID();
    EXPECT_TRUE(form->PartnerIDEdit->text().isEmpty());
    form->PartnerIDEdit->setText(QString::fromStdString(partner.MyID()));
    form->StartChatButtonClick();
    ASSERT_TRUE(partner.SendMessage("theirs", "ping " + std::to_string(round)));
    ASSERT_TRUE(WaitFor([&] { return form->Bubbles().size() == 1; }));
    EXPECT_EQ(form->Bubbles()[0]->Text(), "ping " + std::to_string(round));
    form->MessageMemo->setPlainText(QString::fromStdString("pong " + std::to_string(round)));
    form->SendMessageButtonClick();
    ASSERT_TRUE(WaitFor([&] { return heard.size() == size_t(round + 1); }));
    EXPECT_EQ(heard.back(), "pong " + std::to_string(round));
    // Leaving the screen ends the connection; coming back makes a new one.
    form->close();
    EXPECT_TRUE(form->PartnerIDEdit->text().isEmpty());
    EXPECT_TRUE(form->PartnerIDHeaderLabel->text().isEmpty());
    Chat->Show();
  }
  relay.Stop();
}

// The passwords typed in the chat are not left for the next account.
TEST_F(SecretChatForm, LogOutTakesTheTypedPasswordsAway) {
  MakeChat(Loopback(41, 23), [this] { return Temp.Path(); });
  TSecretChatForm* form = OpenFromProducts();
  ASSERT_NE(form, nullptr);
  form->MyPasswordEdit->setText("mine");
  form->PartnerPasswordEdit->setText("theirs");
  UI->DoLogout();
  Chat->Show();
  form = ChatForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->MyPasswordEdit->text().isEmpty());
  EXPECT_TRUE(form->PartnerPasswordEdit->text().isEmpty());
}

// The client log goes with the network's other logs: into the folder it is
// given when the screen opens (made when missing), and into the next network's
// folder after a switch; a folder that cannot be made is said without a path
// of the user's home.
TEST_F(SecretChatForm, TheLogGoesToTheNetworksLogFolder) {
  const std::string host = Loopback(41, 22);
  TChatRelay relay;
  ASSERT_TRUE(relay.Start(kChatPort, host));
  TScopedEnv home("HOME", Temp.Path());
  std::string folder = Temp.Path() + "/mainnet/logs";
  MakeChat(host, [&folder] { return folder; });
  TSecretChatForm* form = OpenFromProducts();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !form->Client().MyID().empty(); }));
  const auto logged = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("] Подключение к серверу") != std::string::npos;
  };
  EXPECT_TRUE(logged(folder + "/" + kChatLogFileName));

  folder = Temp.Path() + "/testnet/logs";
  ClickThroughWindow(form->InfoBar->BackButton);
  Chat->Show();
  ASSERT_TRUE(WaitFor([&] { return !form->Client().MyID().empty(); }));
  EXPECT_TRUE(logged(folder + "/" + kChatLogFileName));

  // A file where the folder belongs.
  ClickThroughWindow(form->InfoBar->BackButton);
  folder = Temp.Path() + "/devnet";
  std::ofstream(folder) << "not a folder";
  folder += "/logs";
  Chat->Show();
  ASSERT_TRUE(WaitFor([&] { return !form->Client().MyID().empty(); }));
  ASSERT_FALSE(form->Bubbles().empty());
  const std::string error = form->Bubbles().front()->Text();
  EXPECT_EQ(error.rfind(kChatLogFileError, 0), 0u) << error;
  EXPECT_EQ(error.find(Temp.Path()), std::string::npos) << error;
  EXPECT_FALSE(form->Client().LogReady());
  relay.Stop();
}

// The partner's time sits beside a one-line callout and moves inside it when
// the text no longer fits beside it, and back when the bubble widens again.
TEST(ChatBubbleFrame, PartnerTimeFollowsTheLayoutCase) {
  TChatBubbles bubbles;
  TChatBubbleFrame frame(bubbles.Add(TChatBubbleKind::Partner, std::string(40, 'w')), "9:05", nullptr);
  auto* time = frame.findChild<QLabel*>("CurTime");
  auto* callout = frame.findChild<QWidget*>("CalloutRectangle");
  ASSERT_NE(time, nullptr);
  const int natural =
      QFontMetrics(frame.findChild<QLabel*>("MsgText")->font()).horizontalAdvance(QString(40, 'w'));
  const struct {
    int width;
    bool inside;
  } cases[] = {{natural * 3, false}, {natural / 2, true}, {natural * 3, false}};
  frame.show();
  for (const auto& c : cases) {
    frame.resize(c.width, 200);
    EXPECT_EQ(time->parentWidget() == callout, c.inside) << c.width;
    EXPECT_GE(frame.minimumHeight(), time->height()) << c.width;
  }
}

// A bubble other than an error is a button: a click, Space, Return and an
// assistive tool's press each open its popup, and Tab reaches it; an error
// takes none of them.
TEST(ChatBubbleFrame, EveryBubbleButAnErrorIsAButtonTheMouseAndTheKeysClick) {
  TChatBubbles bubbles;
  const struct {
    TChatBubbleKind Kind;
    bool Clicks;
  } cases[] = {
      {TChatBubbleKind::Own, true}, {TChatBubbleKind::Partner, true}, {TChatBubbleKind::Error, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TChatBubbleFrame frame(bubbles.Add(c.Kind, "hello"), "9:05", nullptr);
    frame.resize(300, 80);
    frame.show();
    int clicks = 0;
    frame.OnClick = [&] { ++clicks; };
    QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.rect().center());
    QTest::keyClick(&frame, Qt::Key_Space);
    QTest::keyClick(&frame, Qt::Key_Return);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&frame);
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->actionInterface(), nullptr);
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, c.Clicks ? 4 : 0);
    EXPECT_EQ((frame.focusPolicy() & Qt::TabFocus) != 0, c.Clicks);
  }
}

// Whatever the clock shows, the time is drawn whole inside its bubble: the
// widest times of the day, in both kinds, on one line and below the text.
TEST(ChatBubbleFrame, EveryTimeOfTheDayFitsItsBox) {
  TChatBubbles bubbles;
  for (const TChatBubbleKind kind : {TChatBubbleKind::Own, TChatBubbleKind::Partner}) {
    for (const std::string& text : {std::string("ok"), std::string(60, 'w')}) {
      for (const int hour : {0, 10, 20, 23}) {
        for (const int minute : {0, 42, 48, 59}) {
          const std::string shown = ChatBubbleTime(hour, minute);
          TChatBubbleFrame frame(bubbles.Add(kind, text), shown, nullptr);
          frame.resize(300, 200);
          frame.show();
          auto* time = frame.findChild<QLabel*>("CurTime");
          ASSERT_NE(time, nullptr);
          const QWidget* box = time->parentWidget();
          EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance(time->text())) << shown;
          EXPECT_TRUE(box->rect().contains(time->geometry())) << shown << " " << text.size();
        }
      }
    }
  }
}

}  // namespace

// The client reports in English: in English a bubble shows the report word for
// word, in Russian a known report (and the start of one followed by its
// reason) is shown in Russian, and anything else as it came.
TEST(ChatErrorText, KnownReportsFollowTheLanguage) {
  struct TCase {
    std::string Report;
    bool Known;
  };
  const TCase cases[] = {
      {"No connection to server", true},
      {"The user with the specified ID was not found", true},
      {"Error connecting to server", true},
      {"Decrypt error. Verify contact password", true},
      {std::string(kChatLogFileError) + "Permission denied", true},
      {"Error connecting", false},
      {"a partner's own words", false},
  };
  for (const TCase& c : cases) {
    SetUILanguage(kUILanguageEnglish);
    EXPECT_EQ(ChatErrorText(c.Report), c.Report);
    SetUILanguage(kUILanguageRussian);
    const std::string shown = ChatErrorText(c.Report);
    EXPECT_EQ(shown != c.Report, c.Known) << c.Report;
  }
  EXPECT_EQ(ChatErrorText(std::string(kChatLogFileError) + "Permission denied"),
            GetUIText(TUIText::ChatLogFileError) + "Permission denied");
  SetUILanguage(kUILanguageEnglish);
}
