#include "Chat.Relay.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../net/SocketTestSupport.h"
#include "Chat.Client.h"
#include "FaultyFileIO.h"
#include "Lib.PlainMainLoop.h"
#include "Loopback.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

namespace {

// A headless client that records what its screen would show.
struct TUser {
  explicit TUser(const std::string& host) {
    Client.Host = host;
    Client.OnError = [this](const std::string& text) { Errors.push_back(text); };
    Client.OnMessage = [this](const std::string& text) { Messages.push_back(text); };
  }
  // Talks to `partner`, whose chat password is `password`.
  void TalkTo(const TUser& partner, const std::string& password) {
    Client.PartnerID = partner.Client.MyID();
    Client.PartnerPassword = password;
  }
  TChatClient Client;
  std::vector<std::string> Errors, Messages;
};

// A connection that sends and receives raw bytes.
struct TRaw {
  TRaw(const std::string& host, const std::string& source = {}) {
    Socket.SourceAddress = source;
    Socket.OnReceived = [this](TTCPSocket& s) {
      const TBytes bytes = s.Receive();
      Received.append(bytes.begin(), bytes.end());
    };
    // The relay may drop this end while it still writes.
    OnConnectionEnd(Socket, [this] { Closed = true; });
    Socket.Connect(host, kChatPort);
  }
  TTCPSocket Socket;
  std::string Received;
  bool Closed = false;
  std::string ID() const {
    const std::string id = ExtractTagged(kTagHandle, Received);
    return id == "String not found" ? std::string() : id;
  }
};

class ChatRelay : public testing::Test {
 protected:
  // Every test has an address of its own on the chat port.
  void Listen(const std::string& host) {
    Host = host;
    ASSERT_TRUE(relay.Start(kChatPort, host));
  }
  bool Wait(const std::function<bool()>& done) { return loop.RunUntil(done, std::chrono::seconds(10)); }
  std::unique_ptr<TUser> Join() {
    auto user = std::make_unique<TUser>(Host);
    user->Client.Connect();
    EXPECT_TRUE(Wait([&] { return !user->Client.MyID().empty(); }));
    return user;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : relay.Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  TPlainMainLoop loop;
  TChatRelay relay;
  std::string Host;
};

TEST_F(ChatRelay, IDsArePortsAndTheListFollowsConnections) {
  Listen(Loopback(41, 2));
  auto a = Join();
  auto b = Join();
  // Each client hears the list in its own time.
  ASSERT_TRUE(Wait([&] { return a->Client.IDs().size() == 2 && b->Client.IDs().size() == 2; }));
  EXPECT_EQ(a->Client.IDs(), relay.IDs());
  EXPECT_EQ(b->Client.IDs(), relay.IDs());
  EXPECT_EQ(relay.IDs()[0], a->Client.MyID());
  b->Client.Disconnect();
  EXPECT_TRUE(Wait([&] { return a->Client.IDs().size() == 1; }));
  EXPECT_EQ(a->Client.IDs(), std::vector<std::string>{a->Client.MyID()});
}

TEST_F(ChatRelay, MessagesTravelEncipheredBothWaysAndOnlyFromThePartner) {
  Listen(Loopback(41, 3));
  auto a = Join();
  auto b = Join();
  auto c = Join();
  a->TalkTo(*b, "bpass");
  b->TalkTo(*a, "apass");
  c->TalkTo(*a, "apass");
  ASSERT_TRUE(a->Client.SendMessage(" apass ", "  hello Б "));
  ASSERT_TRUE(Wait([&] { return b->Messages.size() == 1; }));
  EXPECT_EQ(b->Messages[0], "hello Б");
  ASSERT_TRUE(b->Client.SendMessage("bpass", "back"));
  ASSERT_TRUE(Wait([&] { return a->Messages.size() == 1; }));
  EXPECT_EQ(a->Messages[0], "back");
  // c never sees a message meant for b.
  EXPECT_TRUE(c->Messages.empty());

  // A wrong partner password shows the decrypt error or other text, never the message.
  b->Client.PartnerPassword = "nope";
  a->Client.SendMessage("apass", "secret text here");
  ASSERT_TRUE(Wait([&] { return b->Messages.size() + b->Errors.size() > 1; }));
  if (b->Messages.size() == 2)
    EXPECT_NE(b->Messages[1], "secret text here");
  else
    EXPECT_EQ(b->Errors.back(), "Decrypt error. Verify contact password");
}

TEST_F(ChatRelay, MessagesFollowTheirRecipientWhenTheTableReorders) {
  Listen(Loopback(41, 18));
  auto a = Join();
  auto b = Join();
  auto c = Join();
  auto d = Join();
  a->TalkTo(*d, "dpass");
  d->TalkTo(*a, "apass");
  ASSERT_TRUE(a->Client.SendMessage("apass", "first"));
  ASSERT_TRUE(Wait([&] { return d->Messages.size() == 1; }));
  // d takes b's place, and a newcomer who also listens to a takes d's old one.
  b->Client.Disconnect();
  ASSERT_TRUE(Wait([&] { return relay.IDs().size() == 3; }));
  auto e = Join();
  e->TalkTo(*a, "apass");
  ASSERT_EQ(relay.IDs(), (std::vector<std::string>{a->Client.MyID(), d->Client.MyID(), c->Client.MyID(),
                                                   e->Client.MyID()}));
  ASSERT_TRUE(a->Client.SendMessage("apass", "second"));
  ASSERT_TRUE(Wait([&] { return d->Messages.size() == 2; }));
  EXPECT_EQ(d->Messages[1], "second");
  // A marker after the message: once e has it, e would have had the message.
  a->Client.PartnerID = e->Client.MyID();
  ASSERT_TRUE(a->Client.SendMessage("apass", "marker"));
  ASSERT_TRUE(Wait([&] { return !e->Messages.empty(); }));
  EXPECT_EQ(e->Messages, std::vector<std::string>{"marker"});
}

TEST_F(ChatRelay, RoutesEachMergedMessageAndChecksItsSender) {
  Listen(Loopback(41, 4));
  auto b = Join();
  auto c = Join();
  TRaw raw(Host);
  ASSERT_TRUE(Wait([&] { return !raw.ID().empty(); }));
  b->Client.PartnerID = raw.ID();
  b->Client.PartnerPassword = "p";
  c->Client.PartnerID = raw.ID();
  c->Client.PartnerPassword = "p";
  const std::string hex = EncryptChatText("p", "one");
  // Two messages in one write, then one as another sender, then one cut in two.
  raw.Socket.Send(ChatMessage(b->Client.MyID(), hex, raw.ID()) +
                  ChatMessage(c->Client.MyID(), hex, raw.ID()) +
                  ChatMessage(b->Client.MyID(), EncryptChatText("p", "forged"), c->Client.MyID()));
  ASSERT_TRUE(Wait([&] { return b->Messages.size() == 1 && c->Messages.size() == 1; }));
  const std::string split = ChatMessage(c->Client.MyID(), EncryptChatText("p", "two"), raw.ID());
  raw.Socket.Send(split.substr(0, 20));
  ASSERT_TRUE(Wait([&] { return Logged(" Пришло #ADDR1#" + b->Client.MyID()); }));
  raw.Socket.Send(split.substr(20));
  ASSERT_TRUE(Wait([&] { return c->Messages.size() == 2; }));
  EXPECT_EQ(c->Messages[1], "two");
  EXPECT_EQ(b->Messages, std::vector<std::string>{"one"});

  // An unknown recipient: dropped and logged, nothing goes back.
  const size_t before = raw.Received.size();
  raw.Socket.Send(ChatMessage("99999", hex, raw.ID()));
  ASSERT_TRUE(Wait([&] { return Logged("Адресат 99999 не подключен"); }));
  EXPECT_EQ(raw.Received.size(), before);
}

// Text that holds tags is no command at either end: the relay neither answers
// it nor forwards it, and a client that receives it (from a relay that does)
// keeps its connection, ID and list and shows nothing.
TEST_F(ChatRelay, TagsInsideARoutedTextAreNoCommands) {
  const char* const kInjected[] = {
      "#MSG##EXIT##MSG#",
      "#MSG##PING#12:00:00#PING##MSG#",
      "#MSG##HNDL#9#HNDL##MSG#",
      "#MSG##CC#1#CC##C1#9#C1##MSG#",
      // The real sender hides the partner's ID in front of its own.
      "#MSG##ADDR2#7#ADDR2##MSG#",
  };
  Listen(Loopback(41, 13));
  TRaw sender(Host), victim(Host);
  ASSERT_TRUE(Wait([&] {
    const std::string list = ChatList(relay.IDs());
    return relay.IDs().size() == 2 && sender.Received.ends_with(list) && victim.Received.ends_with(list);
  }));
  const std::string from = sender.ID(), to = victim.ID();
  for (const char* injected : kInjected) {
    const std::string marker = ChatMessage(to, "AB", from);
    sender.Received.clear();
    victim.Received.clear();
    sender.Socket.Send(Tagged(kTagTo, to) + injected + Tagged(kTagFrom, from) + marker);
    ASSERT_TRUE(Wait([&] { return victim.Received.find(marker) != std::string::npos; })) << injected;
    EXPECT_EQ(victim.Received, marker) << injected;
    EXPECT_EQ(sender.Received, "") << injected;
  }

  // The client's end, behind a relay that forwards everything.
  TTCPSocket listener;
  std::unique_ptr<TTCPSocket> toClient;
  listener.OnAccept = [&](TTCPSocket& l) {
    toClient = std::make_unique<TTCPSocket>(l.Accept());
    toClient->Connect();
    toClient->Send("#HNDL#5#HNDL##CC#2#CC##C1#5#C1##C2#7#C2#");
  };
  listener.Start(kChatPort, Loopback(41, 14));
  ASSERT_TRUE(listener.Connected());
  TUser user(Loopback(41, 14));
  user.Client.PartnerID = "7";
  user.Client.PartnerPassword = "p";
  user.Client.Connect();
  ASSERT_TRUE(Wait([&] { return user.Client.IDs().size() == 2; }));
  int row = 0;
  for (const char* injected : kInjected) {
    const std::string marker = Tagged(kTagPing, std::to_string(++row));
    toClient->Send("#ADDR1#5#ADDR1#" + std::string(injected) + "#ADDR2#8#ADDR2#" + marker);
    ASSERT_TRUE(Wait([&] { return user.Client.ReceivedLog().back().ends_with(marker); })) << injected;
    EXPECT_TRUE(user.Client.Connected()) << injected;
    EXPECT_EQ(user.Client.MyID(), "5") << injected;
    EXPECT_EQ(user.Client.IDs(), (std::vector<std::string>{"5", "7"})) << injected;
    EXPECT_TRUE(user.Messages.empty()) << injected;
    EXPECT_TRUE(user.Errors.empty()) << injected;
  }
  listener.Terminate();
}

TEST_F(ChatRelay, PingIsAnsweredAndStopSendsExit) {
  Listen(Loopback(41, 5));
  auto a = Join();
  int answered = -1;
  a->Client.SendPing([&](bool ok) { answered = ok; });
  ASSERT_TRUE(Wait([&] { return answered >= 0; }));
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(Logged(" PING возвращен " + a->Client.MyID()));

  relay.Stop();
  ASSERT_TRUE(Wait([&] { return !a->Client.Connected(); }));
  EXPECT_EQ(a->Errors, (std::vector<std::string>{"Client disconnected", "Server disconnected"}));
  EXPECT_TRUE(a->Client.MyID().empty());
  EXPECT_TRUE(a->Client.IDs().empty());
  // A restart starts from an empty table.
  // The old listener closes on the I/O threads; until then the port is taken.
  bool started = false;
  for (int i = 0; i < 100 && !started; ++i)
    if (!(started = relay.Start(kChatPort, Host)))
      loop.RunUntil([] { return false; }, std::chrono::milliseconds(50));
  ASSERT_TRUE(started);
  EXPECT_TRUE(relay.IDs().empty());
  auto b = Join();
  EXPECT_EQ(relay.IDs(), std::vector<std::string>{b->Client.MyID()});
}

TEST_F(ChatRelay, BoundsTheTableAndTheUnit) {
  Listen(Loopback(41, 6));
  std::vector<std::unique_ptr<TRaw>> raws;
  // Ten clients from each of eleven addresses: each address within its share.
  for (int i = 0; i < kMaxChatClients + 1; ++i)
    raws.push_back(std::make_unique<TRaw>(Host, Loopback(41, 60 + i / kMaxChatClientsPerAddress)));
  ASSERT_TRUE(Wait([&] {
    int done = 0;
    for (auto& raw : raws) done += !raw->ID().empty() || raw->Closed;
    return done == kMaxChatClients + 1;
  }));
  EXPECT_EQ(relay.IDs().size(), size_t(kMaxChatClients));
  int closed = 0;
  for (auto& raw : raws) closed += raw->Closed;
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Logged("Отклонён клиент"));

