// The chat screen against a real relay on loopback: it connects when shown,
// shows its ID (masked on the eye) and exchanges messages as bubbles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <functional>
#include <string>
#include <vector>

#include "Chat.Client.h"
#include "Chat.Core.h"
#include "Chat.Relay.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "UI.QtMainLoop.h"

namespace {

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(SecretChatForm, WithoutARelayHostItSaysTheRelayIsNotConfigured) {
  TQtMainLoop loop;
  TTempFolder temp("zt_chat_form");
  TChatCore core("", temp.Path());
  core.Show();
  TSecretChatForm* form = core.Form();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Bubbles().size(), 1u);
  EXPECT_EQ(form->Bubbles()[0]->Text(), kChatNotConfigured);
  EXPECT_FALSE(form->Client().Connected());
}

TEST(SecretChatForm, ConnectsOnShowAndExchangesBubbles) {
  TQtMainLoop loop;  // the sockets' and timers' events run in Qt's loop
  TTempFolder temp("zt_chat_form");
  const std::string host = Loopback(41, 20);
  TChatRelay relay;
  ASSERT_TRUE(relay.Start(kChatPort, host));
  TChatCore core(host, temp.Path());
  ASSERT_EQ(core.Form(), nullptr) << "the screen is made on the first Show";
  core.Show();
  TSecretChatForm* form = core.Form();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !form->Client().MyID().empty(); }));
  const std::string formID = form->Client().MyID();
  EXPECT_EQ(form->MyIDValueText->text().toStdString(), formID);
  form->HideInfoLayoutClick();
  EXPECT_EQ(form->MyIDValueText->text().toStdString(), std::string(formID.size(), '*'));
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
  form->StartChatButtonClick();
  EXPECT_EQ(form->TabControl->currentIndex(), 1);

  ASSERT_TRUE(partner.SendMessage("theirs", "hello there"));
  ASSERT_TRUE(WaitFor([&] { return form->Bubbles().size() == 1; }));
  EXPECT_EQ(form->Bubbles()[0]->objectName(), "NotMyMsg1");
  EXPECT_EQ(form->Bubbles()[0]->Text(), "hello there");

  std::string heard;
  partner.OnMessage = [&](const std::string& text) { heard = text; };
  form->MessageMemo->setPlainText("  hi back ");
  form->SendMessageButtonClick();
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
  form->close();
  EXPECT_FALSE(form->Client().Connected());
  relay.Stop();
}

// Every end of a connection forgets the partner in the field too: after a
// reconnection the partner's ID is typed again and both directions work.
TEST(SecretChatForm, ExchangesAgainAfterAReconnection) {
  TQtMainLoop loop;
  TTempFolder temp("zt_chat_form");
  const std::string host = Loopback(41, 21);
  TChatRelay relay;
  ASSERT_TRUE(relay.Start(kChatPort, host));
  TChatCore core(host, temp.Path());
  core.Show();
  TSecretChatForm* form = core.Form();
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
    core.Show();
  }
  relay.Stop();
}

// The partner's time sits beside a one-line callout and moves inside it when
// the text no longer fits beside it, and back when the bubble widens again.
TEST(SecretChatForm, PartnerTimeFollowsTheLayoutCase) {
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

}  // namespace
