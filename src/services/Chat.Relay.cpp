#include "Chat.Relay.h"

#include <algorithm>

#include "Lib.MainLoop.h"

namespace {

// The time clients told to leave get to close by themselves, so that "#EXIT#"
// reaches them before their connection is dropped.
constexpr uint32_t kLeaveTimeMs = 1000;

std::string Stamp() { return "[" + ChatTimeOfDay() + "]"; }

}  // namespace

TChatRelay::TChatRelay() {
  FLeaveTimer.SetOneShot(true);
  FLeaveTimer.SetInterval(kLeaveTimeMs);
  FLeaveTimer.OnTimer = [this] { CloseLeaving(); };
}

TChatRelay::~TChatRelay() {
  if (FListener) FListener->Terminate();
  for (TEntry& entry : FTable) entry.Socket->Terminate();
  for (auto& socket : FLeaving) socket->Terminate();
}

bool TChatRelay::Start(uint16_t port, const std::string& address) {
  if (FActive) return true;
  auto listener = std::make_unique<TTCPSocket>();
  listener->OnAccept = [this](TTCPSocket& sender) { DoAccept(sender); };
  // A listen failure is reported through OnExcept, not raised.
  listener->OnExcept = [](TTCPSocket&) {};
  listener->Start(port, address);
  if (!listener->Connected()) {
    AddLog(Stamp() + " Ошибка запуска сервера");
    return false;
  }
  FListener = std::move(listener);
  for (TEntry& entry : FTable) RetireChatSocket(std::move(entry.Socket));
  FTable.clear();
  FActive = true;
  AddLog(Stamp() + " Сервер запущен");
  return true;
}

void TChatRelay::Stop() {
  if (!FActive) return;
  // Disconnections while stopping leave the table alone.
  FActive = false;
  for (TEntry& entry : FTable) {
    entry.Socket->Send(kTagExit);
    AddLog("Клиент " + entry.IDText + " дисконнект по EXIT");
    TChatSocket* socket = entry.Socket.get();
    socket->OnMessage = nullptr;
    socket->OnClose = [this, socket](TTCPSocket&) {
      auto it = std::find_if(FLeaving.begin(), FLeaving.end(), [&](auto& s) { return s.get() == socket; });
      if (it == FLeaving.end()) return;
      RetireChatSocket(std::move(*it));
      FLeaving.erase(it);
    };
    FLeaving.push_back(std::move(entry.Socket));
  }
  FTable.clear();
  if (!FLeaving.empty()) FLeaveTimer.SetEnabled(true);
  FListener->Terminate();
  FListener.reset();
  AddLog(Stamp() + " Сервер остановлен");
}

void TChatRelay::CloseLeaving() {
  for (auto& socket : FLeaving) RetireChatSocket(std::move(socket));
  FLeaving.clear();
}

std::vector<std::string> TChatRelay::IDs() const {
  std::vector<std::string> ids;
  for (const TEntry& entry : FTable) ids.push_back(entry.IDText);
  return ids;
}

uint32_t TChatRelay::NewID(uint16_t remotePort) const {
  auto used = [&](uint32_t id) {
    return std::any_of(FTable.begin(), FTable.end(), [&](const TEntry& e) { return e.ID == id; });
  };
  // Two clients on one remote port (from two hosts) would share an ID and
  // each other's messages: the later one gets a number no port can have.
  if (remotePort != 0 && !used(remotePort)) return remotePort;
  uint32_t id = 65536;
  while (used(id)) ++id;
  return id;
}

TChatRelay::TEntry* TChatRelay::Find(const TChatSocket& socket) {
  for (TEntry& entry : FTable)
    if (entry.Socket.get() == &socket) return &entry;
  return nullptr;
}