  // A message that never ends past the cap, and a client vanishing mid-message
  // (any of them may have been the one refused).
  std::vector<TRaw*> open;
  for (auto& raw : raws)
    if (!raw->Closed) open.push_back(raw.get());
  TRaw& flooder = *open[0];
  open[1]->Socket.Send("#ADDR1#" + open[2]->ID() + "#ADDR1##MSG#ABC");
  open[1]->Socket.Disconnect();
  // Far more than the cap, so that the relay drops the flooder while it still writes.
  flooder.Socket.Send("#PING#" + std::string(256 * kMaxChatUnit, 'x'));
  ASSERT_TRUE(Wait([&] { return flooder.Closed && relay.IDs().size() == size_t(kMaxChatClients - 2); }));
  auto user = Join();
  EXPECT_EQ(relay.IDs().size(), size_t(kMaxChatClients - 1));
}

TEST_F(ChatRelay, OneAddressHasItsShareAndIdleClientsLeave) {
  relay.IdleTimeoutMs = 2000;
  Listen(Loopback(41, 15));
  std::vector<std::unique_ptr<TRaw>> raws;
  for (int i = 0; i < kMaxChatClientsPerAddress + 1; ++i)
    raws.push_back(std::make_unique<TRaw>(Host, Loopback(41, 16)));
  raws.push_back(std::make_unique<TRaw>(Host, Loopback(41, 17)));
  ASSERT_TRUE(Wait([&] {
    size_t done = 0;
    for (auto& raw : raws) done += !raw->ID().empty() || raw->Closed;
    return done == raws.size();
  }));
  EXPECT_EQ(relay.IDs().size(), size_t(kMaxChatClientsPerAddress + 1));
  int closed = 0;
  for (auto& raw : raws) closed += raw->Closed;
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(raws.back()->Closed);
  EXPECT_TRUE(Logged("Отклонён клиент с ip:" + Loopback(41, 16)));

  // A client that pings stays; the silent ones are dropped.
  auto active = Join();
  TTimer pinger;
  pinger.SetInterval(200);
  pinger.OnTimer = [&] { active->Client.SendPing([](bool) {}); };
  pinger.SetEnabled(true);
  ASSERT_TRUE(Wait([&] { return relay.IDs().size() == 1; }));
  EXPECT_EQ(relay.IDs(), std::vector<std::string>{active->Client.MyID()});
  EXPECT_TRUE(active->Client.Connected());
  EXPECT_TRUE(Logged("без сообщений и PING"));
  EXPECT_TRUE(Wait([&] { return raws.back()->Closed; }));
}

// A plain blocking socket bound to `source`:`port` (0: any) and connected to
// the relay; the kernel completes the connection before the relay accepts it.
int ConnectFrom(const std::string& source, uint16_t port, const std::string& host) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(kChatPort);
  ::inet_pton(AF_INET, host.c_str(), &remote.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

uint16_t LocalPort(int fd) {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  return ntohs(local.sin_port);
}

void ReadSome(int fd, std::string& into) {
  char buffer[512];
  const ssize_t count = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (count > 0) into.append(buffer, size_t(count));
}

TEST_F(ChatRelay, SameSourcePortOnTwoAddressesGetsTwoIDs) {
  Listen(Loopback(41, 7));
  const int first = ConnectFrom(Loopback(41, 8), 0, Host);
  ASSERT_GE(first, 0);
  const uint16_t port = LocalPort(first);
  const int second = ConnectFrom(Loopback(41, 9), port, Host);
  ASSERT_GE(second, 0);
  std::string one, two;
  EXPECT_TRUE(Wait([&] {
    ReadSome(first, one);
    ReadSome(second, two);
    return ExtractTagged(kTagHandle, one) != "String not found" &&
           ExtractTagged(kTagHandle, two) != "String not found";
  }));
  EXPECT_EQ(ExtractTagged(kTagHandle, one), std::to_string(port));
  EXPECT_EQ(ExtractTagged(kTagHandle, two), "65536");
  EXPECT_EQ(relay.IDs().size(), 2u);
  ::close(first);
  ::close(second);
}

TEST_F(ChatRelay, OperatorMessageAndTheClientLogFile) {
  Listen(Loopback(41, 10));
  TTempFolder folder("chat");
  TUser user(Host);
  user.Client.OpenLogFile(folder.Path());
  ASSERT_TRUE(user.Client.LogReady());
  user.Client.Connect();
  ASSERT_TRUE(Wait([&] { return !user.Client.MyID().empty(); }));
  const std::string content = ReadFile(folder.Path() + "/Fa_chat_FMX.txt");
  EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(content.find("] Подключение к серверу\n"), std::string::npos);

  relay.SendOperatorMessage(-1, "hi");
  EXPECT_TRUE(Logged(" Не выбран адресат."));
  relay.SendOperatorMessage(0, "hi");
  ASSERT_TRUE(Wait([&] { return user.Client.ReceivedLog().size() >= 3; }));
  EXPECT_EQ(user.Client.ReceivedLog().back(),
            "ПРИНЯТо клиентом: #ADDR1#" + user.Client.MyID() + "#ADDR1##MSG#hi#MSG##ADDR2#Сервер#ADDR2#");
  EXPECT_TRUE(user.Messages.empty());

  TChatClient reloaded;
  reloaded.OpenLogFile(folder.Path());
  EXPECT_EQ(reloaded.ClientLog(), user.Client.ClientLog());
}

// The log's folder is made when missing; a failure of the file names its
// reason and never a path of the user's home.
TEST_F(ChatRelay, TheClientLogFolderIsMadeAndItsFailuresNameNoHomePath) {
  Listen(Loopback(41, 19));
  TTempFolder home("chat_home");
  const TScopedEnv homeVariable("HOME", home.Path());
  {
    TUser user(Host);
    user.Client.OpenLogFile(home / "mainnet/logs");
    EXPECT_TRUE(user.Client.LogReady());
    EXPECT_TRUE(user.Errors.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "mainnet/logs/Fa_chat_FMX.txt"));
  }
  std::ofstream(home / "occupied") << "a file where a folder belongs";
  // A full disk when the connection's line is written, after the file was made.
  TFaultyFileIO full;
  full.FailWrite = 1;
  full.KeepFailing = true;
  const struct {
    const char* Case;
    std::string Folder;
    TFileIO& IO;
    bool Connect;
  } cases[] = {
      {"the folder is a file", home / "occupied", TFileIO::Default(), false},
      {"a folder above is a file", home / "occupied/logs", TFileIO::Default(), false},
      {"the disk is full", home / "testnet/logs", full, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TUser user(Host);
    user.Client.OpenLogFile(c.Folder, c.IO);
    if (c.Connect) {
      ASSERT_TRUE(user.Client.LogReady());
      user.Client.Connect();
      ASSERT_TRUE(Wait([&] { return !user.Errors.empty(); }));
    }
    EXPECT_FALSE(user.Client.LogReady());
    ASSERT_EQ(user.Errors.size(), 1u);
    const std::string& error = user.Errors[0];
    EXPECT_EQ(error.rfind(kChatLogFileError, 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(kChatLogFileError).size()) << "the reason is told";
    EXPECT_EQ(error.find(home.Path()), std::string::npos) << error;
  }
}

TEST_F(ChatRelay, StartFailureIsLoggedAndReported) {
  Listen(Loopback(41, 12));
  TChatRelay second;
  EXPECT_FALSE(second.Start(kChatPort, Host));
  ASSERT_FALSE(second.Log().empty());
  EXPECT_NE(second.Log().back().find(" Ошибка запуска сервера"), std::string::npos);
  EXPECT_FALSE(second.Active());
}

TEST_F(ChatRelay, ConnectFailureIsReported) {
  // Nothing listens here.
  TUser user(Loopback(41, 11));
  user.Client.Connect();
  ASSERT_TRUE(Wait([&] { return !user.Errors.empty(); }));
  EXPECT_EQ(user.Errors, std::vector<std::string>{"Error connecting to server"});
  EXPECT_FALSE(user.Client.Connected());
}

}  // namespace
