#include "Chat.Relay.h"

#include <algorithm>
#include <charconv>
#include <chrono>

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
  FIdleTimer.OnTimer = [this] { CloseIdle(); };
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
  // A client idle this long is found within a quarter of it again.
  FIdleTimer.SetInterval(std::max<uint32_t>(IdleTimeoutMs / 4, 1));
  FIdleTimer.SetEnabled(true);
  AddLog(Stamp() + " Сервер запущен");
  return true;
}

void TChatRelay::Stop() {
  if (!FActive) return;
  // Disconnections while stopping leave the table alone.
  FActive = false;
  FIdleTimer.SetEnabled(false);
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
  if (FFoundPlace < FTable.size() && FTable[FFoundPlace].Socket.get() == &socket) return &FTable[FFoundPlace];
  for (size_t i = 0; i < FTable.size(); ++i)
    if (FTable[i].Socket.get() == &socket) {
      FFoundPlace = i;
      return &FTable[i];
    }
  return nullptr;
}

void TChatRelay::DoAccept(TTCPSocket& listener) {
  auto socket = std::make_unique<TChatSocket>(listener.Accept());
  const std::string& address = socket->RemoteAddress();
  const auto fromAddress = std::count_if(
      FTable.begin(), FTable.end(), [&](const TEntry& e) { return e.Socket->RemoteAddress() == address; });
  // One host may not take every place.
  const char* refusal = FTable.size() >= size_t(kMaxChatClients) ? " (нет мест)"
                        : fromAddress >= MaxClientsPerAddress ? " (много подключений с адреса)"
                                                              : nullptr;
  if (refusal) {
    AddLog(Stamp() + " Отклонён клиент с ip:" + address + ";Порт:" + std::to_string(socket->RemotePort()) +
           refusal);
    RetireChatSocket(std::move(socket));
    return;
  }
  TEntry entry;
  entry.LastActive = std::chrono::steady_clock::now();
  entry.ID = NewID(socket->RemotePort());
  entry.IDText = std::to_string(entry.ID);
  socket->OnMessage = [this](TChatSocket& sender, const TCutChatMessage& message) {
    DoMessage(sender, message);
  };
  socket->OnUnitEnd = [this](TChatSocket& sender, TBytes& unit) {
    if (TEntry* from = Find(sender)) from->InRead = false;
    FlushAllPending(unit);
  };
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
  Remove(*entry);
  BroadcastClientList();
}

void TChatRelay::Remove(TEntry& entry) {
  // The last entry takes the place of the removed one.
  RetireChatSocket(std::move(entry.Socket));
  if (&entry != &FTable.back()) entry = std::move(FTable.back());
  FTable.pop_back();
}

void TChatRelay::CloseIdle() {
  const auto now = std::chrono::steady_clock::now();
  bool removed = false;
  for (size_t i = 0; i < FTable.size();) {
    TEntry& entry = FTable[i];
    if (now - entry.LastActive < std::chrono::milliseconds(IdleTimeoutMs)) {
      ++i;
      continue;
    }
    AddLog(Stamp() + " Отключен клиент " + entry.IDText + " без сообщений и PING");
    Remove(entry);
    removed = true;
  }
  if (removed) BroadcastClientList();
}

void TChatRelay::DoMessage(TChatSocket& socket, const TCutChatMessage& message) {
  TEntry* entry = Find(socket);
  if (!entry || !FActive) return;
  // A busy client's read carries hundreds of messages: the clocks are read
  // once for all of them.
  if (!entry->InRead) {
    entry->InRead = true;
    entry->LastActive = std::chrono::steady_clock::now();
    entry->ReadStamp = Stamp();
    entry->ReadArrived = entry->ReadStamp + " Пришло ";
    entry->ReadRouted = entry->ReadStamp + " ";
  }
  const std::string& stamp = entry->ReadStamp;
  FLog.Add(entry->ReadArrived, message.Text);
  // Only the leading tag says what a message is (the cut found it); a client
  // has nothing else to send.
  const TChatKind kind = message.Kind;
  if (kind == TChatKind::Ping) {
    AddLog({stamp, " PING получен  сервером "});
    // Whatever this client was sent before goes out first.
    FlushPending(*entry);
    if (socket.Send(Tagged(kTagPing, ChatTimeOfDay())) == 0)
      AddLog({stamp, " Ошибка передачи PING для send failed"});
    else
      AddLog({stamp, " PING возвращен ", entry->IDText});
    return;
  }
  if (kind != TChatKind::Routed) return;
  RouteMessage(message, *entry);
  FLog.Add(entry->ReadRouted, message.Text);
}

namespace {

// The ID a recipient field names: the number its decimal text is exactly, 0
// for any other text (no client has ID 0).
uint32_t RecipientID(std::string_view text) {
  uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || text[0] == '0') return 0;
  return id;
}

}  // namespace

TChatRelay::TEntry* TChatRelay::FindRecipient(std::string_view to, TEntry& from) {
  // An ID's text is its number in plain decimal, the only text RecipientID
  // reads as that number: the text alone tells whether a place still holds it.
  if (from.PartnerPlace < FTable.size() && FTable[from.PartnerPlace].IDText == to)
    return &FTable[from.PartnerPlace];
  const uint32_t id = RecipientID(to);
  for (size_t i = 0; i < FTable.size(); ++i)
    if (FTable[i].ID == id) {
      from.PartnerPlace = i;
      return &FTable[i];
    }
  return nullptr;
}

void TChatRelay::RouteMessage(const TCutChatMessage& message, TEntry& from) {
  const TChatRouted& routed = message.Routed;
  // A malformed message and one as another client go nowhere.
  if (!message.RoutedRead || routed.From != from.IDText) return;
  const std::string_view to = routed.To, sender = routed.From;
  TEntry* const entry = FindRecipient(to, from);
  // The wire has no answer for the sender: the message is only logged.
  if (!entry) {
    AddLog({Stamp(), " Адресат ", to, " не подключен, сообщение от ", sender, " отброшено"});
    return;
  }
  entry->Pending.push_back(message.Text);
  entry->PendingBytes += message.Text.size();
}

void TChatRelay::FlushPending(TEntry& entry, TBytes* unit) {
  if (entry.Pending.empty()) return;
  TBytes batch;
  // A client that talks to one partner has every message of its read routed
  // there, in order: the read goes on as it came, without a copy.
  if (unit && entry.PendingBytes == unit->size()) {
    batch = std::move(*unit);
  } else {
    batch.reserve(entry.PendingBytes);
    for (std::string_view message : entry.Pending) batch.insert(batch.end(), message.begin(), message.end());
  }
  if (entry.Socket->Send(std::move(batch)) == 0)
    for (std::string_view message : entry.Pending)
      AddLog({Stamp(), " Ошибка передачи сообщения для ", entry.IDText, " от ",
              ExtractTagged(kTagFrom, message), " :", ExtractTagged(kTagText, message),
              ".(ош: send failed)"});
  entry.Pending.clear();
  entry.PendingBytes = 0;
}

void TChatRelay::FlushAllPending(TBytes& unit) {
  for (TEntry& entry : FTable) FlushPending(entry, &unit);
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

void TChatRelay::AddLog(std::string_view line) { FLog.Add(line); }

void TChatRelay::AddLog(std::initializer_list<std::string_view> parts) { FLog.Add(parts); }