void TChatRelay::DoAccept(TTCPSocket& listener) {
  auto socket = std::make_unique<TChatSocket>(listener.Accept());
  if (FTable.size() >= size_t(kMaxChatClients)) {
    AddLog(Stamp() + " Отклонён клиент с ip:" + socket->RemoteAddress() +
           ";Порт:" + std::to_string(socket->RemotePort()) + " (нет мест)");
    RetireChatSocket(std::move(socket));
    return;
  }
  TEntry entry;
  entry.ID = NewID(socket->RemotePort());
  entry.IDText = std::to_string(entry.ID);
  socket->OnMessage = [this](TChatSocket& sender, std::string message) { DoMessage(sender, message); };
  socket->OnClose = [this](TTCPSocket& sender) { DoClose(static_cast<TChatSocket&>(sender)); };
  socket->OnExcept = [this](TTCPSocket& sender) {
    try {
      if (sender.E()) std::rethrow_exception(sender.E());
    } catch (const std::exception& e) {
      AddLog(std::string("ERROR:SRV ") + e.what());
    }
  };
  socket->Connect();
  const std::string& id = entry.IDText;
  if (socket->Send(Tagged(kTagHandle, id)) == 0) AddLog(Stamp() + " Ошибка передачи ID: send failed");
  AddLog(Stamp() + " Подключен клиент с ip:" + socket->RemoteAddress() + ";Порт:" + id);
  entry.Socket = std::move(socket);
  FTable.push_back(std::move(entry));
  BroadcastClientList();
}

void TChatRelay::DoClose(TChatSocket& socket) {
  if (!FActive) return;
  TEntry* entry = Find(socket);
  if (!entry) return;
  AddLog(Stamp() + " Отключен клиент с ip:" + socket.RemoteAddress() +
         ";Порт:" + std::to_string(socket.RemotePort()));
  // The last entry takes the place of the removed one.
  RetireChatSocket(std::move(entry->Socket));
  *entry = std::move(FTable.back());
  FTable.pop_back();
  BroadcastClientList();
}

void TChatRelay::DoMessage(TChatSocket& socket, const std::string& message) {
  TEntry* entry = Find(socket);
  if (!entry || !FActive) return;
  AddLog(Stamp() + " Пришло " + message);
  if (message.find(kTagPing) != std::string::npos) {
    AddLog(Stamp() + " PING получен  сервером ");
    if (socket.Send(Tagged(kTagPing, ChatTimeOfDay())) == 0)
      AddLog(Stamp() + " Ошибка передачи PING для send failed");
    else
      AddLog(Stamp() + " PING возвращен " + entry->IDText);
    return;
  }
  RouteMessage(message, *entry);
  AddLog(Stamp() + " " + message);
}

void TChatRelay::RouteMessage(const std::string& message, const TEntry& from) {
  if (message.find(kTagTo) == std::string::npos) return;
  const std::string to = ExtractTagged(kTagTo, message);
  const std::string sender = ExtractTagged(kTagFrom, message);
  // Nobody may send as another client.
  if (sender != from.IDText) return;
  bool found = false;
  for (TEntry& entry : FTable) {
    if (entry.IDText != to) continue;
    found = true;
    if (entry.Socket->Send(message) == 0)
      AddLog(Stamp() + " Ошибка передачи сообщения для " + to + " от " + sender + " :" +
             ExtractTagged(kTagText, message) + ".(ош: send failed)");
  }
  // The wire has no answer for the sender: the message is only logged.
  if (!found) AddLog(Stamp() + " Адресат " + to + " не подключен, сообщение от " + sender + " отброшено");
}

void TChatRelay::BroadcastClientList() {
  const std::string list = ChatList(IDs());
  AddLog("[" + ChatTimeOfDay() + list);
  for (TEntry& entry : FTable)
    if (entry.Socket->Send(list) == 0)
      AddLog(Stamp() + " Ошибка передачи списка клиентов для " + entry.IDText +
             " от сервера.(ош: send failed)");
}

void TChatRelay::SendOperatorMessage(int position, const std::string& text) {
  if (position < 0 || size_t(position) >= FTable.size()) {
    AddLog(Stamp() + " Не выбран адресат.");
    return;
  }
  const TEntry& entry = FTable[size_t(position)];
  const std::string& to = entry.IDText;
  if (entry.Socket->Send(ChatMessage(to, text, kChatServerSender)) == 0)
    AddLog(Stamp() + " Ошибка передачи данных: send failed");
  else
    AddLog(Stamp() + " Для " + to + " : " + text);
}

void TChatRelay::AddLog(const std::string& line) { AddChatLogLine(FLog, line); }
